/*
 * Pins down the byte stream: its wire encodings, its two positions and the way its buffer grows.
 * Writes append at the write position and reads advance a separate read position that may not pass
 * it, so a stream over existing bytes must first be given a write position. Several tests compare
 * exact bytes or sizes, since a round trip alone would miss an error made alike in both
 * directions. Others check which exception a bad range, count or varint raises, and where the
 * positions stand afterwards.
 */
#include "hotupdate/serializer/WRStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hotupdate/serializer/DefaultStream.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using qorm::DefaultStream;
using qorm::WRStream;

// One write call and the exact bytes it must leave in a fresh stream.
struct Encoding {
    const char* name;
    std::function<void(WRStream&)> write;
    Bytes bytes;
};

TEST(WRStreamTest, WritesTheWireForms) {
    // A signed varint is widened to 64 bits, so -2 takes ten bytes, beginning with its low bits
    // 0x7E plus the continuation bit, 0xFE. An unsigned 32-bit maximum takes five: four bytes
    // carry 28 bits and 0x0F the last four. A string's prefix counts UTF-8 bytes, not characters,
    // so one accented letter has prefix 2.
    const Encoding cases[] = {
        {"varint 300", [](WRStream& s) { s.WriteVarInt32(300); }, {0xAC, 0x02}},
        {"varint -1",
         [](WRStream& s) { s.WriteVarInt32(-1); },
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
        {"varint -2",
         [](WRStream& s) { s.WriteVarInt32(-2); },
         {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
        {"uint32 max", [](WRStream& s) { s.WriteVarUInt32(0xFFFFFFFFu); }, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {"empty string", [](WRStream& s) { s.WriteString(""); }, {0x00}},
        {"e acute", [](WRStream& s) { s.WriteString("\xC3\xA9"); }, {0x02, 0xC3, 0xA9}},
        {"float 1", [](WRStream& s) { s.WriteFloat(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        {"double 1", [](WRStream& s) { s.WriteDouble(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"int16 -1", [](WRStream& s) { s.WriteShort(-1); }, {0xFF, 0xFF}},
        {"int32 little-endian", [](WRStream& s) { s.WriteInt32(0x01020304); }, {0x04, 0x03, 0x02, 0x01}},
        {"char", [](WRStream& s) { s.WriteChar(u'\u20AC'); }, {0xAC, 0x20}},
    };
    for (const Encoding& c : cases) {
        DefaultStream s(16);
        c.write(s);
        EXPECT_EQ(s.GetBytes(), c.bytes) << c.name;
    }
}

TEST(WRStreamTest, ReadsBackWhatItWrote) {
    // The small capacity forces growth between writes. The data carries no type tags, so the reads
    // below must follow the order of the writes.
    DefaultStream s(4);
    s.WriteVarInt32(300);
    s.WriteVarInt32(-1);
    s.WriteVarInt32(-2);
    s.WriteVarInt64(-5);
    s.WriteVarUInt64(1ull << 63);
    s.WriteString("");
    s.WriteString("h\xC3\xA9llo");
    s.WriteFloat(-2.5f);
    s.WriteDouble(1e300);
    s.WriteULong(0x0102030405060708ull);
    s.WriteSByte(-3);
    EXPECT_EQ(s.ReadVarInt32(), 300);
    EXPECT_EQ(s.ReadVarInt32(), -1);
    EXPECT_EQ(s.ReadVarInt32(), -2);
    EXPECT_EQ(s.ReadVarInt64(), -5);
    EXPECT_EQ(s.ReadVarUInt64(), 1ull << 63);
    EXPECT_EQ(s.ReadString(), "");
    EXPECT_EQ(s.ReadString(), "h\xC3\xA9llo");
    EXPECT_EQ(s.ReadFloat(), -2.5f);
    EXPECT_EQ(s.ReadDouble(), 1e300);
    EXPECT_EQ(s.ReadULong(), 0x0102030405060708ull);
    EXPECT_EQ(s.ReadSByte(), -3);
    // Zero left over proves that the reads together consumed exactly as many bytes as were
    // written.
    EXPECT_EQ(s.ReadSize(), 0);
}

// The slow path (fewer than five bytes left) and the fast one both take the fifth byte's low bits.
TEST(WRStreamTest, ReadsVarintsNearTheEndOfTheData) {
    // The empty tail leaves two bytes for the slow path; six more bytes make eight for the fast
    // one. The tail isn't part of the number, because 0x02 has no continuation bit.
    for (const Bytes& tail : {Bytes{}, Bytes{0, 0, 0, 0, 0, 0}}) {
        Bytes bytes = {0xAC, 0x02};
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        DefaultStream s(bytes);
        s.SetWritePos(static_cast<std::int32_t>(bytes.size()));
        EXPECT_EQ(s.ReadVarInt32(), 300);
    }
}

TEST(WRStreamTest, MalformedVarintsFail) {
    // A varint has at most ten bytes. With eleven continuation bytes the failure comes from the
    // missing end of the number, not from running out of data.
    const Bytes elevenHigh(11, 0xFF);
    DefaultStream fast(elevenHigh);
    fast.SetWritePos(11);
    try {
        fast.ReadVarInt32();
        FAIL();
    } catch (const Runtime::Exception& error) {
        EXPECT_STREQ(error.what(), "CodedInputStream encountered a malformed varint.");
    }
    DefaultStream wide(elevenHigh);
    wide.SetWritePos(11);
    EXPECT_THROW(wide.ReadVarUInt64(), Runtime::Exception);
}

TEST(WRStreamTest, StreamOverBytesReadsNothingUntilWritePosIsSet) {
    DefaultStream s(Bytes{0xAC, 0x02});
    EXPECT_EQ(s.ReadSize(), 0);
    // The limit for reading is the write position, not the buffer's size: two bytes are present,
    // yet none can be read.
    EXPECT_THROW(s.ReadByte(), Runtime::IndexOutOfRangeException);
    s.SetWritePos(2);
    EXPECT_EQ(s.ReadVarInt32(), 300);
}

TEST(WRStreamTest, ResetAdoptsNewBytesWithBothPositionsAtZero) {
    DefaultStream s(4);
    s.WriteInt32(7);
    (void)s.ReadByte();
    s.Reset(Bytes{0xAC, 0x02, 0x05});
    EXPECT_EQ(s.Buffer(), (Bytes{0xAC, 0x02, 0x05}));
    EXPECT_EQ(s.size(), 3);
    EXPECT_EQ(s.ReadPos(), 0);
    EXPECT_EQ(s.WritePos(), 0);
    // Stops short of the third byte, so the varint is read from the adopted bytes 0xAC and 0x02
    // alone.
    s.SetWritePos(2);
    EXPECT_EQ(s.ReadVarInt32(), 300);
}

TEST(WRStreamTest, CopyAndReverseWorkInPlaceAndRefuseRangesOutsideTheArrays) {
    Bytes bytes{1, 2, 3, 4, 5, 6};
    // Overlapping, inside one array.
    qorm::WRStream::Copy(bytes, 0, bytes, 2, 3);
    // The source 1, 2, 3 is copied as it was before the call. A plain forward loop would read back
    // its own output and leave 1, 2, 1, 2, 1, 6.
    EXPECT_EQ(bytes, (Bytes{1, 2, 1, 2, 3, 6}));
    Bytes target(2, 0);
    qorm::WRStream::Copy(bytes, 4, target, 0, 2);
    EXPECT_EQ(target, (Bytes{3, 6}));
    // An offset equal to the length is allowed when the count is 0.
    qorm::WRStream::Copy(bytes, 6, target, 2, 0);
    struct BadCopy {
        std::int32_t srcOffset, dstOffset, count;
    };
    // In turn: the source range ends at 5 + 2 = 7 of 6, the target range ends at 1 + 2 = 3 of 2,
    // and the offset 7 lies past the end even for an empty copy.
    for (const BadCopy c : {BadCopy{5, 0, 2}, BadCopy{0, 1, 2}, BadCopy{7, 0, 0}}) {
        EXPECT_THROW(qorm::WRStream::Copy(bytes, c.srcOffset, target, c.dstOffset, c.count),
                     Runtime::ArgumentException)
            << c.srcOffset << " " << c.dstOffset << " " << c.count;
    }
    EXPECT_THROW(qorm::WRStream::Copy(bytes, -1, target, 0, 1), Runtime::ArgumentOutOfRangeException);
    EXPECT_THROW(qorm::WRStream::Copy(bytes, 0, target, 0, -1), Runtime::ArgumentOutOfRangeException);
    // The refused copies left the target as it was, so ranges are checked before bytes move.
    EXPECT_EQ(target, (Bytes{3, 6}));
    qorm::WRStream::Reverse(bytes);
    EXPECT_EQ(bytes, (Bytes{6, 3, 2, 1, 2, 1}));
    Bytes none;
    qorm::WRStream::Reverse(none);
    EXPECT_TRUE(none.empty());
}

TEST(WRStreamTest, ShortReadsFailWithoutMoving) {
    DefaultStream s(Bytes{1, 2, 3});
    s.SetWritePos(3);
    try {
        s.ReadInt32();
        FAIL();
    } catch (const Runtime::IndexOutOfRangeException& error) {
        EXPECT_STREQ(error.what(),
                     "CodedInputStream encountered an embedded string or message which claimed to have "
                     "negative size.");
    }
    // A failed read leaves the position alone, which is why all three bytes can still be read at
    // the end.
    EXPECT_EQ(s.ReadPos(), 0);
    EXPECT_THROW(s.ReadDouble(), Runtime::IndexOutOfRangeException);
    EXPECT_THROW(s.ReadRawBytes(4), Runtime::IndexOutOfRangeException);
    EXPECT_THROW(s.ReadRawBytes(-1), Runtime::Exception);
    EXPECT_EQ(s.ReadPos(), 0);
    EXPECT_EQ(s.ReadRawBytes(3), (Bytes{1, 2, 3}));
}

TEST(WRStreamTest, StringCountsBeyondTheDataFailBeforeReadingTheBody) {
    DefaultStream s(Bytes{0x05, 'a', 'b'});
    s.SetWritePos(3);
    EXPECT_THROW(s.ReadString(), Runtime::IndexOutOfRangeException);
    // The count stays consumed.
    EXPECT_EQ(s.ReadPos(), 1);

    // A count of -1 is reported with a different exception from a count that is merely too large.
    DefaultStream negative(8);
    negative.WriteVarInt32(-1);
    EXPECT_THROW(negative.ReadString(), Runtime::ArgumentOutOfRangeException);
}

TEST(WRStreamTest, InvalidUtf8ReadsAsReplacementCharacters) {
    // The prefix counts three bytes on the wire. 0xFF can't occur in UTF-8 and becomes U+FFFD,
    // itself three bytes, so the result is five bytes long.
    DefaultStream s(Bytes{0x03, 'a', 0xFF, 'b'});
    s.SetWritePos(4);
    EXPECT_EQ(s.ReadString(),
              "a\xEF\xBF\xBD"
              "b");
}

struct Growth {
    std::int32_t capacity;
    std::int32_t writePos;
    std::int32_t count;
    std::int32_t grown;
};

TEST(WRStreamTest, GrowsByTheRule) {
    // Growth doubles the buffer when that is enough: 510 + 4 = 514 exceeds 512 and gives 1024.
    // From capacity 1, doubling can't hold ten bytes, and the size becomes 1 + 10 = 11. A write
    // that just fits, 4 + 4 = 8, leaves the size alone.
    const Growth cases[] = {
        {512, 510, 4, 1024}, {1, 0, 10, 11}, {0, 0, 1, 1}, {8, 8, 1, 16}, {8, 4, 4, 8},
    };
    for (const Growth& c : cases) {
        DefaultStream s(c.capacity);
        s.SetWritePos(c.writePos);
        s.WriteRawBytes(Bytes(static_cast<std::size_t>(c.count), 7), 0, c.count);
        EXPECT_EQ(s.size(), c.grown) << c.capacity << " at " << c.writePos;
        EXPECT_EQ(s.WritePos(), c.writePos + c.count);
    }
}

// A write position set past the end of the buffer still gets room for the write.
TEST(WRStreamTest, GrowsFromAWritePositionBeyondTheEnd) {
    // Doubling 0 gives nothing, so the size must follow from the position: 1 plus one byte is 2.
    DefaultStream s(0);
    s.SetWritePos(1);
    s.WriteByte(9);
    EXPECT_EQ(s.size(), 2);
    // Setting a negative position is accepted; it is the following write that raises.
    s.SetWritePos(-1);
    EXPECT_THROW(s.WriteByte(9), Runtime::IndexOutOfRangeException);
}

TEST(WRStreamTest, MoveWritePosShiftsWithoutMovingThePosition) {
    DefaultStream s(4);
    s.WriteRawBytes(Bytes{1, 2, 3}, 0, 3);
    s.SetWritePos(1);
    // Copies the two bytes at position 1 to position 3, growing the buffer from 4 to hold them.
    // The source bytes stay, and the position must be moved to 5 before the result shows in
    // GetBytes.
    s.MoveWritePos(2, 2);
    EXPECT_EQ(s.WritePos(), 1);
    s.SetWritePos(5);
    EXPECT_EQ(s.GetBytes(), (Bytes{1, 2, 3, 2, 3}));
}

TEST(WRStreamTest, FailingMoveIsLoggedAndRaised) {
    // Captures log output from here on, so the message and the number of logged exceptions can be
    // checked.
    Engine::LogCapture log;
    DefaultStream s(4);
    EXPECT_THROW(s.MoveWritePos(-1, 2), Runtime::ArgumentOutOfRangeException);
    EXPECT_TRUE(log->Contains("buffer:4 writePos:0, (WritePos + offset):-1, count:2"));
    EXPECT_EQ(log->Count(Engine::LogType::Exception), 1u);
}

TEST(WRStreamTest, VarintSizesCompareUnsigned) {
    // Seven bits fit in a byte: 127 needs one, 16384 is 2^14 and needs three, 1 << 28 needs 29
    // bits and so five. -1 counts as 0xFFFFFFFF, also five, whereas WriteVarInt32 widens it and
    // writes ten.
    EXPECT_EQ(WRStream::ComputeRawVarInt32Size(127), 1);
    EXPECT_EQ(WRStream::ComputeRawVarInt32Size(128), 2);
    EXPECT_EQ(WRStream::ComputeRawVarInt32Size(16384), 3);
    EXPECT_EQ(WRStream::ComputeRawVarInt32Size(1 << 28), 5);
    EXPECT_EQ(WRStream::ComputeRawVarInt32Size(-1), 5);
}

}  // namespace

/*
 * Checks blocks made of a varint length followed by a payload. Write runs a callback that fills
 * the stream and puts the length in front of what it wrote; MergeFrom hands one block to a reader,
 * and Next steps over one. Most tests put a byte or a further block behind the block under test,
 * so a wrong end position shows up in the next read. A reader that fails inside its block is
 * logged, while a length that doesn't fit the data throws to the caller.
 */
#include "hotupdate/serializer/RLStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "hotupdate/serializer/DefaultStream.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using qorm::DefaultStream;
using qorm::RLStream;

Bytes Payload(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // The factor 7 is odd, so the values repeat after 256 bytes and not sooner; a payload
        // shifted by a few bytes no longer matches.
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    return bytes;
}

TEST(RLStreamTest, BlockIsItsLengthThenThePayload) {
    const struct {
        std::size_t size;
        // Seven bits go in a byte, low ones first, and 0x80 means more follow: 127 fits in 0x7F,
        // while 128 becomes 0x80, 0x01.
        Bytes prefix;
    } cases[] = {{0, {0x00}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {16384, {0x80, 0x80, 0x01}}};
    for (const auto& c : cases) {
        const Bytes payload = Payload(c.size);
        DefaultStream s(8);
        // The bytes around the block show that fitting in a length of one, two or three bytes
        // moves the payload alone.
        s.WriteByte(0xEE);
        RLStream::Write(s, [&] { s.WriteRawBytes(payload, 0, static_cast<std::int32_t>(payload.size())); });
        s.WriteByte(0xDD);
        Bytes expected = {0xEE};
        expected.insert(expected.end(), c.prefix.begin(), c.prefix.end());
        expected.insert(expected.end(), payload.begin(), payload.end());
        expected.push_back(0xDD);
        EXPECT_EQ(s.GetBytes(), expected) << c.size;
    }
}

TEST(RLStreamTest, PayloadThatThrowsStillGetsItsLength) {
    DefaultStream s(8);
    EXPECT_THROW(RLStream::Write(s,
                                 [&] {
                                     s.WriteByte(5);
                                     throw Runtime::InvalidCastException("x");
                                 }),
                 Runtime::InvalidCastException);
    EXPECT_EQ(s.GetBytes(), (Bytes{0x01, 0x05}));
}

TEST(RLStreamTest, NestedBlocksReadBack) {
    DefaultStream s(2);
    RLStream::Write(s, [&] {
        s.WriteString("outer");
        RLStream::Write(s, [&] { s.WriteVarInt32(-1); });
        s.WriteInt32(7);
    });
    s.WriteByte(9);
    std::int32_t inner = 0;
    std::int32_t after = 0;
    RLStream::MergeFrom(s, [&](qorm::IStream& in) {
        EXPECT_EQ(in.ReadString(), "outer");
        RLStream::MergeFrom(in, [&](qorm::IStream& block) { inner = block.ReadVarInt32(); });
        after = in.ReadInt32();
    });
    EXPECT_EQ(inner, -1);
    EXPECT_EQ(after, 7);
    EXPECT_EQ(s.ReadByte(), 9);
}

// Whether the reader fails or stops early, the next block starts where this one ends.
TEST(RLStreamTest, NextBlockReadsAfterAFailedOrShortOne) {
    Engine::LogCapture log;
    DefaultStream s(8);
    RLStream::Write(s, [&] { s.WriteRawBytes(Bytes{1, 2, 3, 4, 5}, 0, 5); });
    RLStream::Write(s, [&] { s.WriteRawBytes(Bytes{6, 7}, 0, 2); });
    RLStream::Write(s, [&] { s.WriteString("good"); });
    const std::int32_t writePos = s.WritePos();

    // The first ReadInt32 takes four of the five bytes. The second must fail at the block's end,
    // not borrow bytes from the next block.
    RLStream::MergeFrom(s, [](qorm::IStream& block) {
        block.ReadInt32();
        block.ReadInt32();  // only one byte is left in the block
    });
    EXPECT_EQ(s.WritePos(), writePos);
    EXPECT_EQ(log->Count(Engine::LogType::Exception), 1u);
    RLStream::MergeFrom(s, [](qorm::IStream& block) { block.ReadByte(); });
    std::string text;
    RLStream::MergeFrom(s, [&](qorm::IStream& block) { text = block.ReadString(); });
    EXPECT_EQ(text, "good");
    EXPECT_EQ(s.ReadSize(), 0);
}

TEST(RLStreamTest, LengthsBeyondTheDataFailAtOnce) {
    DefaultStream s(8);
    s.WriteVarInt32(5);
    s.WriteByte(1);
    EXPECT_THROW(RLStream::Next(s), Runtime::IndexOutOfRangeException);
    EXPECT_LE(s.ReadPos(), s.WritePos());
    // Next may have consumed the length before throwing, so the stream is rewound for MergeFrom to
    // meet the same 5 with one byte behind it.
    s.SetReadPos(0);
    bool ran = false;
    EXPECT_THROW(RLStream::MergeFrom(s, [&](qorm::IStream&) { ran = true; }),
                 Runtime::IndexOutOfRangeException);
    EXPECT_FALSE(ran);

    DefaultStream negative(16);
    negative.WriteVarInt32(-1);
    EXPECT_THROW(RLStream::Next(negative), Runtime::IndexOutOfRangeException);
}

TEST(RLStreamTest, NextSkipsOneBlock) {
    DefaultStream s(8);
    RLStream::Write(s, [&] { s.WriteString("skipped"); });
    s.WriteByte(42);
    RLStream::Next(s);
    EXPECT_EQ(s.ReadByte(), 42);
}

}  // namespace

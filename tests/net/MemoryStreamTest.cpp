/*
 * Checks the bytes, the positions and the buffer size of MemoryStream. Writes go to wpos and reads
 * start at rpos, and the tests look at both after successes and failures. Failures differ by kind:
 * a read past the written end, a fixed-width write past the capacity and a text holding a zero
 * byte raise, while a text or blob that does not fit is logged and writes nothing. The last test
 * uses the static pool behind createObject.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/MemoryStream.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"

namespace {

using GameNet::MemoryStream;
using Bytes = std::vector<std::uint8_t>;

Bytes Written(const MemoryStream& s) {
    // data() is the whole buffer, 5840 bytes in a fresh stream, so the part written so far has to
    // be cut off at wpos.
    return {s.data().begin(), s.data().begin() + s.wpos};
}

// One value in three forms: the call that writes it, the bytes expected, and the check on reading.
// Comparing the bytes as well catches an error that write and read share and that would cancel out
// in a round trip.
struct GoldenCase {
    const char* what;
    std::function<void(MemoryStream&)> write;
    Bytes bytes;
    // Reads the value back and checks it.
    std::function<void(MemoryStream&)> read;
};

TEST(MemoryStreamTest, EveryValueKindHasItsLittleEndianLayoutAndReadsBack) {
    // Negative numbers are stored in two's complement: -0x01020304 is 0xFEFDFCFC, so FC FC FD FE
    // with the low byte first. In the text case the two UTF-8 bytes of one character become a
    // single question mark.
    const GoldenCase cases[] = {
        {"int8",
         [](MemoryStream& s) { s.writeInt8(-2); },
         {0xFE},
         [](MemoryStream& s) { EXPECT_EQ(s.readInt8(), -2); }},
        {"uint8",
         [](MemoryStream& s) { s.writeUint8(200); },
         {0xC8},
         [](MemoryStream& s) { EXPECT_EQ(s.readUint8(), 200); }},
        {"int16",
         [](MemoryStream& s) { s.writeInt16(-2); },
         {0xFE, 0xFF},
         [](MemoryStream& s) { EXPECT_EQ(s.readInt16(), -2); }},
        {"uint16",
         [](MemoryStream& s) { s.writeUint16(0x1234); },
         {0x34, 0x12},
         [](MemoryStream& s) { EXPECT_EQ(s.readUint16(), 0x1234); }},
        {"int32",
         [](MemoryStream& s) { s.writeInt32(-0x01020304); },
         {0xFC, 0xFC, 0xFD, 0xFE},
         [](MemoryStream& s) { EXPECT_EQ(s.readInt32(), -0x01020304); }},
        {"uint32",
         [](MemoryStream& s) { s.writeUint32(0xA1B2C3D4u); },
         {0xD4, 0xC3, 0xB2, 0xA1},
         [](MemoryStream& s) { EXPECT_EQ(s.readUint32(), 0xA1B2C3D4u); }},
        {"int64", [](MemoryStream& s) { s.writeInt64(-1); }, Bytes(8, 0xFF),
         [](MemoryStream& s) { EXPECT_EQ(s.readInt64(), -1); }},
        {"uint64",
         [](MemoryStream& s) { s.writeUint64(0x0102030405060708ull); },
         {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01},
         [](MemoryStream& s) { EXPECT_EQ(s.readUint64(), 0x0102030405060708ull); }},
        // 1.5f is 0x3FC00000; 1.5 is 0x3FF8000000000000.
        {"float",
         [](MemoryStream& s) { s.writeFloat(1.5f); },
         {0x00, 0x00, 0xC0, 0x3F},
         [](MemoryStream& s) { EXPECT_EQ(s.readFloat(), 1.5f); }},
        {"double",
         [](MemoryStream& s) { s.writeDouble(1.5); },
         {0, 0, 0, 0, 0, 0, 0xF8, 0x3F},
         [](MemoryStream& s) { EXPECT_EQ(s.readDouble(), 1.5); }},
        {"string, non-ASCII as ?",
         [](MemoryStream& s) { s.writeString("a\xC3\xA9z"); },
         {'a', '?', 'z', 0},
         [](MemoryStream& s) { EXPECT_EQ(s.readString(), "a?z"); }},
        {"empty string",
         [](MemoryStream& s) { s.writeString(""); },
         {0},
         [](MemoryStream& s) { EXPECT_EQ(s.readString(), ""); }},
        {"blob",
         [](MemoryStream& s) {
             // A blob is preceded by its length in 4 bytes, here 2, 0, 0, 0.
             s.writeBlob({9, 8});
         },
         {2, 0, 0, 0, 9, 8},
         [](MemoryStream& s) {
             EXPECT_EQ(s.readBlob(), (Bytes{9, 8}));
         }},
        {"empty blob",
         [](MemoryStream& s) { s.writeBlob({}); },
         {0, 0, 0, 0},
         [](MemoryStream& s) { EXPECT_TRUE(s.readPython().empty()); }},
        {"unicode is a blob of UTF-8",
         [](MemoryStream& s) {
             // There is no separate writer for text in UTF-8 here; readUnicode takes the same
             // layout as a blob and returns it as a string.
             s.writeBlob({0xC3, 0xA9});
         },
         {2, 0, 0, 0, 0xC3, 0xA9},
         [](MemoryStream& s) { EXPECT_EQ(s.readUnicode(), "\xC3\xA9"); }},
        {"entityref ignores its argument",
         [](MemoryStream& s) {
             // The three bytes are dropped and 16 zero bytes take their place; the reader steps
             // over all 16 and returns an empty blob.
             s.writeEntityref({1, 2, 3});
         },
         Bytes(16, 0), [](MemoryStream& s) { EXPECT_TRUE(s.readEntityref().empty()); }},
        {"vector2",
         [](MemoryStream& s) {
             // -2.0f is 0xC0000000, so its one byte that is not zero comes last.
             s.writeVector2({1.5f, -2.0f});
         },
         {0, 0, 0xC0, 0x3F, 0, 0, 0, 0xC0},
         [](MemoryStream& s) {
             EXPECT_EQ(s.readVector2(), (Engine::Vector2{1.5f, -2.0f}));
         }},
        {"vector3",
         [](MemoryStream& s) {
             s.writeVector3({0.0f, 1.5f, 0.0f});
         },
         {0, 0, 0, 0, 0, 0, 0xC0, 0x3F, 0, 0, 0, 0},
         [](MemoryStream& s) {
             EXPECT_EQ(s.readVector3(), (Engine::Vector3{0.0f, 1.5f, 0.0f}));
         }},
        {"vector4",
         [](MemoryStream& s) {
             s.writeVector4({0.0f, 0.0f, 0.0f, 1.5f});
         },
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x3F},
         [](MemoryStream& s) {
             EXPECT_EQ(s.readVector4(), (Engine::Vector4{0.0f, 0.0f, 0.0f, 1.5f}));
         }},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream s;
        c.write(s);
        EXPECT_EQ(Written(s), c.bytes);
        c.read(s);
        // A read must use up exactly what the write produced, or the values after it in a message
        // would be read from the wrong place.
        EXPECT_EQ(s.rpos, s.wpos);
        EXPECT_TRUE(s.readEOF());
    }
}

TEST(MemoryStreamTest, PackedPositionsUnpackFromTheirBits) {
    struct XZ {
        Bytes bytes;
        float x, z;
    };
    // 2^-7 = 0.0078125 is the lowest of the 11 bits; 7F F7 FF sets all of them: 2 + 511 - 2 = 509.
    const XZ xz[] = {{{0x00, 0x00, 0x01}, 0.0f, 0.0078125f},
                     {{0x00, 0x08, 0x01}, 0.0f, -0.0078125f},
                     {{0x80, 0x10, 0x00}, -0.0078125f, 0.0f},
                     {{0x7F, 0xF7, 0xFF}, 509.0f, 509.0f}};
    for (const XZ& c : xz) {
        MemoryStream s;
        // The packed bytes are appended raw, so the test fixes the bit layout without relying on a
        // writer.
        s.append(c.bytes, 0, 3);
        const Engine::Vector2 v = s.readPackXZ();
        EXPECT_EQ(v.x, c.x);
        // The y member of the result carries the z coordinate.
        EXPECT_EQ(v.y, c.z);
        EXPECT_EQ(s.rpos, 3);
    }
    struct Y {
        std::uint16_t v;
        float y;
    };
    // Bit 0 lands on bit 12 of 2.0f: 2^-10; 0x1000 lands on bit 24: 2.0 * 4 - 2 = 6.
    const Y ys[] = {{0x0001, 0.0009765625f}, {0x8001, -0.0009765625f}, {0x1000, 6.0f}};
    for (const Y& c : ys) {
        MemoryStream s;
        // Bit 15 is the sign: 0x8001 gives the same size as 0x0001, but negative.
        s.writeUint16(c.v);
        EXPECT_EQ(s.readPackY(), c.y);
    }
}

TEST(MemoryStreamTest, TextsAndBlobsFitAnEmptyStreamUpToItsCapacity) {
    struct Case {
        const char* what;
        std::function<void(MemoryStream&)> write;
        std::int32_t wpos;
        // Null for a write that must succeed without an error line.
        const char* error;
    };
    // A text takes a zero byte more than its characters, a blob four length bytes more.
    const Case cases[] = {
        {"5839 characters", [](MemoryStream& s) { s.writeString(std::string(5839, 'a')); }, 5840, nullptr},
        {"5840 characters", [](MemoryStream& s) { s.writeString(std::string(5840, 'a')); }, 0,
         "memorystream::writeString: no free!"},
        {"5836 bytes", [](MemoryStream& s) { s.writeBlob(Bytes(5836, 1)); }, 5840, nullptr},
        {"5837 bytes", [](MemoryStream& s) { s.writeBlob(Bytes(5837, 1)); }, 0,
         "memorystream::writeBlob: no free!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::LogCapture log;
        MemoryStream s;
        c.write(s);
        // A refused text or blob leaves wpos at 0, so not even its length or its first characters
        // were written, and the caller sees no exception.
        EXPECT_EQ(s.wpos, c.wpos);
        EXPECT_EQ(log->Count(Engine::LogType::Error), c.error ? 1u : 0u);
        if (c.error) {
            EXPECT_TRUE(log->Contains(c.error));
        }
    }
}

TEST(MemoryStreamTest, ReadsPastTheWrittenEndRaiseAndMoveNothing) {
    const std::pair<const char*, std::function<void(MemoryStream&)>> reads[] = {
        {"uint16", [](MemoryStream& s) { s.readUint16(); }},
        {"int64", [](MemoryStream& s) { s.readInt64(); }},
        {"double", [](MemoryStream& s) { s.readDouble(); }},
        {"string without zero byte", [](MemoryStream& s) { s.readString(); }},
        {"blob whose length passes the end", [](MemoryStream& s) { s.readBlob(); }},
        {"vector3", [](MemoryStream& s) { s.readVector3(); }},
        {"packed xz", [](MemoryStream& s) { s.readPackXZ(); }},
        {"entityref", [](MemoryStream& s) { s.readEntityref(); }},
        {"skip", [](MemoryStream& s) { s.readSkip(2); }},
    };
    for (const auto& [what, read] : reads) {
        SCOPED_TRACE(what);
        // One byte read, one left: 'x' is not a zero byte; as a blob length the two bytes claim 0x7878.
        MemoryStream s;
        s.writeUint8('x');
        s.writeUint8('x');
        // Moves rpos to 1, so that a failed read which wrongly reset it to 0 would be noticed as
        // well.
        s.readUint8();
        EXPECT_THROW(read(s), Runtime::IndexOutOfRangeException);
        EXPECT_EQ(s.rpos, 1);
        // length() is the unread rest, wpos - rpos, not the number of bytes written.
        EXPECT_EQ(s.length(), 1u);
    }
}

TEST(MemoryStreamTest, BlobLengthBeyondTheWrittenBytesLeavesTheStreamAsItWas) {
    MemoryStream s;
    // 5000 would lie inside the 5840-byte buffer but past the 5 bytes written, so the limit
    // checked has to be wpos and not the buffer size.
    s.writeUint32(5000);
    s.writeUint8(1);
    EXPECT_THROW(s.readBlob(), Runtime::IndexOutOfRangeException);
    // The four length bytes could be read, yet they are given back when the content is missing.
    EXPECT_EQ(s.rpos, 0);
}

TEST(MemoryStreamTest, FixedWidthWritesPastTheCapacityRaise) {
    MemoryStream s;
    // Set directly, leaving room for exactly one byte. The uint16 must fail without moving wpos,
    // the uint8 then fills the stream, and the next one fails.
    s.wpos = MemoryStream::BUFFER_MAX - 1;
    EXPECT_THROW(s.writeUint16(1), Runtime::IndexOutOfRangeException);
    EXPECT_EQ(s.wpos, MemoryStream::BUFFER_MAX - 1);
    EXPECT_NO_THROW(s.writeUint8(1));
    EXPECT_EQ(s.wpos, MemoryStream::BUFFER_MAX);
    EXPECT_THROW(s.writeUint8(1), Runtime::IndexOutOfRangeException);
    EXPECT_EQ(s.wpos, MemoryStream::BUFFER_MAX);
}

TEST(MemoryStreamTest, TextHoldingAZeroByteRaisesAndWritesNothing) {
    MemoryStream s;
    s.writeUint8(1);
    // A reader ends a text at its first zero byte, so it would return "ab" and take the rest for
    // the values that follow.
    EXPECT_THROW(s.writeString(std::string("ab\0cd", 5)), Runtime::IndexOutOfRangeException);
    EXPECT_THROW(s.writeString(std::string(1, '\0')), Runtime::IndexOutOfRangeException);
    // Nothing of the refused texts was written, so the values written next line up again when they
    // are read.
    EXPECT_EQ(s.wpos, 1);
    s.writeString("ab");
    s.writeUint8(2);
    EXPECT_EQ(s.readUint8(), 1);
    EXPECT_EQ(s.readString(), "ab");
    EXPECT_EQ(s.readUint8(), 2);
}

TEST(MemoryStreamTest, ReadEofComparesWithTheWrittenEnd) {
    MemoryStream s;
    // No value is written; the positions alone decide the answer, and the buffer behind wpos does
    // not count.
    s.wpos = 10;
    s.rpos = 9;
    EXPECT_FALSE(s.readEOF());
    s.readSkip(1);
    EXPECT_TRUE(s.readEOF());
}

TEST(MemoryStreamTest, AppendDoublesTheBufferAndClearShrinksIt) {
    MemoryStream s;
    s.writeUint8(7);
    const Bytes chunk(6000, 3);
    s.append(chunk, 0, 6000);
    // 5840 doubled is 11680, which holds the 6001 bytes.
    EXPECT_EQ(s.data().size(), 11680u);
    EXPECT_EQ(s.wpos, 6001);
    EXPECT_EQ(s.data()[0], 7);
    EXPECT_EQ(s.data()[6000], 3);
    // 6001 + 20000 bytes need 26001, more than the doubled 23360, so the buffer takes the exact
    // size needed.
    s.append(Bytes(20000, 4), 0, 20000);
    EXPECT_EQ(s.data().size(), 26001u);
    s.clear();
    EXPECT_EQ(s.data().size(), 5840u);
    EXPECT_EQ(s.wpos, 0);
    // Two bytes from offset 5999 would run past the 6000 bytes of the source, which is an error of
    // the argument and not of the stream.
    EXPECT_THROW(s.append(chunk, 5999, 2), Runtime::ArgumentException);
}

TEST(MemoryStreamTest, TextFormKeepsTheValuesFromTheLastBoundaryOn) {
    MemoryStream s;
    s.append(Bytes{1, 2, 255}, 0, 3);
    EXPECT_EQ(s.toString(), "1 2 255 ");
    MemoryStream many;
    Bytes bytes(250);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A byte's value equals its index, so the text shows directly which positions were kept.
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    many.append(bytes, 0, 250);
    std::string expected;
    // The text starts afresh at index 199, so of 250 values the last 51 remain.
    for (int i = 199; i < 250; ++i) {
        expected += std::to_string(i) + " ";
    }
    EXPECT_EQ(many.toString(), expected);
}

TEST(MemoryStreamTest, SwapExchangesPositionsAndBuffers) {
    MemoryStream a;
    MemoryStream b;
    a.writeUint32(1);
    b.append(Bytes(6000, 0), 0, 6000);
    b.rpos = 2;
    // b's buffer has grown past 5840 and a's has not, so the sizes show that the buffers changed
    // hands together with the positions.
    a.swap(b);
    EXPECT_EQ(a.wpos, 6000);
    EXPECT_EQ(a.rpos, 2);
    EXPECT_EQ(b.wpos, 4);
    EXPECT_EQ(b.data().size(), 5840u);
}

TEST(MemoryStreamTest, PoolHandsBackTheLastReturnedFirst) {
    const auto a = MemoryStream::createObject();
    const auto b = MemoryStream::createObject();
    a->writeUint32(5);
    // a goes back first and b second, so b comes out first and a after it.
    a->reclaimObject();
    b->reclaimObject();
    EXPECT_EQ(MemoryStream::createObject(), b);
    const auto again = MemoryStream::createObject();
    EXPECT_EQ(again, a);
    // The four bytes written before the return are gone: an object from the pool starts out empty.
    EXPECT_EQ(again->wpos, 0);
    // a is in use again through again, so the pool must not give it out a second time.
    EXPECT_NE(MemoryStream::createObject(), a);
}

}  // namespace

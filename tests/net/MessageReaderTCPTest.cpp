/*
 * Feeds hand-built byte streams to the TCP and KCP message readers and checks which messages reach
 * Message::messageHandler. The fixture rebuilds the message table and installs a handler that
 * records id and body in arrival order, so a test compares that list with what it put on the wire.
 * Failures come in two kinds: a throwing handler is logged and framing goes on, while bytes that
 * cannot be framed throw ProtocolError and leave the reader stopped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/GameNetArgs.h"
#include "net/MessageReaderKCP.h"
#include "net/MessageReaderTCP.h"
#include "net/Messages.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"

namespace {

using GameNet::Message;
using GameNet::MessageReaderTCP;
using GameNet::Messages;
using Bytes = std::vector<std::uint8_t>;

struct Received {
    std::uint16_t id;
    Bytes body;
    bool operator==(const Received&) const = default;
};

// Records every dispatched message; the table is built fresh for each test.
class MessageReaderTCPTest : public ::testing::Test {
protected:
    void SetUp() override {
        Messages::clear();
        Message::messageHandler = [this](std::uint16_t id, GameNet::MemoryStream& s) {
            // The message is recorded before the throw, so a failing message still shows up in
            // got.
            got.push_back({id, s.getbuffer()});
            if (id == failingId) {
                throw Runtime::InvalidOperationException("handler failed");
            }
        };
    }
    void TearDown() override { Message::messageHandler = {}; }

    std::vector<Received> got;
    std::uint16_t failingId = 0;
};

// Low byte first: 503 is 0x01F7 and goes out as F7 01.
void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low half first, which keeps the whole value little-endian: 70000 is 0x00011170 and becomes 70 11
// 01 00.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, static_cast<std::uint16_t>(v));
    Put16(b, static_cast<std::uint16_t>(v >> 16));
}

// Client_onUpdateBasePos (13) has a fixed 12-byte body; Client_onKicked (517) 2 bytes;
// Client_onAppActiveTickCB (72) none; Client_onLoginFailed (503) a length field.
Bytes Sample(std::vector<Received>& expected) {
    Bytes wire;
    const Bytes pos = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Put16(wire, 13);
    wire.insert(wire.end(), pos.begin(), pos.end());
    expected.push_back({13, pos});
    Put16(wire, 72);
    expected.push_back({72, {}});
    Put16(wire, 503);
    Put16(wire, 0);
    expected.push_back({503, {}});
    Put16(wire, 503);
    Put16(wire, 3);
    wire.insert(wire.end(), {'a', 'b', 'c'});
    expected.push_back({503, {'a', 'b', 'c'}});
    Put16(wire, 503);
    // A 16-bit length of 0xFFFF is an escape: the real length follows in 32 bits, here 2. The
    // escape is accepted even for a body short enough for the plain form.
    Put16(wire, 0xFFFF);
    Put32(wire, 2);
    wire.insert(wire.end(), {7, 7});
    expected.push_back({503, {7, 7}});
    Put16(wire, 517);
    wire.insert(wire.end(), {0x34, 0x12});
    expected.push_back({517, {0x34, 0x12}});
    return wire;
}

TEST_F(MessageReaderTCPTest, StreamCutAtAnyTwoOffsetsFramesTheSameMessages) {
    std::vector<Received> expected;
    const Bytes wire = Sample(expected);
    // Sample yields 41 bytes, so this tries 903 cut pairs, among them empty chunks (a == b) and
    // cuts inside an id, a length or a body.
    for (std::uint32_t a = 0; a <= wire.size(); ++a) {
        for (std::uint32_t b = a; b <= wire.size(); ++b) {
            got.clear();
            MessageReaderTCP reader;
            reader.process(wire, 0, a);
            reader.process(wire, a, b - a);
            reader.process(wire, b, static_cast<std::uint32_t>(wire.size()) - b);
            ASSERT_EQ(got, expected) << "cut at " << a << " and " << b;
            EXPECT_EQ(reader.state, MessageReaderTCP::READ_STATE::READ_STATE_MSGID);
        }
    }
}

TEST_F(MessageReaderTCPTest, LargeBodyInSmallPiecesArrivesWholeOnce) {
    Bytes wire;
    Put16(wire, 503);
    Put16(wire, 0xFFFF);
    Put32(wire, 70000);
    Bytes body(70000);
    for (std::size_t i = 0; i < body.size(); ++i) {
        // The pattern repeats every 256 bytes and 1460 is not a multiple of that, so a dropped
        // piece or two swapped neighbours change the body.
        body[i] = static_cast<std::uint8_t>(i * 7);
    }
    wire.insert(wire.end(), body.begin(), body.end());
    GameNet::MessageReaderKCP reader;
    // 70008 bytes go in as 47 pieces of 1460 and a last one of 1388.
    for (std::size_t at = 0; at < wire.size(); at += 1460) {
        const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(1460, wire.size() - at));
        reader.process(wire, static_cast<std::uint32_t>(at), n);
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body, body);
    // The stream's buffer is still 5840 bytes, four pieces, although a body of 70000 passed
    // through.
    EXPECT_EQ(reader.stream->data().size(), 5840u);
}

TEST_F(MessageReaderTCPTest, FailingHandlerIsLoggedAndTheNextMessageStillArrives) {
    failingId = 517;
    Bytes wire;
    Put16(wire, 517);
    wire.insert(wire.end(), {1, 0});
    Put16(wire, 72);
    Put16(wire, 517);
    wire.insert(wire.end(), {2, 0});
    Engine::LogCapture log;
    MessageReaderTCP reader;
    reader.process(wire, 0, static_cast<std::uint32_t>(wire.size()));
    EXPECT_EQ(got, (std::vector<Received>{{517, {1, 0}}, {72, {}}, {517, {2, 0}}}));
    EXPECT_EQ(log->Count(Engine::LogType::Error), 2u);
    EXPECT_TRUE(log->Contains("message 517 failed"));
    EXPECT_TRUE(log->Contains("handler failed"));
}

TEST_F(MessageReaderTCPTest, UnframeableBytesAreAProtocolErrorThatStopsTheReader) {
    struct Case {
        const char* what;
        Bytes wire;
        const char* logged;
    };
    Bytes unknown;
    Put16(unknown, 513);
    // A valid message follows the bad bytes. It must not be dispatched, which shows that the
    // reader does not skip ahead to resynchronise.
    Put16(unknown, 72);
    Bytes overlong;
    Put16(overlong, 503);
    Put16(overlong, 0xFFFF);
    Put32(overlong, GameNet::GameNetArgs::MESSAGE_LENGTH_MAX + 1);
    Put16(overlong, 72);
    const Case cases[] = {{"unknown id", unknown, "unknown message id 513"},
                          {"claimed length over the limit", overlong, "claims 16777217 bytes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        got.clear();
        Engine::LogCapture log;
        MessageReaderTCP reader;
        EXPECT_THROW(reader.process(c.wire, 0, static_cast<std::uint32_t>(c.wire.size())),
                     GameNet::ProtocolError);
        EXPECT_TRUE(log->Contains(c.logged));
        Bytes tick;
        Put16(tick, 72);
        // The stopped state lasts: a well-formed message in a later chunk is refused with the same
        // exception.
        EXPECT_THROW(reader.process(tick, 0, 2), GameNet::ProtocolError);
        EXPECT_TRUE(got.empty());
    }
}

TEST_F(MessageReaderTCPTest, ChunkPastItsArrayIsRefused) {
    MessageReaderTCP reader;
    const Bytes two = {72, 0};
    // Offset 1 plus length 2 ends at 3, past the 2-byte array. Offset 2 with length 0 ends exactly
    // at its end and is accepted.
    EXPECT_THROW(reader.process(two, 1, 2), Runtime::ArgumentException);
    reader.process(two, 2, 0);
    EXPECT_TRUE(got.empty());
}

}  // namespace

/*
 * Writes messages into Bundle objects, sends them, and compares the exact bytes that come out. A
 * test opens a message with newMessage, writes its values, and calls send on a RecordingInterface,
 * which keeps the streams apart so that both the stream breaks and the joined wire can be checked.
 * Message descriptors are looked up by name in the static Messages tables, which are cleared
 * before a test starts. One test also runs the sent bytes through a MessageReaderTCP, which hands
 * the body to the static Message::messageHandler.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/Bundle.h"
#include "net/MessageReaderTCP.h"
#include "net/Messages.h"
#include "net/PacketReceiverBase.h"
#include "net/PacketSenderBase.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"

namespace {

using GameNet::Bundle;
using GameNet::Messages;
using Bytes = std::vector<std::uint8_t>;

// Stands in for a connection: keeps every stream's bytes, or refuses from a chosen stream on.
class RecordingInterface : public GameNet::NetworkInterfaceBase {
public:
    std::unique_ptr<GameNet::PacketReceiverBase> createPacketReceiver() override { return nullptr; }
    std::unique_ptr<GameNet::PacketSenderBase> createPacketSender() override { return nullptr; }
    std::shared_ptr<GameNet::Socket> createSocket(int) override { return nullptr; }
    void onAsyncConnect(GameNet::ConnectState&) override {}
    bool valid() override { return isValid; }
    bool send(GameNet::MemoryStream& stream) override {
        // A refused stream is not kept, so the count stays at refuseFrom and later sends are
        // refused as well. With refuseFrom = 1 the first stream is taken and the second is not;
        // the default SIZE_MAX is never reached.
        if (streams.size() == refuseFrom) {
            return false;
        }
        streams.push_back(stream.getbuffer());
        return true;
    }
    // Joins the streams in sending order, for checks that should not depend on where one stream
    // ends and the next begins.
    Bytes Wire() const {
        Bytes all;
        for (const Bytes& s : streams) {
            all.insert(all.end(), s.begin(), s.end());
        }
        return all;
    }

    bool isValid = true;
    std::size_t refuseFrom = SIZE_MAX;
    std::vector<Bytes> streams;
};

class BundleTest : public ::testing::Test {
protected:
    // The tables are static and one test replaces an entry of clientMessages, so a test must not
    // start from what an earlier one left. The names given to M() have to be present right after
    // this call, or at() throws.
    void SetUp() override { Messages::clear(); }
    // One test installs a handler that captures a local by reference; emptying it here keeps the
    // static from holding a dangling capture.
    void TearDown() override { GameNet::Message::messageHandler = {}; }

    // Loginhost_importClientMessages (5): no body; Loginhost_login (3): variable length;
    // Basehost_logoutBasehost (24): fixed 12 bytes.
    static std::shared_ptr<GameNet::Message> M(const char* name) { return Messages::messages->at(name); }
};

TEST_F(BundleTest, MessagesGoOutBackToBackWithTheirLengthFields) {
    RecordingInterface net;
    auto bundle = Bundle::createObject();
    bundle->newMessage(M("Loginhost_importClientMessages"));
    bundle->newMessage(M("Loginhost_login"));
    bundle->writeUint8(1);
    // Goes out low byte first, so the body after the single 1 reads 1, 2, 3.
    bundle->writeUint16(0x0302);
    bundle->newMessage(M("Basehost_logoutBasehost"));
    // The 8 bytes here and the 4 of the int32 make up the fixed 12, which is why no length field
    // follows the id 24, 0 in the third stream.
    bundle->writeUint64(1);
    bundle->writeInt32(-1);
    EXPECT_TRUE(bundle->send(&net));
    ASSERT_EQ(net.streams.size(), 3u);
    EXPECT_EQ(net.streams[0], (Bytes{5, 0}));
    EXPECT_EQ(net.streams[1], (Bytes{3, 0, 3, 0, 1, 2, 3}));
    EXPECT_EQ(net.streams[2], (Bytes{24, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(BundleTest, UnicodeAndEntityrefCountTheirBytes) {
    RecordingInterface net;
    auto bundle = Bundle::createObject();
    bundle->newMessage(M("Loginhost_login"));
    bundle->writeUnicode("\xC3\xA9");
    bundle->writeEntityref({1});
    // The text takes 4 length bytes and 2 bytes of UTF-8, the entityref 16. messageLength counts
    // the body alone, without the id and the length field, so 22 is also what the wire carries.
    EXPECT_EQ(bundle->messageLength, 6 + 16);
    bundle->send(&net);
    Bytes expected = {3, 0, 22, 0, 2, 0, 0, 0, 0xC3, 0xA9};
    // The entityref goes out as 16 zero bytes although {1} was passed.
    expected.resize(expected.size() + 16, 0);
    EXPECT_EQ(net.Wire(), expected);
}

TEST_F(BundleTest, LongMessageSpreadsOverStreamsWithoutSplittingAValue) {
    RecordingInterface net;
    auto bundle = Bundle::createObject();
    bundle->newMessage(M("Loginhost_login"));
    // 2000 values of 6 bytes: 12000 bytes after the 4-byte head.
    for (int i = 0; i < 2000; ++i) {
        // A blob of 2 bytes costs 6 with its length. In streams of 5840 bytes the first has room
        // for the head and 972 values (5836 bytes), the second for 973 (5838), and the third takes
        // the remaining 55 (330).
        bundle->writeBlob({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8)});
    }
    bundle->send(&net);
    ASSERT_EQ(net.streams.size(), 3u);
    // The length field lies in the first stream but covers the body bytes of all three, so it can
    // be filled in only once the message is complete.
    EXPECT_EQ(net.streams[0][2] | (net.streams[0][3] << 8), 12000);
    EXPECT_EQ((net.streams[0].size() - 4) % 6, 0u);
    EXPECT_EQ(net.streams[1].size() % 6, 0u);
    EXPECT_EQ(net.Wire().size(), 12004u);
}

TEST_F(BundleTest, BodiesBelowTheLengthFieldLimitReadBackAndLongerOnesAreRefused) {
    // 65534 bytes of blobs: 11 of 5836 + 4 bytes and one of 1290 + 4 bytes.
    std::vector<Bytes> blobs(11, Bytes(5836, 0xAB));
    blobs.push_back(Bytes(1290, 0xCD));
    RecordingInterface net;
    auto bundle = Bundle::createObject();
    bundle->newMessage(M("Loginhost_login"));
    for (const Bytes& b : blobs) {
        bundle->writeBlob(b);
    }
    EXPECT_EQ(bundle->messageLength, 65534);
    EXPECT_TRUE(bundle->send(&net));

    GameNet::MessageReaderTCP reader;
    Messages::clientMessages->at(503) = M("Loginhost_login");  // frame the echo as variable length
    Bytes body;
    // The body is copied out because the stream is just lent to the handler for the call.
    GameNet::Message::messageHandler = [&body](std::uint16_t, GameNet::MemoryStream& s) {
        body = s.getbuffer();
    };
    Bytes wire = net.Wire();
    // The id alone is rewritten, low byte first: 503 is 0x01F7, so F7 01. The length field and the
    // body reach the reader as the bundle wrote them.
    wire[0] = 503 & 0xFF;
    wire[1] = 503 >> 8;
    reader.process(wire, 0, static_cast<std::uint32_t>(wire.size()));
    ASSERT_EQ(body.size(), 65534u);
    // Bytes 0 to 3 are the first blob's own length, so its content starts at 4.
    EXPECT_EQ(body[4], 0xAB);
    EXPECT_EQ(body.back(), 0xCD);

    // One byte more: the last value is refused with its message, and the bundle goes on.
    RecordingInterface later;
    auto refused = Bundle::createObject();
    refused->newMessage(M("Loginhost_importClientMessages"));
    refused->newMessage(M("Loginhost_login"));
    for (std::size_t i = 0; i + 1 < blobs.size(); ++i) {
        refused->writeBlob(blobs[i]);
    }
    // The eleven full blobs already count 64240 bytes; 1291 + 4 more would make 65535. The refusal
    // drops the whole message, including blobs that were accepted before, and leaves the finished
    // message ahead of it in the bundle.
    EXPECT_THROW(refused->writeBlob(Bytes(1291, 0)), Runtime::ArgumentOutOfRangeException);
    refused->newMessage(M("Loginhost_importClientMessages"));
    EXPECT_TRUE(refused->send(&later));
    EXPECT_EQ(later.streams, (std::vector<Bytes>{{5, 0}, {5, 0}}));
}

TEST_F(BundleTest, ValueLargerThanAStreamRefusesItsMessageOnly) {
    RecordingInterface net;
    auto bundle = Bundle::createObject();
    bundle->newMessage(M("Loginhost_login"));
    bundle->writeUint8(9);
    // With its closing zero byte this text needs 5841 bytes, one more than a stream holds, so no
    // split between values could help. The 9 written before it disappears with the message.
    EXPECT_THROW(bundle->writeString(std::string(5840, 'x')), Runtime::ArgumentOutOfRangeException);
    bundle->newMessage(M("Loginhost_login"));
    bundle->writeString(std::string(5839, 'y'));
    EXPECT_TRUE(bundle->send(&net));
    // The second text fills a stream of 5840 bytes exactly. It cannot share one with the 4-byte
    // head, so the head goes out alone.
    ASSERT_EQ(net.streams.size(), 2u);
    EXPECT_EQ(net.streams[0], (Bytes{3, 0, 0xD0, 0x16}));  // 5840 = 0x16D0
    EXPECT_EQ(net.Wire().size(), 4u + 5840u);
}

TEST_F(BundleTest, TextHoldingAZeroByteIsRefusedAndTheMessageGoesOn) {
    RecordingInterface net;
    auto bundle = Bundle::createObject();
    bundle->newMessage(M("Loginhost_login"));
    bundle->writeUint8(9);
    EXPECT_THROW(bundle->writeString(std::string("a\0b", 3)), Runtime::IndexOutOfRangeException);
    // Unlike a value that is too large, a text with a zero byte leaves the message open: the 9 is
    // still counted, and the next text adds 3 bytes for a length of 4.
    EXPECT_EQ(bundle->messageLength, 1);
    bundle->writeString("ab");
    EXPECT_TRUE(bundle->send(&net));
    EXPECT_EQ(net.Wire(), (Bytes{3, 0, 4, 0, 9, 'a', 'b', 0}));
}

TEST_F(BundleTest, InvalidOrRefusingInterfaceIsReported) {
    Engine::LogCapture log;
    RecordingInterface invalid;
    invalid.isValid = false;
    auto bundle = Bundle::createObject();
    bundle->newMessage(M("Loginhost_importClientMessages"));
    EXPECT_FALSE(bundle->send(&invalid));
    EXPECT_TRUE(invalid.streams.empty());
    EXPECT_TRUE(log->Contains("Bundle::send: networkInterface invalid!"));
    EXPECT_FALSE(Bundle::createObject()->send(nullptr));

    RecordingInterface refusing;
    refusing.refuseFrom = 1;
    auto three = Bundle::createObject();
    for (int i = 0; i < 3; ++i) {
        three->newMessage(M("Loginhost_importClientMessages"));
    }
    // Three messages make three streams here; the second is refused, and send reports false
    // although the first has already gone out.
    EXPECT_FALSE(three->send(&refusing));
    EXPECT_EQ(refusing.streams.size(), 1u);
}

TEST_F(BundleTest, EmptyBundleSendsNothing) {
    RecordingInterface net;
    // With no message there is nothing to hand over, and that counts as success.
    EXPECT_TRUE(Bundle::createObject()->send(&net));
    EXPECT_TRUE(net.streams.empty());
}

}  // namespace

/*
 * Runs NetworkInterfaceKCP against a local KcpServer through handshake, traffic, close and link
 * loss. Connect starts an attempt and runs frames until the completion callback has been called;
 * incoming messages land in received through Message::messageHandler, and the transport's own
 * events reach the listener through Event. Tests wait with Frames on a condition, and the
 * dead-link test adds FramesFor to show that no second report follows. The hello time-out and the
 * KCP clock are static, so TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "net/BlowfishFilter.h"
#include "net/Bundle.h"
#include "net/Event.h"
#include "net/Messages.h"
#include "net/NetworkInterfaceKCP.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"
#include "tests/net/TestServer.h"

namespace NetTest {

// Counts the two in-side events these tests look at. registerIn is given the handlers by name, so
// the strings in SetUp must match these method names.
class KcpListener {
public:
    void onDisconnected() { ++disconnected; }
    void _closeNetwork(GameNet::NetworkInterfaceBase*) { ++closed; }

    int disconnected = 0;
    int closed = 0;

private:
    TAVRIX_HOOKABLE(KcpListener, "NetTest.KcpListener");
    TAVRIX_HOTFIX(onDisconnected);
    TAVRIX_HOTFIX(_closeNetwork);
};

}  // namespace NetTest

namespace {

using GameNet::Event;
using GameNet::Message;
using GameNet::NetworkInterfaceKCP;
using NetTesting::Frames;
using NetTesting::KcpServer;
using Bytes = std::vector<std::uint8_t>;

class NetworkInterfaceKCPTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before registering, so that no listener from an earlier test is still filed when
        // this fixture's listener is added.
        Event::clear();
        GameNet::Messages::clear();
        Event::registerIn("onDisconnected", &listener, "onDisconnected");
        Event::registerIn("_closeNetwork", &listener, "_closeNetwork");
        Message::messageHandler = [this](std::uint16_t, GameNet::MemoryStream& s) {
            received.push_back(s.getbuffer());
        };
    }
    void TearDown() override {
        Message::messageHandler = {};
        // The dead-link test installs a clock that refers to one of its local variables, so it
        // must not stay set for later tests.
        GameNet::KCP::TimeUtils::SetClock(nullptr);
        NetworkInterfaceKCP::HELLO_TIMEOUT_US = 3000000;
        Event::clear();
    }
    // Connects and frames until the completion ran; the callback's success.
    bool Connect(NetworkInterfaceKCP& net, int port) {
        int calls = 0;
        bool success = false;
        net.connectTo(
            "127.0.0.1", port,
            [&](std::string, std::int32_t, bool ok, Runtime::Value) {
                ++calls;
                success = ok;
            },
            Runtime::Value());
        // EXPECT does not stop the helper, so an attempt that never completes is recorded as a
        // test failure and returned as false.
        EXPECT_TRUE(Frames(net, [&] { return calls > 0; }));
        return success;
    }

    NetTest::KcpListener listener;
    std::vector<Bytes> received;
};

TEST_F(NetworkInterfaceKCPTest, HandshakeTakesOnlyTheServersMatchingAck) {
    struct Case {
        const char* what;
        KcpServer::Options options;
        const char* error;  // in the "connect error!" line, or null for success
    };
    // Options not named keep their defaults. The decoy case still has to succeed: the ack from the
    // other port is passed over and the wait goes on. The last three must end with an invalid
    // connection and no KCP engine.
    const Case cases[] = {
        {"good hello-ack", {}, nullptr},
        {"ack from another port first", {.decoy = true}, nullptr},
        {"wrong text", {.ackText = "00000000000000000000000000000000"}, "err: hello-ack mismatch!"},
        {"conversation 0", {.conv = 0}, "err: kcp conv error!"},
        {"no answer", {.answer = false}, "err: timeout!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the silent server is waited out; every answer counts, however late it comes.
        NetworkInterfaceKCP::HELLO_TIMEOUT_US = c.options.answer ? 3000000 : 300000;
        Engine::LogCapture log;
        KcpServer server(c.options);
        NetworkInterfaceKCP net;
        const bool success = Connect(net, server.Port());
        EXPECT_EQ(server.Hello(), NetworkInterfaceKCP::UDP_HELLO);
        EXPECT_EQ(success, c.error == nullptr);
        if (c.error) {
            EXPECT_TRUE(log->Contains(c.error));
            EXPECT_FALSE(net.valid());
            EXPECT_EQ(net.kcp(), nullptr);
        } else {
            ASSERT_NE(net.kcp(), nullptr);
            EXPECT_EQ(net.kcp()->Conv(), 5u);
            EXPECT_EQ(net.RemoteEndPoint()->ToString(), "127.0.0.1:" + std::to_string(server.Port()));
        }
        // One hello per attempt, also when no answer comes: the client waits and does not resend.
        EXPECT_EQ(server.Hellos(), 1);
    }
}

TEST_F(NetworkInterfaceKCPTest, MessagesTravelBothWaysWithAndWithoutTheFilter) {
    const auto echo = std::make_shared<Message>(503, "echo", -1, 0, std::vector<std::uint8_t>{});
    for (bool filtered : {false, true}) {
        SCOPED_TRACE(filtered);
        received.clear();
        KcpServer server({});
        NetworkInterfaceKCP net;
        ASSERT_TRUE(Connect(net, server.Port()));
        if (filtered) {
            // Set after Connect, so the hello exchange has already finished without the filter.
            net.setFilter(std::make_shared<GameNet::BlowfishFilter>());
        }
        std::vector<std::size_t> sizes = {1, 1376, 5000, 5836};
        for (std::size_t size : sizes) {
            auto bundle = GameNet::Bundle::createObject();
            bundle->newMessage(echo);
            // writeBlob puts a 4-byte length before the data, hence the +4 in the check: 5836
            // bytes arrive as a body of 5840.
            bundle->writeBlob(Bytes(size, static_cast<std::uint8_t>(size)));
            ASSERT_TRUE(bundle->send(&net));
        }
        if (!filtered) {
            // One stream larger than the receive buffer, framed with the escaped length.
            GameNet::MemoryStream big;
            big.writeUint16(503);
            big.writeUint16(0xFFFF);
            big.writeUint32(100000);
            big.append(Bytes(100000, 9), 0, 100000);
            ASSERT_TRUE(net.send(big));
            // This body was written without a blob length, so 4 is taken off to make the shared
            // check expect exactly 100000.
            sizes.push_back(100000 - 4);
        }
        ASSERT_TRUE(Frames(net, [&] { return received.size() == sizes.size(); }));
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            EXPECT_EQ(received[i].size(), sizes[i] + 4) << i;
        }
    }
}

TEST_F(NetworkInterfaceKCPTest, CloseReleasesTheEngine) {
    KcpServer server({});
    NetworkInterfaceKCP net;
    ASSERT_TRUE(Connect(net, server.Port()));
    net.close();
    EXPECT_EQ(net.kcp(), nullptr);
    EXPECT_FALSE(net.valid());
    // A frame loop may still call process after a close, so it must cope with the engine being
    // gone.
    net.process();
    GameNet::MemoryStream s;
    s.writeUint8(1);
    EXPECT_THROW(net.send(s), Runtime::ArgumentException);
    ASSERT_TRUE(Frames(net, [&] { return listener.disconnected == 1; }));
}

TEST_F(NetworkInterfaceKCPTest, ADeadLinkIsReportedOnce) {
    KcpServer server({.echo = false});
    NetworkInterfaceKCP net;
    ASSERT_TRUE(Connect(net, server.Port()));
    // A clock that jumps a minute a frame: every frame is past the largest retransmission time-out.
    std::atomic<std::uint32_t> clock{1000};
    // Installed after Connect, so the handshake runs on the normal clock. The readings then go
    // 61000, 121000 and so on.
    GameNet::KCP::TimeUtils::SetClock([&clock] { return clock += 60000; });
    GameNet::MemoryStream s;
    s.writeUint16(72);
    ASSERT_TRUE(net.send(s));
    Engine::LogCapture log;
    ASSERT_TRUE(Frames(net, [&] { return listener.closed > 0; }));
    NetTesting::FramesFor(net, std::chrono::milliseconds(30));
    EXPECT_EQ(listener.closed, 1);
    EXPECT_TRUE(log->Contains("the link to the server is dead"));
}

}  // namespace

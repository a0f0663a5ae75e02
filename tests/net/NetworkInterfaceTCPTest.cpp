/*
 * Runs NetworkInterfaceTCP against local socket servers from connect to close. Connect starts an
 * attempt and runs frames until the callback has filled an Outcome; messages collect in received
 * and transport events in the listener. Two endings are told apart: _closeNetwork is raised when
 * the server ends the connection, onDisconnected when this side closes it. Several tests run extra
 * frames after the expected event to show that it is not repeated. The resolver and the send wait
 * are static, so TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "net/BlowfishFilter.h"
#include "net/Bundle.h"
#include "net/Event.h"
#include "net/GameNetArgs.h"
#include "net/Messages.h"
#include "net/NetworkInterfaceTCP.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"
#include "tests/net/TestServer.h"

namespace NetTest {

// Listens to the transport's own events on the in side.
class ConnectionListener {
public:
    void onConnectionState(bool success) { states.push_back(success); }
    void onDisconnected() { ++disconnected; }
    void _closeNetwork(GameNet::NetworkInterfaceBase* from) {
        ++closed;
        closedFrom = from;
    }

    std::vector<bool> states;
    int disconnected = 0;
    int closed = 0;
    GameNet::NetworkInterfaceBase* closedFrom = nullptr;

private:
    TAVRIX_HOOKABLE(ConnectionListener, "NetTest.ConnectionListener");
    TAVRIX_HOTFIX(onConnectionState);
    TAVRIX_HOTFIX(onDisconnected);
    TAVRIX_HOTFIX(_closeNetwork);
};

}  // namespace NetTest

namespace {

using GameNet::Event;
using GameNet::Message;
using GameNet::NetworkInterfaceTCP;
using NetTest::ConnectionListener;
using NetTesting::Frames;
using NetTesting::TcpServer;
using Bytes = std::vector<std::uint8_t>;

struct Outcome {
    std::string ip;
    int port = 0;
    bool success = false;
    int calls = 0;
    // Number of onConnectionState events already delivered when the callback ran; 0 shows that the
    // callback came first.
    std::size_t statesSeenBefore = 0;
};

class NetworkInterfaceTCPTest : public ::testing::Test {
protected:
    void SetUp() override {
        Event::clear();
        GameNet::Messages::clear();
        Event::registerIn("onConnectionState", &listener, "onConnectionState");
        Event::registerIn("onDisconnected", &listener, "onDisconnected");
        Event::registerIn("_closeNetwork", &listener, "_closeNetwork");
        Message::messageHandler = [this](std::uint16_t id, GameNet::MemoryStream& s) {
            received.push_back({id, s.getbuffer()});
        };
    }
    void TearDown() override {
        Message::messageHandler = {};
        // The resolver set by a test captures that test's locals by reference, so it must not stay
        // installed.
        GameNet::NetworkInterfaceBase::SetResolver(nullptr);
        GameNet::GameNetArgs::TCP_SEND_WAIT_MS = 5000;
        Event::clear();
    }

    GameNet::ConnectCallback Record(Outcome& outcome) {
        return [this, &outcome](std::string ip, std::int32_t port, bool success, Runtime::Value) {
            // The right side is built in full before the assignment, so outcome.calls + 1 reads
            // the old count and repeated calls add up.
            outcome = {ip, port, success, outcome.calls + 1, listener.states.size()};
        };
    }
    // Connects and frames until the completion ran.
    bool Connect(NetworkInterfaceTCP& net, const std::string& ip, int port, Outcome& outcome) {
        net.connectTo(ip, port, Record(outcome), Runtime::Value());
        return Frames(net, [&] { return outcome.calls > 0; });
    }

    struct Got {
        std::uint16_t id;
        Bytes body;
    };
    ConnectionListener listener;
    std::vector<Got> received;
};

// A variable-length message the client table also frames (Client_onLoginFailed).
std::shared_ptr<Message> Echoed() {
    // The id must be one the client table knows, or the reader would reject the echo. Length -1
    // makes the bundle write a length field.
    return std::make_shared<Message>(503, "echo", -1, 0, std::vector<std::uint8_t>{});
}

TEST_F(NetworkInterfaceTCPTest, ConnectsAndFramesEchoedMessagesAcrossTheRings) {
    TcpServer server(TcpServer::Echo);
    NetworkInterfaceTCP net;
    Outcome outcome;
    ASSERT_TRUE(Connect(net, "127.0.0.1", server.Port(), outcome));
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(outcome.ip, "127.0.0.1");
    EXPECT_EQ(outcome.statesSeenBefore, 0u);  // the callback runs before the listeners
    EXPECT_TRUE(net.connected);
    // A live connection makes a second connectTo throw. An attempt that is still pending is
    // treated differently: the new call is logged and ignored, as AttemptWhilePendingIsRefused
    // shows.
    EXPECT_THROW(net.connectTo("127.0.0.1", server.Port(), {}, Runtime::Value()),
                 Runtime::InvalidOperationException);

    // Bodies up to 5000 bytes pass the 1460-byte rings many times over.
    std::vector<Bytes> bodies;
    for (int i = 0; i < 40; ++i) {
        // Sizes run 1, 126, 251 up to 4876 for i = 39, and the fill byte is i, so the bodies are
        // distinct and a swapped or damaged one is noticed.
        bodies.push_back(Bytes(static_cast<std::size_t>(i * 125 % 5000 + 1), static_cast<std::uint8_t>(i)));
        auto bundle = GameNet::Bundle::createObject();
        bundle->newMessage(Echoed());
        bundle->writeBlob(bodies.back());
        ASSERT_TRUE(bundle->send(&net));
    }
    ASSERT_TRUE(Frames(net, [&] { return received.size() == bodies.size(); }));
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        GameNet::MemoryStream s;
        s.append(received[i].body, 0, static_cast<std::uint32_t>(received[i].body.size()));
        // The recorded body still starts with the blob's 4-byte length; readBlob consumes it and
        // returns the data alone.
        EXPECT_EQ(s.readBlob(), bodies[i]) << i;
    }
    ASSERT_TRUE(Frames(net, [&] { return listener.states.size() == 1; }));
    EXPECT_TRUE(listener.states[0]);
}

TEST_F(NetworkInterfaceTCPTest, FilteredTrafficRoundTrips) {
    TcpServer server(TcpServer::Echo);
    NetworkInterfaceTCP net;
    Outcome outcome;
    ASSERT_TRUE(Connect(net, "127.0.0.1", server.Port(), outcome));
    // The echo server hands back the client's own packets, which its filter deciphers.
    net.setFilter(std::make_shared<GameNet::BlowfishFilter>());
    for (std::uint8_t i = 1; i <= 20; ++i) {
        auto bundle = GameNet::Bundle::createObject();
        bundle->newMessage(Echoed());
        bundle->writeBlob(Bytes(i * 50u, i));
        ASSERT_TRUE(bundle->send(&net));
    }
    ASSERT_TRUE(Frames(net, [&] { return received.size() == 20; }));
    EXPECT_EQ(received[19].body.size(), 4u + 1000u);
    EXPECT_EQ(received[19].body.back(), 20);
}

TEST_F(NetworkInterfaceTCPTest, RefusedPortCompletesAsAFailure) {
    int port = 0;
    {
        // Takes a port number and gives the socket up at the end of the block, so that nothing
        // should be listening there when the client connects.
        const NetTesting::LoopbackSocket unused(AF_INET, SOCK_STREAM);
        port = unused.Port();
    }
    Engine::LogCapture log;
    NetworkInterfaceTCP net;
    Outcome outcome;
    ASSERT_TRUE(Connect(net, "127.0.0.1", port, outcome));
    EXPECT_FALSE(outcome.success);
    EXPECT_FALSE(net.valid());
    EXPECT_TRUE(log->Contains("connect error! ip: 127.0.0.1:" + std::to_string(port)));
    ASSERT_TRUE(Frames(net, [&] { return listener.states.size() == 1; }));
    EXPECT_FALSE(listener.states[0]);
    GameNet::MemoryStream s;
    s.writeUint8(1);
    EXPECT_THROW(net.send(s), Runtime::ArgumentException);
}

TEST_F(NetworkInterfaceTCPTest, OnlyWholeLiteralsSkipResolutionAndIpv6Wins) {
    std::vector<std::string> asked;
    std::vector<GameNet::NetworkInterfaceBase::ResolvedAddress> answer;
    // Notes the host names asked for and returns the current case's answer; both variables are
    // held by reference, so the loop can change them between attempts.
    GameNet::NetworkInterfaceBase::SetResolver([&](const std::string& host) {
        asked.push_back(host);
        return answer;
    });
    TcpServer v6(TcpServer::Echo, AF_INET6);
    struct Case {
        std::string text;
        std::vector<GameNet::NetworkInterfaceBase::ResolvedAddress> answer;
        bool resolved;
        std::string connectedTo;
    };
    const Case cases[] = {
        {"game.test", {{AF_INET, "127.0.0.1"}, {AF_INET6, "::1"}}, true, "::1"},
        {"1.2.3.256", {{AF_INET, "127.0.0.2"}, {AF_INET, "127.0.0.3"}}, true, "127.0.0.2"},
        {"a1.2.3.4b", {}, true, "a1.2.3.4b"},
        {"::1", {}, false, "::1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        asked.clear();
        answer = c.answer;
        NetworkInterfaceTCP net;
        Outcome outcome;
        ASSERT_TRUE(Connect(net, c.text, v6.Port(), outcome));
        EXPECT_EQ(asked.size(), c.resolved ? 1u : 0u);
        // Success is not checked: the server listens on IPv6, so the other cases are not expected
        // to connect, yet the chosen address is still reported.
        EXPECT_EQ(outcome.ip, c.connectedTo);
    }
}

TEST_F(NetworkInterfaceTCPTest, ServerClosingMidMessageIsReportedOnce) {
    TcpServer server([](int fd, const std::atomic<bool>&) {
        // Client_onLoginFailed claiming 100 bytes, of which 10 come.
        std::uint8_t partial[14] = {0xF7, 0x01, 100, 0};
        ::send(fd, partial, sizeof partial, MSG_NOSIGNAL);
    });
    NetworkInterfaceTCP net;
    Outcome outcome;
    ASSERT_TRUE(Connect(net, "127.0.0.1", server.Port(), outcome));
    ASSERT_TRUE(Frames(net, [&] { return listener.closed > 0; }));
    NetTesting::FramesFor(net, std::chrono::milliseconds(50));
    EXPECT_EQ(listener.closed, 1);
    EXPECT_EQ(listener.closedFrom, &net);
    EXPECT_TRUE(received.empty());
}

TEST_F(NetworkInterfaceTCPTest, ClosedConnectionsThreadNeverReachesTheNextConnection) {
    TcpServer first(TcpServer::Idle);
    TcpServer second(TcpServer::Echo);
    NetworkInterfaceTCP net;
    Outcome outcome;
    ASSERT_TRUE(Connect(net, "127.0.0.1", first.Port(), outcome));
    net.close();
    // A second close must do nothing; the disconnect count of 1 at the end shows that it raised no
    // further event.
    net.close();
    EXPECT_FALSE(net.valid());
    Outcome again;
    ASSERT_TRUE(Connect(net, "127.0.0.1", second.Port(), again));
    ASSERT_TRUE(again.success);
    auto bundle = GameNet::Bundle::createObject();
    bundle->newMessage(Echoed());
    bundle->writeUint8(5);
    ASSERT_TRUE(bundle->send(&net));
    ASSERT_TRUE(Frames(net, [&] { return received.size() == 1; }));
    // Gives a late report from the first connection's thread time to surface as a _closeNetwork
    // event, which would be blamed on the new connection.
    NetTesting::FramesFor(net, std::chrono::milliseconds(50));
    EXPECT_EQ(listener.closed, 0);
    EXPECT_EQ(listener.disconnected, 1);
}

TEST_F(NetworkInterfaceTCPTest, MessagesThatCameWithTheCloseAreDispatchedBeforeIt) {
    std::atomic<bool> closedByServer{false};
    TcpServer server([&closedByServer](int fd, const std::atomic<bool>&) {
        // Two whole Client_onLoginFailed messages, then the orderly close.
        const std::uint8_t messages[] = {0xF7, 0x01, 1, 0, 7, 0xF7, 0x01, 2, 0, 8, 9};
        ::send(fd, messages, sizeof messages, MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        closedByServer = true;
    });
    std::vector<int> closedAtDispatch;
    Message::messageHandler = [&](std::uint16_t id, GameNet::MemoryStream& s) {
        received.push_back({id, s.getbuffer()});
        closedAtDispatch.push_back(listener.closed);
    };
    NetworkInterfaceTCP net;
    Outcome outcome;
    ASSERT_TRUE(Connect(net, "127.0.0.1", server.Port(), outcome));
    // The receive thread sees bytes and close before the consumer's next frame.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // No frames run during this wait, so the messages and the close pile up together. The deadline
    // keeps a server that never sends from hanging the test.
    while (!closedByServer && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(Frames(net, [&] { return listener.closed > 0; }));
    NetTesting::FramesFor(net, std::chrono::milliseconds(50));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].body, Bytes{7});
    EXPECT_EQ(received[1].body, (Bytes{8, 9}));
    EXPECT_EQ(closedAtDispatch, (std::vector<int>{0, 0}));
    EXPECT_EQ(listener.closed, 1);
    EXPECT_EQ(listener.closedFrom, &net);
}

// Holds its connect step until released, so an attempt stays pending.
class HeldTCP : public NetworkInterfaceTCP {
public:
    void onAsyncConnect(GameNet::ConnectState& state) override {
        // This has to wait on a thread other than the test's: the test calls connectTo a second
        // time and sets release afterwards, which could not happen if connectTo itself blocked
        // here.
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        NetworkInterfaceTCP::onAsyncConnect(state);
    }
    std::atomic<bool> release{false};
};

TEST_F(NetworkInterfaceTCPTest, AttemptWhilePendingIsRefused) {
    TcpServer server(TcpServer::Idle);
    Engine::LogCapture log;
    HeldTCP net;
    Outcome outcome;
    net.connectTo("127.0.0.1", server.Port(), Record(outcome), Runtime::Value());
    // The same Outcome is passed twice, so a callback from the refused attempt would raise calls
    // to 2.
    net.connectTo("127.0.0.1", server.Port(), Record(outcome), Runtime::Value());
    EXPECT_TRUE(log->Contains("an attempt is pending"));
    net.release = true;
    ASSERT_TRUE(Frames(net, [&] { return outcome.calls > 0; }));
    NetTesting::FramesFor(net, std::chrono::milliseconds(30));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.success);
}

TEST_F(NetworkInterfaceTCPTest, PeerThatStopsReadingClosesTheConnectionAfterTheWait) {
    // Cuts the wait from 5000 ms so that the blocked send gives up quickly.
    GameNet::GameNetArgs::TCP_SEND_WAIT_MS = 200;
    TcpServer server(TcpServer::Idle, AF_INET, 4096);
    NetworkInterfaceTCP net;
    Outcome outcome;
    ASSERT_TRUE(Connect(net, "127.0.0.1", server.Port(), outcome));
    Engine::LogCapture log;
    bool refused = false;
    // Streams larger than the 1460-byte ring are taken whole while the socket drains.
    for (int i = 0; i < 20000 && !refused; ++i) {
        GameNet::MemoryStream s;
        s.append(Bytes(3000, 1), 0, 3000);
        // Once the unread data fills the buffers, send waits TCP_SEND_WAIT_MS and returns false,
        // which ends the loop. Otherwise it stops after 20000 sends of 3000 bytes, 60 MB in all.
        refused = !net.send(s);
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(log->Contains("PacketSenderTCP::send(): no space"));
    EXPECT_FALSE(net.valid());
    ASSERT_TRUE(Frames(net, [&] { return listener.disconnected == 1; }));
    // Giving up on a send counts as a close from this side, so onDisconnected is raised and
    // _closeNetwork is not.
    EXPECT_EQ(listener.closed, 0);
}

}  // namespace

// A loopback round trip of 100,000 small messages through the TCP interface and an echo server;
// the counter is messages per second.
#include <benchmark/benchmark.h>

#include "net/Bundle.h"
#include "net/Dbg.h"
#include "net/Event.h"
#include "net/Messages.h"
#include "net/NetworkInterfaceTCP.h"
#include "tests/net/TestServer.h"

namespace {

constexpr int kMessages = 100000;

void BM_TcpRoundTrip(benchmark::State& state) {
    GameNet::Dbg::debugLevel = GameNet::DEBUGLEVEL::ERROR;
    GameNet::Messages::clear();
    std::size_t received = 0;
    // The handler captures the local counter by reference, so it must be cleared before this
    // function returns.
    GameNet::Message::messageHandler = [&received](std::uint16_t, GameNet::MemoryStream&) { ++received; };
    const auto echo = std::make_shared<GameNet::Message>(503, "echo", -1, 0, std::vector<std::uint8_t>{});
    for (auto _ : state) {
        // Server and client are rebuilt in each iteration, so connecting and closing are part of
        // the measured time.
        NetTesting::TcpServer server(NetTesting::TcpServer::Echo);
        GameNet::NetworkInterfaceTCP net;
        bool connected = false;
        net.connectTo(
            "127.0.0.1", server.Port(),
            [&connected](std::string, std::int32_t, bool ok, Runtime::Value) { connected = ok; },
            Runtime::Value());
        NetTesting::Frames(net, [&] { return connected; });
        received = 0;
        int sent = 0;
        // Progress is counted in echoes handled, not in messages sent; the loop ends once the
        // handler has counted kMessages of them.
        while (received < static_cast<std::size_t>(kMessages)) {
            // Keep a window of messages in flight, as a client does between frames.
            for (int i = 0; i < 64 && sent < kMessages && sent - static_cast<int>(received) < 512;
                 ++i, ++sent) {
                // With 100 echoes received and 611 messages sent, 511 are in flight, so one more
                // goes out; at 612 the window is full until an echo arrives.
                auto bundle = GameNet::Bundle::createObject();
                bundle->newMessage(echo);
                bundle->writeUint32(static_cast<std::uint32_t>(sent));
                bundle->writeUint16(7);
                bundle->send(&net);
            }
            net.process();
        }
        net.close();
    }
    GameNet::Event::clear();
    GameNet::Message::messageHandler = {};
    // kIsRate divides the total by the elapsed time: 3 iterations in 2 seconds report 150,000.
    state.counters["messages_per_second"] =
        benchmark::Counter(static_cast<double>(kMessages) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

// UseRealTime makes that elapsed time wall-clock time, so waiting on the socket counts as well as
// CPU work.
BENCHMARK(BM_TcpRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

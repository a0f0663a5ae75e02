// Loopback transfers of 1 KiB, 16 KiB and 256 KiB messages through the KCP interface to a KCP peer,
// against the same transfer over the TCP interface; the peer answers each message with a bodiless
// one. The KCP runs also count the datagrams the peer received per message.
#include <benchmark/benchmark.h>

#include "net/Dbg.h"
#include "net/Event.h"
#include "net/GameNetArgs.h"
#include "net/Messages.h"
#include "net/NetworkInterfaceKCP.h"
#include "net/NetworkInterfaceTCP.h"
#include "tests/net/TestServer.h"

namespace {

constexpr int kMessages = 16;

// One message of the given body size, framed with the escaped 32-bit length.
GameNet::MemoryStream& Framed(GameNet::MemoryStream& s, std::uint32_t body) {
    s.clear();
    s.writeUint16(503);
    s.writeUint16(0xFFFF);
    s.writeUint32(body);
    const std::vector<std::uint8_t> bytes(body, 7);
    s.append(bytes, 0, body);
    return s;
}

template <class Interface, class Server>
void Transfer(benchmark::State& state, Server& server) {
    GameNet::Dbg::debugLevel = GameNet::DEBUGLEVEL::ERROR;
    GameNet::Messages::clear();
    std::size_t received = 0;
    GameNet::Message::messageHandler = [&received](std::uint16_t, GameNet::MemoryStream&) { ++received; };
    const auto body = static_cast<std::uint32_t>(state.range(0));
    Interface net;
    bool connected = false;
    net.connectTo(
        "127.0.0.1", server.Port(),
        [&connected](std::string, std::int32_t, bool ok, Runtime::Value) { connected = ok; },
        Runtime::Value());
    NetTesting::Frames(net, [&] { return connected; });
    GameNet::MemoryStream stream;
    std::size_t sent = 0;
    for (auto _ : state) {
        received = 0;
        for (int i = 0; i < kMessages; ++i) {
            // The TCP send ring is one packet long; its sender waits for room as the socket drains.
            net.send(Framed(stream, body));
            net.process();
            GameNet::Event::processInEvents();
        }
        sent += kMessages;
        while (received < static_cast<std::size_t>(kMessages)) {
            net.process();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(sent) * body);
    net.close();
    GameNet::Event::clear();
    GameNet::Message::messageHandler = {};
}

void BM_Kcp(benchmark::State& state) {
    // A message is reassembled inside the receive window: 256 KiB are 191 segments.
    GameNet::GameNetArgs::UDP_SEND_BUFFER_MAX = 256;
    GameNet::GameNetArgs::UDP_RECV_BUFFER_MAX = 256;
    NetTesting::KcpServer server({.window = 256, .acknowledge = true});
    Transfer<GameNet::NetworkInterfaceKCP>(state, server);
    state.counters["datagrams_per_message"] =
        static_cast<double>(server.Datagrams()) / static_cast<double>(state.iterations() * kMessages);
}

void BM_Tcp(benchmark::State& state) {
    NetTesting::TcpServer server(NetTesting::TcpServer::Acknowledge);
    Transfer<GameNet::NetworkInterfaceTCP>(state, server);
}

BENCHMARK(BM_Kcp)->Arg(1 << 10)->Arg(16 << 10)->Arg(256 << 10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tcp)->Arg(1 << 10)->Arg(16 << 10)->Arg(256 << 10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

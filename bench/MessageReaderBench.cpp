// The framing reader over 64 MiB of mixed messages in 1460-byte chunks, against memcpy of the same
// chunks.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "net/MessageReaderTCP.h"
#include "net/Messages.h"

namespace {

// Builds one byte stream of framed messages and measures how fast the reader splits it, with a
// bare copy of the same chunks as the reference. Both runs share the stream and report its full
// size per iteration, so their byte rates compare directly.
constexpr std::size_t kTotal = 64u << 20;
constexpr std::uint32_t kChunk = 1460;

// Low byte first: 503 becomes F7 01.
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Fixed 12-byte bodies, bodiless messages, 100-byte variable bodies and an escaped 20000-byte one.
const std::vector<std::uint8_t>& Wire() {
    static const std::vector<std::uint8_t> wire = [] {
        std::vector<std::uint8_t> b;
        // One pass adds at most 848 + 20008 bytes, so the spare 30000 avoids a reallocation.
        b.reserve(kTotal + 30000);
        std::uint8_t fill = 0;
        while (b.size() < kTotal) {
            Put16(b, 13);
            b.insert(b.end(), 12, ++fill);
            Put16(b, 72);
            for (int i = 0; i < 8; ++i) {
                Put16(b, 503);
                Put16(b, 100);
                b.insert(b.end(), 100, ++fill);
            }
            // A group is 848 bytes, so this first holds after four groups, at 3392. The 20008
            // bytes added then leave a remainder of 40, which later groups move through 56, 8, 24
            // and 40, so the long message occurs once.
            if (b.size() % 64 == 0) {
                Put16(b, 503);
                Put16(b, 0xFFFF);
                Put16(b, 20000);
                Put16(b, 0);
                b.insert(b.end(), 20000, ++fill);
            }
        }
        return b;
    }();
    return wire;
}

void BM_FramingReader(benchmark::State& state) {
    GameNet::Messages::clear();
    std::size_t messages = 0;
    GameNet::Message::messageHandler = [&messages](std::uint16_t, GameNet::MemoryStream&) { ++messages; };
    const auto& wire = Wire();
    for (auto _ : state) {
        GameNet::MessageReaderTCP reader;
        // Chunks ignore message borders: the first ends 76 bytes into a 104-byte message, so the
        // reader must carry partial messages over.
        for (std::size_t at = 0; at < wire.size(); at += kChunk) {
            const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(kChunk, wire.size() - at));
            reader.process(wire, static_cast<std::uint32_t>(at), n);
        }
        benchmark::DoNotOptimize(messages);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * wire.size()));
    // The static handler refers to a local counter and must not outlive it.
    GameNet::Message::messageHandler = {};
}

void BM_MemcpyReference(benchmark::State& state) {
    const auto& wire = Wire();
    std::vector<std::uint8_t> target(GameNet::MemoryStream::BUFFER_MAX);
    for (auto _ : state) {
        for (std::size_t at = 0; at < wire.size(); at += kChunk) {
            const std::size_t n = std::min<std::size_t>(kChunk, wire.size() - at);
            // The stream buffer holds exactly four chunks.
            std::memcpy(target.data() + (at / kChunk % 4) * kChunk, wire.data() + at, n);
            // Makes each copy count as observed, so the compiler cannot drop those overwritten
            // four chunks later.
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * wire.size()));
}

BENCHMARK(BM_FramingReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyReference)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

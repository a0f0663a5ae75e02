// The Blowfish filter's encrypt and decrypt over 64 MiB in stream-sized packets, against libcrypto's
// Blowfish in CBC mode (the same block work and one XOR a block) on the same bytes and key.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <benchmark/benchmark.h>

#include <vector>

#include "net/BlowfishFilter.h"
#include "net/MessageReaderBase.h"

namespace {

constexpr std::size_t kTotal = 64u << 20;
// A whole number of Blowfish's 8-byte blocks, 730 of them, so the CBC reference has no partial
// block. The loops step by whole packets until kTotal is reached, which takes 11,492.
constexpr std::uint32_t kStream = 5840;

// Adds up the lengths the filter passes on, so decryption is timed without any message parsing.
class NullReader : public GameNet::MessageReaderBase {
public:
    void process(const std::vector<std::uint8_t>&, std::uint32_t, std::uint32_t length) override {
        bytes += length;
    }
    std::size_t bytes = 0;
};

// One packet of a fixed pattern, each index times 31 cut to a byte: index 9 gives 279, stored as
// 23.
std::vector<std::uint8_t> Plain() {
    std::vector<std::uint8_t> b(kStream);
    for (std::size_t i = 0; i < b.size(); ++i) {
        b[i] = static_cast<std::uint8_t>(i * 31);
    }
    return b;
}

void BM_FilterEncrypt(benchmark::State& state) {
    GameNet::BlowfishFilter filter;
    const auto plain = Plain();
    GameNet::MemoryStream s;
    for (auto _ : state) {
        for (std::size_t done = 0; done < kTotal; done += kStream) {
            // encrypt leaves its output in the stream, so each packet must start again from the
            // plain bytes.
            s.clear();
            s.append(plain.data(), kStream);
            filter.encrypt(s);
            benchmark::DoNotOptimize(s.data().data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTotal));
}

void BM_FilterDecrypt(benchmark::State& state) {
    GameNet::BlowfishFilter filter;
    const auto plain = Plain();
    GameNet::MemoryStream s;
    s.append(plain.data(), kStream);
    filter.encrypt(s);
    // Kept at whatever size encrypt left it; recv is given that size rather than kStream.
    const std::vector<std::uint8_t> packet = s.getbuffer();
    std::vector<std::uint8_t> work = packet;
    NullReader reader;
    for (auto _ : state) {
        for (std::size_t done = 0; done < kTotal; done += kStream) {
            // Each pass gets a fresh encrypted copy, whatever an earlier recv left in the buffer.
            std::copy(packet.begin(), packet.end(), work.begin());
            filter.recv(reader, work, 0, static_cast<std::uint32_t>(work.size()));
        }
        benchmark::DoNotOptimize(reader.bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTotal));
}

// Decryption also runs on the plain bytes. Its output means nothing, but Blowfish does the same
// rounds for any input, so the timing holds.
void Libcrypto(benchmark::State& state, int direction) {
    GameNet::BlowfishFilter filter;
    BF_KEY key;
    // The key schedule is set up once, outside the timed loop.
    BF_set_key(&key, static_cast<int>(filter.key().size()), filter.key().data());
    const auto plain = Plain();
    std::vector<std::uint8_t> in = plain;
    std::vector<std::uint8_t> out(kStream);
    for (auto _ : state) {
        for (std::size_t done = 0; done < kTotal; done += kStream) {
            // The filter copies its packet once too.
            std::copy(plain.begin(), plain.end(), in.begin());
            // BF_cbc_encrypt writes the chaining value back into iv, so it is reset for each
            // packet.
            unsigned char iv[8] = {};
            BF_cbc_encrypt(in.data(), out.data(), kStream, &key, iv, direction);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTotal));
}

void BM_LibcryptoEncrypt(benchmark::State& state) {
    Libcrypto(state, BF_ENCRYPT);
}

void BM_LibcryptoDecrypt(benchmark::State& state) {
    Libcrypto(state, BF_DECRYPT);
}

BENCHMARK(BM_FilterEncrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibcryptoEncrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterDecrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibcryptoDecrypt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

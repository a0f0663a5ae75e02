// Arbitrary datagrams into the KCP engine: Input refuses or takes them without crashing, and every
// message taken afterwards has the size the engine announced for it.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/KCP.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GameNet::KCP kcp(data && size >= 4 ? std::uint32_t{data[0]} | (std::uint32_t{data[1]} << 8) |
                                             (std::uint32_t{data[2]} << 16) | (std::uint32_t{data[3]} << 24)
                                       : 0);
    kcp.SetMTU(1400);
    kcp.WndSize(128, 128);
    kcp.NoDelay(1, 10, 2, 1);
    kcp.SetMinRTO(10);
    std::size_t emitted = 0;
    kcp.SetOutput([&emitted](const std::uint8_t*, std::size_t n) {
        if (n > 1400) {
            std::abort();
        }
        emitted += n;
    });
    // The input is a run of datagrams, each led by a one-byte length.
    std::vector<std::uint8_t> buffer(1 << 16);
    std::uint32_t now = 0;
    for (std::size_t at = 0; at < size;) {
        const std::size_t n = std::min<std::size_t>(data[at], size - at - 1);
        kcp.Input(data + at + 1, n);
        at += 1 + n;
        kcp.Update(now += 10);
        for (int peek; (peek = kcp.PeekSize()) >= 0;) {
            if (kcp.Recv(buffer.data(), static_cast<int>(buffer.size())) != peek) {
                std::abort();
            }
        }
    }
    return 0;
}

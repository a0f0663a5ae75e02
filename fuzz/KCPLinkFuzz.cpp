// Two KCP engines talking over a link that the input makes lossy, late, reordering and duplicating:
// every message an engine accepted reaches the other exactly once and in order, and a message is
// refused only when it needs more fragments than the receiver can hold. Once the input runs out the
// link turns perfect, so everything still in flight must arrive unless an engine gave the link up.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "net/KCP.h"
#include "platform/engine/Log.h"

namespace {

using GameNet::KCP;
using Bytes = std::vector<std::uint8_t>;

// One direction of the link; each datagram's fate is read from the input while it lasts.
class Link {
public:
    explicit Link(Fuzz::FuzzInput& input) : m_input(input) {}
    void Put(const std::uint8_t* data, std::size_t size, std::uint32_t now) {
        ++m_emitted;
        const std::uint8_t fate = m_input.Take<std::uint8_t>();
        if ((fate & 7) == 1) {
            return;  // lost
        }
        const int copies = (fate & 7) == 2 ? 2 : 1;
        for (int i = 0; i < copies; ++i) {
            m_queue.emplace(now + (fate >> 3) * 2u, Bytes(data, data + size));
        }
    }
    void Deliver(std::uint32_t now, KCP& into) {
        while (!m_queue.empty() && m_queue.begin()->first <= now) {
            const Bytes d = std::move(m_queue.begin()->second);
            m_queue.erase(m_queue.begin());
            TAVRIX_FUZZ_CHECK(into.Input(d.data(), d.size()) == 0);
        }
    }
    bool Empty() const { return m_queue.empty(); }
    std::size_t Emitted() const { return m_emitted; }

private:
    Fuzz::FuzzInput& m_input;
    std::multimap<std::uint32_t, Bytes> m_queue;
    std::size_t m_emitted = 0;
};

// One engine's side: what it sent and what it took from the other.
struct Side {
    KCP kcp{9};
    std::vector<Bytes> accepted;
    std::size_t taken = 0;
    Bytes buffer = Bytes(1 << 16);
};

Bytes Pattern(std::size_t size, std::size_t seed) {
    Bytes m(size);
    for (std::size_t i = 0; i < size; ++i) {
        m[i] = static_cast<std::uint8_t>(seed * 131 + i * 7);
    }
    return m;
}

void Offer(Side& from, std::size_t size, int mtu, int window) {
    const Bytes m = Pattern(size, from.accepted.size());
    const int result = from.kcp.Send(m.data(), static_cast<int>(m.size()));
    const std::size_t mss = static_cast<std::size_t>(mtu) - KCP::OVERHEAD;
    const std::size_t fragments = size <= mss ? 1 : (size + mss - 1) / mss;
    const bool fits = fragments < static_cast<std::size_t>(window) && fragments <= KCP::FRAGMENTS_MAX;
    TAVRIX_FUZZ_CHECK(result == (fits ? 0 : -2));
    if (result == 0) {
        from.accepted.push_back(m);
    }
}

// Takes every complete message `to` holds; each must be the next one `from` sent.
void Take(const Side& from, Side& to) {
    for (int n; (n = to.kcp.Recv(to.buffer.data(), static_cast<int>(to.buffer.size()))) >= 0;) {
        TAVRIX_FUZZ_CHECK(to.taken < from.accepted.size());
        const Bytes& expected = from.accepted[to.taken++];
        TAVRIX_FUZZ_CHECK(static_cast<std::size_t>(n) == expected.size());
        TAVRIX_FUZZ_CHECK(std::equal(expected.begin(), expected.end(), to.buffer.begin()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::FuzzInput input(data, size);
    const int mtu = 50 + input.Take<std::uint8_t>() % 200;
    const int window = 128 + input.Take<std::uint8_t>() % 4 * 64;
    const int sendWindow = 1 + input.Take<std::uint8_t>() % 128;
    Side a;
    Side b;
    Link ab(input);
    Link ba(input);
    std::uint32_t now = 0;
    a.kcp.SetOutput([&](const std::uint8_t* d, std::size_t n) { ab.Put(d, n, now); });
    b.kcp.SetOutput([&](const std::uint8_t* d, std::size_t n) { ba.Put(d, n, now); });
    for (Side* side : {&a, &b}) {
        side->kcp.SetMTU(mtu);
        side->kcp.WndSize(sendWindow, window);
        side->kcp.NoDelay(1, 10, 2, 1);
        side->kcp.SetMinRTO(10);
    }
    auto step = [&](bool read) {
        a.kcp.Update(now);
        b.kcp.Update(now);
        ab.Deliver(now, b.kcp);
        ba.Deliver(now, a.kcp);
        if (read) {
            Take(a, b);
            Take(b, a);
        }
    };
    while (input.Left() > 0) {
        const std::uint8_t op = input.Take<std::uint8_t>();
        switch (op % 4) {
            case 0:
                Offer(a, input.Take<std::uint16_t>() % 8192, mtu, window);
                break;
            case 1:
                Offer(b, input.Take<std::uint16_t>() % 1024, mtu, window);
                break;
            default:
                break;
        }
        now += 1 + op / 16;
        // Receivers that fall behind fill their windows.
        step((op & 8) == 0);
    }
    // A perfect link now; idle stretches are crossed in growing jumps, so late resends come soon.
    std::uint32_t idle = 10;
    for (std::uint64_t elapsed = 0; elapsed < 24ull * 3600 * 1000;) {
        if (b.taken == a.accepted.size() && a.taken == b.accepted.size()) {
            break;
        }
        const std::size_t emitted = ab.Emitted() + ba.Emitted();
        const std::uint32_t jump = ab.Empty() && ba.Empty() ? idle : 1;
        now += jump;
        elapsed += jump;
        step(true);
        idle = ab.Emitted() + ba.Emitted() != emitted ? 10 : std::min<std::uint32_t>(idle * 2, 60000);
    }
    if (!a.kcp.IsDeadLink() && !b.kcp.IsDeadLink()) {
        TAVRIX_FUZZ_CHECK(b.taken == a.accepted.size());
        TAVRIX_FUZZ_CHECK(a.taken == b.accepted.size());
    }
    return 0;
}

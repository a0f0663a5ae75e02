/*
 * Cuts messages into numbered segments, resends them until they are acknowledged, and puts the
 * peer's segments back in order. Send only queues; Update runs Flush when the interval is due, and
 * Flush writes acknowledgements, window probes, new data and resends into datagrams. Input takes
 * the peer's datagrams, removes what they acknowledge, adjusts the time-out and congestion window,
 * and lines up data for Recv. Nothing is sent before the first Update, which supplies the time.
 * The engine's state has no lock of its own, so its calls must not overlap.
 */
#include "net/KCP.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>

#include "net/Dbg.h"

namespace GameNet {

namespace {

constexpr std::uint32_t kAskSend = 1;  // a window probe is due
constexpr std::uint32_t kAskTell = 2;  // a window answer is due
constexpr std::uint32_t kRtoMax = 60000;
constexpr std::uint32_t kWndRcvMin = 128;
constexpr std::uint32_t kProbeInit = 7000;
constexpr std::uint32_t kProbeLimit = 120000;

// Clock values wrap; their order is that of the signed difference.
std::int32_t Diff(std::uint32_t later, std::uint32_t earlier) {
    // For example, 5 minus 0xFFFFFFFB wraps to 10, so 5 counts as later. This holds while the two
    // lie less than 2^31 apart, and sequence numbers are compared the same way.
    return static_cast<std::int32_t>(later - earlier);
}

// Writes the lowest byte first whatever the host's byte order, and returns the position after the
// value so that calls chain through a header.
std::uint8_t* Put32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
    return p + 4;
}

std::uint32_t Get32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

struct Clock {
    std::mutex lock;
    std::function<std::uint32_t()> replacement;
};

Clock& TheClock() {
    static Clock clock;
    return clock;
}

}  // namespace

std::uint32_t KCP::TimeUtils::iclock() {
    {
        const std::lock_guard lock(TheClock().lock);
        if (TheClock().replacement) {
            // The replacement runs with the lock held, so it must not call iclock or SetClock
            // itself: std::mutex is not recursive.
            return TheClock().replacement();
        }
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    // Keeping the low 32 bits makes the clock wrap about every 49.7 days, which Diff allows for.
    return static_cast<std::uint32_t>(ms);
}

void KCP::TimeUtils::SetClock(std::function<std::uint32_t()> clock) {
    const std::lock_guard lock(TheClock().lock);
    TheClock().replacement = std::move(clock);
}

// m_mtu is declared before m_buffer, so its default is already set when the size is worked out:
// (1400 + 24) * 3 = 4272 bytes.
KCP::KCP(std::uint32_t conv) : m_conv(conv), m_buffer((m_mtu + OVERHEAD) * 3) {}

int KCP::SetMTU(int mtu) {
    if (mtu < 50 || mtu < static_cast<int>(OVERHEAD)) {
        return -1;
    }
    m_mtu = static_cast<std::uint32_t>(mtu);
    m_mss = m_mtu - OVERHEAD;
    // Flush empties the buffer before it returns, so between flushes no pending bytes are lost
    // here. Fragments already queued keep the size they were cut to, so the MTU belongs before the
    // first Send.
    m_buffer.assign((m_mtu + OVERHEAD) * 3, 0);
    return 0;
}

void KCP::WndSize(int sndwnd, int rcvwnd) {
    if (sndwnd > 0) {
        m_sndWnd = static_cast<std::uint32_t>(sndwnd);
    }
    if (rcvwnd > 0) {
        // A request below 128 is raised to 128, while zero or less leaves the window as it was.
        m_rcvWnd = std::max(static_cast<std::uint32_t>(rcvwnd), kWndRcvMin);
    }
}

// A negative argument leaves its setting alone. nodelay also resets the minimum time-out, so
// SetMinRTO must come after this call to last. resend is how many times a segment may be overtaken
// before it goes out again early, with 0 turning that off, and a nonzero nc takes the congestion
// window out of the sending limit.
void KCP::NoDelay(int nodelay, int interval, int resend, int nc) {
    if (nodelay >= 0) {
        m_nodelay = static_cast<std::uint32_t>(nodelay);
        m_rxMinRto = nodelay ? 30 : 100;
    }
    if (interval >= 0) {
        m_interval = static_cast<std::uint32_t>(std::clamp(interval, 10, 5000));
    }
    if (resend >= 0) {
        m_fastresend = static_cast<std::uint32_t>(resend);
    }
    if (nc >= 0) {
        m_nocwnd = nc != 0;
    }
}

int KCP::Send(const std::uint8_t* buffer, int length) {
    if (length < 0) {
        return -1;
    }
    const auto len = static_cast<std::uint32_t>(length);
    // Rounds up: with the default 1376-byte payload, 3000 bytes make (3000 + 1375) / 1376 = 3
    // fragments. An empty message still takes one.
    const std::uint32_t count = len <= m_mss ? 1 : (len + m_mss - 1) / m_mss;
    if (count > FRAGMENTS_MAX) {
        return -2;
    }
    // The receiver delivers a message only once all its fragments sit in its receive queue, which
    // holds the receive window: a larger one would never arrive and would hold up every later one.
    if (count >= m_rcvWnd) {
        Dbg::ERROR_MSG("KCP::Send(): message of " + std::to_string(len) + " bytes refused, its " +
                       std::to_string(count) + " fragments need a receive window above " +
                       std::to_string(m_rcvWnd) + "!");
        return -2;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t size = std::min(m_mss, len - i * m_mss);
        Segment seg;
        seg.data.assign(buffer + i * m_mss, buffer + i * m_mss + size);
        // Holds how many fragments follow: three go out as 2, 1, 0, and the 0 marks the end of the
        // message for PeekSize and Recv.
        seg.frg = static_cast<std::uint8_t>(count - i - 1);
        m_sndQueue.push_back(std::move(seg));
    }
    return 0;
}

int KCP::PeekSize() const {
    if (m_rcvQueue.empty()) {
        return -1;
    }
    const Segment& first = m_rcvQueue.front();
    if (first.frg == 0) {
        return static_cast<int>(first.data.size());
    }
    // Recv removes whole messages, so the front is a message's first fragment. If it says 2, three
    // segments must be queued before the message is complete.
    if (m_rcvQueue.size() < static_cast<std::size_t>(first.frg) + 1) {
        return -1;
    }
    std::size_t total = 0;
    for (const Segment& seg : m_rcvQueue) {
        total += seg.data.size();
        if (seg.frg == 0) {
            break;
        }
    }
    return static_cast<int>(total);
}

int KCP::Recv(std::uint8_t* buffer, int length) {
    if (m_rcvQueue.empty()) {
        return -1;
    }
    const int peek = PeekSize();
    if (peek < 0) {
        return -1;
    }
    // Nothing has been taken off the queue yet, so the caller can retry with a larger buffer.
    if (peek > length) {
        return -3;
    }
    // A full queue is advertised as a window of 0, which may have stopped the peer; only then is
    // an unasked window answer needed.
    const bool recover = m_rcvQueue.size() >= m_rcvWnd;
    std::size_t at = 0;
    while (!m_rcvQueue.empty()) {
        Segment& seg = m_rcvQueue.front();
        std::copy(seg.data.begin(), seg.data.end(), buffer + at);
        at += seg.data.size();
        const bool last = seg.frg == 0;
        m_rcvQueue.pop_front();
        if (last) {
            break;
        }
    }
    // The freed room lets segments waiting in order move up. They can fill the queue again, so the
    // window is judged after this.
    MoveToQueue();
    // The peer learns of the reopened window at the next flush.
    if (recover && m_rcvQueue.size() < m_rcvWnd) {
        m_probe |= kAskTell;
    }
    return static_cast<int>(at);
}

// Stops at a gap or a full queue: with 5 expected and 5, 6 and 8 buffered, 5 and 6 move up and 8
// waits for 7.
void KCP::MoveToQueue() {
    while (!m_rcvBuf.empty() && m_rcvBuf.front().sn == m_rcvNxt && m_rcvQueue.size() < m_rcvWnd) {
        m_rcvQueue.push_back(std::move(m_rcvBuf.front()));
        m_rcvBuf.pop_front();
        ++m_rcvNxt;
    }
}

// With nothing in flight, the oldest unacknowledged number is the next one to be given out. Input
// calls this after removing segments, because ParseAck and the send limit in Flush depend on it.
void KCP::ShrinkBuf() {
    m_sndUna = m_sndBuf.empty() ? m_sndNxt : m_sndBuf.front().sn;
}

void KCP::UpdateAck(std::int32_t rtt) {
    // A peer's timestamp can claim any round trip; past the largest time-out it changes nothing but
    // would overflow the smoothing below.
    rtt = std::min(rtt, static_cast<std::int32_t>(kRtoMax));
    if (m_rxSrtt == 0) {
        m_rxSrtt = rtt;
        m_rxRttval = rtt / 2;
    } else {
        const std::int32_t delta = std::abs(rtt - m_rxSrtt);
        m_rxRttval = (3 * m_rxRttval + delta) / 4;
        m_rxSrtt = std::max((7 * m_rxSrtt + rtt) / 8, 1);
    }
    // A first round trip of 80 ms gives a mean of 80 and a spread of 40, so with an interval of
    // 100 the time-out is 80 + 160 = 240. A second of 160 gives a spread of (120 + 80) / 4 = 50, a
    // mean of (560 + 160) / 8 = 90 and a time-out of 290.
    const auto rto = static_cast<std::uint32_t>(m_rxSrtt) +
                     std::max(m_interval, static_cast<std::uint32_t>(4 * m_rxRttval));
    m_rxRto = std::clamp(rto, m_rxMinRto, kRtoMax);
}

void KCP::ParseUna(std::uint32_t una) {
    // una is the number the peer expects next, so everything before it has arrived and una itself
    // stays.
    while (!m_sndBuf.empty() && Diff(una, m_sndBuf.front().sn) > 0) {
        m_sndBuf.pop_front();
    }
}

void KCP::ParseAck(std::uint32_t sn) {
    if (Diff(sn, m_sndUna) < 0 || Diff(sn, m_sndNxt) >= 0) {
        return;
    }
    for (auto it = m_sndBuf.begin(); it != m_sndBuf.end(); ++it) {
        if (it->sn == sn) {
            m_sndBuf.erase(it);
            return;
        }
        // The buffer is in number order, so a later segment here means that sn was removed before.
        if (Diff(sn, it->sn) < 0) {
            return;
        }
    }
}

// Counts, for segments before the highest one acknowledged, that a later one overtook them; Flush
// resends early on that count. The timestamp test leaves out a segment sent again after the
// acknowledged one, since that copy has not been overtaken.
void KCP::ParseFastack(std::uint32_t sn, std::uint32_t ts) {
    if (Diff(sn, m_sndUna) < 0 || Diff(sn, m_sndNxt) >= 0) {
        return;
    }
    for (Segment& seg : m_sndBuf) {
        if (Diff(sn, seg.sn) < 0) {
            break;
        }
        if (sn != seg.sn && Diff(ts, seg.ts) >= 0) {
            ++seg.fastack;
        }
    }
}

void KCP::ParseData(Segment&& seg) {
    const std::uint32_t sn = seg.sn;
    // With m_rcvNxt at 10 and a window of 128, the numbers 10 to 137 are accepted.
    if (Diff(sn, m_rcvNxt + m_rcvWnd) >= 0 || Diff(sn, m_rcvNxt) < 0) {
        return;
    }
    auto it = m_rcvBuf.end();
    bool repeat = false;
    // Searching from the back ends at once for a segment newer than those buffered. Otherwise `it`
    // moves down to the place that keeps the buffer sorted.
    while (it != m_rcvBuf.begin()) {
        auto previous = std::prev(it);
        if (previous->sn == sn) {
            repeat = true;
            break;
        }
        if (Diff(sn, previous->sn) > 0) {
            break;
        }
        it = previous;
    }
    if (!repeat) {
        m_rcvBuf.insert(it, std::move(seg));
    }
    MoveToQueue();
}

int KCP::Input(const std::uint8_t* data, std::size_t size) {
    if (!data || size < OVERHEAD) {
        return -1;
    }
    // Compared at the end, because the congestion window grows only when the oldest unacknowledged
    // number has moved.
    const std::uint32_t previousUna = m_sndUna;
    std::uint32_t maxack = 0;
    std::uint32_t latestTs = 0;
    bool acked = false;
    while (size >= OVERHEAD) {
        Segment seg;
        seg.conv = Get32(data);
        seg.cmd = data[4];
        seg.frg = data[5];
        seg.wnd = static_cast<std::uint16_t>(data[6] | (data[7] << 8));
        seg.ts = Get32(data + 8);
        seg.sn = Get32(data + 12);
        seg.una = Get32(data + 16);
        const std::uint32_t len = Get32(data + 20);
        data += OVERHEAD;
        size -= OVERHEAD;
        if (seg.conv != m_conv) {
            return -1;
        }
        if (size < len) {
            return -2;
        }
        if (seg.cmd < CMD_PUSH || seg.cmd > CMD_WINS) {
            return -3;
        }
        m_rmtWnd = seg.wnd;
        // Segments of every command carry the peer's window and next expected number, so data and
        // probes acknowledge too.
        ParseUna(seg.una);
        ShrinkBuf();
        switch (seg.cmd) {
            case CMD_ACK:
                // The round trip is measured against the time of the last Update. A timestamp
                // ahead of that is not used, but the acknowledgement still counts.
                if (Diff(m_current, seg.ts) >= 0) {
                    UpdateAck(Diff(m_current, seg.ts));
                }
                ParseAck(seg.sn);
                ShrinkBuf();
                // Only the highest acknowledged number is kept, so a datagram raises a segment's
                // overtaken count by one at most.
                if (!acked || Diff(seg.sn, maxack) > 0) {
                    acked = true;
                    maxack = seg.sn;
                    latestTs = seg.ts;
                }
                break;
            case CMD_PUSH:
                if (Diff(seg.sn, m_rcvNxt + m_rcvWnd) < 0) {
                    // Data below m_rcvNxt is acknowledged again although it is not stored: the
                    // earlier acknowledgement may have been lost, and the peer would go on
                    // resending.
                    m_acklist.emplace_back(seg.sn, seg.ts);
                    if (Diff(seg.sn, m_rcvNxt) >= 0) {
                        seg.data.assign(data, data + len);
                        ParseData(std::move(seg));
                    }
                }
                break;
            case CMD_WASK:
                m_probe |= kAskTell;
                break;
            default:
                break;
        }
        data += len;
        size -= len;
    }
    if (acked) {
        ParseFastack(maxack, latestTs);
    }
    if (Diff(m_sndUna, previousUna) > 0 && m_cwnd < m_rmtWnd) {
        if (m_cwnd < m_ssthresh) {
            ++m_cwnd;
            m_incr += m_mss;
        } else {
            m_incr = std::max(m_incr, m_mss);
            // Past the threshold, growth is counted in bytes and slows as the window widens. At
            // four segments of 1376 bytes, m_incr goes from 5504 up by 344 + 86 = 430, and the
            // window moves only once m_incr reaches 6880.
            m_incr += (m_mss * m_mss) / m_incr + m_mss / 16;
            if ((m_cwnd + 1) * m_mss <= m_incr) {
                m_cwnd = (m_incr + m_mss - 1) / m_mss;
            }
        }
        if (m_cwnd > m_rmtWnd) {
            m_cwnd = m_rmtWnd;
            m_incr = m_rmtWnd * m_mss;
        }
    }
    return size == 0 ? 0 : -1;
}

std::uint16_t KCP::WndUnused() const {
    return m_rcvQueue.size() < m_rcvWnd ? static_cast<std::uint16_t>(m_rcvWnd - m_rcvQueue.size()) : 0;
}

void KCP::Encode(const Segment& seg) {
    std::size_t& used = m_bufferUsed;
    // Small segments share a datagram until the next would pass the MTU. At the defaults a full
    // segment takes 24 + 1376 = 1400 bytes and travels alone.
    if (used + OVERHEAD + seg.data.size() > m_mtu) {
        FlushBuffer();
    }
    std::uint8_t* p = m_buffer.data() + used;
    p = Put32(p, seg.conv);
    *p++ = seg.cmd;
    *p++ = seg.frg;
    *p++ = static_cast<std::uint8_t>(seg.wnd);
    *p++ = static_cast<std::uint8_t>(seg.wnd >> 8);
    p = Put32(p, seg.ts);
    p = Put32(p, seg.sn);
    p = Put32(p, seg.una);
    p = Put32(p, static_cast<std::uint32_t>(seg.data.size()));
    std::copy(seg.data.begin(), seg.data.end(), p);
    used += OVERHEAD + seg.data.size();
}

void KCP::FlushBuffer() {
    if (m_bufferUsed > 0 && m_output) {
        m_output(m_buffer.data(), m_bufferUsed);
    }
    m_bufferUsed = 0;
}

void KCP::Flush() {
    if (!m_updated) {
        return;
    }
    const std::uint32_t current = m_current;
    Segment control;
    control.conv = m_conv;
    control.cmd = CMD_ACK;
    control.wnd = WndUnused();
    control.una = m_rcvNxt;
    for (const auto& [sn, ts] : m_acklist) {
        control.sn = sn;
        control.ts = ts;
        Encode(control);
    }
    m_acklist.clear();

    // A peer with a window of 0 gets no new data, and the news of its reopening can be lost, so it
    // is asked. The first probe waits 7000 ms, and the wait then grows by half, to 10500 and
    // 15750, up to 120000.
    if (m_rmtWnd == 0) {
        if (m_probeWait == 0) {
            m_probeWait = kProbeInit;
            m_tsProbe = current + m_probeWait;
        } else if (Diff(current, m_tsProbe) >= 0) {
            m_probeWait = std::min(std::max(m_probeWait, kProbeInit) + std::max(m_probeWait, kProbeInit) / 2,
                                   kProbeLimit);
            m_tsProbe = current + m_probeWait;
            m_probe |= kAskSend;
        }
    } else {
        m_tsProbe = 0;
        m_probeWait = 0;
    }
    control.sn = 0;
    control.ts = 0;
    if (m_probe & kAskSend) {
        control.cmd = CMD_WASK;
        Encode(control);
    }
    if (m_probe & kAskTell) {
        control.cmd = CMD_WINS;
        Encode(control);
    }
    m_probe = 0;

    std::uint32_t cwnd = std::min(m_sndWnd, m_rmtWnd);
    // m_cwnd starts at 0, so with congestion control on, the first flush sends no data and its
    // last lines raise the window to 1 for the next.
    if (!m_nocwnd) {
        cwnd = std::min(m_cwnd, cwnd);
    }
    while (Diff(m_sndNxt, m_sndUna + cwnd) < 0 && !m_sndQueue.empty()) {
        Segment seg = std::move(m_sndQueue.front());
        m_sndQueue.pop_front();
        seg.conv = m_conv;
        seg.cmd = CMD_PUSH;
        seg.ts = current;
        // Numbers are given out on entry to the send buffer, which keeps it sorted as ParseAck and
        // ParseFastack need.
        seg.sn = m_sndNxt++;
        seg.una = m_rcvNxt;
        seg.xmit = 0;
        m_sndBuf.push_back(std::move(seg));
    }

    const std::uint32_t resent = m_fastresend > 0 ? m_fastresend : 0xFFFFFFFFu;
    bool change = false;
    bool lost = false;
    for (Segment& seg : m_sndBuf) {
        bool send = false;
        if (seg.xmit == 0) {
            send = true;
            seg.rto = m_rxRto;
            seg.resendts = current + seg.rto;
        } else if (Diff(current, seg.resendts) >= 0) {
            send = true;
            // Each time-out lengthens the segment's own wait: with both values at 200 it becomes
            // 400, or 300 under nodelay.
            const std::uint32_t step = std::max(seg.rto, m_rxRto);
            seg.rto += m_nodelay ? step / 2 : step;
            seg.resendts = current + seg.rto;
            lost = true;
        } else if (seg.fastack >= resent) {
            send = true;
            seg.fastack = 0;
            seg.resendts = current + seg.rto;
            change = true;
        }
        if (send) {
            ++seg.xmit;
            seg.ts = current;
            seg.wnd = control.wnd;
            seg.una = m_rcvNxt;
            Encode(seg);
            // Resending goes on regardless; the flag is there for the owner to read.
            if (seg.xmit >= DEAD_LINK) {
                m_dead = true;
            }
        }
    }
    FlushBuffer();

    // With 20 segments in flight and a resend limit of 2, the threshold becomes 10 and the window
    // 12. A time-out in the same flush is handled after this and cuts the window to 1.
    if (change) {
        const std::uint32_t inflight = m_sndNxt - m_sndUna;
        m_ssthresh = std::max(inflight / 2, 2u);
        m_cwnd = m_ssthresh + resent;
        m_incr = m_cwnd * m_mss;
    }
    if (lost) {
        m_ssthresh = std::max(m_cwnd / 2, 2u);
        m_cwnd = 1;
        m_incr = m_mss;
    }
    if (m_cwnd < 1) {
        m_cwnd = 1;
        m_incr = m_mss;
    }
}

void KCP::Update(std::uint32_t current) {
    m_current = current;
    if (!m_updated) {
        m_updated = true;
        m_tsFlush = current;
    }
    std::int32_t slap = Diff(current, m_tsFlush);
    // After such a jump the schedule restarts at the current time and a flush follows at once.
    if (slap >= 10000 || slap < -10000) {
        m_tsFlush = current;
        slap = 0;
    }
    if (slap >= 0) {
        // Stepping from the due time keeps small delays from adding up: due at 1000 and called at
        // 1030, the next flush is at 1100. If that has passed too, the missed flushes are skipped.
        m_tsFlush += m_interval;
        if (Diff(current, m_tsFlush) >= 0) {
            m_tsFlush = current + m_interval;
        }
        Flush();
    }
}

// Tells when Update is next worth calling, without changing anything: now if a flush or resend is
// due, otherwise at the nearest of the next flush, the first resend and one interval from now.
std::uint32_t KCP::Check(std::uint32_t current) const {
    if (!m_updated) {
        return current;
    }
    std::uint32_t tsFlush = m_tsFlush;
    if (Diff(current, tsFlush) >= 10000 || Diff(current, tsFlush) < -10000) {
        tsFlush = current;
    }
    if (Diff(current, tsFlush) >= 0) {
        return current;
    }
    const auto tmFlush = static_cast<std::uint32_t>(Diff(tsFlush, current));
    std::uint32_t tmPacket = 0x7FFFFFFF;
    for (const Segment& seg : m_sndBuf) {
        const std::int32_t diff = Diff(seg.resendts, current);
        if (diff <= 0) {
            return current;
        }
        tmPacket = std::min(tmPacket, static_cast<std::uint32_t>(diff));
    }
    return current + std::min({tmPacket, tmFlush, m_interval});
}

// Numbers and windows stay as they are, so this ends a conversation and does not ready the object
// for another.
void KCP::Release() {
    m_sndQueue.clear();
    m_rcvQueue.clear();
    m_sndBuf.clear();
    m_rcvBuf.clear();
    m_acklist.clear();
    m_output = nullptr;
}

}  // namespace GameNet

#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace GameNet {

// The KCP protocol engine: reliable, ordered messages over datagrams, in the published segment
// format (a 24-byte little-endian header per segment), so that any KCP peer can talk to it. It is
// driven by the caller's clock through `Update` and emits datagrams through its output.
class KCP {
public:
    static constexpr std::uint8_t CMD_PUSH = 81;
    static constexpr std::uint8_t CMD_ACK = 82;
    static constexpr std::uint8_t CMD_WASK = 83;
    static constexpr std::uint8_t CMD_WINS = 84;
    static constexpr std::uint32_t OVERHEAD = 24;
    static constexpr std::uint32_t FRAGMENTS_MAX = 255;
    static constexpr std::uint32_t DEAD_LINK = 20;

    // The engine's millisecond clock: monotonic, reduced to 32 bits. Tests replace it.
    struct TimeUtils {
        static std::uint32_t iclock();
        // Null restores the monotonic clock.
        static void SetClock(std::function<std::uint32_t()> clock);
    };

    using Output = std::function<void(const std::uint8_t* data, std::size_t size)>;

    explicit KCP(std::uint32_t conv);

    void SetOutput(Output output) { m_output = std::move(output); }
    // -1 for an MTU too small to hold a header and some data.
    int SetMTU(int mtu);
    void WndSize(int sndwnd, int rcvwnd);
    void NoDelay(int nodelay, int interval, int resend, int nc);
    void SetMinRTO(int minrto) { m_rxMinRto = static_cast<std::uint32_t>(minrto); }

    // Queues one message: -1 for a negative length, -2 for more than FRAGMENTS_MAX fragments or as
    // many as the receive window or more (logged).
    int Send(const std::uint8_t* buffer, int length);
    // Feeds one datagram: -1 short or another conversation, -2 a length past the end, -3 an
    // unknown command. Segments before the fault are kept.
    int Input(const std::uint8_t* data, std::size_t size);
    // Takes one complete message: -1 none, -3 it does not fit.
    int Recv(std::uint8_t* buffer, int length);
    // The size of the next complete message, or -1.
    int PeekSize() const;
    void Update(std::uint32_t current);
    std::uint32_t Check(std::uint32_t current) const;
    // Empties every queue.
    void Release();

    std::uint32_t Conv() const { return m_conv; }
    std::uint32_t Mss() const { return m_mss; }
    // A segment was sent DEAD_LINK times.
    bool IsDeadLink() const { return m_dead; }
    // Messages and segments not yet acknowledged.
    std::size_t WaitSnd() const { return m_sndBuf.size() + m_sndQueue.size(); }
    std::uint32_t Rto() const { return m_rxRto; }

private:
    struct Segment {
        std::uint32_t conv = 0;
        std::uint8_t cmd = 0;
        std::uint8_t frg = 0;
        std::uint16_t wnd = 0;
        std::uint32_t ts = 0;
        std::uint32_t sn = 0;
        std::uint32_t una = 0;
        std::uint32_t resendts = 0;
        std::uint32_t rto = 0;
        std::uint32_t fastack = 0;
        std::uint32_t xmit = 0;
        std::vector<std::uint8_t> data;
    };

    void Flush();
    void Encode(const Segment& seg);
    void FlushBuffer();
    void UpdateAck(std::int32_t rtt);
    void ParseUna(std::uint32_t una);
    void ParseAck(std::uint32_t sn);
    void ParseFastack(std::uint32_t sn, std::uint32_t ts);
    void ParseData(Segment&& seg);
    void MoveToQueue();
    void ShrinkBuf();
    std::uint16_t WndUnused() const;

    std::uint32_t m_conv;
    std::uint32_t m_mtu = 1400;
    std::uint32_t m_mss = 1400 - OVERHEAD;
    std::uint32_t m_sndUna = 0;
    std::uint32_t m_sndNxt = 0;
    std::uint32_t m_rcvNxt = 0;
    std::uint32_t m_ssthresh = 2;
    std::int32_t m_rxRttval = 0;
    std::int32_t m_rxSrtt = 0;
    std::uint32_t m_rxRto = 200;
    std::uint32_t m_rxMinRto = 100;
    std::uint32_t m_sndWnd = 32;
    std::uint32_t m_rcvWnd = 128;
    std::uint32_t m_rmtWnd = 128;
    std::uint32_t m_cwnd = 0;
    std::uint32_t m_incr = 0;
    std::uint32_t m_probe = 0;
    std::uint32_t m_current = 0;
    std::uint32_t m_interval = 100;
    std::uint32_t m_tsFlush = 100;
    std::uint32_t m_nodelay = 0;
    bool m_updated = false;
    std::uint32_t m_tsProbe = 0;
    std::uint32_t m_probeWait = 0;
    std::uint32_t m_fastresend = 0;
    bool m_nocwnd = false;
    bool m_dead = false;
    std::deque<Segment> m_sndQueue;
    std::deque<Segment> m_rcvQueue;
    std::deque<Segment> m_sndBuf;
    std::deque<Segment> m_rcvBuf;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_acklist;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_bufferUsed = 0;
    Output m_output;
};

}  // namespace GameNet

/*
 * Runs the KCP engine against a second one, or against datagrams built by hand, on a clock that
 * the tests advance themselves. Send splits a message into fragments and queues them, Update hands
 * due datagrams to the output callback, Input takes the other side's datagrams, and Recv returns
 * whole messages. Link stands between two engines and loses, doubles and delays datagrams, while
 * Header, Segments and Recorder build and take apart the wire format. An engine needs its settings
 * before the first Send, since the MTU decides the fragment size, and its output before the first
 * Update.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "net/KCP.h"
#include "platform/engine/Log.h"

namespace {

using GameNet::KCP;
using Bytes = std::vector<std::uint8_t>;

// One datagram direction with loss, duplication and a random delay (so reordering), driven by the
// test's clock.
class Link {
public:
    // A fixed seed gives a build the same losses and delays on each run, so a failure can be
    // repeated.
    Link(unsigned seed, double loss) : m_random(seed), m_loss(loss) {}

    void Put(const std::uint8_t* data, std::size_t size, std::uint32_t now) {
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        std::uniform_int_distribution<std::uint32_t> delay(5, 40);
        // Counts what was handed in, before loss and duplication.
        ++sent;
        if (chance(m_random) < m_loss) {
            return;
        }
        const int copies = chance(m_random) < 0.05 ? 2 : 1;
        for (int i = 0; i < copies; ++i) {
            // The key is the time of arrival, and copies draw their own delays. A datagram put in
            // at 0 with delay 40 arrives after one put in at 10 with delay 5, which is how
            // reordering comes about. The bytes are copied because delivery happens after the
            // engine's callback has returned.
            m_queue.emplace(now + delay(m_random), Bytes(data, data + size));
        }
    }
    // Hands every datagram due by `now` to `into`.
    void Deliver(std::uint32_t now, KCP& into) {
        while (!m_queue.empty() && m_queue.begin()->first <= now) {
            // Copied before the erase, which destroys the queue's own bytes; Input then reads the
            // copy.
            const Bytes d = m_queue.begin()->second;
            m_queue.erase(m_queue.begin());
            into.Input(d.data(), d.size());
        }
    }
    int sent = 0;

private:
    std::mt19937 m_random;
    double m_loss;
    std::multimap<std::uint32_t, Bytes> m_queue;
};

// The transport's settings: MTU 1400, windows of 128, no-delay with 10 ms flushes, fast resend
// after 2 skips, no congestion window, minimum RTO 10 ms.
void Configure(KCP& kcp) {
    // 1400 bytes less the 24-byte segment header leave 1376 for a fragment, the figure the length
    // limits below are built on.
    kcp.SetMTU(1400);
    kcp.WndSize(128, 128);
    kcp.NoDelay(1, 10, 2, 1);
    kcp.SetMinRTO(10);
}

Bytes Payload(std::size_t size, std::uint32_t seed) {
    Bytes m(size);
    for (std::size_t i = 0; i < size; ++i) {
        // 131 is odd, so messages with neighbouring seeds differ from the first byte on, and the
        // step of 7 makes a misplaced fragment visible.
        m[i] = static_cast<std::uint8_t>(seed * 131 + i * 7);
    }
    return m;
}

TEST(KCPTest, EveryMessageArrivesOnceInOrderOverABadLink) {
    for (double loss : {0.0, 0.1, 0.3}) {
        SCOPED_TRACE(loss);
        // Both ends carry the same conversation number, as datagrams with another one are refused.
        KCP a(7);
        KCP b(7);
        Configure(a);
        Configure(b);
        std::uint32_t now = 0;
        Link ab(1, loss);
        Link ba(2, loss);
        // now is captured by reference, so the link counts its delay from the millisecond in which
        // the datagram leaves.
        a.SetOutput([&](const std::uint8_t* d, std::size_t n) { ab.Put(d, n, now); });
        b.SetOutput([&](const std::uint8_t* d, std::size_t n) { ba.Put(d, n, now); });
        std::vector<Bytes> sent;
        // i = 0 gives an empty message and i = 9 one of 8973 bytes, which takes 7 fragments. All
        // are sent before the first Update, so they compete for the same windows.
        for (std::uint32_t i = 0; i < 60; ++i) {
            // Sizes from empty to many fragments.
            sent.push_back(Payload(i * 997 % 9000, i));
            ASSERT_EQ(a.Send(sent.back().data(), static_cast<int>(sent.back().size())), 0);
        }
        std::vector<Bytes> got;
        Bytes buffer(20000);
        // One step is one simulated millisecond. The limit turns a message that never arrives into
        // a failed assertion instead of an endless loop.
        for (; now < 120000 && got.size() < sent.size(); ++now) {
            a.Update(now);
            b.Update(now);
            ab.Deliver(now, b);
            ba.Deliver(now, a);
            // 0 is the size of an empty message and must be collected like the others; a negative
            // result means that none is complete.
            for (int n; (n = b.Recv(buffer.data(), static_cast<int>(buffer.size()))) >= 0;) {
                got.emplace_back(buffer.begin(), buffer.begin() + n);
            }
        }
        ASSERT_EQ(got.size(), sent.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(got[i], sent[i]) << i;
        }
        EXPECT_FALSE(a.IsDeadLink());
    }
}

TEST(KCPTest, MessagesMustFitTheReceiveWindowAnd255Fragments) {
    // Fragments of 1376 bytes: 127 are 174752 bytes, 255 are 350880.
    struct Case {
        int receiveWindow;
        int length;
        int result;
        bool logged;
    };
    // A message needs fewer fragments than the receive window has places: 174753 bytes make 128
    // fragments, too many for a window of 128. Above 255 fragments a larger window does not help,
    // so 350881 bytes (256 fragments) fail even with 512, and then without the log line about the
    // window. A negative length gives -1.
    const Case cases[] = {
        {128, 0, 0, false},       {128, 174752, 0, false},  {128, 174753, -2, true}, {256, 350880, 0, false},
        {256, 350881, -2, false}, {512, 350881, -2, false}, {128, -1, -1, false},
    };
    const Bytes big(350881, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.receiveWindow) + " " + std::to_string(c.length));
        Engine::LogCapture log;
        KCP kcp(1);
        Configure(kcp);
        // Replaces the 128 that Configure set for the receive side; the send window stays the
        // same.
        kcp.WndSize(128, c.receiveWindow);
        EXPECT_EQ(kcp.Send(big.data(), c.length), c.result);
        const std::size_t fragments =
            c.length <= 1376 ? 1 : (static_cast<std::size_t>(c.length) + 1375) / 1376;
        // An empty message still takes one fragment. A refused one leaves nothing queued, not even
        // the part that would have fitted.
        EXPECT_EQ(kcp.WaitSnd(), c.result == 0 ? fragments : 0u);
        EXPECT_EQ(log->Contains("fragments need a receive window above"), c.logged);
    }
}

TEST(KCPTest, TheLargestAcceptedMessageArrives) {
    KCP a(5);
    KCP b(5);
    Configure(a);
    Configure(b);
    // Datagrams reach the other engine within the same call, without loss or delay, so the window
    // is the one thing that can hold the message up.
    a.SetOutput([&b](const std::uint8_t* d, std::size_t n) { b.Input(d, n); });
    b.SetOutput([&a](const std::uint8_t* d, std::size_t n) { a.Input(d, n); });
    const Bytes m = Payload(174752, 3);
    // Follows the 127 fragments of the large message and shows that the receiver makes room again
    // once that one has been taken.
    const Bytes after = Payload(10, 4);
    ASSERT_EQ(a.Send(m.data(), static_cast<int>(m.size())), 0);
    ASSERT_EQ(a.Send(after.data(), static_cast<int>(after.size())), 0);
    std::vector<Bytes> got;
    Bytes buffer(m.size());
    for (std::uint32_t now = 0; now < 2000 && got.size() < 2; now += 10) {
        a.Update(now);
        b.Update(now);
        for (int n; (n = b.Recv(buffer.data(), static_cast<int>(buffer.size()))) >= 0;) {
            got.emplace_back(buffer.begin(), buffer.begin() + n);
        }
    }
    EXPECT_EQ(got, (std::vector<Bytes>{m, after}));
}

// The header fields the tests look at; the conversation, window, timestamp and una are skipped.
struct Segment {
    std::uint8_t cmd;
    std::uint8_t frg;
    std::uint32_t sn;
    std::size_t len;
};

// The segments of one datagram, read back from the wire format.
std::vector<Segment> Segments(const Bytes& d) {
    std::vector<Segment> out;
    auto get32 = [&](std::size_t at) {
        return std::uint32_t{d[at]} | (std::uint32_t{d[at + 1]} << 8) | (std::uint32_t{d[at + 2]} << 16) |
               (std::uint32_t{d[at + 3]} << 24);
    };
    // A datagram may carry several segments. The step is the 24-byte header plus the payload, and
    // the loop stops when no full header is left.
    for (std::size_t at = 0; at + 24 <= d.size();) {
        const std::uint32_t len = get32(at + 20);
        out.push_back({d[at + 4], d[at + 5], get32(at + 12), len});
        at += 24 + len;
    }
    return out;
}

// Builds the 24 bytes of a segment header: conv at 0, cmd at 4, frg at 5, wnd at 6, ts at 8, sn at
// 12, una at 16 and len at 20, low byte first. The payload is left to the caller, who must append
// len bytes for a well-formed segment.
Bytes Header(std::uint32_t conv, std::uint8_t cmd, std::uint32_t ts, std::uint32_t sn, std::uint32_t una,
             std::uint32_t len, std::uint16_t wnd = 128) {
    Bytes h;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    put32(conv);
    h.push_back(cmd);
    // frg is 0, so the segment is the last, and here the sole, fragment of its message.
    h.push_back(0);
    h.push_back(static_cast<std::uint8_t>(wnd));
    h.push_back(static_cast<std::uint8_t>(wnd >> 8));
    put32(ts);
    put32(sn);
    put32(una);
    put32(len);
    return h;
}

// Records the time of every transmission of each pushed sequence number.
struct Recorder {
    // Set by the test before it calls Update, because the output callback is not told the time.
    std::uint32_t now = 0;
    std::map<std::uint32_t, std::vector<std::uint32_t>> pushes;
    std::vector<Bytes> datagrams;
    void operator()(const std::uint8_t* d, std::size_t n) {
        datagrams.emplace_back(d, d + n);
        for (const Segment& s : Segments(datagrams.back())) {
            if (s.cmd == KCP::CMD_PUSH) {
                pushes[s.sn].push_back(now);
            }
        }
    }
};

TEST(KCPTest, UnansweredSegmentIsResentWithGrowingTimeouts) {
    KCP kcp(3);
    Configure(kcp);
    Recorder rec;
    kcp.SetOutput([&rec](const std::uint8_t* d, std::size_t n) { rec(d, n); });
    const Bytes m(10, 1);
    kcp.Send(m.data(), 10);
    // After the fifth transmission the timeout has grown to 1012 ms, so the next would be due at
    // 2642, past the end of the loop.
    for (rec.now = 0; rec.now <= 2000; ++rec.now) {
        kcp.Update(rec.now);
    }
    // Initial RTO 200; each loss adds half of the larger of the segment's and the current RTO:
    // 200 -> 300 -> 450 -> 675, so due at 0, 200, 500, 950 and 1625; flushes come every 10 ms, so
    // the last goes out at 1630.
    EXPECT_EQ(rec.pushes[0], (std::vector<std::uint32_t>{0, 200, 500, 950, 1630}));
}

TEST(KCPTest, TwoLaterAcksTriggerAFastResendAtTheNextFlush) {
    KCP kcp(3);
    Configure(kcp);
    Recorder rec;
    kcp.SetOutput([&rec](const std::uint8_t* d, std::size_t n) { rec(d, n); });
    const Bytes m(10, 1);
    for (int i = 0; i < 3; ++i) {
        kcp.Send(m.data(), 10);
    }
    kcp.Update(0);
    ASSERT_EQ(rec.pushes.size(), 3u);
    // Acks of sn 1 and then sn 2, each in its own datagram, skip sn 0 twice.
    for (std::uint32_t sn : {1u, 2u}) {
        rec.now = 4 + sn;
        kcp.Update(rec.now);
        // una is 0, so nothing is confirmed by it: the ack covers its own sn alone and leaves sn 0
        // open.
        const Bytes ack = Header(3, KCP::CMD_ACK, 0, sn, 0, 0);
        ASSERT_EQ(kcp.Input(ack.data(), ack.size()), 0);
    }
    for (rec.now = 7; rec.now <= 10; ++rec.now) {
        kcp.Update(rec.now);
    }
    // The resend goes out at 10, the next flush after the second skip, long before the timeout at
    // 200.
    EXPECT_EQ(rec.pushes[0], (std::vector<std::uint32_t>{0, 10}));
    EXPECT_EQ(kcp.WaitSnd(), 1u);
}

TEST(KCPTest, SendWindowBoundsTheSegmentsInFlight) {
    KCP kcp(3);
    Configure(kcp);
    kcp.WndSize(4, 128);
    Recorder rec;
    kcp.SetOutput([&rec](const std::uint8_t* d, std::size_t n) { rec(d, n); });
    const Bytes m(10, 1);
    for (int i = 0; i < 10; ++i) {
        kcp.Send(m.data(), 10);
    }
    kcp.Update(0);
    EXPECT_EQ(rec.pushes.size(), 4u);
    // Acknowledging everything below 2 opens the window by two.
    const Bytes una = Header(3, KCP::CMD_ACK, 0, 1, 2, 0);
    // With sn 0 and 1 confirmed, 2 and 3 are still in flight, so sn 4 and 5 may leave and six
    // different numbers have been seen.
    kcp.Input(una.data(), una.size());
    kcp.Update(10);
    EXPECT_EQ(rec.pushes.size(), 6u);
}

TEST(KCPTest, MalformedDatagramsAreRefused) {
    // A correct datagram with one 3-byte message. The faulty ones are made from it by one change
    // apiece, so a refusal can be put down to that change.
    const Bytes push = [] {
        Bytes d = Header(9, KCP::CMD_PUSH, 0, 0, 0, 3);
        d.insert(d.end(), {'a', 'b', 'c'});
        return d;
    }();
    struct Case {
        const char* what;
        Bytes datagram;
        int messages;  // complete messages taken before the fault
    };
    // One byte short of a full header.
    Bytes shortOne(push.begin(), push.begin() + 23);
    Bytes otherConv = push;
    otherConv[0] = 8;
    Bytes badCommand = push;
    badCommand[4] = 90;
    Bytes pastEnd = push;
    // Claims 4 payload bytes where 3 follow.
    pastEnd[20] = 4;
    Bytes trailing = push;
    // Ten bytes cannot hold a header, so Input reports a fault, but the good segment in front of
    // them has been processed and its message can be received.
    trailing.insert(trailing.end(), 10, 0);
    const Case cases[] = {{"shorter than a header", shortOne, 0},
                          {"another conversation", otherConv, 0},
                          {"unknown command", badCommand, 0},
                          {"length past the end", pastEnd, 0},
                          {"a good segment and a short piece", trailing, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KCP kcp(9);
        Configure(kcp);
        EXPECT_LT(kcp.Input(c.datagram.data(), c.datagram.size()), 0);
        Bytes buffer(16);
        int taken = 0;
        while (kcp.Recv(buffer.data(), 16) >= 0) {
            ++taken;
        }
        EXPECT_EQ(taken, c.messages);
        // The engine still takes a good datagram afterwards.
        EXPECT_EQ(kcp.Input(push.data(), push.size()), 0);
    }
}

TEST(KCPTest, MessageLargerThanTheBufferWaitsForALargerOne) {
    KCP a(5);
    KCP b(5);
    Configure(a);
    Configure(b);
    // Just one direction is connected: b needs no answer path, because a single Update of a sends
    // the three fragments of 1376, 1376 and 248 bytes.
    a.SetOutput([&b](const std::uint8_t* d, std::size_t n) { b.Input(d, n); });
    const Bytes m = Payload(3000, 1);
    a.Send(m.data(), 3000);
    a.Update(0);
    Bytes small(100);
    EXPECT_EQ(b.PeekSize(), 3000);
    // Too small a buffer gives -3 and leaves the message in place, so a caller can ask PeekSize
    // and try again with enough room.
    EXPECT_EQ(b.Recv(small.data(), 100), -3);
    Bytes large(3000);
    EXPECT_EQ(b.Recv(large.data(), 3000), 3000);
    EXPECT_EQ(large, m);
}

}  // namespace

/*
 * Moves bytes from a TCP socket into a ring on a receive thread and lets the consumer drain that
 * ring through `process`. The thread alone writes `_wpos` and `process` alone writes `_rpos`, so
 * the ring works without a lock; equal positions mean it is empty. Errors and a ring that stays
 * full close the connection from the thread, while an orderly close waits until the consumer has
 * handed on what is left.
 */
#include "net/PacketReceiverTCP.h"

#include "net/Dbg.h"
#include "net/GameNetArgs.h"
#include "net/MessageReaderTCP.h"
#include "net/NetworkInterfaceBase.h"

namespace GameNet {

PacketReceiverTCP::PacketReceiverTCP(NetworkInterfaceBase* networkInterface)
    : PacketReceiverBase(networkInterface),
      _buffer(GameNetArgs::TCP_RECV_BUFFER_MAX),
      m_socket(networkInterface ? networkInterface->sock() : nullptr) {
    _messageReader = std::make_unique<MessageReaderTCP>();
}

// The thread uses the ring and the socket, so it must end before they are destroyed: `Retire`
// stops its loop, `Close` wakes a blocked receive, and only then can `Join` return.
PacketReceiverTCP::~PacketReceiverTCP() {
    Retire();
    if (m_socket) {
        m_socket->Close();
    }
    Join();
    Dbg::DEBUG_MSG("PacketReceiverTCP::~PacketReceiverTCP(), destroyed!");
}

// Gives the contiguous space at the write position, which may wrap to 0 here. With length 10, r=4
// and w=7 it gives 3; once w is 10 it wraps and gives 4-0-1=3, since w reaching r would read as
// empty. With r=0 a full ring cannot wrap, for the same reason.
std::int32_t PacketReceiverTCP::_free() {
    const std::int32_t r = _rpos.load(std::memory_order_acquire);
    const auto length = static_cast<std::int32_t>(_buffer.size());
    std::int32_t w = _wpos.load(std::memory_order_relaxed);
    if (w == length) {
        if (r == 0) {
            return 0;
        }
        _wpos.exchange(0, std::memory_order_acq_rel);
        w = 0;
    }
    return w < r ? r - w - 1 : length - w;
}

void PacketReceiverTCP::_asyncReceive() {
    if (!m_socket || !m_socket->Connected()) {
        Dbg::WARNING_MSG("PacketReceiverTCP::_asyncReceive(): network interface invalid!");
        return;
    }
    while (!Retired()) {
        std::int32_t space = _free();
        int retries = 0;
        while (space == 0 && !Retired()) {
            if (retries > 0) {
                Dbg::WARNING_MSG(
                    "PacketReceiverTCP::_asyncReceive(): waiting for space, Please adjust 'RECV_BUFFER_MAX'! "
                    "retries=" +
                    std::to_string(retries));
                NetworkInterfaceBase::SleepFor(std::chrono::milliseconds(5));
            }
            // The first pass does not sleep; giving up takes about five seconds of 5 ms waits.
            if (++retries > SPACE_RETRIES_MAX + 1) {
                Dbg::ERROR_MSG("PacketReceiverTCP::_asyncReceive(): no space!");
                FireClose();
                return;
            }
            space = _free();
        }
        if (Retired()) {
            return;
        }
        const std::int32_t w = _wpos.load(std::memory_order_relaxed);
        std::size_t n = 0;
        try {
            n = m_socket->Receive(_buffer.data() + w, static_cast<std::size_t>(space));
        } catch (const SocketException& error) {
            Dbg::ERROR_MSG("PacketReceiverTCP::_asyncReceive(): receive error, disconnect from '" +
                           m_socket->RemoteEndPoint() + "'! error = '" + error.what() + "'");
            FireClose();
            return;
        }
        if (n == 0) {
            Dbg::WARNING_MSG("PacketReceiverTCP::_asyncReceive(): receive 0 bytes, disconnect from '" +
                             m_socket->RemoteEndPoint() + "'!");
            // Messages that came with the close are still in the ring: `process` reports it after them.
            m_peerClosed.store(true, std::memory_order_release);
            return;
        }
        // Release order publishes the bytes before the position. `space` never reaches past the
        // ring's end, so no wrap is needed here.
        _wpos.fetch_add(static_cast<std::int32_t>(n), std::memory_order_release);
    }
}

void PacketReceiverTCP::process() {
    if (hotfix_process) {
        return hotfix_process.Invoke<void>(this);
    }
    // Read before the write position, so that every byte received before the close is in view.
    const bool peerClosed = m_peerClosed.load(std::memory_order_acquire);
    const std::int32_t w = _wpos.load(std::memory_order_acquire);
    const std::int32_t r = _rpos.load(std::memory_order_relaxed);
    if (r != w) {
        // The handed bytes count as consumed even when handing them on raises.
        struct Publish {
            std::atomic<std::int32_t>& rpos;
            std::int32_t w;
            ~Publish() { rpos.exchange(w, std::memory_order_acq_rel); }
        } publish{_rpos, w};
        if (r < w) {
            HandOn(_buffer, static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(w - r));
        } else {
            HandOn(_buffer, static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(_buffer.size()) - r);
            // If the receiver was retired meanwhile, the wrapped head is skipped yet still counted
            // as consumed.
            if (w > 0 && !Retired()) {
                HandOn(_buffer, 0, static_cast<std::uint32_t>(w));
            }
        }
    }
    if (peerClosed && !m_peerCloseReported) {
        m_peerCloseReported = true;
        FireClose();
    }
}

}  // namespace GameNet

/*
 * Queues outgoing streams in a ring and writes them to a TCP socket on a thread that runs only
 * while data is pending. `send` starts the thread when `_sending` is false, and `_asyncSend`
 * clears the flag once the ring is empty. `_sendingObj` guards the positions and both flags;
 * `m_room` tells a waiting `send` about new space or failure. After a failure `m_failed` stays set
 * and `_sending` is not cleared, so no new thread starts.
 */
#include "net/PacketSenderTCP.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "net/Dbg.h"
#include "net/GameNetArgs.h"
#include "net/NetworkInterfaceBase.h"

namespace GameNet {

PacketSenderTCP::PacketSenderTCP(NetworkInterfaceBase* networkInterface)
    : PacketSenderBase(networkInterface),
      _buffer(GameNetArgs::TCP_SEND_BUFFER_MAX),
      m_socket(networkInterface ? networkInterface->sock() : nullptr) {}

// Retiring first keeps the error caused by `Close` from being reported as a lost connection.
PacketSenderTCP::~PacketSenderTCP() {
    Retire();
    if (m_socket) {
        m_socket->Close();
    }
    Join();
    Dbg::DEBUG_MSG("PacketSenderTCP::~PacketSenderTCP(), destroyed!");
}

// Call with `_sendingObj` held. With a ring of 8, `_wpos` 12 and `_spos` 9, 3 bytes are pending
// and 8-1-3=4 are free.
std::int64_t PacketSenderTCP::Space() const {
    // One byte always stays free.
    return static_cast<std::int64_t>(_buffer.size()) - 1 - (_wpos - _spos);
}

bool PacketSenderTCP::send(MemoryStream& stream) {
    if (hotfix_send) {
        return hotfix_send.Invoke<bool>(this, stream);
    }
    std::uint32_t n = stream.length();
    if (n == 0) {
        return true;
    }
    const std::uint8_t* source = stream.data().data() + stream.rpos;
    const auto length = static_cast<std::int64_t>(_buffer.size());
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(GameNetArgs::TCP_SEND_WAIT_MS);
    std::unique_lock lock(_sendingObj);
    // Restarting at 0 is allowed only while no thread is sending, because the thread derives its
    // ring index from `_spos`.
    if (!_sending && _wpos == _spos) {
        _wpos = 0;
        _spos = 0;
    }
    while (n > 0) {
        if (m_failed) {
            Dbg::ERROR_MSG("PacketSenderTCP::send(): the connection failed, " + std::to_string(n) +
                           " bytes dropped!");
            return false;
        }
        const std::int64_t space = Space();
        if (space <= 0) {
            // The wait releases the lock so the thread can advance `_spos`; one deadline covers
            // the whole stream, not each chunk.
            if (!m_room.wait_until(lock, deadline, [this] { return Space() > 0 || m_failed; })) {
                Dbg::ERROR_MSG("PacketSenderTCP::send(): no space, Please adjust 'SEND_BUFFER_MAX'! data(" +
                               std::to_string(n) + ") > space(0), wpos=" + std::to_string(_wpos) +
                               ", spos=" + std::to_string(_spos) + ", closing the connection!");
                lock.unlock();
                _networkInterface->close();
                return false;
            }
            continue;
        }
        const auto chunk = static_cast<std::uint32_t>(std::min<std::int64_t>(n, space));
        const auto tw = static_cast<std::size_t>(_wpos % length);
        // With length 10, tw 8 and chunk 5, 2 bytes go to the end and 3 to the start.
        const std::size_t first = std::min<std::size_t>(chunk, _buffer.size() - tw);
        std::memcpy(_buffer.data() + tw, source, first);
        std::memcpy(_buffer.data(), source + first, chunk - first);
        _wpos += chunk;
        source += chunk;
        n -= chunk;
        if (!_sending) {
            _sending = true;
            // This joins the old thread under the lock without a deadlock: that thread had cleared
            // `_sending` and released the lock before this call could get here.
            _startSend();
        }
    }
    return true;
}

void PacketSenderTCP::_asyncSend() {
    if (!m_socket || !m_socket->Connected()) {
        Dbg::WARNING_MSG("PacketSenderTCP::_asyncSend(): network interface invalid!");
        const std::lock_guard lock(_sendingObj);
        m_failed = true;
        m_room.notify_all();
        return;
    }
    const auto length = static_cast<std::int64_t>(_buffer.size());
    std::unique_lock lock(_sendingObj);
    while (true) {
        const std::int64_t pending = _wpos - _spos;
        // Testing for empty and clearing the flag under one lock means a concurrent `send` either
        // adds bytes this loop will see or starts a new thread.
        if (pending == 0) {
            _sending = false;
            m_room.notify_all();
            return;
        }
        const auto ts = static_cast<std::size_t>(_spos % length);
        const auto run =
            static_cast<std::size_t>(std::min<std::int64_t>(pending, length - static_cast<std::int64_t>(ts)));
        // The run is not free space, so the consumer does not write it while the lock is released.
        lock.unlock();
        std::size_t sent = 0;
        try {
            sent = m_socket->Send(_buffer.data() + ts, run);
        } catch (const SocketException& error) {
            Dbg::ERROR_MSG("PacketSenderTCP::_asyncSend(): send data error, disconnect from '" +
                           m_socket->RemoteEndPoint() + "'! error = '" + error.what() + "'");
            FireClose();
            lock.lock();
            m_failed = true;
            m_room.notify_all();
            return;
        }
        lock.lock();
        // `Send` may take fewer bytes than asked; the rest goes out on the next pass.
        _spos += static_cast<std::int64_t>(sent);
        m_room.notify_all();
    }
}

}  // namespace GameNet

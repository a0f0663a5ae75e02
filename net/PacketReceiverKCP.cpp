/*
 * Drains the socket into the KCP engine and then the engine into the message reader, all within
 * one `process` call. Each accepted datagram may complete several messages or none, so an inner
 * loop empties the engine before the next datagram is read.
 */
#include "net/PacketReceiverKCP.h"

#include <exception>

#include "net/Dbg.h"
#include "net/GameNetArgs.h"
#include "net/MessageReaderKCP.h"
#include "net/NetworkInterfaceKCP.h"

namespace GameNet {

PacketReceiverKCP::PacketReceiverKCP(NetworkInterfaceBase* networkInterface)
    : PacketReceiverBase(networkInterface), _buffer(BUFFER_SIZE) {
    _messageReader = std::make_unique<MessageReaderKCP>();
}

PacketReceiverKCP::~PacketReceiverKCP() {
    Dbg::DEBUG_MSG("PacketReceiverKCP::~PacketReceiverKCP(), destroyed!");
}

void PacketReceiverKCP::process() {
    if (hotfix_process) {
        return hotfix_process.Invoke<void>(this);
    }
    auto& net = static_cast<NetworkInterfaceKCP&>(*_networkInterface);
    try {
        // This copy keeps the socket object alive even if a message handler closes the connection
        // during the loop.
        const std::shared_ptr<Socket> socket = net.sock();
        // Readability rather than a byte count, so an empty datagram is taken too.
        while (net.valid() && socket->Poll(0)) {
            EndPoint from;
            const std::size_t n = socket->ReceiveFrom(_buffer.data(), _buffer.size(), from);
            if (!net.RemoteEndPoint() || !(from == *net.RemoteEndPoint())) {
                continue;
            }
            if (n == 0) {
                Dbg::WARNING_MSG("PacketReceiverKCP::_asyncReceive(): KCP Receive <= 0!");
                return;
            }
            // The input may call for acknowledgements, so the interface's next `process` must run
            // `Update` at once.
            net.nextTickKcpUpdate = 0;
            if (net.kcp()->Input(_buffer.data(), n) < 0) {
                Dbg::WARNING_MSG("PacketReceiverKCP::_asyncReceive(): KCP Input get " + std::to_string(n) +
                                 "!");
                return;
            }
            // Checked again for each message, because `HandOn` can close the connection and so
            // destroy the engine used below.
            while (net.valid()) {
                const int peek = net.kcp()->PeekSize();
                if (peek < 0) {
                    break;
                }
                // Tested before any buffer grows, so the announced size cannot force an allocation
                // beyond the limit.
                if (static_cast<std::uint32_t>(peek) > GameNetArgs::MESSAGE_LENGTH_MAX) {
                    Dbg::ERROR_MSG("PacketReceiverKCP::process: message of " + std::to_string(peek) +
                                   " bytes, more than " + std::to_string(GameNetArgs::MESSAGE_LENGTH_MAX) +
                                   "!");
                    net.close();
                    return;
                }
                // A message of 65583 bytes still fits `_buffer`; one of 65584 goes to `m_large`,
                // which grows to that size and keeps it for later messages.
                std::vector<std::uint8_t>& target =
                    static_cast<std::size_t>(peek) <= _buffer.size() ? _buffer : m_large;
                if (target.size() < static_cast<std::size_t>(peek)) {
                    target.resize(static_cast<std::size_t>(peek));
                }
                const int size = net.kcp()->Recv(target.data(), static_cast<int>(target.size()));
                if (size < 0) {
                    break;
                }
                HandOn(target, 0, static_cast<std::uint32_t>(size));
            }
        }
    } catch (const std::exception& error) {
        Dbg::ERROR_MSG(std::string("PacketReceiverKCP::process: ") + error.what());
        // Reports the loss as an event instead of closing here; a retired receiver stays silent.
        FireClose();
    }
}

}  // namespace GameNet

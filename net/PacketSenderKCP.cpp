/*
 * Sends one finished datagram at a time to a fixed remote address, on the caller's thread. A
 * socket error is logged, reported through `FireClose` unless the sender is retired, and returned
 * as false.
 */
#include "net/PacketSenderKCP.h"

#include <utility>

#include "net/Dbg.h"

namespace GameNet {

PacketSenderKCP::PacketSenderKCP(NetworkInterfaceBase* networkInterface, std::shared_ptr<Socket> socket,
                                 EndPoint remote)
    : PacketSenderBase(networkInterface), socket_(std::move(socket)), remoteEndPint(remote) {}

PacketSenderKCP::~PacketSenderKCP() {
    Dbg::DEBUG_MSG("PacketSenderKCP::~PacketSenderKCP(), destroyed!");
}

bool PacketSenderKCP::sendto(const std::uint8_t* packet, std::size_t size) {
    try {
        socket_->SendTo(packet, size, remoteEndPint);
        return true;
    } catch (const SocketException& error) {
        // The peer's text is empty for a socket that was never connected.
        Dbg::ERROR_MSG("PacketSenderKCP::sendto(): send data error, disconnect from '" +
                       socket_->RemoteEndPoint() + "'! error = '" + error.what() + "'");
        FireClose();
        return false;
    }
}

}  // namespace GameNet

/*
 * Supplies the TCP side of a connection: its socket, its receiver and sender, and the blocking
 * connect step. The rest of the connection's life stays with the base class, which learns of a
 * failed connect through `state.error`.
 */
#include "net/NetworkInterfaceTCP.h"

#include <netinet/tcp.h>

#include "net/Dbg.h"
#include "net/GameNetArgs.h"
#include "net/PacketReceiverTCP.h"
#include "net/PacketSenderTCP.h"

namespace GameNet {

NetworkInterfaceTCP::NetworkInterfaceTCP() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

NetworkInterfaceTCP::~NetworkInterfaceTCP() {
    // Called from this destructor so that the threads stop before the derived part they may call
    // into is gone.
    Shutdown();
}

std::unique_ptr<PacketReceiverBase> NetworkInterfaceTCP::createPacketReceiver() {
    return std::make_unique<PacketReceiverTCP>(this);
}

std::unique_ptr<PacketSenderBase> NetworkInterfaceTCP::createPacketSender() {
    return std::make_unique<PacketSenderTCP>(this);
}

std::shared_ptr<Socket> NetworkInterfaceTCP::createSocket(int family) {
    auto socket = std::make_shared<Socket>(family, Socket::Kind::Stream);
    // Buffer sizes are set before connecting, since TCP negotiates its window scale during the
    // handshake.
    socket->SetOption(SOL_SOCKET, SO_RCVBUF, 2 * GameNetArgs::getTCPRecvBufferSize());
    socket->SetOption(SOL_SOCKET, SO_SNDBUF, 2 * GameNetArgs::getTCPSendBufferSize());
    // Turns off Nagle's algorithm, so small messages are not held back to be merged.
    socket->SetOption(IPPROTO_TCP, TCP_NODELAY, 1);
    return socket;
}

void NetworkInterfaceTCP::onAsyncConnect(ConnectState& state) {
    if (hotfix_onAsyncConnect) {
        return hotfix_onAsyncConnect.Invoke<void>(this, state);
    }
    try {
        state.socket->Connect(EndPoint::Parse(state.connectIP, state.connectPort));
    } catch (const SocketException& error) {
        Dbg::ERROR_MSG("NetworkInterfaceTCP::_asyncConnect(), connect to '" + state.connectIP + ":" +
                       std::to_string(state.connectPort) + "' fault! error = '" + error.what() + "'");
        // The added separator keeps the error non-empty even when the exception has no message.
        state.error = std::string(error.TypeName()) + ": " + error.what();
    }
}

}  // namespace GameNet

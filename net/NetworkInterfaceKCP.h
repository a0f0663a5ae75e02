#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "hotupdate/hook/HookSlot.h"
#include "net/KCP.h"
#include "net/NetworkInterfaceBase.h"

namespace GameNet {

// The server's answer to the hello: the conversation it assigns, or why the answer is refused.
struct HelloAck {
    std::uint32_t conv = 0;
    // "" when accepted, else the connect error.
    std::string error;

    // Reads one hello-ack datagram, logging a refusal with the server's address `where`; raises
    // IndexOutOfRangeException for a datagram that ends before its texts and id.
    static HelloAck Read(const std::uint8_t* data, std::size_t size, const std::string& where);
};

// The game-server connection as KCP over UDP: a hello exchange on the connect worker assigns the
// conversation, then the consumer's `process` drives the engine. Only datagrams from the server's
// end point are taken.
class NetworkInterfaceKCP : public NetworkInterfaceBase {
public:
    // How long the handshake waits for the hello-ack.
    static inline int HELLO_TIMEOUT_US = 3000000;

    NetworkInterfaceKCP();
    ~NetworkInterfaceKCP() override;

    std::uint32_t connID = 0;
    std::uint32_t nextTickKcpUpdate = 0;

    void reset() override;
    void close() override;
    std::unique_ptr<PacketReceiverBase> createPacketReceiver() override;
    std::unique_ptr<PacketSenderBase> createPacketSender() override;
    std::shared_ptr<Socket> createSocket(int family) override;
    void onAsyncConnect(ConnectState& state) override;
    bool valid() override;
    void onAsyncConnectCB(ConnectState& state) override;
    // Raises ArgumentException "invalid socket!" unless valid; false when the engine refused it.
    bool send(MemoryStream& stream) override;
    void process() override;

    bool initKCP();
    bool finiKCP();
    KCP* kcp() { return kcp_.get(); }
    const std::optional<EndPoint>& RemoteEndPoint() const { return remoteEndPint; }
    void outputKCP(const std::uint8_t* data, std::size_t size);

private:
    std::unique_ptr<KCP> kcp_;
    std::optional<EndPoint> remoteEndPint;
    bool m_deadReported = false;

    TAVRIX_HOOKABLE(NetworkInterfaceKCP, "GameNet.NetworkInterfaceKCP", NetworkInterfaceBase);
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(initKCP);
    TAVRIX_HOTFIX(finiKCP);
    TAVRIX_HOTFIX(onAsyncConnect);
    TAVRIX_HOTFIX(onAsyncConnectCB);
};

}  // namespace GameNet

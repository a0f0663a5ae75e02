#pragma once

#include "hotupdate/hook/HookSlot.h"
#include "net/NetworkInterfaceBase.h"

namespace GameNet {

// The game-server connection over TCP, with a receive and a send thread.
class NetworkInterfaceTCP : public NetworkInterfaceBase {
public:
    NetworkInterfaceTCP();
    ~NetworkInterfaceTCP() override;

    std::unique_ptr<PacketReceiverBase> createPacketReceiver() override;
    std::unique_ptr<PacketSenderBase> createPacketSender() override;
    std::shared_ptr<Socket> createSocket(int family) override;
    void onAsyncConnect(ConnectState& state) override;

private:
    TAVRIX_HOOKABLE(NetworkInterfaceTCP, "GameNet.NetworkInterfaceTCP", NetworkInterfaceBase);
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(onAsyncConnect);
};

}  // namespace GameNet

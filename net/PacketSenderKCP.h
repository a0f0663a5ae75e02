#pragma once

#include <cstdint>
#include <memory>

#include "hotupdate/hook/HookSlot.h"
#include "net/PacketSenderBase.h"
#include "net/Socket.h"

namespace GameNet {

// Sends the KCP engine's datagrams to the server; streams themselves go through the engine.
class PacketSenderKCP : public PacketSenderBase {
public:
    PacketSenderKCP(NetworkInterfaceBase* networkInterface, std::shared_ptr<Socket> socket, EndPoint remote);
    ~PacketSenderKCP() override;

    bool send(MemoryStream&) override { return true; }
    void _asyncSend() override {}
    bool sendto(const std::uint8_t* packet, std::size_t size);

private:
    std::shared_ptr<Socket> socket_;
    EndPoint remoteEndPint;

    TAVRIX_HOOKABLE(PacketSenderKCP, "GameNet.PacketSenderKCP", PacketSenderBase);
};

}  // namespace GameNet

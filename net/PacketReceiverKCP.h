#pragma once

#include <cstdint>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "net/PacketReceiverBase.h"

namespace GameNet {

// Reads the waiting datagrams into the KCP engine and frames each message it completes; runs inside
// the consumer's `process`, with no thread of its own.
class PacketReceiverKCP : public PacketReceiverBase {
public:
    static constexpr std::size_t BUFFER_SIZE = 65583;

    explicit PacketReceiverKCP(NetworkInterfaceBase* networkInterface);
    ~PacketReceiverKCP() override;

    void process() override;
    void startRecv() override {}
    void _asyncReceive() override {}

private:
    std::vector<std::uint8_t> _buffer;
    // Takes a message longer than `_buffer`.
    std::vector<std::uint8_t> m_large;

    TAVRIX_HOOKABLE(PacketReceiverKCP, "GameNet.PacketReceiverKCP", PacketReceiverBase);
    TAVRIX_HOTFIX(process);
};

}  // namespace GameNet

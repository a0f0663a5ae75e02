#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "net/PacketReceiverBase.h"
#include "net/Socket.h"

namespace GameNet {

// A receive thread fills a ring; the consumer's `process` hands the unread part to the reader.
// Single writer, single reader, positions published atomically. The peer's orderly close is
// reported by `process`, after every byte received before it was handed on.
class PacketReceiverTCP : public PacketReceiverBase {
public:
    // Sleeps of 5 ms for a full ring before the connection counts as lost.
    static constexpr int SPACE_RETRIES_MAX = 1000;

    explicit PacketReceiverTCP(NetworkInterfaceBase* networkInterface);
    ~PacketReceiverTCP() override;

    void process() override;
    void _asyncReceive() override;

private:
    std::int32_t _free();

    std::vector<std::uint8_t> _buffer;
    std::atomic<std::int32_t> _wpos{0};
    std::atomic<std::int32_t> _rpos{0};
    std::shared_ptr<Socket> m_socket;
    // Set by the receive thread after its last bytes are published.
    std::atomic<bool> m_peerClosed{false};
    bool m_peerCloseReported = false;

    TAVRIX_HOOKABLE(PacketReceiverTCP, "GameNet.PacketReceiverTCP", PacketReceiverBase);
    TAVRIX_HOTFIX(process);
};

}  // namespace GameNet

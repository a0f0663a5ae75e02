#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "net/PacketSenderBase.h"
#include "net/Socket.h"

namespace GameNet {

// `send` copies a stream into the locked send ring and a send thread writes the ring to the socket.
// A stream larger than the free space waits for the thread to make room, at most
// GameNetArgs::TCP_SEND_WAIT_MS; then the connection is closed with an error.
class PacketSenderTCP : public PacketSenderBase {
public:
    explicit PacketSenderTCP(NetworkInterfaceBase* networkInterface);
    ~PacketSenderTCP() override;

    bool send(MemoryStream& stream) override;
    void _asyncSend() override;

private:
    std::int64_t Space() const;

    std::vector<std::uint8_t> _buffer;
    // Totals since the ring last drained; ring indexes are these modulo the length.
    std::int64_t _wpos = 0;
    std::int64_t _spos = 0;
    std::mutex _sendingObj;
    std::condition_variable m_room;
    bool _sending = false;
    bool m_failed = false;
    std::shared_ptr<Socket> m_socket;

    TAVRIX_HOOKABLE(PacketSenderTCP, "GameNet.PacketSenderTCP", PacketSenderBase);
    TAVRIX_HOTFIX(send);
};

}  // namespace GameNet

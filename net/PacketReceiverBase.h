#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "hotupdate/hook/HookSlot.h"
#include "net/MessageReaderBase.h"

namespace GameNet {

class NetworkInterfaceBase;

// Receives bytes for one connection and hands them to its message reader on the consumer's thread.
// A retired receiver (its connection closed or reset) never reports a lost connection.
class PacketReceiverBase {
public:
    explicit PacketReceiverBase(NetworkInterfaceBase* networkInterface);
    virtual ~PacketReceiverBase();

    virtual void process() = 0;
    virtual void startRecv();
    virtual void _asyncReceive() = 0;
    NetworkInterfaceBase* networkInterface() const { return _networkInterface; }
    MessageReaderBase& messageReader() const { return *_messageReader; }
    void Retire() { m_retired = true; }
    bool Retired() const { return m_retired; }

protected:
    // Fires "_closeNetwork" with the owning interface, unless retired.
    void FireClose();
    // Hands received bytes to the filter or the reader; a protocol error closes the connection.
    void HandOn(std::vector<std::uint8_t>& buffer, std::uint32_t start, std::uint32_t count);
    // For the destructors of the kinds: waits for the receive thread.
    void Join();

    std::unique_ptr<MessageReaderBase> _messageReader;
    NetworkInterfaceBase* _networkInterface;
    std::thread m_thread;

private:
    std::atomic<bool> m_retired{false};

    TAVRIX_HOOKABLE(PacketReceiverBase, "GameNet.PacketReceiverBase");
};

}  // namespace GameNet

#pragma once

#include <atomic>
#include <thread>

#include "hotupdate/hook/HookSlot.h"
#include "net/MemoryStream.h"

namespace GameNet {

class NetworkInterfaceBase;

// Sends the streams of one connection. A retired sender never reports a lost connection.
class PacketSenderBase {
public:
    explicit PacketSenderBase(NetworkInterfaceBase* networkInterface);
    virtual ~PacketSenderBase();

    // Copies or consumes the stream's unread bytes before it returns.
    virtual bool send(MemoryStream& stream) = 0;
    virtual void _startSend();
    virtual void _asyncSend() = 0;
    NetworkInterfaceBase* networkInterface() const { return _networkInterface; }
    void Retire() { m_retired = true; }
    bool Retired() const { return m_retired; }

protected:
    void FireClose();
    void Join();

    NetworkInterfaceBase* _networkInterface;
    std::thread m_thread;

private:
    std::atomic<bool> m_retired{false};

    TAVRIX_HOOKABLE(PacketSenderBase, "GameNet.PacketSenderBase");
};

}  // namespace GameNet

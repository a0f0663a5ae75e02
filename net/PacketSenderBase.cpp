#include "net/PacketSenderBase.h"

#include "net/Event.h"
#include "net/NetworkInterfaceBase.h"

namespace GameNet {

PacketSenderBase::PacketSenderBase(NetworkInterfaceBase* networkInterface)
    : _networkInterface(networkInterface) {}

PacketSenderBase::~PacketSenderBase() = default;

void PacketSenderBase::_startSend() {
    // The previous send thread has drained the ring and is ending.
    Join();
    m_thread = std::thread([this] { _asyncSend(); });
}

void PacketSenderBase::Join() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void PacketSenderBase::FireClose() {
    if (!m_retired) {
        Event::fireIn("_closeNetwork", {Runtime::Value::Box(_networkInterface)});
    }
}

}  // namespace GameNet

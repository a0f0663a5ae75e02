/*
 * Shared plumbing for receivers: an optional thread running `_asyncReceive`, the hand-over of
 * bytes to the filter or reader, and the report of a lost connection.
 */
#include "net/PacketReceiverBase.h"

#include "net/EncryptionFilter.h"
#include "net/Event.h"
#include "net/NetworkInterfaceBase.h"

namespace GameNet {

PacketReceiverBase::PacketReceiverBase(NetworkInterfaceBase* networkInterface)
    : _networkInterface(networkInterface) {}

PacketReceiverBase::~PacketReceiverBase() = default;

void PacketReceiverBase::startRecv() {
    m_thread = std::thread([this] { _asyncReceive(); });
}

void PacketReceiverBase::Join() {
    // A receiver that never started a thread is not joinable, and joining it would throw.
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void PacketReceiverBase::FireClose() {
    if (!m_retired) {
        Event::fireIn("_closeNetwork", {Runtime::Value::Box(_networkInterface)});
    }
}

void PacketReceiverBase::HandOn(std::vector<std::uint8_t>& buffer, std::uint32_t start, std::uint32_t count) {
    try {
        // The filter is looked up for each batch, so one set mid-connection applies from the next.
        // It gets the reader to pass bytes on.
        if (EncryptionFilter* filter = _networkInterface->fileter()) {
            filter->recv(*_messageReader, buffer, start, count);
        } else {
            _messageReader->process(buffer, start, count);
        }
    } catch (const ProtocolError&) {
        // Already logged; nothing after it can be framed, so the connection ends here.
        _networkInterface->close();
    }
}

}  // namespace GameNet

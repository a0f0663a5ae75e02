// The framing reader over arbitrary received bytes, cut into chunks by the input's first byte: it
// either frames or raises its protocol error (and then takes nothing more); every body it hands on
// fits the table's length rule.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/GameNetArgs.h"
#include "net/MessageReaderTCP.h"
#include "net/Messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace GameNet;
    static const bool ready = [] {
        Messages::clear();
        GameNetArgs::MESSAGE_LENGTH_MAX = 1u << 20;
        Message::messageHandler = [](std::uint16_t id, MemoryStream& s) {
            const Message& m = Messages::clientMessage(id);
            if ((m.msglen > 0 && s.length() != static_cast<std::uint32_t>(m.msglen)) ||
                (m.msglen == 0 && s.length() != 0) || s.length() > GameNetArgs::MESSAGE_LENGTH_MAX ||
                s.rpos != 0) {
                std::abort();
            }
            if (s.length() % 3 == 0) {
                throw Runtime::InvalidOperationException("a failing handler");
            }
        };
        return true;
    }();
    (void)ready;
    if (size == 0) {
        return 0;
    }
    const std::uint32_t chunk = data[0] % 16 + 1;
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    MessageReaderTCP reader;
    bool broken = false;
    for (std::uint32_t at = 0; at < bytes.size(); at += chunk) {
        const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(chunk, bytes.size() - at));
        try {
            reader.process(bytes, at, n);
            if (broken) {
                std::abort();
            }
        } catch (const ProtocolError&) {
            broken = true;
        }
    }
    return 0;
}

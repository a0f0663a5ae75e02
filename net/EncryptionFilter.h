#pragma once

#include <cstdint>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "net/MemoryStream.h"
#include "net/MessageReaderBase.h"
#include "net/PacketSenderBase.h"

namespace GameNet {

// Enciphers what the client sends and deciphers what it receives.
class EncryptionFilter {
public:
    virtual ~EncryptionFilter() = default;

    // Turns the stream's unread bytes into one packet, in the same stream.
    virtual void encrypt(MemoryStream& stream) = 0;
    virtual void decrypt(MemoryStream& stream) = 0;
    virtual void decrypt(std::vector<std::uint8_t>& buffer, std::int32_t startIndex, std::int32_t length) = 0;
    virtual bool send(PacketSenderBase& sender, MemoryStream& stream) = 0;
    // Takes received bytes, hands the plaintext of every complete packet to the reader and keeps the
    // rest; true when nothing is left waiting.
    virtual bool recv(MessageReaderBase& reader, std::vector<std::uint8_t>& buffer, std::uint32_t rpos,
                      std::uint32_t len) = 0;

private:
    TAVRIX_HOOKABLE(EncryptionFilter, "GameNet.EncryptionFilter");
};

}  // namespace GameNet

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "net/Blowfish.h"
#include "net/EncryptionFilter.h"

namespace GameNet {

// Packets of a uint16 (cipher length + 1), a uint8 pad count and the padded plaintext enciphered
// with this filter's random key. A header that contradicts itself is a protocol error, after which
// the filter takes nothing more.
class BlowfishFilter : public EncryptionFilter {
public:
    static constexpr std::uint32_t BLOCK_SIZE = 8;
    static constexpr std::uint32_t MIN_PACKET_SIZE = 11;
    // The largest plaintext whose padded cipher length + 1 still fits the uint16 field.
    static constexpr std::uint32_t PLAINTEXT_MAX = 65528;

    BlowfishFilter();

    const std::vector<std::uint8_t>& key() const { return _blowfish.key(); }

    // Raises ArgumentOutOfRangeException for more than PLAINTEXT_MAX unread bytes; leaves an empty
    // stream empty.
    void encrypt(MemoryStream& stream) override;
    void decrypt(MemoryStream& stream) override;
    void decrypt(std::vector<std::uint8_t>& buffer, std::int32_t startIndex, std::int32_t length) override;
    bool send(PacketSenderBase& sender, MemoryStream& stream) override;
    bool recv(MessageReaderBase& reader, std::vector<std::uint8_t>& buffer, std::uint32_t rpos,
              std::uint32_t len) override;

private:
    void CheckHeader(std::uint32_t cipherLength, std::uint32_t padSize);
    void Compact();

    Blowfish _blowfish;
    const std::shared_ptr<MemoryStream> _packet = std::make_shared<MemoryStream>();
    const std::shared_ptr<MemoryStream> _enctyptStrem = std::make_shared<MemoryStream>();
    std::uint8_t _padSize = 0;
    std::uint16_t _packLen = 0;
    bool m_broken = false;

    TAVRIX_HOOKABLE(BlowfishFilter, "GameNet.BlowfishFilter", EncryptionFilter);
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(encrypt);
    // The in-place array form has no slot, so the stream form is the registry's only decrypt.
    TAVRIX_HOTFIX_NAMED(decrypt_stream, "decrypt",
                        ::Runtime::Overload<void(MemoryStream&)>(&BlowfishFilter::decrypt));
    TAVRIX_HOTFIX(send);
};

}  // namespace GameNet

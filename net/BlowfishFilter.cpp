/*
 * Enciphers outgoing packets and turns the incoming byte stream back into plaintext packets for
 * the reader. On the wire a packet is a 16-bit field holding the cipher length plus one, a pad
 * count byte and the cipher bytes. Incoming chunks may split or join packets, so recv collects
 * them in _packet and keeps a header it has already read in _packLen and _padSize between calls. A
 * bad header sets m_broken, after which recv accepts no more data.
 */
#include "net/BlowfishFilter.h"

#include <cstring>

#include "net/Dbg.h"
#include "platform/runtime/Errors.h"

namespace GameNet {

// The hook runs after the random key has been set up, so it adds to the construction and does not
// replace it.
BlowfishFilter::BlowfishFilter() : _blowfish(static_cast<std::int32_t>(Blowfish::DEFAULT_KEY_SIZE)) {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

void BlowfishFilter::encrypt(MemoryStream& stream) {
    if (hotfix_encrypt) {
        return hotfix_encrypt.Invoke<void>(this, stream);
    }
    const std::uint32_t length = stream.length();
    // A packet of no cipher is one the receiving filter refuses; an empty stream stays nothing to send.
    if (length == 0) {
        return;
    }
    // The length field has 16 bits, and the cast below would silently cut a larger number.
    if (length > PLAINTEXT_MAX) {
        throw Runtime::ArgumentOutOfRangeException("BlowfishFilter::encrypt: stream of " +
                                                   std::to_string(length) +
                                                   " bytes is too long for one packet!");
    }
    // Zero pad bytes, so nothing of an earlier use of the buffer leaves the client.
    const std::uint8_t pad =
        length % BLOCK_SIZE == 0 ? 0 : static_cast<std::uint8_t>(BLOCK_SIZE - length % BLOCK_SIZE);
    static constexpr std::uint8_t kZeros[BLOCK_SIZE] = {};
    stream.append(kZeros, pad);
    // For 13 bytes and eight-byte blocks the pad is 3, the cipher 16 and the length field 17,
    // since it counts the pad byte too; 19 bytes go out.
    const std::uint32_t cipher = length + pad;
    _blowfish.encipher(stream.data().data() + stream.rpos, static_cast<std::int32_t>(cipher));
    _enctyptStrem->clear();
    _enctyptStrem->writeUint16(static_cast<std::uint16_t>(cipher + 1));
    _enctyptStrem->writeUint8(pad);
    _enctyptStrem->append(stream.data().data() + stream.rpos, cipher);
    // The caller's stream now holds the framed packet, and the scratch stream is emptied for the
    // next call.
    stream.swap(*_enctyptStrem);
    _enctyptStrem->clear();
}

void BlowfishFilter::decrypt(MemoryStream& stream) {
    if (hotfix_decrypt_stream) {
        return hotfix_decrypt_stream.Invoke<void>(this, stream);
    }
    // Covers the bytes from rpos to wpos and moves neither, so the caller has to set wpos to the
    // packet's end beforehand and take the padding off afterwards.
    _blowfish.decipher(stream.data().data(), stream.rpos, static_cast<std::int32_t>(stream.length()));
}

void BlowfishFilter::decrypt(std::vector<std::uint8_t>& buffer, std::int32_t startIndex,
                             std::int32_t length) {
    // The cipher gets a bare pointer and checks just the block multiple, so the range has to be
    // checked here.
    if (startIndex < 0 || length < 0 || static_cast<std::size_t>(startIndex) + length > buffer.size()) {
        throw Runtime::ArgumentException("Offset and length were out of bounds for the array.");
    }
    _blowfish.decipher(buffer.data(), startIndex, length);
}

bool BlowfishFilter::send(PacketSenderBase& sender, MemoryStream& stream) {
    if (hotfix_send) {
        return hotfix_send.Invoke<bool>(this, sender, stream);
    }
    if (!_blowfish.isGood()) {
        Dbg::ERROR_MSG("BlowfishFilter::send: Dropping packet, due to invalid filter");
        return false;
    }
    // Replaces the contents of the caller's stream, so passing the same stream again would
    // encipher the framed packet once more.
    encrypt(stream);
    return sender.send(stream);
}

// Cipher length 16 with pad 3 passes; length 12 or pad 8 does not. The broken mark is set before
// the throw because, with a wrong length, the start of the next packet is unknown.
void BlowfishFilter::CheckHeader(std::uint32_t cipherLength, std::uint32_t padSize) {
    if (cipherLength == 0 || cipherLength % BLOCK_SIZE != 0 || padSize >= BLOCK_SIZE ||
        padSize >= cipherLength) {
        m_broken = true;
        _packet->clear();
        const std::string text = "BlowfishFilter::recv: invalid packet header, cipher length " +
                                 std::to_string(cipherLength) + ", pad " + std::to_string(padSize) + "!";
        Dbg::ERROR_MSG(text);
        throw ProtocolError(text);
    }
}

// Moves the unread bytes to the front so that consumed packets do not pile up ahead of later
// chunks. A pending _packLen stays valid because it is a length, not a position.
void BlowfishFilter::Compact() {
    MemoryStream& p = *_packet;
    if (p.rpos > 0) {
        const std::uint32_t unread = p.length();
        std::memmove(p.data().data(), p.data().data() + p.rpos, unread);
        p.rpos = 0;
        p.wpos = static_cast<std::int32_t>(unread);
    }
}

// Returns true when the data ended on a packet boundary, and false when part of a packet is still
// awaited or the key is unfit.
bool BlowfishFilter::recv(MessageReaderBase& reader, std::vector<std::uint8_t>& buffer, std::uint32_t rpos,
                          std::uint32_t len) {
    if (static_cast<std::uint64_t>(rpos) + len > buffer.size()) {
        throw Runtime::ArgumentException("Offset and length were out of bounds for the array.");
    }
    if (!_blowfish.isGood()) {
        Dbg::ERROR_MSG("BlowfishFilter::recv: Dropping packet, due to invalid filter");
        return false;
    }
    if (m_broken) {
        throw ProtocolError("BlowfishFilter::recv: the stream is out of step after a protocol error!");
    }
    // A chunk that is exactly one packet is deciphered where it lies.
    if (_packet->length() == 0 && _packLen == 0 && len >= MIN_PACKET_SIZE) {
        const std::uint32_t field = buffer[rpos] | (buffer[rpos + 1] << 8);
        // A chunk of 19 bytes with field 17 matches, as 16 equals 16; with pad 3 the reader gets
        // 17 - 3 - 1 = 13 bytes.
        if (field - 1 == len - 3) {
            const std::uint32_t pad = buffer[rpos + 2];
            CheckHeader(len - 3, pad);
            decrypt(buffer, static_cast<std::int32_t>(rpos + 3), static_cast<std::int32_t>(len - 3));
            reader.process(buffer, rpos + 3, field - pad - 1);
            return true;
        }
    }
    _packet->append(buffer.data() + rpos, len);
    MemoryStream& p = *_packet;
    while (true) {
        if (p.length() == 0) {
            p.clear();
            return true;
        }
        // Zero means that no header has been read, which is unambiguous because CheckHeader
        // refuses a cipher length of 0. A header kept from an earlier call is not read twice.
        if (_packLen == 0) {
            if (p.length() < MIN_PACKET_SIZE) {
                Compact();
                return false;
            }
            _packLen = static_cast<std::uint16_t>(p.readUint16() - 1);
            _padSize = p.readUint8();
            CheckHeader(_packLen, _padSize);
        }
        if (p.length() < _packLen) {
            Compact();
            return false;
        }
        // The write position is narrowed so that decrypt and the reader see this packet alone.
        // With rpos 3, _packLen 16 and 30 bytes held, wpos goes from 30 to 19 and, after a pad of
        // 3, to 16. Then rpos jumps to 19, past the padding, and wpos returns to 30 for the next
        // packet.
        const std::int32_t end = p.rpos + _packLen;
        const std::int32_t written = p.wpos;
        p.wpos = end;
        decrypt(p);
        p.wpos -= _padSize;
        reader.process(p.data(), static_cast<std::uint32_t>(p.rpos), p.length());
        p.rpos = end;
        p.wpos = written;
        _packLen = 0;
        _padSize = 0;
    }
}

}  // namespace GameNet

/*
 * Expands a key into the Blowfish tables and applies the cipher to word pairs, byte ranges and
 * text. The constructors store the key and run init, which fills P and S; the cipher methods only
 * read them. Byte ranges are cut into eight-byte blocks, loaded as two big-endian words and passed
 * to the word-pair forms, and the text forms wrap the byte forms in UTF-16 and Base64 conversion.
 * A key of unfit length raises nothing, so callers have to ask isGood before they use the cipher.
 */
#include "net/Blowfish.h"

#include <openssl/rand.h>

#include <cstring>
#include <utility>

#include "net/BlowfishTables.h"
#include "net/Dbg.h"
#include "platform/runtime/Base64.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Text.h"

namespace GameNet {

namespace {

// A size of zero or less gives an empty key, which init then rejects as too short. RAND_bytes
// reports success with 1; on any other result the key is not used.
std::vector<std::uint8_t> RandomKey(std::int32_t size) {
    std::vector<std::uint8_t> key(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (!key.empty() && RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        throw Runtime::InvalidOperationException("Blowfish: the random source failed!");
    }
    return key;
}

// Each unit gives two bytes, low byte first, so "A" is 41 00. As a key, text therefore needs 2 to
// 28 units to meet the limits of 4 to 56 bytes.
std::vector<std::uint8_t> Utf16Bytes(const std::string& text) {
    const std::u16string units = Runtime::Utf8ToUtf16(text);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t u : units) {
        bytes.push_back(static_cast<std::uint8_t>(u));
        bytes.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return bytes;
}

// Length 0 passes, and the block loops then do nothing.
void CheckLength(std::int32_t length) {
    if (length < 0 || length % 8 != 0) {
        throw Runtime::ArgumentException("Invalid Length");
    }
}

// The first byte is the highest: 01 02 03 04 loads as 0x01020304. Store has to mirror this order,
// or deciphering would not restore the bytes.
std::uint32_t Load(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void Store(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

}  // namespace

Blowfish::Blowfish(std::vector<std::uint8_t> key) : _key(std::move(key)) {
    init();
}

Blowfish::Blowfish(const std::string& key) : _key(Utf16Bytes(key)) {
    init();
}

Blowfish::Blowfish(std::int32_t size) : _key(RandomKey(size)) {
    init();
}

void Blowfish::init() {
    if (hotfix_init) {
        return hotfix_init.Invoke<void>(this);
    }
    if (_key.size() < MIN_KEY_SIZE || _key.size() > MAX_KEY_SIZE) {
        _isGood = false;
        Dbg::ERROR_MSG("Blowfish::init: invalid length " + std::to_string(_key.size()));
        return;
    }
    // Starting from the constants again makes a repeated init give the same tables instead of
    // mixing the key into the previous ones.
    std::copy(std::begin(BlowfishTables::kInitP), std::end(BlowfishTables::kInitP), P.begin());
    for (std::size_t b = 0; b < 4; ++b) {
        std::copy(std::begin(BlowfishTables::kInitS[b]), std::end(BlowfishTables::kInitS[b]), S[b].begin());
    }
    // The key is read in a circle until all 18 words of P are covered, which takes 72 bytes. A
    // 16-byte key starts over at P[4], which gets the same key bytes as P[0].
    std::size_t k = 0;
    for (std::uint32_t& p : P) {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i) {
            word = (word << 8) | _key[k];
            k = (k + 1) % _key.size();
        }
        p ^= word;
    }
    // Each result is the input of the next call, and encipher already uses the entries replaced so
    // far. The order of the steps, and carrying l and r over from P into S, are thus part of the
    // algorithm.
    std::uint32_t l = 0;
    std::uint32_t r = 0;
    for (std::size_t i = 0; i < P.size(); i += 2) {
        encipher(l, r);
        P[i] = l;
        P[i + 1] = r;
    }
    for (auto& box : S) {
        for (std::size_t i = 0; i < box.size(); i += 2) {
            encipher(l, r);
            box[i] = l;
            box[i + 1] = r;
        }
    }
    _isGood = true;
}

bool Blowfish::isGood() const {
    if (hotfix_isGood) {
        return hotfix_isGood.Invoke<bool>(this);
    }
    return _isGood;
}

// The cipher rounds call F directly, so a hook set on this method does not change what encipher
// and decipher compute.
std::uint32_t Blowfish::f(std::uint32_t x) const {
    if (hotfix_f) {
        return hotfix_f.Invoke<std::uint32_t>(this, x);
    }
    return F(x);
}

void Blowfish::encipher(std::uint32_t& xl, std::uint32_t& xr) const {
    std::uint32_t l = xl;
    std::uint32_t r = xr;
    for (int i = 0; i < N; ++i) {
        l ^= P[i];
        r ^= F(l);
        std::swap(l, r);
    }
    // Undoes the swap of the last round before the two remaining subkeys are applied.
    std::swap(l, r);
    r ^= P[N];
    l ^= P[N + 1];
    xl = l;
    xr = r;
}

void Blowfish::decipher(std::uint32_t& xl, std::uint32_t& xr) const {
    std::uint32_t l = xl;
    std::uint32_t r = xr;
    // Runs the same rounds with the subkeys backwards, P[17] down to P[2], leaving P[1] and P[0]
    // for the end.
    for (int i = N + 1; i > 1; --i) {
        l ^= P[i];
        r ^= F(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= P[1];
    l ^= P[0];
    xl = l;
    xr = r;
}

void Blowfish::encipher(std::uint8_t* data, std::int32_t length) const {
    CheckLength(length);
    std::uint8_t previous[8] = {};
    for (std::int32_t at = 0; at < length; at += 8) {
        std::uint8_t* block = data + at;
        std::uint8_t plain[8];
        // The block is overwritten in place, so its plaintext is saved first; the next block is
        // XORed with it before being enciphered.
        std::memcpy(plain, block, 8);
        if (at > 0) {
            for (int i = 0; i < 8; ++i) {
                block[i] ^= previous[i];
            }
        }
        std::uint32_t l = Load(block);
        std::uint32_t r = Load(block + 4);
        encipher(l, r);
        Store(block, l);
        Store(block + 4, r);
        std::memcpy(previous, plain, 8);
    }
}

// Works front to back, because each block needs the plaintext that the previous step left in the
// buffer. The chain starts at startIndex, so the range must be the one that a single encipher call
// covered. Bounds of `data` are the caller's duty.
void Blowfish::decipher(std::uint8_t* data, std::int32_t startIndex, std::int32_t length) const {
    CheckLength(length);
    const std::uint8_t* previous = nullptr;
    for (std::int32_t at = startIndex; at < startIndex + length; at += 8) {
        std::uint8_t* block = data + at;
        std::uint32_t l = Load(block);
        std::uint32_t r = Load(block + 4);
        decipher(l, r);
        Store(block, l);
        Store(block + 4, r);
        if (previous) {
            for (int i = 0; i < 8; ++i) {
                block[i] ^= previous[i];
            }
        }
        previous = block;
    }
}

std::string Blowfish::encipher(const std::string& text) const {
    if (hotfix_encipher_text) {
        return hotfix_encipher_text.Invoke<std::string>(this, text);
    }
    // No padding is added: the text must have a multiple of four UTF-16 units, or CheckLength
    // raises. "abcd" gives eight bytes, one block.
    std::vector<std::uint8_t> bytes = Utf16Bytes(text);
    encipher(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    return Runtime::ToBase64(bytes);
}

std::string Blowfish::decipher(const std::string& text) const {
    if (hotfix_decipher_text) {
        return hotfix_decipher_text.Invoke<std::string>(this, text);
    }
    std::vector<std::uint8_t> bytes = Runtime::FromBase64(text);
    decipher(bytes.data(), 0, static_cast<std::int32_t>(bytes.size()));
    // The length passed CheckLength, so it is even and no byte is left over when pairs are joined,
    // low byte first.
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return Runtime::Utf16ToUtf8(units);
}

}  // namespace GameNet

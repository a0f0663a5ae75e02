#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hotupdate/hook/HookSlot.h"

namespace GameNet {

// Blowfish with 16 rounds. The byte forms chain each block with the previous block's plaintext,
// afresh at every call.
class Blowfish {
public:
    static constexpr int N = 16;
    static constexpr std::size_t MIN_KEY_SIZE = 4;
    static constexpr std::size_t MAX_KEY_SIZE = 56;
    static constexpr std::size_t DEFAULT_KEY_SIZE = 16;

    explicit Blowfish(std::vector<std::uint8_t> key);
    // The key is the text's UTF-16 little-endian bytes.
    explicit Blowfish(const std::string& key);
    // A key of `size` bytes from the cryptographic random source.
    explicit Blowfish(std::int32_t size);

    void init();
    bool isGood() const;
    const std::vector<std::uint8_t>& key() const { return _key; }

    // Raise ArgumentException "Invalid Length" unless `length` is a multiple of 8.
    void encipher(std::uint8_t* data, std::int32_t length) const;
    void decipher(std::uint8_t* data, std::int32_t startIndex, std::int32_t length) const;
    void encipher(std::uint32_t& xl, std::uint32_t& xr) const;
    void decipher(std::uint32_t& xl, std::uint32_t& xr) const;
    std::uint32_t f(std::uint32_t x) const;
    // UTF-16 little-endian bytes of the text, enciphered, in Base64; and back.
    std::string encipher(const std::string& text) const;
    std::string decipher(const std::string& text) const;

private:
    std::uint32_t F(std::uint32_t x) const {
        return ((S[0][x >> 24] + S[1][(x >> 16) & 0xFF]) ^ S[2][(x >> 8) & 0xFF]) + S[3][x & 0xFF];
    }

    std::vector<std::uint8_t> _key;
    bool _isGood = false;
    std::array<std::uint32_t, N + 2> P{};
    std::array<std::array<std::uint32_t, 256>, 4> S{};

    TAVRIX_HOOKABLE(Blowfish, "GameNet.Blowfish");
    TAVRIX_HOTFIX(init);
    TAVRIX_HOTFIX(isGood);
    TAVRIX_HOTFIX(f);
    // The block and byte forms work on arrays in place, which the registry cannot express; the text
    // forms are the only ones it knows, so their names are not overloaded there.
    TAVRIX_HOTFIX_NAMED(encipher_text, "encipher",
                        ::Runtime::Overload<std::string(const std::string&) const>(&Blowfish::encipher));
    TAVRIX_HOTFIX_NAMED(decipher_text, "decipher",
                        ::Runtime::Overload<std::string(const std::string&) const>(&Blowfish::decipher));
};

}  // namespace GameNet

/*
 * Tests the block cipher against known vectors, then its chaining, its limits on lengths and keys,
 * and its text forms. Byte data is enciphered and deciphered in place in blocks of eight, while
 * text goes through UTF-16 and comes out as Base64. Chaining starts anew with each call, so a
 * message has to be deciphered from its own first block.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "net/Blowfish.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"

namespace {

using GameNet::Blowfish;
using Bytes = std::vector<std::uint8_t>;

Bytes Hex(const char* text) {
    Bytes out;
    // Takes two digits at a time, so a lone last digit is dropped.
    for (std::size_t i = 0; text[i] && text[i + 1]; i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(text + i, 2), nullptr, 16)));
    }
    return out;
}

TEST(BlowfishTest, SingleBlocksMatchThePublishedVectors) {
    struct Vector {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Vector vectors[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    };
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.key);
        const Blowfish cipher(Hex(v.key));
        ASSERT_TRUE(cipher.isGood());
        Bytes block = Hex(v.plain);
        cipher.encipher(block.data(), 8);
        EXPECT_EQ(block, Hex(v.cipher));
        // Undoes the encipher call in the same buffer; decipher takes a start offset before the
        // length.
        cipher.decipher(block.data(), 0, 8);
        EXPECT_EQ(block, Hex(v.plain));
    }
}

TEST(BlowfishTest, BlocksChainWithThePreviousPlaintext) {
    const Blowfish cipher(Hex("0123456789ABCDEF"));
    const Bytes a = Hex("0011223344556677");
    const Bytes b = Hex("8899AABBCCDDEEFF");
    Bytes data = a;
    data.insert(data.end(), b.begin(), b.end());
    // B is repeated on purpose: XOR with the preceding plaintext block turns the second B into
    // zeros, so the two equal blocks encipher differently.
    data.insert(data.end(), b.begin(), b.end());
    const Bytes plain = data;
    cipher.encipher(data.data(), 24);
    // A, then A xor B, then B xor B = the zero block, each enciphered alone.
    Bytes ab(8);
    for (int i = 0; i < 8; ++i) {
        ab[i] = a[i] ^ b[i];
    }
    for (auto [offset, block] : {std::pair{0, a}, std::pair{8, ab}, std::pair{16, Bytes(8, 0)}}) {
        cipher.encipher(block.data(), 8);
        EXPECT_EQ(Bytes(data.begin() + offset, data.begin() + offset + 8), block) << offset;
    }
    // Four filler bytes stand in front, like a header. Deciphering from offset 4 must start the
    // chain there and leave the filler alone.
    Bytes framed(4 + data.size(), 0xEE);
    std::copy(data.begin(), data.end(), framed.begin() + 4);
    cipher.decipher(framed.data(), 4, 24);
    EXPECT_EQ(Bytes(framed.begin() + 4, framed.end()), plain);
    EXPECT_EQ(framed[0], 0xEE);
}

TEST(BlowfishTest, LengthsAndKeysOutsideTheRulesAreRefused) {
    const Blowfish cipher(Hex("00112233"));
    Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Bytes before = data;
    EXPECT_THROW(cipher.encipher(data.data(), 12), Runtime::ArgumentException);
    EXPECT_THROW(cipher.decipher(data.data(), 0, 7), Runtime::ArgumentException);
    // Zero is a multiple of the block size, so an empty range is accepted and changes nothing.
    EXPECT_NO_THROW(cipher.encipher(data.data(), 0));
    EXPECT_NO_THROW(cipher.decipher(data.data(), 4, 0));
    EXPECT_EQ(data, before);
    // Both sizes lie just outside the accepted range, since keys of 4 and 56 bytes are used in
    // this test. A bad key doesn't throw: it is logged and isGood() turns false, so a caller has
    // to ask.
    for (std::size_t size : {3u, 57u}) {
        Engine::LogCapture log;
        const Blowfish bad(Bytes(size, 1));
        EXPECT_FALSE(bad.isGood());
        EXPECT_TRUE(log->Contains("Blowfish::init: invalid length " + std::to_string(size)));
    }
    EXPECT_TRUE(Blowfish(Bytes(56, 1)).isGood());
}

TEST(BlowfishTest, RandomKeysDifferAndTextFormsRoundTrip) {
    // An integer argument is the length of a random key in bytes, not key material.
    const Blowfish one(16);
    const Blowfish two(16);
    EXPECT_EQ(one.key().size(), 16u);
    EXPECT_NE(one.key(), two.key());
    // Four characters are eight UTF-16 bytes; the result is Base64 of 8 bytes, 12 characters.
    const std::string text = "ab\xC3\xA9z";
    const std::string encoded = one.encipher(text);
    EXPECT_EQ(encoded.size(), 12u);
    EXPECT_EQ(one.decipher(encoded), text);
    // Three characters are six UTF-16 bytes, which don't fill a block; text isn't padded here, so
    // it is refused.
    EXPECT_THROW(one.encipher(std::string("abc")), Runtime::ArgumentException);
    const Blowfish fromText(std::string("keyz"));
    // A text key is used as its UTF-16 little-endian bytes, so four characters give an eight-byte
    // key.
    EXPECT_EQ(fromText.key(), (Bytes{'k', 0, 'e', 0, 'y', 0, 'z', 0}));
}

}  // namespace

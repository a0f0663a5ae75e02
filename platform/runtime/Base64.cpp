#include "platform/runtime/Base64.h"

#include "platform/runtime/Errors.h"

namespace Runtime {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

[[noreturn]] void Invalid() {
    throw FormatException("The input is not a valid Base-64 string.");
}

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    Invalid();
}

}  // namespace

std::string ToBase64(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        const std::uint32_t group = (std::uint32_t(bytes[i]) << 16) | (left > 1 ? bytes[i + 1] << 8 : 0) |
                                    (left > 2 ? bytes[i + 2] : 0);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        text += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return text;
}

std::vector<std::uint8_t> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        Invalid();
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const int padding = (text[i + 3] == '=') + (text[i + 2] == '=');
        if (padding > 0 && (!last || (text[i + 2] == '=' && text[i + 3] != '='))) {
            Invalid();
        }
        std::uint32_t group =
            (std::uint32_t(Sextet(text[i])) << 18) | (std::uint32_t(Sextet(text[i + 1])) << 12);
        if (padding < 2) {
            group |= std::uint32_t(Sextet(text[i + 2])) << 6;
        }
        if (padding < 1) {
            group |= std::uint32_t(Sextet(text[i + 3]));
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        }
        if (padding < 1) {
            bytes.push_back(static_cast<std::uint8_t>(group));
        }
    }
    return bytes;
}

}  // namespace Runtime

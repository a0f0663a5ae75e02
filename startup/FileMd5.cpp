#include "startup/FileMd5.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/runtime/Text.h"

namespace AutoUpdate {

namespace {

using Feed = std::function<bool(EVP_MD_CTX&)>;

// None when the digest cannot be made or `feed` fails.
std::optional<std::string> Digest(const Feed& feed) {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 || !feed(*context)) {
        return std::nullopt;
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &size) != 1) {
        return std::nullopt;
    }
    static constexpr char cHex[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int i = 0; i < size; ++i) {
        text += cHex[digest[i] >> 4];
        text += cHex[digest[i] & 0xF];
    }
    return text;
}

}  // namespace

std::optional<std::string> FileMd5::Of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return Digest([&in](EVP_MD_CTX& context) {
        std::array<char, 1024> block{};
        while (in) {
            in.read(block.data(), block.size());
            if (in.gcount() > 0 &&
                EVP_DigestUpdate(&context, block.data(), static_cast<size_t>(in.gcount())) != 1) {
                return false;
            }
        }
        return in.eof();
    });
}

std::string FileMd5::OfBytes(std::string_view bytes) {
    return Digest([bytes](EVP_MD_CTX& context) {
               return EVP_DigestUpdate(&context, bytes.data(), bytes.size()) == 1;
           })
        .value_or(std::string());
}

bool FileMd5::Matches(const std::filesystem::path& file, const std::string& md5) {
    const std::optional<std::string> actual = Of(file);
    return actual && *actual == Runtime::ToUpperInvariant(md5);
}

}  // namespace AutoUpdate

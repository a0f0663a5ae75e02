#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace AutoUpdate {

// Content MD5s as 32 upper-case hexadecimal digits: how downloads, installed files and lists are
// checked against the digests that name them.
class FileMd5 {
public:
    FileMd5() = delete;

    // None when the file is missing or cannot be read to its end.
    static std::optional<std::string> Of(const std::filesystem::path& file);
    static std::string OfBytes(std::string_view bytes);
    // Letter case ignored.
    static bool Matches(const std::filesystem::path& file, const std::string& md5);
};

}  // namespace AutoUpdate

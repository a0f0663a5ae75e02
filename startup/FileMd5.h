#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace AutoUpdate {

// The content MD5 of a file, as 32 upper-case hexadecimal digits: how downloads and installed files
// are checked against the digests their lists give.
class FileMd5 {
public:
    FileMd5() = delete;

    // None when the file is missing or cannot be read to its end.
    static std::optional<std::string> Of(const std::filesystem::path& file);
    // Letter case ignored.
    static bool Matches(const std::filesystem::path& file, const std::string& md5);
};

}  // namespace AutoUpdate

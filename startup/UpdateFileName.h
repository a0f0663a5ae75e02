#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace AutoUpdate {

// The one rule for every file name that comes from outside (list lines, progress records, zip
// entries): relative, "/"-separated pieces none of which is empty, "." or "..", without backslash,
// drive prefix, NUL or control character, and resolving inside its folder.
class UpdateFileName {
public:
    static bool IsSafe(std::string_view name);
    // 32 hexadecimal digits.
    static bool IsMd5(std::string_view text);
    // The path of the name inside the folder, links followed; none when the name breaks the rule or
    // the path leaves the folder.
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& folder,
                                                        std::string_view name);
};

}  // namespace AutoUpdate

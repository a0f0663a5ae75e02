#include "startup/UpdateFileName.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace AutoUpdate {

bool UpdateFileName::IsSafe(std::string_view name) {
    if (name.empty() || name.front() == '/') {
        return false;
    }
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
        return false;
    }
    if (std::any_of(name.begin(), name.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte == 0x7F || c == '\\';
        })) {
        return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view piece = name.substr(start, end - start);
        if (piece.empty() || piece == "." || piece == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool UpdateFileName::IsMd5(std::string_view text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

std::optional<std::filesystem::path> UpdateFileName::Resolve(const std::filesystem::path& folder,
                                                             std::string_view name) {
    if (!IsSafe(name)) {
        return std::nullopt;
    }
    std::error_code error;
    std::filesystem::path root = std::filesystem::weakly_canonical(folder, error);
    if (error) {
        return std::nullopt;
    }
    if (root.filename().empty()) {
        root = root.parent_path();
    }
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(root / name, error);
    if (error) {
        return std::nullopt;
    }
    // Inside means below the folder piece by piece, so "W2/x" is not inside "W".
    const auto [rootEnd, resolvedAt] =
        std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    if (rootEnd != root.end() || resolvedAt == resolved.end()) {
        return std::nullopt;
    }
    return resolved;
}

}  // namespace AutoUpdate

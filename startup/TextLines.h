#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace AutoUpdate {

// The pieces of the update's text files between separators; empty pieces only when asked for.
inline std::vector<std::string_view> Split(std::string_view text, char separator, bool keepEmpty) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(separator, start), text.size());
        if (keepEmpty || end > start) {
            pieces.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return pieces;
}

}  // namespace AutoUpdate

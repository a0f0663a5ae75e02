#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace StaticConfig {

// One static table: its row class, the path its file is loaded from and the finder's entry points.
struct ConfigTableEntry {
    std::string_view name;
    std::string_view path;
    void (*load)(std::string_view text);  // parses the file's text into the table, or raises
    std::size_t (*rowCount)();
};

// The 31 static tables in their loading order. The caller fetches each file's text and runs the
// entry's load; nothing here decides when the tables load.
class ConfigInitializer {
public:
    static std::span<const ConfigTableEntry> Tables();
};

}  // namespace StaticConfig

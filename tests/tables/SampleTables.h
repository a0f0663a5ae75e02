#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tables/ConfigFinder.h"
#include "tables/ConfigInitializer.h"

// The sample game's table files under data/Resources/.
inline std::string ReadSampleTable(std::string_view path) {
    const std::string file = std::string(TAVRIX_DATA) + "/Resources/" + std::string(path);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Loads every sample table through its entry.
inline void LoadAllSampleTables() {
    for (const auto& table : StaticConfig::ConfigInitializer::Tables()) {
        table.load(ReadSampleTable(table.path));
    }
}

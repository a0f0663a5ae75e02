#pragma once

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "tables/ConfigFinder.h"
#include "tables/ConfigValue.h"
#include "tests/TestPaths.h"

// What the game tests share: tables written from the few keys a case cares about.
namespace GameTesting {

using Row = StaticConfig::JsonValue;

// Loads table R from `rows`; every key a row leaves out takes the value of the first row of the
// sample game's file of that table, so a case names only what it tests.
template <class R>
void Load(const std::string& file, std::initializer_list<Row> rows) {
    std::ifstream in(::Testing::SourceFolder() / "data" / "Resources" / "Configs" / "@static" /
                     (file + ".json"));
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const Row sample = StaticConfig::ParseJson(text).at(0);
    Row table = Row::array();
    for (const Row& row : rows) {
        Row full = sample;
        for (const auto& [key, value] : row.items()) {
            full[key] = value;
        }
        table.push_back(full);
    }
    StaticConfig::ConfigFinder<R>::Initialize(table);
}

}  // namespace GameTesting

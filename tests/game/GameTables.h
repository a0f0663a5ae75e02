#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "tables/ConfigFinder.h"
#include "tables/ConfigValue.h"
#include "tests/TestPaths.h"

// What the game tests share: tables written from the few keys a case cares about.
namespace GameTesting {

using Row = StaticConfig::JsonValue;

// Tables loaded for one case: table R is loaded from `rows`, and every key a row leaves out takes the
// value of the first row of the sample game's file of that table, so a case names only what it tests.
// The rows a load replaced are put back when this goes, so no later case finds its tables.
class TableLoads {
public:
    TableLoads() = default;
    TableLoads(const TableLoads&) = delete;
    TableLoads& operator=(const TableLoads&) = delete;
    ~TableLoads() {
        for (auto restore = m_restores.rbegin(); restore != m_restores.rend(); ++restore) {
            (*restore)();
        }
    }

    template <class R>
    void Load(const std::string& file, std::initializer_list<Row> rows) {
        const Row sample = Sample(file).at(0);
        Row table = Row::array();
        for (const Row& row : rows) {
            Row full = sample;
            for (const auto& [key, value] : row.items()) {
                full[key] = value;
            }
            table.push_back(full);
        }
        Replace<R>(table);
    }
    // Table R as the sample game ships it.
    template <class R>
    void LoadSample(const std::string& file) {
        Replace<R>(Sample(file));
    }

private:
    static Row Sample(const std::string& file) {
        std::ifstream in(::Testing::SourceFolder() / "data" / "Resources" / "Configs" / "@static" /
                         (file + ".json"));
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return StaticConfig::ParseJson(text);
    }
    template <class R>
    void Replace(const Row& table) {
        struct Access : StaticConfig::ConfigFinder<R> {
            using StaticConfig::ConfigFinder<R>::Restore;
        };
        m_restores.push_back([before = StaticConfig::ConfigFinder<R>::All()] { Access::Restore(before); });
        StaticConfig::ConfigFinder<R>::Initialize(table);
    }

    std::vector<std::function<void()>> m_restores;
};

// A case that loads tables through its own `TableLoads`.
class TableTest : public ::testing::Test, protected TableLoads {};

}  // namespace GameTesting

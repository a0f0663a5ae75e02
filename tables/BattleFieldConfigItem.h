/*
 * Holds one battlefield row as plain public fields that start at zero or empty, are set through
 * Init, and become read-only once ConfigFinder shares the row.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "map.BattleFieldConfig.json".
class BattleFieldConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    std::string name;
    int32_t relative_map_id = 0;
    std::string map_prefab;
    int32_t total_time = 0;
    std::vector<int32_t> spawn_mode;
    int32_t monster_base_cnt = 0;
    std::vector<std::vector<int32_t>> monster_prop;
};

}  // namespace Config

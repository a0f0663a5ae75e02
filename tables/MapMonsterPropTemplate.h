#pragma once

#include <cstdint>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "map.MapMonsterPropTemplate.json", and the columns of the five per-map monster tables.
class MapMonsterPropTemplate : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    std::vector<std::vector<int32_t>> monster_easy;
    std::vector<std::vector<int32_t>> monster_hard;
    int32_t monster_base_cnt = 0;
    int32_t loot_id = 0;
    std::vector<int32_t> first_reward;
    int32_t equip_level = 0;
};

}  // namespace Config

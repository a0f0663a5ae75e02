/*
 * Holds one map row: a string, integers that start at zero and lists that start empty.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "map.MapConfig.json".
class MapConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    std::string name;
    int32_t manual_id = 0;
    int32_t monster_exp = 0;
    int32_t violent_time = 0;
    std::vector<int32_t> violent_prop;
    std::vector<int32_t> offline_loot;
    // Zero is also the value before Init, so it alone cannot show that a column was read.
    int32_t black_equip_loot = 0;
    int32_t black_item_loot = 0;
    int32_t box_loot_id = 0;
    std::vector<int32_t> drop_part;
};

}  // namespace Config

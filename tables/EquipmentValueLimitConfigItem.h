/*
 * Holds an integer and three integer lists per row.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "equipment.EquipmentValueLimitConfig.json".
class EquipmentValueLimitConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    int32_t map = 0;
    // The type does not force the three lists to equal length, so bound each index by its own
    // list.
    std::vector<int32_t> stage_bound;
    std::vector<int32_t> equip_level;
    std::vector<int32_t> value_percent_bound;
};

}  // namespace Config

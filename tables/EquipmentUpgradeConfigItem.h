/*
 * Holds two flat lists and two nested ones, all empty until Init runs.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "equipment.EquipmentUpgradeConfig.json".
class EquipmentUpgradeConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    std::vector<float> up_value;
    std::vector<int32_t> max_level;
    // Inner lists may differ in length, so check both indexes.
    std::vector<std::vector<int32_t>> cost;
    std::vector<std::vector<int32_t>> cost_factor;
};

}  // namespace Config

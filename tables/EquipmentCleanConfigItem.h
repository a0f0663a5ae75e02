/*
 * Holds one integer list per row, beside the id that comes from the base class.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "equipment.EquipmentCleanConfig.json".
class EquipmentCleanConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    std::vector<int32_t> cost;
};

}  // namespace Config

/*
 * Holds one float per row beside the inherited id; it is zero until Init runs.
 */
#pragma once

#include <cstdint>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "equipment.EquipmentUpgradeChanceConfig.json".
class EquipmentUpgradeChanceConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    float upgrade_chance = 0;
};

}  // namespace Config

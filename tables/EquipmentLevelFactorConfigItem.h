/*
 * Pairs a float factor with an integer hero level, both zero until Init reads a row.
 */
#pragma once

#include <cstdint>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "equipment.EquipmentLevelFactorConfig.json".
class EquipmentLevelFactorConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    float factor = 0;
    int32_t hero_level = 0;
};

}  // namespace Config

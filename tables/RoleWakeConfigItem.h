/*
 * Holds one row's costs, limits and star numbers as integers, with three flags and a name.
 */
#pragma once

#include <cstdint>
#include <string>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "role.RoleWakeConfig.json".
class RoleWakeConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    int32_t quality = 0;
    bool attack_upgrade_sign = false;
    bool ability_upgrade_sign = false;
    bool team_effect_upgrade_sign = false;
    int32_t upgrade_cost_self = 0;
    int32_t upgrade_cost_common = 0;
    int32_t level_limit = 0;
    // Both star columns are integers, so dividing them by other integers drops the fraction.
    int32_t star_value = 0;
    int32_t star_factor = 0;
    std::string name;
};

}  // namespace Config

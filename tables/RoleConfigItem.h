/*
 * Holds the archetype columns that several role info rows may share, since each of those names one
 * by config_id.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "role.RoleConfig.json".
class RoleConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    int32_t vocation = 0;
    std::string team_effect_icon;
    std::string team_effect_name;
    std::vector<std::vector<int32_t>> team_effect;
    std::vector<int32_t> grow_prop;
    std::vector<int32_t> prop_factor;
    // Must name a row of the role property table once a role info row uses this archetype.
    int32_t property_id = 0;
    // The join keeps this order, repeated ids included.
    std::vector<int32_t> ability_id_list;
    std::vector<int32_t> ex_ability_id_list;
    bool can_movement = false;
    bool is_ranged = false;
    float fight_radius = 0;
    float attack_range = 0;
    float fap_max_dis = 0;
    float fap_back_dis = 0;
};

}  // namespace Config

/*
 * Holds one ability row as plain public fields, which Init fills from JSON.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "role.AbilityConfig.json".
class AbilityConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    // Until Init has run, strings and lists are empty, numbers are 0 and flags are false.
    std::string ability_icon;
    std::string ability_name;
    std::vector<std::string> ability_tag;
    int32_t linkage_tag = 0;
    int32_t sound_id = 0;
    std::string ability_desc;
    std::string anim_name;
    float begin_spell_time = 0;
    float end_spell_time = 0;
    float cooldown = 0;
    int32_t cost_energy = 0;
    int32_t ability_type = 0;
    bool to_air = false;
    bool is_passive = false;
    bool is_durative_spell = false;
    bool can_move_when_spell = false;
    bool can_interrupt_when_move = false;
    float spell_range = 0;
    std::vector<int32_t> priority_check_list;
    int32_t ability_act_type = 0;
    int32_t ability_template = 0;
    // The four parameter tables are separate lists of lists, one for each value type, and the
    // inner lists may differ in length.
    std::vector<std::vector<bool>> bool_params;
    std::vector<std::vector<int32_t>> int_params;
    std::vector<std::vector<float>> float_params;
    std::vector<std::vector<std::string>> prefab_path_params;
};

}  // namespace Config

/*
 * Copies one role archetype row from JSON. The ids stay plain integers here;
 * RoleInfoConfigWrapper::Initialize later follows property_id and both ability lists to the rows
 * they name.
 */
#include "tables/RoleConfigItem.h"

namespace Config {

void RoleConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "i_vocation", vocation);
    StaticConfig::Read(row, "s_team_effect_icon", team_effect_icon);
    StaticConfig::Read(row, "s_team_effect_name", team_effect_name);
    // The only nested list in the row, hence the ill_ prefix.
    StaticConfig::Read(row, "ill_team_effect", team_effect);
    StaticConfig::Read(row, "il_grow_prop", grow_prop);
    StaticConfig::Read(row, "il_prop_factor", prop_factor);
    StaticConfig::Read(row, "i_property_id", property_id);
    StaticConfig::Read(row, "il_ability_id_list", ability_id_list);
    StaticConfig::Read(row, "il_ex_ability_id_list", ex_ability_id_list);
    // The b_ keys fill bools, the f_ keys below them floats.
    StaticConfig::Read(row, "b_can_movement", can_movement);
    StaticConfig::Read(row, "b_is_ranged", is_ranged);
    StaticConfig::Read(row, "f_fight_radius", fight_radius);
    StaticConfig::Read(row, "f_attack_range", attack_range);
    StaticConfig::Read(row, "f_fap_max_dis", fap_max_dis);
    StaticConfig::Read(row, "f_fap_back_dis", fap_back_dis);
}

}  // namespace Config

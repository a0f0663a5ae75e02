/*
 * Copies one row from JSON: integers by i_ keys, three flags by b_ keys and a name by s_name.
 */
#include "tables/RoleWakeConfigItem.h"

namespace Config {

void RoleWakeConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "i_quality", quality);
    // Three independent flags, so a row can set none, one or all of them.
    StaticConfig::Read(row, "b_attack_upgrade_sign", attack_upgrade_sign);
    StaticConfig::Read(row, "b_ability_upgrade_sign", ability_upgrade_sign);
    StaticConfig::Read(row, "b_team_effect_upgrade_sign", team_effect_upgrade_sign);
    StaticConfig::Read(row, "i_upgrade_cost_self", upgrade_cost_self);
    StaticConfig::Read(row, "i_upgrade_cost_common", upgrade_cost_common);
    StaticConfig::Read(row, "i_level_limit", level_limit);
    StaticConfig::Read(row, "i_star_value", star_value);
    StaticConfig::Read(row, "i_star_factor", star_factor);
    StaticConfig::Read(row, "s_name", name);
}

}  // namespace Config

/*
 * Fills one battlefield row from its JSON keys.
 */
#include "tables/BattleFieldConfigItem.h"

namespace Config {

void BattleFieldConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "s_name", name);
    StaticConfig::Read(row, "i_relative_map_id", relative_map_id);
    StaticConfig::Read(row, "s_map_prefab", map_prefab);
    StaticConfig::Read(row, "i_total_time", total_time);
    // A list of integers despite the singular name, while monster_prop below is a list of integer
    // lists.
    StaticConfig::Read(row, "il_spawn_mode", spawn_mode);
    StaticConfig::Read(row, "i_monster_base_cnt", monster_base_cnt);
    StaticConfig::Read(row, "ill_monster_prop", monster_prop);
}

}  // namespace Config

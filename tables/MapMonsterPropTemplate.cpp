/*
 * Copies a row's columns from JSON, two of them nested integer lists. Map2MonsterPropConfigItem
 * adds nothing of its own, so a key changed here changes how its rows are read too.
 */
#include "tables/MapMonsterPropTemplate.h"

namespace Config {

void MapMonsterPropTemplate::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "ill_monster_easy", monster_easy);
    StaticConfig::Read(row, "ill_monster_hard", monster_hard);
    StaticConfig::Read(row, "i_monster_base_cnt", monster_base_cnt);
    StaticConfig::Read(row, "i_loot_id", loot_id);
    StaticConfig::Read(row, "il_first_reward", first_reward);
    StaticConfig::Read(row, "i_equip_level", equip_level);
}

}  // namespace Config

/*
 * Copies one map row from JSON: the i_ keys fill single integers, the il_ keys integer lists and
 * s_name the only string.
 */
#include "tables/MapConfigItem.h"

namespace Config {

void MapConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "s_name", name);
    StaticConfig::Read(row, "i_manual_id", manual_id);
    StaticConfig::Read(row, "i_monster_exp", monster_exp);
    StaticConfig::Read(row, "i_violent_time", violent_time);
    StaticConfig::Read(row, "il_violent_prop", violent_prop);
    // An il_ key, so this member is a list, while the two black loot columns below take one
    // integer each.
    StaticConfig::Read(row, "il_offline_loot", offline_loot);
    StaticConfig::Read(row, "i_black_equip_loot", black_equip_loot);
    StaticConfig::Read(row, "i_black_item_loot", black_item_loot);
    StaticConfig::Read(row, "i_box_loot_id", box_loot_id);
    StaticConfig::Read(row, "il_drop_part", drop_part);
}

}  // namespace Config

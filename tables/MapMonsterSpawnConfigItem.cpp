/*
 * Copies one row's id and map number as integers, then four integer lists, each from its own il_
 * key.
 */
#include "tables/MapMonsterSpawnConfigItem.h"

namespace Config {

void MapMonsterSpawnConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "i_map_id", map_id);
    StaticConfig::Read(row, "il_stage_bound", stage_bound);
    StaticConfig::Read(row, "il_normal_mode_id", normal_mode_id);
    StaticConfig::Read(row, "il_strong_mode_id", strong_mode_id);
    StaticConfig::Read(row, "il_boss_mode_id", boss_mode_id);
}

}  // namespace Config

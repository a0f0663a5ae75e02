/*
 * Copies one row's id, map number and three integer lists from JSON, each column by its own
 * independent read.
 */
#include "tables/EquipmentValueLimitConfigItem.h"

namespace Config {

void EquipmentValueLimitConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "i_map", map);
    StaticConfig::Read(row, "il_stage_bound", stage_bound);
    StaticConfig::Read(row, "il_equip_level", equip_level);
    StaticConfig::Read(row, "il_value_percent_bound", value_percent_bound);
}

}  // namespace Config

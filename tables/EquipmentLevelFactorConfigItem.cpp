/*
 * Copies a row's id, float factor and integer hero level from JSON into the item.
 */
#include "tables/EquipmentLevelFactorConfigItem.h"

namespace Config {

void EquipmentLevelFactorConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "f_factor", factor);
    StaticConfig::Read(row, "i_hero_level", hero_level);
}

}  // namespace Config

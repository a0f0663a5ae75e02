/*
 * Copies a row's id and its float upgrade chance from JSON into the item.
 */
#include "tables/EquipmentUpgradeChanceConfigItem.h"

namespace Config {

void EquipmentUpgradeChanceConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "f_upgrade_chance", upgrade_chance);
}

}  // namespace Config

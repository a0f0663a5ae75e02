/*
 * Copies one JSON row's id and integer cost list into the item.
 */
#include "tables/EquipmentCleanConfigItem.h"

namespace Config {

void EquipmentCleanConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "il_cost", cost);
}

}  // namespace Config

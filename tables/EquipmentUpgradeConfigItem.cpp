/*
 * Copies an upgrade row from JSON, where the ill_ keys fill nested integer lists and fl_ and il_
 * fill flat ones.
 */
#include "tables/EquipmentUpgradeConfigItem.h"

namespace Config {

void EquipmentUpgradeConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "fl_up_value", up_value);
    StaticConfig::Read(row, "il_max_level", max_level);
    StaticConfig::Read(row, "ill_cost", cost);
    StaticConfig::Read(row, "ill_cost_factor", cost_factor);
}

}  // namespace Config

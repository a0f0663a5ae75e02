/*
 * Copies one JSON row into the item, column by column. Each key carries a type prefix that agrees
 * with the member it fills: i_ for an integer, s_ for a string, il_ and fl_ for lists of integers
 * and floats, sl_ for a list of strings.
 */
#include "tables/EquipmentConfigItem.h"

namespace Config {

void EquipmentConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "s_item_icon", item_icon);
    StaticConfig::Read(row, "s_item_name", item_name);
    StaticConfig::Read(row, "s_item_desc", item_desc);
    StaticConfig::Read(row, "i_quality_type", quality_type);
    StaticConfig::Read(row, "il_vocations", vocations);
    StaticConfig::Read(row, "i_item_part", item_part);
    StaticConfig::Read(row, "il_quality_bound", quality_bound);
    // Main, sec, lit and special columns share one type, so a mixed-up key or member still
    // compiles.
    StaticConfig::Read(row, "il_main_prop", main_prop);
    StaticConfig::Read(row, "il_sec_prop", sec_prop);
    StaticConfig::Read(row, "il_sec_prop_limit", sec_prop_limit);
    StaticConfig::Read(row, "il_lit_prop", lit_prop);
    StaticConfig::Read(row, "il_lit_prop_limit", lit_prop_limit);
    StaticConfig::Read(row, "il_special_prop", special_prop);
    StaticConfig::Read(row, "il_special_prop_limit", special_prop_limit);
    StaticConfig::Read(row, "i_element_type", element_type);
    StaticConfig::Read(row, "i_ability_template", ability_template);
    StaticConfig::Read(row, "il_int_params", int_params);
    StaticConfig::Read(row, "fl_float_params", float_params);
    StaticConfig::Read(row, "sl_prefab_path_params", prefab_path_params);
}

}  // namespace Config

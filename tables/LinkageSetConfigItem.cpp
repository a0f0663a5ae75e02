/*
 * Copies one row from JSON: three integer type columns, two integer lists and a name, besides the
 * id.
 */
#include "tables/LinkageSetConfigItem.h"

namespace Config {

void LinkageSetConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    // The three type columns stay plain integers, so no enum conversion happens here.
    StaticConfig::Read(row, "i_element_type", element_type);
    StaticConfig::Read(row, "i_domain_type", domain_type);
    StaticConfig::Read(row, "i_trigger_type", trigger_type);
    StaticConfig::Read(row, "il_set_num", set_num);
    StaticConfig::Read(row, "il_effect_id", effect_id);
    StaticConfig::Read(row, "s_effect_name", effect_name);
}

}  // namespace Config

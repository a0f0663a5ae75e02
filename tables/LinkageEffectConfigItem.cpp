/*
 * Copies one row from JSON; the bll_, ill_, fll_ and sll_ keys fill lists of lists of bools,
 * integers, floats and strings, the s_ and i_ keys single values.
 */
#include "tables/LinkageEffectConfigItem.h"

namespace Config {

void LinkageEffectConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "s_desc", desc);
    StaticConfig::Read(row, "bll_bool_params", bool_params);
    StaticConfig::Read(row, "ill_int_params", int_params);
    StaticConfig::Read(row, "fll_float_params", float_params);
    StaticConfig::Read(row, "sll_prefab_path_params", prefab_path_params);
    StaticConfig::Read(row, "i_src_set_id", src_set_id);
}

}  // namespace Config

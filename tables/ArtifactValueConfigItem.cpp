/*
 * Fills one artifact value row; the fixed values are read as floats, the percent values as
 * integers.
 */
#include "tables/ArtifactValueConfigItem.h"

namespace Config {

void ArtifactValueConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "fl_fix_base_value_arr", fix_base_value_arr);
    StaticConfig::Read(row, "fl_fix_factor_arr", fix_factor_arr);
    StaticConfig::Read(row, "il_percent_value_arr", percent_value_arr);
}

}  // namespace Config

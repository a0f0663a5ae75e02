/*
 * Fills one artifact row from its JSON keys, texts and nested lists included.
 */
#include "tables/ArtifactConfigItem.h"

namespace Config {

void ArtifactConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "s_name", name);
    StaticConfig::Read(row, "s_desc", desc);
    StaticConfig::Read(row, "i_quality", quality);
    StaticConfig::Read(row, "ill_pool_list", pool_list);
    // Read as floats, as the fl_ prefix says, although the name speaks of a level.
    StaticConfig::Read(row, "fl_percent_prop_need_breakout_level", percent_prop_need_breakout_level);
    StaticConfig::Read(row, "i_set_id", set_id);
}

}  // namespace Config

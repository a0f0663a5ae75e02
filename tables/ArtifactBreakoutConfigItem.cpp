/*
 * Fills one artifact breakout row from its JSON keys; il_ keys become integer lists and the fl_
 * key a float list.
 */
#include "tables/ArtifactBreakoutConfigItem.h"

namespace Config {

void ArtifactBreakoutConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "il_cost_self", cost_self);
    StaticConfig::Read(row, "il_cost_other", cost_other);
    StaticConfig::Read(row, "fl_value_add_factor", value_add_factor);
    StaticConfig::Read(row, "i_level_limit", level_limit);
    // IDs and amounts arrive as two separate lists.
    StaticConfig::Read(row, "il_cost_id", cost_id);
    StaticConfig::Read(row, "il_cost_num", cost_num);
}

}  // namespace Config

/*
 * Fills a record from one JSON row with one keyed read per field; the id goes into a member this
 * class does not declare.
 */
#include "tables/SecPropConfigItem.h"

namespace Config {

void SecPropConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "il_combat_rank_type", combat_rank_type);
    StaticConfig::Read(row, "i_combat_rank", combat_rank);
    StaticConfig::Read(row, "fl_quality_value", quality_value);
    StaticConfig::Read(row, "f_interval", interval);
}

}  // namespace Config

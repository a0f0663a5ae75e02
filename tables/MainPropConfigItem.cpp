/*
 * Copies one row from JSON: an integer and an integer list, four numbered value and factor pairs
 * as float lists, and a float.
 */
#include "tables/MainPropConfigItem.h"

namespace Config {

void MainPropConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "il_combat_rank_type", combat_rank_type);
    StaticConfig::Read(row, "i_combat_rank", combat_rank);
    // Digits must match on both sides, fl_quality_value3 with quality_value3; since all eight
    // members share a type, a swap would still compile.
    StaticConfig::Read(row, "fl_quality_value1", quality_value1);
    StaticConfig::Read(row, "fl_quality_factor1", quality_factor1);
    StaticConfig::Read(row, "fl_quality_value2", quality_value2);
    StaticConfig::Read(row, "fl_quality_factor2", quality_factor2);
    StaticConfig::Read(row, "fl_quality_value3", quality_value3);
    StaticConfig::Read(row, "fl_quality_factor3", quality_factor3);
    StaticConfig::Read(row, "fl_quality_value4", quality_value4);
    StaticConfig::Read(row, "fl_quality_factor4", quality_factor4);
    StaticConfig::Read(row, "f_interval", interval);
}

}  // namespace Config

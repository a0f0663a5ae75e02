/*
 * Fills a record from one JSON row by key, the id included.
 */
#include "tables/SpecialPropConfigItem.h"

namespace Config {

void SpecialPropConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "i_type", type);
    StaticConfig::Read(row, "il_args", args);
}

}  // namespace Config

/*
 * Fills one artifact property pool row: the id and two integer lists, read independently.
 */
#include "tables/ArtifactPropPoolConfigItem.h"

namespace Config {

void ArtifactPropPoolConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "il_fix_prop_type", fix_prop_type);
    StaticConfig::Read(row, "il_percent_prop_type", percent_prop_type);
}

}  // namespace Config

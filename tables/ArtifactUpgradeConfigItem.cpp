/*
 * Fills one artifact upgrade row: the id and two cost lists.
 */
#include "tables/ArtifactUpgradeConfigItem.h"

namespace Config {

void ArtifactUpgradeConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "il_cost_id", cost_id);
    StaticConfig::Read(row, "il_cost_num", cost_num);
}

}  // namespace Config

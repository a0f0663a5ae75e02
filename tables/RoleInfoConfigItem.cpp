/*
 * Copies one role info row from JSON, strings and integers only, with no lookups. The wrapper
 * later joins it to its archetype through config_id.
 */
#include "tables/RoleInfoConfigItem.h"

namespace Config {

void RoleInfoConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "s_name", name);
    StaticConfig::Read(row, "s_desc", desc);
    StaticConfig::Read(row, "s_prefab_path", prefab_path);
    StaticConfig::Read(row, "i_config_id", config_id);
    // Quality and entity type stay integers here and gain their enum meaning in the wrapper.
    StaticConfig::Read(row, "i_quality", quality);
    StaticConfig::Read(row, "i_potential", potential);
    StaticConfig::Read(row, "i_start_star", start_star);
    StaticConfig::Read(row, "i_cost_id", cost_id);
    StaticConfig::Read(row, "i_level", level);
    StaticConfig::Read(row, "i_drop_id", drop_id);
    StaticConfig::Read(row, "i_entity_type", entity_type);
}

}  // namespace Config

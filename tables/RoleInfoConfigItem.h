/*
 * Holds a role's own columns; the archetype's columns sit in RoleConfigItem, reached by config_id.
 */
#pragma once

#include <cstdint>
#include <string>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "role.RoleInfoConfig.json".
class RoleInfoConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    std::string name;
    std::string desc;
    // Forms the object template id together with the row's id, so changing it changes that hash.
    std::string prefab_path;
    int32_t config_id = 0;
    int32_t quality = 0;
    int32_t potential = 0;
    int32_t start_star = 0;
    int32_t cost_id = 0;
    int32_t level = 0;
    int32_t drop_id = 0;
    int32_t entity_type = 0;
};

}  // namespace Config

/*
 * Holds a map number and four integer lists, the lists empty until Init runs.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "map.MapMonsterSpawnConfig.json".
class MapMonsterSpawnConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    // Separate from the inherited id, so several rows can name the same map.
    int32_t map_id = 0;
    std::vector<int32_t> stage_bound;
    std::vector<int32_t> normal_mode_id;
    std::vector<int32_t> strong_mode_id;
    std::vector<int32_t> boss_mode_id;
};

}  // namespace Config

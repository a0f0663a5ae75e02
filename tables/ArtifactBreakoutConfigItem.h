/*
 * Holds one artifact breakout row, with its costs in integer lists and its added-value factors in
 * a float list.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "artifact.ArtifactBreakoutConfig.json".
class ArtifactBreakoutConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    std::vector<int32_t> cost_self;
    std::vector<int32_t> cost_other;
    std::vector<float> value_add_factor;
    int32_t level_limit = 0;
    // Kept beside cost_num as a list of its own.
    std::vector<int32_t> cost_id;
    std::vector<int32_t> cost_num;
};

}  // namespace Config

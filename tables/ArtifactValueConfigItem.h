/*
 * Holds one artifact value row: float lists for the fixed values, an integer list for the percent
 * values.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "artifact.ArtifactValueConfig.json".
class ArtifactValueConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    std::vector<float> fix_base_value_arr;
    std::vector<float> fix_factor_arr;
    std::vector<int32_t> percent_value_arr;
};

}  // namespace Config

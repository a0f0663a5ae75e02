/*
 * Holds four numbered pairs of float lists beside the two rank columns and an interval.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "equipment.MainPropConfig.json".
class MainPropConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    std::vector<int32_t> combat_rank_type;
    int32_t combat_rank = 0;
    // The number is part of the member name, not an index, so code that picks a pair at run time
    // must choose the member itself.
    std::vector<float> quality_value1;
    std::vector<float> quality_factor1;
    std::vector<float> quality_value2;
    std::vector<float> quality_factor2;
    std::vector<float> quality_value3;
    std::vector<float> quality_factor3;
    std::vector<float> quality_value4;
    std::vector<float> quality_factor4;
    float interval = 0;
};

}  // namespace Config

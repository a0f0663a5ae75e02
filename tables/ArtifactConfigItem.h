/*
 * Holds one artifact row: its texts, two plain integers and two lists.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "artifact.ArtifactConfig.json".
class ArtifactConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    std::string name;
    std::string desc;
    int32_t quality = 0;
    // A list of integer lists, whose inner lists may differ in length.
    std::vector<std::vector<int32_t>> pool_list;
    std::vector<float> percent_prop_need_breakout_level;
    int32_t set_id = 0;
};

}  // namespace Config

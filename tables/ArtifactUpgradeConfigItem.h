/*
 * Holds one artifact upgrade row, its cost IDs and cost amounts kept in two lists.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "artifact.ArtifactUpgradeConfig.json".
class ArtifactUpgradeConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    std::vector<int32_t> cost_id;
    std::vector<int32_t> cost_num;
};

}  // namespace Config

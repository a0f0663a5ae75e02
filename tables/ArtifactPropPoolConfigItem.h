/*
 * Holds one artifact property pool row, with fixed and percent property types in separate lists.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "artifact.ArtifactPropPoolConfig.json".
class ArtifactPropPoolConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    std::vector<int32_t> fix_prop_type;
    std::vector<int32_t> percent_prop_type;
};

}  // namespace Config

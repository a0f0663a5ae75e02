/*
 * Declares a record of two lists and two numbers; the lists start empty and the numbers at zero
 * until Init reads a row.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "equipment.SecPropConfig.json".
class SecPropConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    std::vector<int32_t> combat_rank_type;
    int32_t combat_rank = 0;
    std::vector<float> quality_value;
    float interval = 0;
};

}  // namespace Config

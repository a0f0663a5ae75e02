/*
 * Declares a record that pairs a type number, zero until Init reads a row, with its integer
 * arguments.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "equipment.SpecialPropConfig.json".
class SpecialPropConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    int32_t type = 0;
    std::vector<int32_t> args;
};

}  // namespace Config

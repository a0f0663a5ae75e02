#pragma once

#include <cstdint>

#include "tables/ConfigValue.h"

namespace StaticConfig {

// Base of every table row: the integer id and the fill from one row object of the table file.
class AConfigItem {
public:
    virtual ~AConfigItem() = default;

    // Fills every field of the row from its keys; raises on a missing key or an unreadable value.
    virtual void Init(const JsonValue& row) = 0;

    int32_t id = 0;
};

}  // namespace StaticConfig

/*
 * Holds a linkage row's type columns, two integer lists and a name, with the single integers zero
 * until Init runs.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "linkage.LinkageSetConfig.json".
class LinkageSetConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    int32_t element_type = 0;
    int32_t domain_type = 0;
    int32_t trigger_type = 0;
    std::vector<int32_t> set_num;
    // Plain integers; Init looks up no other row for them.
    std::vector<int32_t> effect_id;
    std::string effect_name;
};

}  // namespace Config

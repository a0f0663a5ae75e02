/*
 * Describes one buff row as public data; the id that Init fills is not declared here but
 * inherited, and ConfigFinder uses it as the lookup key.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "role.BuffConfig.json".
class BuffConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    int32_t buff_effect = 0;
    float duration = 0;
    float trigger_interval = 0;
    bool reset_duration_timer = false;
    bool reset_trigger_timer = false;
    bool reset_trigger = false;
    bool taunt_src_entity = false;
    std::string effect_path;
    bool is_debuff = false;
    bool is_multi_prop = false;
    std::vector<int32_t> add_properties;
};

}  // namespace Config

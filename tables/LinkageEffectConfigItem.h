/*
 * Holds an effect row whose parameters are split by type into four nested lists.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "linkage.LinkageEffectConfig.json".
class LinkageEffectConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    std::string desc;
    // The inner vector<bool> packs its bits, so indexing a mutable one yields a proxy object, not
    // a bool reference.
    std::vector<std::vector<bool>> bool_params;
    std::vector<std::vector<int32_t>> int_params;
    std::vector<std::vector<float>> float_params;
    std::vector<std::vector<std::string>> prefab_path_params;
    int32_t src_set_id = 0;
};

}  // namespace Config

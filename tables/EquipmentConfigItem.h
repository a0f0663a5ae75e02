/*
 * Holds the columns of one row as public members, which Init fills from JSON; the id comes from
 * the base class.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "equipment.EquipmentConfig.json".
class EquipmentConfigItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    std::string item_icon;
    std::string item_name;
    std::string item_desc;
    // The zero initialisers keep plain numbers defined before Init runs; strings and vectors start
    // empty by themselves.
    int32_t quality_type = 0;
    // A list, unlike item_part below, so one row can name several values or none.
    std::vector<int32_t> vocations;
    int32_t item_part = 0;
    std::vector<int32_t> quality_bound;
    std::vector<int32_t> main_prop;
    std::vector<int32_t> sec_prop;
    std::vector<int32_t> sec_prop_limit;
    std::vector<int32_t> lit_prop;
    std::vector<int32_t> lit_prop_limit;
    std::vector<int32_t> special_prop;
    std::vector<int32_t> special_prop_limit;
    int32_t element_type = 0;
    int32_t ability_template = 0;
    std::vector<int32_t> int_params;
    std::vector<float> float_params;
    std::vector<std::string> prefab_path_params;
};

}  // namespace Config

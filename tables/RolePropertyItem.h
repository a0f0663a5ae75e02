/*
 * Holds one property set as plain floats, apart from the integer element type.
 */
#pragma once

#include <cstdint>

#include "tables/AConfigItem.h"

namespace Config {

// A row of "role.RoleProperty.json".
class RolePropertyItem : public StaticConfig::AConfigItem {
public:
    void Init(const StaticConfig::JsonValue& row) override;

    // Turned into EElementType by the role wrapper through an eight-bit cast, so keep it within 0
    // to 255.
    int32_t element_type = 0;
    // The floats start at zero; since they share one type, the compiler cannot catch one property
    // used for another.
    float max_life = 0;
    float life_regen = 0;
    float max_energy = 0;
    float energy_regen = 0;
    float attack_dmg = 0;
    float water_damage = 0;
    float fire_damage = 0;
    float storm_damage = 0;
    float light_damage = 0;
    float dark_damage = 0;
    float damage_crit_chance = 0;
    float heal_crit_chance = 0;
    float crit_effect = 0;
    float crit_resist = 0;
    float hit_rate = 0;
    float dodge_rate = 0;
    float damage_resist = 0;
    float defence = 0;
    float blockChance = 0;
    float blockValue = 0;
    float chaosAtkChance = 0;
    float preciseChance = 0;
    float speed = 0;
    float water_resist = 0;
    float fire_resist = 0;
    float storm_resist = 0;
    float light_resist = 0;
    float dark_resist = 0;
};

}  // namespace Config

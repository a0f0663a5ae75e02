/*
 * Copies one property row from JSON: the id and element type as integers, everything else as
 * floats through f_ keys. The role wrapper's Initialize finds this row through the archetype's
 * property_id and takes the element type from it.
 */
#include "tables/RolePropertyItem.h"

namespace Config {

void RolePropertyItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "i_element_type", element_type);
    StaticConfig::Read(row, "f_max_life", max_life);
    StaticConfig::Read(row, "f_life_regen", life_regen);
    StaticConfig::Read(row, "f_max_energy", max_energy);
    StaticConfig::Read(row, "f_energy_regen", energy_regen);
    StaticConfig::Read(row, "f_attack_dmg", attack_dmg);
    // Damage and resist columns come in the same five kinds, water, fire, storm, light and dark,
    // so a new kind belongs in both groups.
    StaticConfig::Read(row, "f_water_damage", water_damage);
    StaticConfig::Read(row, "f_fire_damage", fire_damage);
    StaticConfig::Read(row, "f_storm_damage", storm_damage);
    StaticConfig::Read(row, "f_light_damage", light_damage);
    StaticConfig::Read(row, "f_dark_damage", dark_damage);
    StaticConfig::Read(row, "f_damage_crit_chance", damage_crit_chance);
    StaticConfig::Read(row, "f_heal_crit_chance", heal_crit_chance);
    StaticConfig::Read(row, "f_crit_effect", crit_effect);
    StaticConfig::Read(row, "f_crit_resist", crit_resist);
    StaticConfig::Read(row, "f_hit_rate", hit_rate);
    StaticConfig::Read(row, "f_dodge_rate", dodge_rate);
    StaticConfig::Read(row, "f_damage_resist", damage_resist);
    StaticConfig::Read(row, "f_defence", defence);
    // This key and the next three use camel case, unlike the snake case around them; JSON keys
    // match by exact spelling, so keep them as they are.
    StaticConfig::Read(row, "f_blockChance", blockChance);
    StaticConfig::Read(row, "f_blockValue", blockValue);
    StaticConfig::Read(row, "f_chaosAtkChance", chaosAtkChance);
    StaticConfig::Read(row, "f_preciseChance", preciseChance);
    StaticConfig::Read(row, "f_speed", speed);
    StaticConfig::Read(row, "f_water_resist", water_resist);
    StaticConfig::Read(row, "f_fire_resist", fire_resist);
    StaticConfig::Read(row, "f_storm_resist", storm_resist);
    StaticConfig::Read(row, "f_light_resist", light_resist);
    StaticConfig::Read(row, "f_dark_resist", dark_resist);
}

}  // namespace Config

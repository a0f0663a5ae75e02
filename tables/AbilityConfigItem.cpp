/*
 * Copies one ability row from JSON into the typed fields, key by key. Each key is the field's name
 * behind a prefix that matches its C++ type: i_, f_, b_ and s_ for single values, an added l for a
 * list and ll for a list of lists, so "ill_int_params" fills a vector of int vectors. A field
 * added to the class needs its own Read here, or it keeps its default.
 */
#include "tables/AbilityConfigItem.h"

namespace Config {

void AbilityConfigItem::Init(const StaticConfig::JsonValue& row) {
    // The id lives in the base class; the other fields belong to this row type.
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "s_ability_icon", ability_icon);
    StaticConfig::Read(row, "s_ability_name", ability_name);
    StaticConfig::Read(row, "sl_ability_tag", ability_tag);
    StaticConfig::Read(row, "i_linkage_tag", linkage_tag);
    StaticConfig::Read(row, "i_sound_id", sound_id);
    StaticConfig::Read(row, "s_ability_desc", ability_desc);
    StaticConfig::Read(row, "s_anim_name", anim_name);
    StaticConfig::Read(row, "f_begin_spell_time", begin_spell_time);
    StaticConfig::Read(row, "f_end_spell_time", end_spell_time);
    StaticConfig::Read(row, "f_cooldown", cooldown);
    StaticConfig::Read(row, "i_cost_energy", cost_energy);
    StaticConfig::Read(row, "i_ability_type", ability_type);
    StaticConfig::Read(row, "b_to_air", to_air);
    StaticConfig::Read(row, "b_is_passive", is_passive);
    StaticConfig::Read(row, "b_is_durative_spell", is_durative_spell);
    StaticConfig::Read(row, "b_can_move_when_spell", can_move_when_spell);
    StaticConfig::Read(row, "b_can_interrupt_when_move", can_interrupt_when_move);
    StaticConfig::Read(row, "f_spell_range", spell_range);
    StaticConfig::Read(row, "il_priority_check_list", priority_check_list);
    StaticConfig::Read(row, "i_ability_act_type", ability_act_type);
    StaticConfig::Read(row, "i_ability_template", ability_template);
    StaticConfig::Read(row, "bll_bool_params", bool_params);
    StaticConfig::Read(row, "ill_int_params", int_params);
    StaticConfig::Read(row, "fll_float_params", float_params);
    StaticConfig::Read(row, "sll_prefab_path_params", prefab_path_params);
}

}  // namespace Config

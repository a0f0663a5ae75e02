/*
 * Fills a buff row from its JSON object, one key per field, where the field's type picks the Read
 * overload and with it the conversion.
 */
#include "tables/BuffConfigItem.h"

namespace Config {

// Every key must be present and not null; the first Read that fails throws and leaves the later
// fields at their defaults.
void BuffConfigItem::Init(const StaticConfig::JsonValue& row) {
    StaticConfig::Read(row, "i_id", id);
    StaticConfig::Read(row, "i_buff_effect", buff_effect);
    StaticConfig::Read(row, "f_duration", duration);
    StaticConfig::Read(row, "f_trigger_interval", trigger_interval);
    StaticConfig::Read(row, "b_reset_duration_timer", reset_duration_timer);
    StaticConfig::Read(row, "b_reset_trigger_timer", reset_trigger_timer);
    StaticConfig::Read(row, "b_reset_trigger", reset_trigger);
    StaticConfig::Read(row, "b_taunt_src_entity", taunt_src_entity);
    StaticConfig::Read(row, "s_effect_path", effect_path);
    StaticConfig::Read(row, "b_is_debuff", is_debuff);
    StaticConfig::Read(row, "b_is_multi_prop", is_multi_prop);
    StaticConfig::Read(row, "il_add_properties", add_properties);
}

}  // namespace Config

// Packed item words from the hot-update code, decoded against small consistent tables: a decode
// either raises one of the runtime's errors for a row or column the words do not fit, or yields a
// record whose random kinds are resolved, whose grades lie in -1 to 9 and whose property counts
// follow the row; decoding the same words again gives the same record, and its wrapper sums it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "game/StaticExtensions.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"
#include "tables/ArtifactBreakoutConfigItem.h"
#include "tables/ArtifactPropPoolConfigItem.h"
#include "tables/ArtifactValueConfigItem.h"
#include "tables/ConfigFinder.h"
#include "tables/EquipmentLevelFactorConfigItem.h"
#include "tables/EquipmentUpgradeConfigItem.h"
#include "tables/SpecialPropConfigItem.h"

namespace {

using StaticConfig::ConfigFinder;
using Json = StaticConfig::JsonValue;

const std::vector<float> kSix = {1, 2, 3, 4, 5, 6};

// A row of the main property table. The four value columns share one list and so do the four
// factor columns, each with six entries.
Json MainRow(int id) {
    Json row = {{"i_id", id},
                {"il_combat_rank_type", {10, 20, 30, 40, 50}},
                {"i_combat_rank", 100},
                {"f_interval", 2}};
    for (const char* column :
         {"fl_quality_value1", "fl_quality_value2", "fl_quality_value3", "fl_quality_value4"}) {
        row[column] = {10, 20, 30, 40, 50, 60};
    }
    for (const char* column :
         {"fl_quality_factor1", "fl_quality_factor2", "fl_quality_factor3", "fl_quality_factor4"}) {
        row[column] = kSix;
    }
    return row;
}

// Unlike MainRow, this has a single value column with twelve numbers, twice the six entries of a
// main value column.
Json SecRow(int id) {
    return {{"i_id", id},
            {"il_combat_rank_type", {1, 2, 3, 4, 5}},
            {"i_combat_rank", 50},
            {"fl_quality_value", {100, 200, 150, 350, 200, 500, 300, 700, 400, 900, 500, 1100}},
            {"f_interval", 50}};
}

// The two limit lists are indexed by quality - 1, as CheckEquipment does, so their length decides
// which qualities the row supports. The vector parameters become JSON arrays even when empty; the
// literal empty columns need Json::array(), because bare braces do not make an empty array in this
// JSON library.
Json EquipmentRow(int id, int qualityType, std::vector<int> main, std::vector<int> sec,
                  std::vector<int> secLimit, std::vector<int> lit, std::vector<int> litLimit,
                  std::vector<int> special) {
    return {{"i_id", id},
            {"s_item_icon", ""},
            {"s_item_name", ""},
            {"s_item_desc", ""},
            {"i_quality_type", qualityType},
            {"il_vocations", {0}},
            {"i_item_part", 1},
            {"il_quality_bound", {1, 6}},
            {"il_main_prop", main},
            {"il_sec_prop", sec},
            {"il_sec_prop_limit", secLimit},
            {"il_lit_prop", lit},
            {"il_lit_prop_limit", litLimit},
            {"il_special_prop", special},
            {"il_special_prop_limit", {1}},
            {"i_element_type", 0},
            {"i_ability_template", 0},
            {"il_int_params", Json::array()},
            {"fl_float_params", Json::array()},
            {"sl_prefab_path_params", Json::array()}};
}

// Every column is filled in, with only the id differing between rows; the list columns stay empty.
Json AbilityRow(int id) {
    return {{"i_id", id},
            {"s_ability_icon", ""},
            {"s_ability_name", ""},
            {"sl_ability_tag", Json::array()},
            {"i_linkage_tag", 0},
            {"i_sound_id", 0},
            {"s_ability_desc", ""},
            {"s_anim_name", ""},
            {"f_begin_spell_time", 0},
            {"f_end_spell_time", 0},
            {"f_cooldown", 1},
            {"i_cost_energy", 0},
            {"i_ability_type", 1},
            {"b_to_air", 0},
            {"b_is_passive", 0},
            {"b_is_durative_spell", 0},
            {"b_can_move_when_spell", 0},
            {"b_can_interrupt_when_move", 0},
            {"f_spell_range", 1},
            {"il_priority_check_list", Json::array()},
            {"i_ability_act_type", 1},
            {"i_ability_template", 0},
            {"bll_bool_params", Json::array()},
            {"ill_int_params", Json::array()},
            {"fll_float_params", Json::array()},
            {"sll_prefab_path_params", Json::array()}};
}

// Every kind the rows name, the resolved element kinds included, has its property and value rows.
void LoadTables() {
    // Kinds 68 and 69, which the equipment and artifact rows below name, get no row in the main,
    // sec or value tables. A decode has to replace them by a concrete kind before looking up
    // values.
    Json main = Json::array({MainRow(1), MainRow(12)});
    Json sec = Json::array({SecRow(46), SecRow(47)});
    Json values = Json::array();
    for (int id : {1, 12, 13, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33}) {
        values.push_back({{"i_id", id},
                          {"fl_fix_base_value_arr", {10, 20}},
                          {"fl_fix_factor_arr", {1, 2}},
                          {"il_percent_value_arr", {1, 2, 3, 4, 5, 6, 7, 8}}});
        // Ids 24 to 33 get a sec row beside their value row, while 1, 12 and 13 get only the value
        // row here. The sec table must therefore be handed to its finder after this loop, not
        // before.
        if (id >= 24) {
            sec.push_back(SecRow(id));
        }
    }
    ConfigFinder<Config::MainPropConfigItem>::Initialize(main);
    ConfigFinder<Config::SecPropConfigItem>::Initialize(sec);
    ConfigFinder<Config::ArtifactValueConfigItem>::Initialize(values);
    // The rows differ in how much they support. Row 1 has limits for six qualities, row 2 has no
    // secondary or lit kinds at all, and row 3 lists only two secondary limits, so a quality of 3
    // or more finds no entry there.
    ConfigFinder<Config::EquipmentConfigItem>::Initialize(
        Json::array({EquipmentRow(1, 1, {12, 150}, {46, 100, 47, 200, 68, 100}, {0, 1, 2, 3, 3, 3}, {69, 50},
                                  {0, 0, 1, 1, 1, 1}, {1, 2, 2, -1}),
                     EquipmentRow(2, 5, {68, 100}, {}, {1, 1, 1, 1, 1, 1}, {}, {0, 0, 0, 0, 0, 0}, {}),
                     EquipmentRow(3, 2, {46, 100}, {47, 100}, {1, 1}, {}, {0, 0, 0, 0, 0, 0}, {1, 3})}));
    Json upgrades = Json::array();
    Json factors = Json::array();
    // Both tables get ids 1 to 4 with rising numbers: id 3, for example, has factor 0.75 and hero
    // level 30.
    for (int id = 1; id <= 4; ++id) {
        upgrades.push_back({{"i_id", id},
                            {"fl_up_value", {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}},
                            {"il_max_level", {5}},
                            {"ill_cost", Json::array()},
                            {"ill_cost_factor", Json::array()}});
        factors.push_back({{"i_id", id}, {"f_factor", 0.25 * id}, {"i_hero_level", 10 * id}});
    }
    ConfigFinder<Config::EquipmentUpgradeConfigItem>::Initialize(upgrades);
    ConfigFinder<Config::EquipmentLevelFactorConfigItem>::Initialize(factors);
    // Only ids 1 and 2 exist here, while the special lists of equipment rows 1 and 3 also hold -1
    // and 3.
    ConfigFinder<Config::SpecialPropConfigItem>::Initialize(
        Json::array({{{"i_id", 1}, {"i_type", 1}, {"il_args", Json::array()}},
                     {{"i_id", 2}, {"i_type", 2}, {"il_args", {1}}}}));
    ConfigFinder<Config::AbilityConfigItem>::Initialize(Json::array({AbilityRow(1), AbilityRow(2)}));
    const auto artifact = [](int id, int quality, Json pools) {
        return Json{{"i_id", id},
                    {"s_name", ""},
                    {"s_desc", ""},
                    {"i_quality", quality},
                    {"ill_pool_list", pools},
                    {"fl_percent_prop_need_breakout_level", {0, 1.5}},
                    {"i_set_id", 0}};
    };
    // The inner lists start with numbers, not strings, so the JSON library keeps them as lists of
    // lists instead of turning the pairs into an object.
    ConfigFinder<Config::ArtifactConfigItem>::Initialize(
        Json::array({artifact(1, 5, {{1, 1}, {2, 3}}), artifact(2, 6, {{2, 1}}), artifact(3, 3, {{1, 0}})}));
    ConfigFinder<Config::ArtifactPropPoolConfigItem>::Initialize(
        Json::array({{{"i_id", 1}, {"il_fix_prop_type", {12, 68}}, {"il_percent_prop_type", {13, 69}}},
                     {{"i_id", 2}, {"il_fix_prop_type", {1}}, {"il_percent_prop_type", Json::array()}}}));
    // Ids start at 0 and end at 3; a breakout level above that has no row, which is the lookup
    // failure CheckArtifact accepts from ToArtifactData.
    Json breakouts = Json::array();
    for (int id = 0; id <= 3; ++id) {
        breakouts.push_back({{"i_id", id},
                             {"il_cost_self", Json::array()},
                             {"il_cost_other", Json::array()},
                             {"fl_value_add_factor", {1, 1.5, 2}},
                             {"i_level_limit", 10},
                             {"il_cost_id", Json::array()},
                             {"il_cost_num", Json::array()}});
    }
    ConfigFinder<Config::ArtifactBreakoutConfigItem>::Initialize(breakouts);
}

// False for the two random element kinds, which are placeholders in the tables; a decoded property
// must carry a concrete kind instead.
bool Resolved(EPropertyAddType type) {
    return type != EPropertyAddType::RandomElementDamage &&
           type != EPropertyAddType::RandomElementDamagePercent;
}

// Order matters: the lists match only if each position has the same type and value. Sizes are
// compared first because the loop indexes both lists with one counter.
bool SameProps(const std::vector<Manager::PropValue>& a, const std::vector<Manager::PropValue>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // NaN never arises from these tables, so values compare plainly.
        if (a[i].type != b[i].type || a[i].value != b[i].value) {
            return false;
        }
    }
    return true;
}

// Words that do not fit the tables end the check quietly through one of three runtime errors. Any
// other exception leaves the target uncaught and counts as a fault.
void CheckEquipment(const std::vector<uint64_t>& words) {
    std::shared_ptr<Manager::RawEquipmentInfo> info;
    try {
        info = StaticExtensions::ToEquipmentInfo(words);
    } catch (const Runtime::IndexOutOfRangeException&) {
        return;
    } catch (const Runtime::KeyNotFoundException&) {
        return;
    } catch (const Runtime::ArgumentException&) {
        return;
    }
    // The row is dereferenced without a test, so an accepted decode must carry an id that the
    // equipment table holds.
    const auto& row = *ConfigFinder<Config::EquipmentConfigItem>::Find(info->id);
    // Qualities count from 1 and the limit lists from 0. With row 1 and quality 3, the index is 2,
    // so the record must have two secondary properties and one lit property.
    const auto quality = static_cast<std::size_t>(info->quality);
    TAVRIX_FUZZ_CHECK(info->secProps.size() == static_cast<std::size_t>(row.sec_prop_limit.at(quality - 1)));
    // The raw properties and the grades run parallel to secProps. Their sizes are checked here
    // because the loop below reads all three with the same index.
    TAVRIX_FUZZ_CHECK(info->secProps.size() == info->rawSecProps.size() &&
                      info->secProps.size() == info->secPropGrades.size());
    TAVRIX_FUZZ_CHECK(info->litProps.size() == static_cast<std::size_t>(row.lit_prop_limit.at(quality - 1)));
    TAVRIX_FUZZ_CHECK(Resolved(info->mainProp.type));
    TAVRIX_FUZZ_CHECK(info->mainPropGrade >= -1 && info->mainPropGrade <= 9);
    for (std::size_t i = 0; i < info->secProps.size(); ++i) {
        TAVRIX_FUZZ_CHECK(Resolved(info->secProps[i].type) &&
                          info->secProps[i].type == info->rawSecProps[i].type);
        TAVRIX_FUZZ_CHECK(info->secPropGrades[i] >= -1 && info->secPropGrades[i] <= 9);
    }
    for (const Manager::PropValue& lit : info->litProps) {
        TAVRIX_FUZZ_CHECK(Resolved(lit.type));
    }
    TAVRIX_FUZZ_CHECK(info->m_combatRankCacheDict.size() == 25);
    // Decoding a second time shows that random choices come from the words alone. A decode that
    // drew on shared random state, or altered the tables as it went, would give another seed,
    // kind, value or rank.
    const auto again = StaticExtensions::ToEquipmentInfo(words);
    TAVRIX_FUZZ_CHECK(again->seed == info->seed && again->mainProp.type == info->mainProp.type &&
                      again->mainProp.value == info->mainProp.value &&
                      SameProps(again->secProps, info->secProps) &&
                      SameProps(again->litProps, info->litProps) &&
                      again->m_combatRankCacheDict == info->m_combatRankCacheDict);
    // The wrapper must hold the very record it was given: this compares the pointers, so an equal
    // copy would fail.
    const auto data = StaticExtensions::ToEquipmentData(info);
    TAVRIX_FUZZ_CHECK(data->rawInfo == info);
}

// Runs in two stages, decoding the words and then summing the record. Here ArgumentException is
// not among the accepted errors, unlike in CheckEquipment.
void CheckArtifact(const std::vector<uint64_t>& words) {
    std::shared_ptr<Manager::RawArtifactInfo> info;
    try {
        info = StaticExtensions::ToArtifactInfo(words);
    } catch (const Runtime::IndexOutOfRangeException&) {
        return;
    } catch (const Runtime::KeyNotFoundException&) {
        return;
    }
    for (const Manager::ArtifactFixProp& fix : info->rawFixProps) {
        TAVRIX_FUZZ_CHECK(Resolved(fix.type));
    }
    for (const Manager::PropValue& percent : info->rawPercentProps) {
        TAVRIX_FUZZ_CHECK(Resolved(percent.type));
    }
    // Kept apart from the first try because a record may decode properly and still lack what the
    // sum needs. The kinds checked above hold either way.
    try {
        const auto data = StaticExtensions::ToArtifactData(info);
        TAVRIX_FUZZ_CHECK(data->totalProperty.srcType == static_cast<uint8_t>(EPropertyAddSrcType::Artifact));
    } catch (const Runtime::IndexOutOfRangeException&) {
        // A quality below purple has no breakout factor.
    } catch (const Runtime::KeyNotFoundException&) {
        // A breakout level without its row.
    }
}

}  // namespace

// libFuzzer calls this once before the first input. The main in FuzzReplay.cpp calls only
// LLVMFuzzerTestOneInput, so nothing here may be needed for the checks to work; tables are loaded
// on the first input instead.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static initializer runs once per process, at the first input, and every later input
    // shares the same tables. Decodes must leave them unchanged, or results would depend on the
    // order of inputs.
    static const bool loaded = [] {
        LoadTables();
        return true;
    }();
    (void)loaded;
    Fuzz::FuzzInput input(data, size);
    // The remainder of mode by 4 sets the shape: 0 gives one raw word, 1 three raw words, 2 two
    // packed words and 3 three packed words. A mode of 7, for instance, leaves 3, so three packed
    // words follow.
    const auto mode = input.Take<std::uint8_t>();
    // Small fields reach the rows; raw words reach everything else.
    const bool packed = (mode & 2) != 0;
    std::vector<uint64_t> words;
    const std::size_t count = mode % 4 == 0 ? 1 : (mode & 1 ? 3 : 2);
    for (std::size_t i = 0; i < count; ++i) {
        // Take gives zeros past the end, so a short input still fills every word.
        words.push_back(input.Take<uint64_t>());
    }
    if (packed && words.size() == 3) {
        // Copied first because each field below is cut from the original value. The fields do not
        // overlap: for f = 0x1234 they are 1, 1, 1, 2 and 1, placed at bits 0, 15, 22, 28 and 32.
        // All other bits become 0, and words[0] stays raw.
        const uint64_t f = words[1];
        words[1] = (f % 3) | ((f >> 2) % 4 << 15) | ((f >> 4) % 5 << 22) | ((f >> 8) % 8 << 28) |
                   ((f >> 12) % 6 << 32);
        // Keeps a value of 0 to 4 at bit 19 and a single bit at bit 5: a word of 0x107 (263) gives
        // 3 and 1.
        words[2] = ((words[2] % 5) << 19) | (((words[2] >> 8) % 2) << 5);
    } else if (packed && words.size() == 2) {
        const uint64_t f = words[1];
        // Three small values at bits 38, 44 and 52, with the rest cleared. For f = 0x2A7 (679)
        // they are 4, 2 and 2.
        words[1] = ((f % 5) << 38) | (((f >> 4) % 10) << 44) | (((f >> 8) % 5) << 52);
    }
    // The number of words alone picks the decoder: two make an artifact, while one or three go to
    // the equipment check.
    if (words.size() == 2) {
        CheckArtifact(words);
    } else {
        CheckEquipment(words);
    }
    return 0;
}

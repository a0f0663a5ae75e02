/*
 * Feeds ConfigFinder sample rows with one detail changed and checks the loaded fields or the error
 * raised. A test parses the first sample row, edits the JSON, wraps it as a one-row table and
 * loads that text, so the untouched keys keep their sample values. The loaded tables are reached
 * through static calls per item type, so they outlive a test and each test loads what it reads.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/runtime/Errors.h"
#include "tables/AbilityConfigItem.h"
#include "tables/MainPropConfigItem.h"
#include "tables/Map3MonsterPropConfigItem.h"
#include "tables/MapMonsterPropTemplate.h"
#include "tables/RolePropertyItem.h"
#include "tests/tables/SampleTables.h"

namespace {

using namespace Config;
using StaticConfig::ConfigFinder;
using StaticConfig::JsonValue;

// The first row of a sample table, to be changed by a test.
JsonValue FirstSampleRow(std::string_view path) {
    // The row is returned by value, a copy that outlives the parsed table. An empty table makes
    // at(0) throw.
    return StaticConfig::ParseJson(ReadSampleTable(path)).at(0);
}

std::string TableOf(const JsonValue& row) {
    return "[" + row.dump() + "]";
}

TEST(AbilityConfigItemTest, EmptyLevelListsLoadAsEmptyLists) {
    JsonValue row = FirstSampleRow("Configs/@static/role.AbilityConfig.json");
    for (const char* key :
         {"bll_bool_params", "ill_int_params", "fll_float_params", "sll_prefab_path_params"}) {
        row[key] = JsonValue::array();
    }
    // The text "1" begins with 1 and reads as true, while JSON true has the text "True" and reads
    // as false.
    row["b_to_air"] = "1";
    row["b_is_passive"] = true;
    ConfigFinder<AbilityConfigItem>::LoadFromText(TableOf(row));
    const auto& ability = ConfigFinder<AbilityConfigItem>::Find(row["i_id"].get<int32_t>());
    EXPECT_TRUE(ability->bool_params.empty());
    EXPECT_TRUE(ability->int_params.empty());
    EXPECT_TRUE(ability->float_params.empty());
    EXPECT_TRUE(ability->prefab_path_params.empty());
    EXPECT_TRUE(ability->to_air);
    EXPECT_FALSE(ability->is_passive);
}

TEST(RolePropertyItemTest, MixedCaseKeysMustMatchTheirCase) {
    JsonValue row = FirstSampleRow("Configs/@static/role.RoleProperty.json");
    row["f_blockChance"] = "0.25";
    ConfigFinder<RolePropertyItem>::LoadFromText(TableOf(row));
    EXPECT_FLOAT_EQ(ConfigFinder<RolePropertyItem>::All().front()->blockChance, 0.25f);

    // The value moves to a key that differs in one letter's case, so only the key match can make
    // the load fail.
    row["f_BlockChance"] = row["f_blockChance"];
    row.erase("f_blockChance");
    EXPECT_THROW(ConfigFinder<RolePropertyItem>::LoadFromText(TableOf(row)), Runtime::KeyNotFoundException);
}

TEST(MainPropConfigItemTest, EveryQualityListIsRequired) {
    const JsonValue row = FirstSampleRow("Configs/@static/equipment.MainPropConfig.json");
    ConfigFinder<MainPropConfigItem>::LoadFromText(TableOf(row));
    EXPECT_EQ(ConfigFinder<MainPropConfigItem>::All().front()->quality_factor4.size(),
              row["fl_quality_factor4"].size());
    for (int quality = 1; quality <= 4; ++quality) {
        for (const char* list : {"fl_quality_value", "fl_quality_factor"}) {
            // Each of the eight loads starts from a fresh copy, so exactly one key, such as
            // "fl_quality_value1", is absent.
            JsonValue lacking = row;
            lacking.erase(list + std::to_string(quality));
            EXPECT_THROW(ConfigFinder<MainPropConfigItem>::LoadFromText(TableOf(lacking)),
                         Runtime::KeyNotFoundException)
                << list << quality;
        }
    }
}

TEST(MapMonsterPropTemplateTest, MapTablesAndTheTemplateAreSeparateTables) {
    const std::string text = ReadSampleTable("Configs/@static/map.MapMonsterPropTemplate.json");
    ConfigFinder<Map3MonsterPropConfigItem>::LoadFromText(text);
    ConfigFinder<MapMonsterPropTemplate>::LoadFromText(text);
    const auto& map3 = ConfigFinder<Map3MonsterPropConfigItem>::All();
    ASSERT_FALSE(map3.empty());
    EXPECT_EQ(map3.front()->monster_easy, ConfigFinder<MapMonsterPropTemplate>::All().front()->monster_easy);

    // Emptying one table must leave the other's rows alone, although both came from the same text;
    // map3 still refers to the loaded rows.
    ConfigFinder<MapMonsterPropTemplate>::LoadFromText("[]");
    EXPECT_FALSE(ConfigFinder<Map3MonsterPropConfigItem>::All().empty());
    EXPECT_TRUE(ConfigFinder<Map3MonsterPropConfigItem>::Contains(map3.front()->id));
}

}  // namespace

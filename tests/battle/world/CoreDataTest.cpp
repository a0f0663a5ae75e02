/*
 * Turns edited sample tables into CoreData's static maps and reads the records back by id. A test
 * changes rows in memory, calls Build, which loads the tables and then initialises CoreData on an
 * otherwise empty world, and looks its records up with TryGetValue. Edits must come before Build,
 * since the records are made during that call. The maps are static and outlive a fixture, so they
 * are released at the end of each test, while the world they were built with still exists.
 */
#include "battle/world/CoreData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/world/DefaultWorld.h"
#include "platform/engine/Log.h"
#include "platform/engine/StringHash.h"
#include "tests/battle/world/BattleTables.h"

namespace {

using StaticConfig::JsonValue;

// Copies the blob array into a vector so that one EXPECT_EQ compares length and contents together
// and prints both sides on a mismatch.
template <class T>
std::vector<T> Values(const Ecs::BlobArray<T>& array) {
    return std::vector<T>(array.begin(), array.end());
}

// The sample tables with each test's changes; the first row of a table is the one the tests edit.
class CoreDataTest : public ::testing::Test {
protected:
    void SetUp() override { m_world = DefaultWorld::Create(SystemList<>{}); }
    void TearDown() override {
        // The maps go first because Initialize was given this world; resetting it before Release
        // would leave static maps behind a destroyed world.
        CoreData::Release();
        m_world.reset();
    }

    // Gives a reference into m_tables, so assigning to its columns edits the table itself. Maps
    // that are already built keep their old values until the next Build.
    StaticConfig::JsonValue& FirstRow(const std::string& file) { return m_tables.Rows(file)[0]; }

    // May be called repeatedly in one test, as the looped cases do. Each call loads the edited
    // tables again before Initialize, so the maps must end up holding the latest rows.
    void Build(std::shared_ptr<SerializableData> asset = std::make_shared<SerializableData>()) {
        m_tables.Load();
        CoreData::Initialize(*m_world, std::move(asset));
    }

    const AbilitySetting& Ability(int32_t id) const {
        Ecs::BlobRef<AbilitySetting> ref;
        // EXPECT is used because the ASSERT macros return void and can't appear in a function that
        // returns a value. The returned reference points at the record held by the map, so it must
        // not be used after the next Build or Release.
        EXPECT_TRUE(CoreData::AbilitySettingMap.TryGetValue(id, ref));
        return ref.Value();
    }

    std::unique_ptr<Ecs::World> m_world;
    BattleTables m_tables;
};

// One ability row and the parameters expected from it. The outer index of the four expected lists
// is the level, the inner one the position within that level's parameters.
struct LevelCase {
    const char* name;
    // Each column is a list of lists: either one inner list per level or a single inner list for
    // the levels to share.
    JsonValue bools, ints, floats, prefabs;
    // Expected per level.
    std::vector<std::vector<bool>> levelBools;
    // Its size is also the expected number of levels, so it needs an entry for each level even
    // where that level has no ints.
    std::vector<std::vector<int32_t>> levelInts;
    std::vector<std::vector<float>> levelFloats;
    std::vector<std::vector<int32_t>> levelPrefabs;
};

// The level count is the length of the longest of the four columns. With three int lists and one
// float list there are three levels: level 1 gets ints {2} from its own list and floats {0.5} from
// the shared one.
TEST_F(CoreDataTest, PerLevelParametersFollowTheLongestListAndShareSingleLists) {
    const int32_t slash = Engine::StringHash("Ability/Slash");
    const LevelCase cases[] = {
        {"one list per level beside one for all",
         JsonValue::array(),
         JsonValue::parse("[[1],[2],[3]]"),
         JsonValue::parse("[[0.5]]"),
         JsonValue::array(),
         {{}, {}, {}},
         {{1}, {2}, {3}},
         {{0.5f}, {0.5f}, {0.5f}},
         {{}, {}, {}}},
        // Two int lists for three levels fit neither rule, so no level gets any.
        {"a count between one and the level count",
         JsonValue::array(),
         JsonValue::parse("[[1],[2]]"),
         JsonValue::parse("[[1],[2],[3]]"),
         JsonValue::array(),
         {{}, {}, {}},
         {{}, {}, {}},
         {{1}, {2}, {3}},
         {{}, {}, {}}},
        {"a single level",
         JsonValue::parse("[[1,0]]"),
         JsonValue::parse("[[7]]"),
         JsonValue::array(),
         JsonValue::parse("[[\" Ability/Slash \", \"\"]]"),
         {{true, false}},
         {{7}},
         {{}},
         {{slash, 0}}},
        {"no lists at all",
         JsonValue::array(),
         JsonValue::array(),
         JsonValue::array(),
         JsonValue::array(),
         {},
         {},
         {},
         {}},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All four columns are overwritten in each pass, so nothing of the previous case remains
        // in the row.
        JsonValue& row = FirstRow("role.AbilityConfig.json");
        row["bll_bool_params"] = c.bools;
        row["ill_int_params"] = c.ints;
        row["fll_float_params"] = c.floats;
        row["sll_prefab_path_params"] = c.prefabs;
        Build();
        const auto& levels = Ability(row["i_id"].get<int32_t>()).paramsEachLevel;
        // Must be an ASSERT: the loop below indexes the expected lists by level, and a surplus
        // level would run past their end.
        ASSERT_EQ(size_t(levels.Length()), c.levelInts.size());
        for (int l = 0; l < levels.Length(); ++l) {
            EXPECT_EQ(Values(levels[l].boolParams), std::vector<bool>(c.levelBools[size_t(l)]))
                << "level " << l;
            EXPECT_EQ(Values(levels[l].intParams), c.levelInts[size_t(l)]) << "level " << l;
            EXPECT_EQ(Values(levels[l].floatParams), c.levelFloats[size_t(l)]) << "level " << l;
            // Texts arrive as hashes. " Ability/Slash " is trimmed first and so equals the hash of
            // the bare path, while the blank second text becomes 0 and keeps its position.
            EXPECT_EQ(Values(levels[l].prefabIdParams), c.levelPrefabs[size_t(l)]) << "level " << l;
        }
    }
}

TEST_F(CoreDataTest, LinkageEffectsBuildTheirLevelsLikeAbilities) {
    Build();
    Ecs::BlobRef<LinkageEffectSetting> ref;
    // The sample effect 19 names its template third, after two blank texts.
    ASSERT_TRUE(CoreData::LinkageEffectSettingMap.TryGetValue(19, ref));
    ASSERT_EQ(ref->paramsEachLevel.Length(), 1);
    // The blanks aren't squeezed out: the hash stays at index 2, so code reading a parameter by
    // position still finds it.
    EXPECT_EQ(Values(ref->paramsEachLevel[0].prefabIdParams),
              (std::vector<int32_t>{0, 0, Engine::StringHash("Linkage/DefendOfWater")}));
}

// The columns are flat lists read two numbers at a time, so [5, 1500, 7, 250] gives the entries
// (5, 1500) and (7, 250).
TEST_F(CoreDataTest, PairListsBecomeRecordEntries) {
    JsonValue& buff = FirstRow("role.BuffConfig.json");
    buff["il_add_properties"] = JsonValue::parse("[5, 1500, 7, 250]");
    // A flag of the whole row, expected on each entry made from it.
    buff["b_is_multi_prop"] = 1;
    FirstRow("role.AbilityConfig.json")["il_priority_check_list"] = JsonValue::parse("[2, 1, 1, 3]");
    FirstRow("role.RoleConfig.json")["il_grow_prop"] = JsonValue::parse("[1, 15000, 12, 850]");
    Build();

    Ecs::BlobRef<BuffSetting> setting;
    ASSERT_TRUE(CoreData::BuffSettingMap.TryGetValue(101, setting));
    ASSERT_EQ(setting->addProperties.Length(), 2);
    // Values are hundredths: 1500 / 100 = 15, 250 / 100 = 2.5.
    const std::pair<uint8_t, float> adds[] = {{5, 15.0f}, {7, 2.5f}};
    for (int k = 0; k < 2; ++k) {
        const PropertyAddSingle& add = setting->addProperties[k];
        // Each entry carries its origin, the source kind and the id of the buff row, besides its
        // own type and value.
        EXPECT_EQ(add.srcType, uint8_t(EPropertyAddSingleSrcType::Buff));
        EXPECT_EQ(add.id, 101);
        EXPECT_EQ(add.type, adds[k].first);
        EXPECT_FLOAT_EQ(add.value, adds[k].second);
        EXPECT_TRUE(add.multiProp);
    }

    // Here a pair is target, then condition, both as enumeration numbers and not scaled: [2, 1] is
    // Enemy with NearestTarget, [1, 3] is Friend with InjuredTarget_IgnoreSelf.
    const auto& checks = Ability(100101).priorityCheckArr;
    ASSERT_EQ(checks.Length(), 2);
    EXPECT_EQ(checks[0].target, EAbilitySpellTarget::Enemy);
    EXPECT_EQ(checks[0].condition, EAbilitySpellCondition::NearestTarget);
    EXPECT_EQ(checks[1].target, EAbilitySpellTarget::Friend);
    EXPECT_EQ(checks[1].condition, EAbilitySpellCondition::InjuredTarget_IgnoreSelf);

    Ecs::BlobRef<RoleConfig> role;
    ASSERT_TRUE(CoreData::RoleConfigMap.TryGetValue(1001, role));
    ASSERT_EQ(role->growthProperties.Length(), 2);
    EXPECT_EQ(role->growthProperties[1].type, 12);
    // Growth values are hundredths too: 850 / 100 = 8.5.
    EXPECT_FLOAT_EQ(role->growthProperties[1].value, 8.5f);
}

TEST_F(CoreDataTest, AnOddPairListDropsItsLastNumberWithAnErrorAndTheRestIsBuilt) {
    FirstRow("role.BuffConfig.json")["il_add_properties"] = JsonValue::parse("[5, 1500, 7]");
    // The capture has to exist before Build, since the error is logged while the maps are being
    // made.
    Engine::LogCapture log;
    Build();
    // One error for the whole list, naming the file, the row id and the column. The 7 has no
    // partner and is dropped; the pair (5, 1500) before it survives.
    EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(log->Contains("role.BuffConfig.json: row 101, \"il_add_properties\""));
    Ecs::BlobRef<BuffSetting> setting;
    ASSERT_TRUE(CoreData::BuffSettingMap.TryGetValue(101, setting));
    ASSERT_EQ(setting->addProperties.Length(), 1);
    EXPECT_EQ(setting->addProperties[0].type, 5);
    // Every later map is still whole.
    EXPECT_EQ(CoreData::AbilitySettingMap.Count(), int(m_tables.Rows("role.AbilityConfig.json").size()));
    EXPECT_EQ(CoreData::RoleConfigMap.Count(), int(m_tables.Rows("role.RoleConfig.json").size()));
}

TEST_F(CoreDataTest, TextIdsHashTheTrimmedTextAndBlanksGiveZero) {
    const std::pair<const char*, int32_t> cases[] = {
        {"", 0},
        {"  ", 0},
        {" Attack\t", Engine::StringHash("Attack")},
        {"Attack", Engine::StringHash("Attack")},
    };
    // The same texts go through an ability column and a buff column, so both record types must
    // follow the same rule.
    for (const auto& [text, id] : cases) {
        SCOPED_TRACE(text);
        FirstRow("role.AbilityConfig.json")["s_anim_name"] = text;
        FirstRow("role.BuffConfig.json")["s_effect_path"] = text;
        Build();
        EXPECT_EQ(Ability(100101).animNameId, id);
        Ecs::BlobRef<BuffSetting> buff;
        ASSERT_TRUE(CoreData::BuffSettingMap.TryGetValue(101, buff));
        EXPECT_EQ(buff->effectId, id);
    }
}

TEST_F(CoreDataTest, RecordsTakeTheirColumnsAndLowBitsOfEnumerations) {
    JsonValue& ability = FirstRow("role.AbilityConfig.json");
    ability["i_ability_type"] = 256 + 2;           // low 8 bits: BasicAttackEx
    ability["i_ability_template"] = 65536 + 1008;  // low 16 bits: Monster_LockCircleAttack
    // An integer column feeding a float field: 35 is converted, not reinterpreted.
    ability["i_cost_energy"] = 35;
    JsonValue& property = FirstRow("role.RoleProperty.json");
    property["f_water_damage"] = 30;
    property["f_fire_resist"] = 0.25;
    property["f_defence"] = 40;
    Build();

    const AbilitySetting& setting = Ability(100101);
    EXPECT_EQ(setting.abilityType, uint8_t(EAbilityType::BasicAttackEx));
    EXPECT_EQ(setting.abilityTemplate, EAbilityTemplateType::Monster_LockCircleAttack);
    EXPECT_FLOAT_EQ(setting.costEnergy, 35.0f);
    // This column is not edited above, so 0.3 comes from the sample row, as do the element type,
    // life and attack damage below.
    EXPECT_FLOAT_EQ(setting.beginSpellTime, 0.3f);

    Ecs::BlobRef<Property> base;
    ASSERT_TRUE(CoreData::EntityPropertyMap.TryGetValue(1001, base));
    EXPECT_EQ(base->elementType, uint8_t(EElementType::Dark));
    EXPECT_FLOAT_EQ(base->maxLife, 1500.0f);
    EXPECT_FLOAT_EQ(base->attackDamage, 90.0f);
    EXPECT_FLOAT_EQ(base->defence, 40.0f);
    EXPECT_FLOAT_EQ(base->elementResist_Fire, 0.25f);
    EXPECT_EQ(base->elementDamage_Water, 0.0f);  // the table's elemental damage never reaches the record
    EXPECT_EQ(base->elementPower_Water, 0.0f);
}

TEST_F(CoreDataTest, AnAbsentIdIsAFailedLookupWithAnEmptyReference) {
    Build();
    Ecs::BlobRef<AbilitySetting> ref;
    EXPECT_FALSE(CoreData::AbilitySettingMap.TryGetValue(424242, ref));
    EXPECT_FALSE(ref.IsCreated());
}

TEST_F(CoreDataTest, ReleaseFreesEveryMap) {
    Build();
    // TearDown calls Release once more after this, so releasing maps that are already gone must be
    // harmless.
    CoreData::Release();
    for (bool created : {CoreData::BuffSettingMap.IsCreated(), CoreData::AbilitySettingMap.IsCreated(),
                         CoreData::ItemSettingMap.IsCreated(), CoreData::LinkageEffectSettingMap.IsCreated(),
                         CoreData::EntityPropertyMap.IsCreated(), CoreData::RoleConfigMap.IsCreated(),
                         CoreData::BlobCurveMap.IsCreated()}) {
        EXPECT_FALSE(created);
    }
}

// A straight line from (0, 0) to (1, 1): Hermite segments with slope 1 at both ends stay on it.
TempBlobCurveData Line(int32_t size) {
    return {size, Engine::AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}})};
}

// A curve's key is its index in m_curveDatas. Size n gives n + 1 samples taken at k / n, so size 4
// yields five samples from 0 to 1.
TEST_F(CoreDataTest, CurvesAreSampledEvenlyAndLookedUpWithoutInterpolation) {
    auto asset = std::make_shared<SerializableData>();
    asset->m_curveDatas = {Line(4), Line(0), Line(-3)};
    Engine::LogCapture log;
    Build(asset);
    EXPECT_EQ(log->Count(Engine::LogType::Warning), 1u);  // the negative size

    ASSERT_EQ(CoreData::BlobCurveMap.Count(), 3);
    Ecs::BlobRef<BlobCurveData> quarters;
    ASSERT_TRUE(CoreData::BlobCurveMap.TryGetValue(0, quarters));
    EXPECT_EQ(Values(quarters->array), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    // The index is percent times size, cut to a whole number and held within the samples: 0.99 x 4
    // = 3.96 reads sample 3. Values beyond either end read the nearest end, and NaN reads the
    // first sample.
    const std::pair<float, float> lookups[] = {
        {0.6f, 0.5f},  // 4 x 0.6 = 2.4 is cut to sample 2
        {1.0f, 1.0f},   {2.0f, 1.0f}, {-0.3f, 0.0f},    {0.0f, 0.0f},
        {0.99f, 0.75f}, {NAN, 0.0f},  {INFINITY, 1.0f},
    };
    for (const auto& [percent, sample] : lookups) {
        EXPECT_EQ(quarters->Evaluate(percent), sample) << "at " << percent;
    }
    // Size 0 and size -3 end up alike: the stored size is 0 and a single sample is taken at time
    // 0, so any lookup has something to read.
    for (int32_t key : {1, 2}) {
        Ecs::BlobRef<BlobCurveData> single;
        ASSERT_TRUE(CoreData::BlobCurveMap.TryGetValue(key, single));
        EXPECT_EQ(single->size, 0);
        EXPECT_EQ(Values(single->array), std::vector<float>{0.0f});
        EXPECT_EQ(single->Evaluate(0.7f), 0.0f);
    }
}

}  // namespace

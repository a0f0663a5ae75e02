/*
 * Checks how packed item words and table rows turn into equipment and artifact values, using rolls
 * worked out by hand. The path runs from Word1 and Word2 through ToEquipmentInfo, or straight from
 * a table row through GetEquipmentInfo, and the single rolls are tested through RandomValue, which
 * advances a generator owned by the caller. A later value depends on how many draws came before
 * it, so several tests compare the generator's state as well as the result. Tables, value limits
 * and fixed-value settings are static, so the fixtures load or clear them first. The last fixture
 * decodes from the sample tables and checks kinds and signs instead of exact numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/InventoryManager.h"
#include "game/StaticExtensions.h"
#include "platform/runtime/Errors.h"
#include "tables/ArtifactBreakoutConfigItem.h"
#include "tables/ArtifactConfigItem.h"
#include "tables/ArtifactPropPoolConfigItem.h"
#include "tables/ArtifactValueConfigItem.h"
#include "tables/EquipmentLevelFactorConfigItem.h"
#include "tables/SpecialPropConfigItem.h"
#include "tests/game/GameTables.h"

namespace {

using Manager::EquipmentData;
using Manager::InventoryManager;
using T = EPropertyAddType;

// The generator from seed 1 after its first, second and third advance.
constexpr uint32_t kFirst = 270369u;
constexpr uint32_t kSecond = 67634689u;
// The state from which a decode makes its first roll. As a fraction of 2^32 it is about 0.6164,
// and an integer draw below n is that fraction times n, cut down: 3 below 6 (3.70), 3 below 5
// (3.08) and 1 below 3 (1.85). The expected values in the tests below rest on these.
constexpr uint32_t kThird = 2647435461u;

// A generator as a decode has it before its first roll: created from 0, two draws discarded.
Ecs::Math::Random FirstRoll() {
    // Creating the generator already advances it once, to kFirst, with seed 0 treated like seed 1.
    // The two discarded draws then move it to kSecond and on to kThird.
    Ecs::Math::Random random(0);
    random.NextUInt();
    random.NextUInt();
    return random;
}

// Packs the second word of an equipment item: result in bits 0 to 14, special in 15 to 21,
// strengthen in 22 to 27, quality in 28 to 31 and rank from bit 32 up. The parameters are 64 bits
// wide because rank is shifted by 32.
uint64_t Word1(uint64_t quality, uint64_t rank, uint64_t strengthen = 0, uint64_t special = 0,
               uint64_t result = 0) {
    // Nothing is masked, so a value too large for its field runs into the next one: quality 16
    // would set the lowest bit of rank.
    return result | (special << 15) | (strengthen << 22) | (quality << 28) | (rank << 32);
}

// Packs the third word: map in bits 0 to 4, stage in 5 to 18, id from bit 19 up. Here too an
// oversized value spills over, so map 32 would read as stage 1.
uint64_t Word2(uint64_t map, uint64_t stage, uint64_t id) {
    return map | (stage << 5) | (id << 19);
}

// Loads tables small enough to compute by hand and resets the static settings that also steer a
// roll. Changing a number in them shifts the expectations of several tests at once, since items 7
// and 8 are shared.
class StaticExtensionsTest : public GameTesting::TableTest {
protected:
    void SetUp() override {
        const std::vector<float> zeros(6, 0.0f);
        // AttackDamage's main row: at quality 2 and rank 3 the base is 20 + 2 x 2 = 24, n = 6, top 34.
        Load<Config::MainPropConfigItem>("equipment.MainPropConfig",
                                         {{{"i_id", 12},
                                           {"fl_quality_value1", {10, 20, 30, 40, 50, 60}},
                                           {"fl_quality_factor1", {1, 2, 3, 4, 5, 6}},
                                           {"f_interval", 2},
                                           {"i_combat_rank", 150},
                                           {"il_combat_rank_type", {10, 20, 30, 40, 50}}},
                                          {{"i_id", 15},
                                           {"fl_quality_value1", {10, 10, 10, 10, 10, 10}},
                                           {"fl_quality_factor1", zeros},
                                           {"f_interval", 20}},
                                          {{"i_id", 30},
                                           {"fl_quality_value1", {10, 20, 30, 40, 50, 60}},
                                           {"fl_quality_factor1", zeros},
                                           {"f_interval", 2},
                                           {"il_combat_rank_type", {1, 1, 1, 1, 1}}}});
        // Values are in hundredths. Rows 46 and 47 hold the same number in every column, so their
        // result does not depend on the draw. In row 48 the first two columns are the low and high
        // end of quality 1, and the last column gives the top of the grade scale.
        Load<Config::SecPropConfigItem>(
            "equipment.SecPropConfig",
            {{{"i_id", 46}, {"fl_quality_value", std::vector<float>(12, 500)}, {"f_interval", 100}},
             {{"i_id", 47}, {"fl_quality_value", std::vector<float>(12, 700)}, {"f_interval", 100}},
             {{"i_id", 48},
              {"fl_quality_value", {100, 350, 0, 0, 0, 0, 0, 0, 0, 0, 0, 900}},
              {"f_interval", 100}}});
        const std::vector<int> none(6, 0);
        // Property lists hold pairs of kind and factor, the factor in hundredths. Item 7 therefore
        // multiplies its main roll by 1.5, kind 46 by 1 (500 gives 5.0) and kind 47 by 2 (700
        // gives 14.0). Kind 68 of item 8 has no row of its own in the main table: it stands for an
        // element kind that is drawn during the decode.
        Load<Config::EquipmentConfigItem>("equipment.EquipmentConfig",
                                          {{{"i_id", 7},
                                            {"i_quality_type", 1},
                                            {"il_main_prop", {12, 150}},
                                            {"il_sec_prop", {46, 100, 47, 200}},
                                            {"il_sec_prop_limit", {2, 2, 2, 2, 2, 2}},
                                            {"il_lit_prop", std::vector<int>{}},
                                            {"il_lit_prop_limit", none},
                                            {"il_special_prop", std::vector<int>{}}},
                                           {{"i_id", 8},
                                            {"i_quality_type", 1},
                                            {"il_main_prop", {68, 100}},
                                            {"il_sec_prop", std::vector<int>{}},
                                            {"il_sec_prop_limit", none},
                                            {"il_lit_prop", std::vector<int>{}},
                                            {"il_lit_prop_limit", none},
                                            {"il_special_prop", std::vector<int>{}}}});
        // These statics outlive a test. A limit row or a fixed item id left over from another one
        // would change the main roll of item 7.
        InventoryManager::s_mapToValueLimitConfigDict.clear();
        EquipmentData::s_fixValueEquipIdSet.clear();
        // With factor 1 a fixed-value item gets the top of its range.
        EquipmentData::s_fixValueEquipFactor = 1.0f;
    }
    void TearDown() override {
        InventoryManager::s_mapToValueLimitConfigDict.clear();
        EquipmentData::s_fixValueEquipIdSet.clear();
    }

    // This and the two lookups below read the table as it is loaded at the time of the call, so
    // they belong after Load.
    static std::shared_ptr<const Config::EquipmentConfigItem> Row(int id) {
        return StaticConfig::ConfigFinder<Config::EquipmentConfigItem>::Find(id);
    }
    static std::shared_ptr<const Config::MainPropConfigItem> Main(int id) {
        return StaticConfig::ConfigFinder<Config::MainPropConfigItem>::Find(id);
    }
    static std::shared_ptr<const Config::SecPropConfigItem> Sec(int id) {
        return StaticConfig::ConfigFinder<Config::SecPropConfigItem>::Find(id);
    }
};

TEST_F(StaticExtensionsTest, GeneratorsOfSeedsZeroAndOneDrawTheSameNumbers) {
    Ecs::Math::Random zero(0);
    Ecs::Math::Random one(1);
    EXPECT_EQ(zero, one);
    // A draw returns the state from before its own step. That is why the first number is the one
    // the constructor left behind, and why after two draws the state is already the third.
    EXPECT_EQ(one.NextUInt(), kFirst);
    EXPECT_EQ(one.NextUInt(), kSecond);
    EXPECT_EQ(one.state, kThird);
    // The copy takes the float draw, so the integer draw below still starts from kThird.
    Ecs::Math::Random floats = one;
    EXPECT_FLOAT_EQ(floats.NextFloat(), 0.61640406f);
    EXPECT_EQ(one.NextInt(5), 3);
}

TEST_F(StaticExtensionsTest, UidZeroGivesTheAddendsSeed) {
    const auto equipment = StaticExtensions::ToEquipmentInfo({0, Word1(2, 3), Word2(0, 0, 7)});
    EXPECT_EQ(equipment->seed, 0xCE2BFC40u);
    EXPECT_EQ(equipment->rank, 3);
    EXPECT_EQ(equipment->quality, Manager::EQuality::Green);
    // The item's id sits in the third word, so two words are not enough. An artifact needs a
    // second word in the same way.
    EXPECT_THROW(StaticExtensions::ToEquipmentInfo({0, Word1(2, 3)}), Runtime::IndexOutOfRangeException);
    EXPECT_THROW(StaticExtensions::ToArtifactInfo({0}), Runtime::IndexOutOfRangeException);
}

TEST_F(StaticExtensionsTest, TemplateItemRollsFromTheThirdAdvance) {
    const auto info = StaticExtensions::GetEquipmentInfo(Row(7), 2, 3);
    // Integer draw below 6 at the third advance is 3: 24 + 2 x 3 = 30, times the factor 1.5.
    EXPECT_EQ(info->mainProp.type, T::AttackDamage);
    // The factor is applied after the roll, so the steps of 2 in the table become steps of 3 in
    // the item.
    EXPECT_FLOAT_EQ(info->mainProp.value, 45.0f);
    EXPECT_EQ(info->rawMainProp, info->mainProp);
    // Grade scale: 10 + 1 x 2 = 12 up to 72 + 2 x (18 - 1) = 106, times 1.5; 45 reaches grade 1.
    EXPECT_FLOAT_EQ(info->mainPropGradeBound.x, 18.0f);
    // The upper end comes from quality 6: base 60 + 6 x 2 = 72 with n = 18. The scale thus spans
    // the qualities at the item's rank, not just the item's own quality.
    EXPECT_FLOAT_EQ(info->mainPropGradeBound.y, 159.0f);
    EXPECT_EQ(info->mainPropGrade, 1);
    // The first pool pick chooses from both pairs and fills the last place.
    ASSERT_EQ(info->secProps.size(), 2u);
    // The main roll has used up the third advance. The fourth is about 0.07 of the range, so the
    // draw below 2 gives 0 and picks the first pair, kind 46. Places are filled from the back,
    // which puts it at index 1 and leaves kind 47 for index 0.
    EXPECT_EQ(info->secProps[1], (Manager::PropValue{T::DamageCritChance, 5.0f}));
    EXPECT_EQ(info->secProps[0], (Manager::PropValue{T::HealCritChance, 14.0f}));
    EXPECT_EQ(info->rawSecProps, info->secProps);
    EXPECT_TRUE(info->specialPropDatas.empty());
    // Attack damage 45 x 1.5 x 1.0 for a tank; no rank for the vocation All.
    EXPECT_EQ(info->GetCombatRank(EElementType::Water, ERoleVocation::Tank), 67);
    // The tank's 67 above is 67.5 with the fraction cut off, not rounded.
    EXPECT_EQ(info->GetCombatRank(EElementType::Water, ERoleVocation::All), 0);
}

TEST_F(StaticExtensionsTest, RandomElementTypeDrawsWhereTheTypeIsRead) {
    // Below 5 at the third advance is 3: light; its roll (base 20, n = 5) takes the fourth, giving 0.
    const auto info = StaticExtensions::GetEquipmentInfo(Row(8), 2, 3);
    // The order of draws matters: the element is drawn first and the value second. Row 30 has zero
    // quality factors, so rank 3 adds nothing to the base of 20.
    EXPECT_EQ(info->mainProp.type, T::ElementDamage_Light);
    EXPECT_FLOAT_EQ(info->mainProp.value, 20.0f);
}

// A roll with only one possible outcome must still use up a draw. If it were skipped, the
// properties rolled after it would start from another state, and the same seed would give a
// different item.
TEST_F(StaticExtensionsTest, MainRollsOfOneStepAndOfBaseZeroStillDraw) {
    struct Case {
        int qualityType;
        float value;
    };
    // Defence: base 10 with an interval of 20 is n = 1; quality type 9 has no columns, so base 0.
    for (const Case c : {Case{1, 10.0f}, Case{9, 0.0f}}) {
        SCOPED_TRACE(c.qualityType);
        Ecs::Math::Random random = FirstRoll();
        Ecs::Math::float2 bound;
        float gradeMin = 0;
        float gradeMax = 0;
        EXPECT_FLOAT_EQ(StaticExtensions::RandomValue(T::Defence, c.qualityType, 1, 1, random, false, bound,
                                                      false, 1, gradeMin, gradeMax),
                        c.value);
        // This is the fourth advance, exactly one step past kThird, in both cases.
        EXPECT_EQ(random.state, 307599695u);
    }
}

// Covers the two ways to narrow a main roll. A limit maps one float draw onto part of the range
// from base to top, while a fixed factor picks the point directly: 24 + 10 x 0.5 = 29. The state
// shows which path ran, since only the limited one moves the generator.
TEST_F(StaticExtensionsTest, LimitsAndFixedFactorsBoundTheMainRoll) {
    struct Case {
        bool limit;
        Ecs::Math::float2 bound;
        bool isFix;
        float fixFactor;
        float value;
        uint32_t stateAfter;
    };
    // Base 24, top 34: half to full range takes 29 + 5 x the float draw; a fixed factor draws nothing.
    const Case cases[] = {{true, {0.5f, 1.0f}, false, 0, 29.0f + 5.0f * 0.61640406f, 307599695u},
                          {false, {}, true, 1.0f, 34.0f, kThird},
                          {false, {}, true, 0.5f, 29.0f, kThird}};
    for (const Case& c : cases) {
        Ecs::Math::Random random = FirstRoll();
        // RandomValue takes the bound as a modifiable argument, so each case passes its own copy.
        Ecs::Math::float2 bound = c.bound;
        float gradeMin = 0;
        float gradeMax = 0;
        EXPECT_FLOAT_EQ(StaticExtensions::RandomValue(Main(12), 1, 2, 3, random, c.limit, bound, c.isFix,
                                                      c.fixFactor, gradeMin, gradeMax),
                        c.value);
        EXPECT_EQ(random.state, c.stateAfter);
    }
}

TEST_F(StaticExtensionsTest, SecondaryRollsRoundTheirStepsHalfToEven) {
    Ecs::Math::Random random = FirstRoll();
    Ecs::Math::float2 bound;
    float gradeMin = 0;
    float gradeMax = 0;
    // (350 - 100) / 100 = 2.5 steps round to 2; below 3 at the third advance is 1: 200 hundredths.
    EXPECT_FLOAT_EQ(
        StaticExtensions::RandomValue(Sec(48), 1, 1, random, false, bound, false, 0, gradeMin, gradeMax),
        2.0f);
    // The grade scale runs from the first column to the last, 100 to 900 hundredths, regardless of
    // the quality that was rolled.
    EXPECT_FLOAT_EQ(gradeMin, 1.0f);
    EXPECT_FLOAT_EQ(gradeMax, 9.0f);
    // lo = hi rolls lo and still draws once.
    EXPECT_FLOAT_EQ(
        StaticExtensions::RandomValue(Sec(46), 3, 1, random, false, bound, false, 0, gradeMin, gradeMax),
        5.0f);
    // The fifth advance: the two rolls above took one draw each.
    EXPECT_EQ(random.state, 2398689233u);
    // Speed has no row in the main table loaded here, and a kind without a row is refused instead
    // of rolling zero.
    EXPECT_THROW(
        StaticExtensions::RandomValue(T::Speed, 1, 1, 1, random, false, bound, false, 0, gradeMin, gradeMax),
        Runtime::ArgumentException);
}

TEST_F(StaticExtensionsTest, TheLastMatchingValueLimitRowInsideItsStagesDecides) {
    auto limitRow = [](std::vector<int32_t> stages, std::vector<int32_t> percent) {
        auto row = std::make_shared<Config::EquipmentValueLimitConfigItem>();
        row->map = 1;
        row->stage_bound = std::move(stages);
        row->equip_level = {1, 3};
        row->value_percent_bound = std::move(percent);
        return row;
    };
    // Rows are grouped by map and only count if the stage lies within stage_bound. The second row,
    // matched last at stage 25, pins the roll to the base (24 x 1.5 = 36), and the first pins it
    // to the top at stage 5 (34 x 1.5 = 51).
    InventoryManager::s_mapToValueLimitConfigDict[1] = {limitRow({1, 10}, {100, 100}),
                                                        limitRow({20, 30}, {0, 0})};
    struct Case {
        uint64_t map;
        uint64_t stage;
        float value;  // main property: top 34 or base 24, times 1.5
    };
    for (const Case c : {Case{1, 25, 36.0f}, Case{1, 5, 51.0f}}) {
        SCOPED_TRACE(c.stage);
        // The uid, and with it the seed, does not matter here: both percent bounds are a single
        // point and item 7 has one main kind, so whatever is drawn gives the same value.
        const auto info = StaticExtensions::ToEquipmentInfo({5, Word1(2, 3), Word2(c.map, c.stage, 7)});
        EXPECT_FLOAT_EQ(info->mainProp.value, c.value);
    }
    // A fixed-value item ignores the limits and takes the top.
    EquipmentData::s_fixValueEquipIdSet = {7};
    // Stage 25 would give 36 under its limit row, so 51 shows that the fixed value won.
    EXPECT_FLOAT_EQ(StaticExtensions::ToEquipmentInfo({5, Word1(2, 3), Word2(1, 25, 7)})->mainProp.value,
                    51.0f);
}

TEST_F(StaticExtensionsTest, ArtifactsReadTheColumnsOfTheirQuality) {
    Load<Config::ArtifactPropPoolConfigItem>(
        "artifact.ArtifactPropPoolConfig",
        {{{"i_id", 1}, {"il_fix_prop_type", {1}}, {"il_percent_prop_type", std::vector<int>{}}},
         {{"i_id", 2}, {"il_fix_prop_type", {12}}, {"il_percent_prop_type", {13, 16}}}});
    Load<Config::ArtifactValueConfigItem>(
        "artifact.ArtifactValueConfig",
        {{{"i_id", 12}, {"fl_fix_base_value_arr", {100, 200}}, {"fl_fix_factor_arr", {1, 2}}},
         {{"i_id", 13}, {"il_percent_value_arr", {1, 2, 3, 4, 5, 6, 7, 8}}},
         {{"i_id", 16}, {"il_percent_value_arr", {10, 20, 30, 40, 50, 60, 70, 80}}}});
    struct Case {
        int quality;
        Ecs::Math::float2 fix;
        float percent13, percent16;
    };
    // Quality 6 reads one column further in the fixed arrays and four further in the percent
    // arrays. Kind 13 goes from 1 to 5 and kind 16 from 20 to 60, both in hundredths.
    for (const Case& c : {Case{5, {100, 1}, 0.01f, 0.2f}, Case{6, {200, 2}, 0.05f, 0.6f}}) {
        SCOPED_TRACE(c.quality);
        // Seed of uid 0; the pool draw below 2 is 1, so the second pool.
        Load<Config::ArtifactConfigItem>(
            "artifact.ArtifactConfig",
            {{{"i_id", 3}, {"i_quality", c.quality}, {"ill_pool_list", {{1, 1}, {2, 1}}}}});
        // The second word of an artifact holds the id from bit 52 up, the level from bit 44 and
        // the breakout level from bit 38.
        const auto info = StaticExtensions::ToArtifactInfo(
            {0, (uint64_t{3} << 52) | (uint64_t{7} << 44) | (uint64_t{2} << 38)});
        EXPECT_EQ(info->seed, 0xCE2BFC40u);
        EXPECT_EQ(info->level, 7);
        EXPECT_EQ(info->breakoutLevel, 2);
        ASSERT_EQ(info->rawFixProps.size(), 1u);
        EXPECT_EQ(info->rawFixProps[0].type, T::AttackDamage);
        // A fixed property keeps a pair, with the base value in x and the factor in y.
        EXPECT_EQ(info->rawFixProps[0].value, c.fix);
        ASSERT_EQ(info->rawPercentProps.size(), 2u);
        EXPECT_EQ(info->rawPercentProps[0], (Manager::PropValue{T::AttackDamagePercent, c.percent13}));
        EXPECT_EQ(info->rawPercentProps[1], (Manager::PropValue{T::DefencePercent, c.percent16}));
    }
}

TEST_F(StaticExtensionsTest, ElementKindsMatchTheirElementAndOthersAreRefused) {
    struct Case {
        T type;
        EElementType element;
        bool target;
    };
    // The last case names no element and so matches whichever one is asked for. A kind that is not
    // about elements is an error, not a mismatch, as the block below the loop checks.
    const Case cases[] = {{T::ElementDamage_Fire, EElementType::Fire, true},
                          {T::ElementDamage_Fire, EElementType::Water, false},
                          {T::ElementPower_Storm, EElementType::Storm, true},
                          {T::ElementResist_Dark, EElementType::Light, false},
                          {T::ElementDamage_LightPercent, EElementType::Light, true},
                          {T::ElementDamagePercent, EElementType::Dark, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(StaticExtensions::IsTargetElement(c.type, c.element), c.target) << int(c.type);
    }
    try {
        StaticExtensions::IsTargetElement(T::AttackDamage, EElementType::Fire);
        // Reached only when nothing was thrown; without it a missing exception would pass
        // unnoticed.
        FAIL();
    } catch (const Runtime::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "无效参数: AttackDamage");
    }
}

TEST_F(StaticExtensionsTest, NeedLevelTakesTheRowOfTheRankClampedToTheLast) {
    Load<Config::EquipmentLevelFactorConfigItem>(
        "equipment.EquipmentLevelFactorConfig",
        {{{"i_id", 1}, {"i_hero_level", 5}}, {{"i_id", 2}, {"i_hero_level", 15}}});
    // The table has two rows, so rank 9 falls back to the second one and needs level 15.
    for (const auto& [rank, level] : {std::pair{1, 5}, std::pair{2, 15}, std::pair{9, 15}}) {
        auto info = StaticExtensions::GetEquipmentInfo(Row(7), 2, rank);
        EXPECT_EQ(StaticExtensions::GetNeedLevel(std::make_shared<EquipmentData>(info)), level) << rank;
    }
}

// The shipped sample tables fit the item layouts: one equipment item and one artifact decode from them.
class SampleItemTest : public GameTesting::TableTest {
protected:
    void SetUp() override {
        LoadSample<Config::EquipmentConfigItem>("equipment.EquipmentConfig");
        LoadSample<Config::MainPropConfigItem>("equipment.MainPropConfig");
        LoadSample<Config::SecPropConfigItem>("equipment.SecPropConfig");
        LoadSample<Config::SpecialPropConfigItem>("equipment.SpecialPropConfig");
        LoadSample<Config::ArtifactConfigItem>("artifact.ArtifactConfig");
        LoadSample<Config::ArtifactPropPoolConfigItem>("artifact.ArtifactPropPoolConfig");
        LoadSample<Config::ArtifactValueConfigItem>("artifact.ArtifactValueConfig");
        InventoryManager::s_mapToValueLimitConfigDict.clear();
        // Limits or fixed ids left by another test would also apply to the items decoded here.
        EquipmentData::s_fixValueEquipIdSet.clear();
    }
};

TEST_F(SampleItemTest, AnEquipmentItemAndAnArtifactOfTheSampleTablesDecode) {
    // The sword at quality 2, rank 1.
    const auto sword = StaticExtensions::ToEquipmentInfo({42, Word1(2, 1), Word2(0, 0, 1)});
    ASSERT_TRUE(sword);
    EXPECT_EQ(sword->mainProp.type, T::AttackDamage);
    EXPECT_GT(sword->mainProp.value, 0.0f);
    ASSERT_EQ(sword->secProps.size(), 2u);
    // The two secondary kinds are picked without repetition, so neither can turn up twice.
    EXPECT_NE(sword->secProps[0].type, sword->secProps[1].type);
    for (const Manager::PropValue& sec : sword->secProps)
        EXPECT_TRUE(sec.type == T::MaxLife || sec.type == T::MaxLifePercent) << int(sec.type);
    EXPECT_TRUE(sword->litProps.empty());

    // The compass, level 3 at breakout 1: either pool's properties, their values from the value table.
    const auto compass =
        StaticExtensions::ToArtifactInfo({42, (uint64_t{1} << 52) | (3ull << 44) | (1ull << 38)});
    ASSERT_TRUE(compass);
    EXPECT_EQ(compass->id, 1);
    EXPECT_EQ(compass->level, 3);
    ASSERT_FALSE(compass->rawFixProps.empty());
    ASSERT_EQ(compass->rawPercentProps.size(), 2u);
    for (const Manager::PropValue& percent : compass->rawPercentProps)
        EXPECT_GT(percent.value, 0.0f);
}

}  // namespace

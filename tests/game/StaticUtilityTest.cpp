/*
 * Checks the static helpers that derive ability and team effect levels, monster growth, vocation
 * matches and pointer overlap with the UI. Levels come from counting flags in the wake table plus
 * the bonuses of worn items, and monster properties come from a stage's row or from a base row
 * plus repeated growth. One form of the level lookup caches its result beyond the life of a table,
 * so the first fixture resets the caches around each test. The remaining helpers depend only on
 * their arguments or on the current event system.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/SpecialPropData_AbilityLevel.h"
#include "game/StaticUtility.h"
#include "platform/engine/EventSystem.h"
#include "tables/Map1MonsterPropConfigItem.h"
#include "tables/RoleWakeConfigItem.h"
#include "tests/game/GameRoles.h"
#include "tests/game/GameTables.h"

namespace {

using GameTesting::Hero;
using GameTesting::Role;
using Levels = std::vector<uint8_t>;

// Inherits from StaticUtility as well so that ResetCaches can be called from SetUp and TearDown.
// Without the reset, levels computed from another test's wake table would still be returned.
class StaticUtilityTest : public GameTesting::TableTest, protected StaticUtility {
protected:
    void SetUp() override {
        ResetCaches();
        // Row 0 raises the basic attack and the team effect, row 1 the final ability and the team effect.
        Load<Config::RoleWakeConfigItem>("role.RoleWakeConfig", {{{"i_id", 1},
                                                                  {"b_attack_upgrade_sign", 1},
                                                                  {"b_ability_upgrade_sign", 0},
                                                                  {"b_team_effect_upgrade_sign", 1}},
                                                                 {{"i_id", 2},
                                                                  {"b_attack_upgrade_sign", 0},
                                                                  {"b_ability_upgrade_sign", 1},
                                                                  {"b_team_effect_upgrade_sign", 1}},
                                                                 {{"i_id", 3},
                                                                  {"b_attack_upgrade_sign", 1},
                                                                  {"b_ability_upgrade_sign", 1},
                                                                  {"b_team_effect_upgrade_sign", 0}}});
    }
    void TearDown() override { ResetCaches(); }

    // Levels come back in the order of this list: basic attack first, final ability second.
    static const inline std::vector<EAbilityType> kBoth = {EAbilityType::BasicAttack,
                                                           EAbilityType::FinalAbility};
};

TEST_F(StaticUtilityTest, StarLevelsCountSWakeRowsAndTheOtherFormsSMinusOne) {
    struct Case {
        uint8_t star;
        Levels levels, onlyStar;
        uint8_t teamEffect;
    };
    // At star 2 the hero form counts rows 0 and 1, which gives one raise each, {1, 1}. The
    // star-only form stops after row 0 and gives {1, 0}. Both team effect forms also count one row
    // less than the star, so star 1 gives 0 although row 0 carries the flag. Star 0 must give 0
    // and not wrap around.
    const Case cases[] = {
        {0, {0, 0}, {0, 0}, 0}, {1, {1, 0}, {0, 0}, 0}, {2, {1, 1}, {1, 0}, 1}, {3, {2, 2}, {1, 1}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.star));
        const auto hero = Hero(Role(1), 1, c.star);
        EXPECT_EQ(StaticUtility::GetHeroAbilityLevels(hero, kBoth), c.levels);
        EXPECT_EQ(StaticUtility::GetHeroAbilityLevels_OnlyStar(kBoth, c.star), c.onlyStar);
        EXPECT_EQ(StaticUtility::GetTeamEffectLevel(hero), c.teamEffect);
        EXPECT_EQ(StaticUtility::GetTeamEffectLevel_OnlyStar(c.star), c.teamEffect);
    }
    // The star form keeps what it computed once, even over a new wake table.
    Load<Config::RoleWakeConfigItem>("role.RoleWakeConfig",
                                     {{{"i_id", 1}, {"b_team_effect_upgrade_sign", 0}}});
    EXPECT_EQ(StaticUtility::GetTeamEffectLevel_OnlyStar(2), 1);
    // The hero form reads the new table on each call. Its only row has no team effect flag, so the
    // level drops to 0 while the cached form still says 1.
    EXPECT_EQ(StaticUtility::GetTeamEffectLevel(Hero(Role(1), 1, 2)), 0);
}

TEST_F(StaticUtilityTest, WornAbilityLevelPropertiesAddToTheHerosOwnAbilities) {
    Load<Config::EquipmentConfigItem>("equipment.EquipmentConfig", {{{"i_id", 1}}});
    auto basic = std::make_shared<Config::AbilityConfigItem>();
    basic->ability_type = 0;
    auto final = std::make_shared<Config::AbilityConfigItem>();
    final->ability_type = 1;
    // This ability is not in the role's list, so the bonus of 5 attached to it below must not show
    // up in either level.
    const auto foreign = std::make_shared<Config::AbilityConfigItem>();
    auto role = Role(1);
    role->m_abilityConfigArr = {basic, final};
    // Star 0 adds no levels of its own, so what the checks below see comes from the worn items
    // alone.
    const auto hero = Hero(role, 1, 0);
    const auto item = [](std::vector<Manager::RawEquipmentInfo::SpecialProp> specials) {
        auto info = std::make_shared<Manager::RawEquipmentInfo>();
        info->id = 1;
        info->mainProp = {EPropertyAddType::MaxLife, 1.0f};
        info->specialPropDatas = std::move(specials);
        return std::make_shared<Manager::EquipmentData>(info);
    };
    const auto raise = [](std::shared_ptr<const Config::AbilityConfigItem> ability, int32_t bonus) {
        return Manager::RawEquipmentInfo::SpecialProp{
            std::make_shared<Manager::SpecialPropData_AbilityLevel>(1, std::move(ability)), bonus};
    };
    // The weapon also carries an empty special property, which has to be skipped. Weapon and ring
    // raise the final ability by 1 each, and the bonuses add up across items to 2.
    hero->m_equippedItemDict[Manager::EEquipmentPart::Weapon] =
        item({raise(final, 1), raise(foreign, 5), {}});
    hero->m_equippedItemDict[Manager::EEquipmentPart::Ring] = item({raise(final, 1)});
    EXPECT_EQ(StaticUtility::GetHeroAbilityLevels(hero, kBoth), (Levels{0, 2}));
    hero->m_equippedItemDict[Manager::EEquipmentPart::Helmet] = item({raise(basic, 3)});
    // Putting on the helmet shows at once, so these levels are not cached.
    EXPECT_EQ(StaticUtility::GetHeroAbilityLevels(hero, kBoth), (Levels{3, 2}));
}

// Supplies three rows that cover the cases of a stage lookup: a stage with its own row, one past
// the table and one missing below it. Each monster entry is an id followed by attack, life and
// defence.
class MonsterGrowthTest : public GameTesting::TableTest {
protected:
    void SetUp() override {
        // Row 100, the last, is the growth row; row 99 the base of stages past the table.
        Load<Config::Map1MonsterPropConfigItem>(
            "map.Map1MonsterPropConfig",
            {{{"i_id", 98}, {"ill_monster_easy", {{2001, 1, 1, 1}}}, {"ill_monster_hard", {{2001, 1, 1, 1}}}},
             {{"i_id", 99},
              {"ill_monster_easy", {{2001, 10, 100, 1}}},
              {"ill_monster_hard", {{2001, 20, 200, 2}}},
              {"i_monster_base_cnt", 4}},
             {{"i_id", 100},
              {"ill_monster_easy", {{2001, 1, 10, 0}}},
              {"ill_monster_hard", {{2001, 2, 20, 1}, {9999, 5, 5, 5}}},
              {"i_monster_base_cnt", 6}}});
    }
};

TEST_F(MonsterGrowthTest, StagesPastTheTableGrowFromTheSecondToLastRow) {
    struct Case {
        int stage;
        EDifficulty difficulty;
        float attack, life, defence;
        int baseCnt;
        std::size_t monsters;
    };
    // Past the table the result is base + (stage - 99) x growth, so stage 120 adds growth 21
    // times: 20 + 21 x 2 = 62 attack. Normal, Hard and Hell share the hard list. Stage 100 has a
    // row of its own, which is returned as it stands, with both monsters and a count of 6. When
    // growing, monster 9999 is left out because the base row lacks it, and the count of 4 comes
    // from the base row.
    const Case cases[] = {
        {120, EDifficulty::Normal, 20 + 21 * 2, 200 + 21 * 20, 2 + 21 * 1, 4, 1},
        {120, EDifficulty::Hard, 62, 620, 23, 4, 1},
        {120, EDifficulty::Hell, 62, 620, 23, 4, 1},
        {120, EDifficulty::Easy, 10 + 21 * 1, 100 + 21 * 10, 1, 4, 1},
        {100, EDifficulty::Normal, 2, 20, 1, 6, 2},
        {99, EDifficulty::Easy, 10, 100, 1, 4, 1},
        // No row of its own and below the growth row: the base row unchanged.
        {50, EDifficulty::Normal, 20, 200, 2, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + " " + std::to_string(int(c.difficulty)));
        int baseCnt = 0;
        const auto grown = StaticUtility::GetMonsterGrowProp(1, c.stage, c.difficulty, baseCnt);
        EXPECT_EQ(baseCnt, c.baseCnt);
        ASSERT_EQ(grown.size(), c.monsters);
        // at() throws if monster 2001 is missing, so the test cannot go on with an empty entry.
        const PropertyAdd& add = grown.at(2001);
        EXPECT_EQ(add.srcType, static_cast<uint8_t>(EPropertyAddSrcType::StagePropGrow));
        EXPECT_FLOAT_EQ(add.attackDamage, c.attack);
        EXPECT_FLOAT_EQ(add.maxLife, c.life);
        EXPECT_FLOAT_EQ(add.defence, c.defence);
    }
}

TEST_F(MonsterGrowthTest, MapsWithoutATableAndBrokenRowsAreRefused) {
    int baseCnt = 0;
    try {
        StaticUtility::GetMonsterGrowProp(6, 1, EDifficulty::Easy, baseCnt);
        FAIL();
    } catch (const Runtime::NotImplementedException& error) {
        EXPECT_STREQ(error.what(), "未实现的地图: 6");
    }
    // No entry list gives an empty result, not an error.
    EXPECT_TRUE(StaticUtility::Map(nullptr, EDifficulty::Easy).empty());
    // Row 1 names the same monster twice and row 2 has an entry without a defence value. The first
    // is refused as a duplicate key, the second when the fourth number is read.
    Load<Config::Map1MonsterPropConfigItem>(
        "map.Map1MonsterPropConfig", {{{"i_id", 1}, {"ill_monster_easy", {{2001, 1, 1, 1}, {2001, 2, 2, 2}}}},
                                      {{"i_id", 2}, {"ill_monster_easy", {{2001, 1, 1}}}}});
    EXPECT_THROW(StaticUtility::GetMonsterGrowProp(1, 1, EDifficulty::Easy, baseCnt),
                 Runtime::ArgumentException);
    EXPECT_THROW(StaticUtility::GetMonsterGrowProp(1, 2, EDifficulty::Easy, baseCnt),
                 Runtime::IndexOutOfRangeException);
}

// A 0 in the list admits everyone and 3 is the mage's own number. An empty list admits nobody; it
// does not mean "no restriction".
TEST(StaticUtilityChecksTest, VocationListsAdmitTheirVocationsOrEveryone) {
    EXPECT_TRUE(StaticUtility::CheckVocation(ERoleVocation::Mage, {0}));
    EXPECT_TRUE(StaticUtility::CheckVocation(ERoleVocation::Mage, {1, 3}));
    EXPECT_FALSE(StaticUtility::CheckVocation(ERoleVocation::Mage, {1, 4}));
    EXPECT_FALSE(StaticUtility::CheckVocation(ERoleVocation::Mage, {}));
}

TEST(StaticUtilityChecksTest, OverlapAsksTheCurrentEventSystem) {
    // This has to run before the event system below exists, since creating that object makes it
    // the current one.
    EXPECT_THROW(StaticUtility::IsOverlapUI({1, 1}), Runtime::NullReferenceException);
    Engine::EventSystem events;
    // The two points are opposite corners, not a corner and a size: x = 20 still hits and x = 21
    // misses. The edge belongs to the target.
    events.AddTarget({"Button", {10, 10}, {20, 30}});
    EXPECT_TRUE(StaticUtility::IsOverlapUI({20, 10}));
    EXPECT_FALSE(StaticUtility::IsOverlapUI({21, 10}));
}

}  // namespace

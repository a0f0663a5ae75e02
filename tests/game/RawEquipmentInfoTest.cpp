/*
 * Checks the arithmetic on a piece of equipment: grades, strengthening, combat rank and special
 * properties. The fixture loads a few table rows with round numbers, and each test builds an item
 * and compares the results with values worked out by hand. The items are plain values, but the
 * results depend on the loaded rows, so a change to a row in SetUp changes the expected numbers
 * below.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "game/RawEquipmentInfo.h"
#include "game/SpecialPropData_AbilityLevel.h"
#include "game/StaticUtility.h"
#include "tables/EquipmentLevelFactorConfigItem.h"
#include "tables/EquipmentUpgradeConfigItem.h"
#include "tables/SpecialPropConfigItem.h"
#include "tests/game/GameTables.h"

namespace {

using Manager::PropValue;
using Manager::RawEquipmentInfo;
using T = EPropertyAddType;

class RawEquipmentInfoTest : public GameTesting::TableTest {
protected:
    void SetUp() override {
        // Attack counts with rank 200 and fire damage with 100, that is factors 2 and 1 after the
        // division by 100. All weights are 10, so the vocation asked for does not change the
        // result.
        Load<Config::MainPropConfigItem>(
            "equipment.MainPropConfig",
            {{{"i_id", 12}, {"i_combat_rank", 200}, {"il_combat_rank_type", {10, 10, 10, 10, 10}}},
             {{"i_id", 26}, {"i_combat_rank", 100}, {"il_combat_rank_type", {10, 10, 10, 10, 10}}}});
        Load<Config::SecPropConfigItem>("equipment.SecPropConfig", {{{"i_id", 46}}});
        // Rank 4 at quality 3 adds 0.5 per level; strengthen level 2 adds its factor 0.25.
        Load<Config::EquipmentUpgradeConfigItem>("equipment.EquipmentUpgradeConfig",
                                                 {{{"i_id", 4}, {"fl_up_value", {0.1, 0.2, 0.5}}}});
        Load<Config::EquipmentLevelFactorConfigItem>("equipment.EquipmentLevelFactorConfig",
                                                     {{{"i_id", 2}, {"f_factor", 0.25}}});
    }

    // Rank 4 and quality Blue select the 0.5 entry of the upgrade row. The rolled and the current
    // values start equal, because strengthening reads the first and writes the second.
    static RawEquipmentInfo Item(PropValue main, std::vector<PropValue> secs) {
        RawEquipmentInfo info;
        info.rank = 4;
        info.quality = Manager::EQuality::Blue;
        info.mainProp = info.rawMainProp = main;
        // The right-hand assignment runs first: the list is moved into rawSecProps and then copied
        // to secProps.
        info.secProps = info.rawSecProps = std::move(secs);
        return info;
    }
};

// The grade is the tenth of the range in which the value falls, held between 0 and 9. For 4 in 2
// to 12, (4 - 2) / 10 gives grade 2; 20 in 0 to 10 stops at 9, and NaN also ends at 9.
TEST_F(RawEquipmentInfoTest, GradesCountTenthsOfTheScale) {
    struct Case {
        float min, max, value;
        int grade;
    };
    const Case cases[] = {{0, 10, 10, 9},
                          {0, 10, 0.5f, 0},
                          {0, 10, 20, 9},
                          {0, 10, 4.5f, 4},
                          {0, 10, -3, 0},
                          {2, 12, 4, 2},
                          {0, 10, std::numeric_limits<float>::quiet_NaN(), 9}};
    for (const Case& c : cases) {
        EXPECT_EQ(RawEquipmentInfo::CalculateGrade(c.min, c.max, c.value), c.grade) << c.value;
    }
    RawEquipmentInfo info =
        Item({T::AttackDamage, 0.0f}, {{T::DamageCritChance, 5.0f}, {T::DamageCritChance, -1.0f}});
    info.mainPropGradeBound = {0, 10};
    info.secPropGradeBounds = {{0, 10}, {0, 10}};
    // The grade list is sized beforehand, one place for each secondary property.
    info.secPropGrades.resize(2);
    info.RefreshAllGrade();
    // A refresh marks values of zero or less with -1, whereas CalculateGrade itself gives 0 for
    // -3.
    EXPECT_EQ(info.mainPropGrade, -1);
    EXPECT_EQ(info.secPropGrades, (std::vector<int32_t>{5, -1}));
}

TEST_F(RawEquipmentInfoTest, StrengtheningRaisesOnlyKindsWithAMainRowFromTheRolledValues) {
    RawEquipmentInfo info =
        Item({T::AttackDamage, 10.0f}, {{T::DamageCritChance, 3.0f}, {T::ElementDamage_Fire, 8.0f}});
    info.strengthenLevel = 2;
    info.RefreshStrengthenLevel();
    // u = 0.5 x 2 = 1: r + r x 0.25.
    EXPECT_FLOAT_EQ(info.mainProp.value, 12.5f);
    EXPECT_FLOAT_EQ(info.secProps[0].value, 3.0f);
    EXPECT_FLOAT_EQ(info.secProps[1].value, 10.0f);
    // A second refresh starts again from the rolled 10, so the value stays at 12.5 instead of
    // growing to 15.625.
    info.RefreshStrengthenLevel();
    EXPECT_FLOAT_EQ(info.mainProp.value, 12.5f);
    // Level 0 leaves the values as they are, strengthened ones included.
    info.strengthenLevel = 0;
    info.RefreshStrengthenLevel();
    EXPECT_FLOAT_EQ(info.mainProp.value, 12.5f);

    // The rule goes by the kind of property and not by its slot: critical chance stays at 4 even
    // as the main property.
    RawEquipmentInfo secondary = Item({T::DamageCritChance, 4.0f}, {});
    secondary.strengthenLevel = 2;
    secondary.RefreshStrengthenLevel();
    EXPECT_FLOAT_EQ(secondary.mainProp.value, 4.0f);
}

TEST_F(RawEquipmentInfoTest, ElementDamageRanksOnlyForItsElement) {
    RawEquipmentInfo fire = Item({T::ElementDamage_Fire, 50.0f}, {});
    EXPECT_EQ(StaticUtility::GetCombatRank(fire, ERoleVocation::Tank, EElementType::Water), 0);
    // 50 x (100 / 100) x (10 x 0.1).
    EXPECT_EQ(StaticUtility::GetCombatRank(fire, ERoleVocation::Tank, EElementType::Fire), 50);
    // The cache gets one entry for each pair of element and vocation, 5 x 5 = 25. The member takes
    // the element first, while the static function takes the vocation first.
    fire.InitCombatRank();
    EXPECT_EQ(fire.m_combatRankCacheDict.size(), 25u);
    EXPECT_EQ(fire.GetCombatRank(EElementType::Water, ERoleVocation::Mage), 0);
    EXPECT_EQ(fire.GetCombatRank(EElementType::Fire, ERoleVocation::Mage), 50);
    // 7.75 x 2 x 1 truncates to 15.
    RawEquipmentInfo attack = Item({T::AttackDamage, 7.75f}, {});
    EXPECT_EQ(StaticUtility::GetCombatRank(attack, ERoleVocation::Hunter, EElementType::Dark), 15);
    // Speed has no main row in these tables, and the calculation throws instead of counting it as
    // 0.
    RawEquipmentInfo unknown = Item({T::Speed, 1.0f}, {});
    EXPECT_THROW(StaticUtility::GetCombatRank(unknown, ERoleVocation::Tank, EElementType::Dark),
                 Runtime::ArgumentNullException);
}

TEST_F(RawEquipmentInfoTest, SpecialPropertiesKeepOnePlacePerIdAskedFor) {
    Load<Config::SpecialPropConfigItem>("equipment.SpecialPropConfig",
                                        {{{"i_id", 3}, {"i_type", 1}}, {{"i_id", 4}, {"i_type", 1}}});
    Load<Config::AbilityConfigItem>("role.AbilityConfig", {{{"i_id", 100101}}, {{"i_id", 100102}}});
    // The list is read in pairs of id and bonus: id 3 with -1 and id 4 with 2.
    Load<Config::EquipmentConfigItem>("equipment.EquipmentConfig",
                                      {{{"i_id", 7}, {"il_special_prop", {3, -1, 4, 2}}}});
    const auto row = StaticConfig::ConfigFinder<Config::EquipmentConfigItem>::Find(7);
    RawEquipmentInfo info;
    // Id 3's pair has no bonus, id 9 has no pair: only id 4 is kept, in the first place.
    info.RefreshSpecialProp(row, {3, 4, 9}, {100101, 100102, 100101});
    ASSERT_EQ(info.specialPropDatas.size(), 3u);
    const auto* level =
        dynamic_cast<const Manager::SpecialPropData_AbilityLevel*>(info.specialPropDatas[0].first.get());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->id(), 4);
    // The ability is matched by the position of the id in the request: id 4 was second, so it gets
    // 100102 although its result is stored first.
    EXPECT_EQ(level->configItem->id, 100102);
    EXPECT_EQ(info.specialPropDatas[0].second, 2);
    EXPECT_EQ(info.specialPropDatas[1].first, nullptr);
    EXPECT_EQ(info.specialPropDatas[2].first, nullptr);
}

}  // namespace

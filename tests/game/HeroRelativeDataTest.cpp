/*
 * Checks the data kept for one hero: the team effect parsed from its table row, the matching of
 * team effect keys, the rule that writes need ownership, and the comparers used to sort hero
 * lists. Most tests build heroes straight from made-up roles without a manager. The sort direction
 * and the set of new heroes are static and shared by all heroes, so the fixture clears them around
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/HeroRelativeData.h"
#include "game/TeamEffect.h"
#include "tests/game/GameRoles.h"

namespace {

using GameTesting::Hero;
using GameTesting::Role;
using Manager::ETeamEffectFilter;
using Manager::HeroRelativeData;
using Manager::TeamEffectKey;

class HeroRelativeDataTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Static state outlives a test, so it is cleared both before and after. Otherwise a sort
    // direction or a new-hero mark could change the order another test sees.
    static void Reset() {
        HeroRelativeData::s_isAscendingOrder = false;
        HeroRelativeData::s_newHeroIdSet.clear();
    }
};

TEST_F(HeroRelativeDataTest, TeamEffectRowsBecomeLevelsOfHundredths) {
    // The first row holds the key, vocation 0 and filter 1, followed by the property types. Each
    // further row is one level with a value per type, in hundredths: 500 and 200 become 5.0 and
    // 2.0.
    const auto hero =
        Hero(Role(1, 1, ERoleVocation::Tank, EElementType::Fire, {{0, 1, 12, 15}, {500, 200}, {1000, 400}}));
    EXPECT_EQ(hero->m_teamEffect.first.vocation, 0);
    EXPECT_EQ(hero->m_teamEffect.first.filter, static_cast<uint8_t>(ETeamEffectFilter::Close));
    ASSERT_TRUE(hero->m_teamEffect.second.has_value());
    const auto& levels = *hero->m_teamEffect.second;
    ASSERT_EQ(levels.size(), 2u);
    const std::pair<float, float> expected[] = {{5.0f, 2.0f}, {10.0f, 4.0f}};
    for (std::size_t r = 0; r < 2; ++r) {
        ASSERT_EQ(levels[r].size(), 2u);
        EXPECT_EQ(levels[r][0].type, static_cast<uint8_t>(EPropertyAddType::AttackDamage));
        EXPECT_FLOAT_EQ(levels[r][0].value, expected[r].first);
        EXPECT_EQ(levels[r][1].type, static_cast<uint8_t>(EPropertyAddType::Defence));
        EXPECT_FLOAT_EQ(levels[r][1].value, expected[r].second);
    }
    // With a key row alone there are no levels, and the optional stays empty.
    EXPECT_FALSE(
        Hero(Role(2, 1, ERoleVocation::Tank, EElementType::Fire, {{1, 2, 12}}))->m_teamEffect.second);
    // Two empty level rows under a key without property types still count as two levels. A present
    // but empty level is thus different from having no levels.
    const auto bare = Hero(Role(3, 1, ERoleVocation::Tank, EElementType::Fire, {{1, 2}, {}, {}}));
    ASSERT_TRUE(bare->m_teamEffect.second);
    EXPECT_EQ(bare->m_teamEffect.second->size(), 2u);
    EXPECT_TRUE(bare->m_teamEffect.second->front().empty());
    // The key row names one property but the level row has no value for it, so building the hero
    // throws instead of filling in a zero.
    EXPECT_THROW(Hero(Role(4, 1, ERoleVocation::Tank, EElementType::Fire, {{1, 2, 12}, {}})),
                 Runtime::IndexOutOfRangeException);
}

TEST_F(HeroRelativeDataTest, ZeroInAKeyMatchesEveryVocationAndFilter) {
    struct Case {
        TeamEffectKey a, b;
        bool equal;
    };
    // In the first pair the open filter is on one side and the open vocation on the other, and
    // both still match. With such wildcards two keys can each match a third without matching each
    // other, so this equality does not suit an ordinary hash or sorted lookup.
    const Case cases[] = {
        {{ERoleVocation::Tank, ETeamEffectFilter::None},
         {ERoleVocation::All, ETeamEffectFilter::Ranged},
         true},
        {{ERoleVocation::Tank, ETeamEffectFilter::Close},
         {ERoleVocation::Mage, ETeamEffectFilter::Close},
         false},
        {{ERoleVocation::Mage, ETeamEffectFilter::Close},
         {ERoleVocation::Mage, ETeamEffectFilter::Ranged},
         false},
        {{ERoleVocation::Mage, ETeamEffectFilter::Ranged},
         {ERoleVocation::Mage, ETeamEffectFilter::Ranged},
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Equals(c.b), c.equal);
        EXPECT_EQ(c.b.Equals(c.a), c.equal);
    }
}

TEST_F(HeroRelativeDataTest, AHeroNotOwnedIgnoresEveryWriteButOwnership) {
    // Built directly and left unowned, so the setters below have no effect until SetIsValid(true).
    HeroRelativeData hero(Role(1));
    hero.SetLevel(5);
    hero.SetStar(2);
    hero.SetInTeam(true);
    hero.SetIsAutoUseFinalAbility(false);
    EXPECT_EQ(hero.Level(), 0u);
    EXPECT_EQ(hero.Star(), 0);
    EXPECT_FALSE(hero.InTeam());
    // The flag starts as true, so the ignored write of false is visible here.
    EXPECT_TRUE(hero.IsAutoUseFinalAbility());
    hero.SetIsValid(true);
    hero.SetLevel(5);
    EXPECT_EQ(hero.Level(), 5u);
    hero.RefreshProperty();
    EXPECT_FLOAT_EQ(hero.TotalPropertyAdd().attackDamage, 0.0f);
}

TEST_F(HeroRelativeDataTest, AllHeroOrdersPutTeamThenNewHeroesFirstInEitherOrder) {
    // The team member and the new hero get the lowest levels, 1 and 2, so in descending order
    // their place at the front cannot come from the level.
    const auto inTeam = Hero(Role(1), 1);
    inTeam->SetInTeam(true);
    const auto fresh = Hero(Role(2), 2);
    HeroRelativeData::s_newHeroIdSet = {2};
    const auto high = Hero(Role(3), 9);
    const auto low = Hero(Role(4), 3);
    for (const bool ascending : {false, true}) {
        SCOPED_TRACE(ascending);
        HeroRelativeData::s_isAscendingOrder = ascending;
        std::vector<std::shared_ptr<HeroRelativeData>> heroes = {low, high, fresh, inTeam};
        std::sort(heroes.begin(), heroes.end(), [](const auto& a, const auto& b) {
            return HeroRelativeData::SortComparer_AllHero_Level(a, b) < 0;
        });
        // The direction turns round just the level part, levels 3 and 9; the two groups in front
        // keep their places.
        const std::vector<std::shared_ptr<HeroRelativeData>> expected =
            ascending ? std::vector{inTeam, fresh, low, high} : std::vector{inTeam, fresh, high, low};
        EXPECT_EQ(heroes, expected);
    }
    // Equal in every key compares as 0 in every order.
    const auto twin = Hero(Role(5), 3);
    for (auto comparer :
         {&HeroRelativeData::SortComparer_Level, &HeroRelativeData::SortComparer_Star,
          &HeroRelativeData::SortComparer_Vocation, &HeroRelativeData::SortComparer_Element}) {
        EXPECT_EQ(comparer(low, twin), 0);
    }
}

}  // namespace

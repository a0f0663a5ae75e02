/*
 * Checks how heroes are placed in team slots, unlocked and levelled, and how their ability levels
 * reach a unit in a running battle. The fixture counts team events, and most steps compare the
 * call's result, the state it leaves and the events it raises. Setting up a team raises a team
 * event itself, so that counter has to be cleared before the call under test. State carries over
 * between the steps of one test, which is why some expectations depend on the calls before them.
 */
#include "game/HeroManager.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "battle/world/CombatComponents.h"
#include "battle/world/CoreData.h"
#include "battle/world/UnitComponents.h"
#include "platform/engine/Log.h"
#include "tests/game/RosterTesting.h"

namespace {

using Manager::ESetTeamResult;
using Manager::HeroManager;

class HeroManagerTest : public GameTesting::RosterTest {
protected:
    void SetUp() override {
        // The subscription needs m_heroes, so the base set-up runs first.
        RosterTest::SetUp();
        m_heroes->OnTeamListChanged.Add([this] { ++m_teamEvents; });
    }
    // Slots 0 to 3, heroes 1001 in slot 1 and 1002 in slot 3; 1003 owned and out of the team.
    void FourSlots() {
        Own({1001, 1002, 1003});
        m_heroes->InitTeam({{0, nullptr}, {1, HeroOf(1001)}, {2, nullptr}, {3, HeroOf(1002)}});
        // InitTeam raises the team event too. Starting again from 0 here leaves a test with just
        // the events of its own calls.
        m_teamEvents = 0;
    }
    // Gives the hero ids in slot order, with 0 for an empty slot. The slot keys are dropped, so a
    // position in the result equals a slot number only while the keys run from 0 without gaps.
    std::vector<int32_t> Slots() const {
        std::vector<int32_t> ids;
        for (const auto& [place, hero] : m_heroes->HeroRelativeDataInTeamDict())
            ids.push_back(hero ? hero->m_heroInfo->id : 0);
        return ids;
    }

    int m_teamEvents = 0;
};

TEST_F(HeroManagerTest, SetTeamRefusesWithoutChangeOrEvent) {
    FourSlots();
    struct Case {
        uint8_t place;
        int32_t roleId;  // 0 for none, -1 for the unowned hero
        ESetTeamResult result;
    };
    // One team serves all four cases, since a refusal must leave it as it was. Place 9 is not a
    // slot, slot 0 is already empty when asked to be emptied, and hero 1001 already stands in slot
    // 1.
    const Case cases[] = {
        {9, 1003, ESetTeamResult::InvalidPlaceIndex},
        {0, 0, ESetTeamResult::InvalidOperation},
        {1, 1001, ESetTeamResult::SameStatus},
        {2, -1, ESetTeamResult::InvalidHero},
    };
    // A second data object built from the info of hero 1001 and not marked as owned. It shares its
    // id with an owned hero and must still be refused.
    auto unowned = std::make_shared<Manager::HeroRelativeData>(HeroOf(1001)->m_heroInfo);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.place));
        const HeroManager::HeroPtr hero = c.roleId == -1  ? unowned
                                          : c.roleId == 0 ? nullptr
                                                          : HeroOf(c.roleId);
        EXPECT_EQ(m_heroes->SetTeam(c.place, hero), c.result);
        EXPECT_EQ(Slots(), (std::vector<int32_t>{0, 1001, 0, 1002}));
        EXPECT_EQ(m_teamEvents, 0);
    }
}

TEST_F(HeroManagerTest, SetTeamMovesSwapsReplacesAndTakesOut) {
    struct Case {
        const char* name;
        uint8_t place;
        int32_t roleId;
        std::vector<int32_t> slots;
    };
    // Each case starts from {0, 1001, 0, 1002}. In the swap, 1001 goes from slot 1 to slot 3 and
    // 1002 takes the slot it left; in the replacement, 1003 has no slot to offer, so 1001 drops
    // out of the team.
    const Case cases[] = {
        {"move into an empty slot", 2, 1001, {0, 0, 1001, 1002}},
        {"swap", 3, 1001, {0, 1002, 0, 1001}},
        {"replace", 1, 1003, {0, 1003, 0, 1002}},
        {"take out", 3, 0, {0, 1001, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The team is built anew for each case, because the case before has changed it.
        FourSlots();
        EXPECT_EQ(m_heroes->SetTeam(c.place, c.roleId ? HeroOf(c.roleId) : nullptr), ESetTeamResult::Success);
        EXPECT_EQ(Slots(), c.slots);
        EXPECT_EQ(m_teamEvents, 1);
        for (const int32_t id : {1001, 1002, 1003}) {
            const auto& hero = *HeroOf(id);
            const auto at = std::find(c.slots.begin(), c.slots.end(), id);
            EXPECT_EQ(hero.InTeam(), at != c.slots.end()) << id;
            // The place index is 0 for slot 0 and also for a hero outside the team, so it means
            // something only together with InTeam. Positions in c.slots serve as slot numbers here
            // because the keys are 0 to 3.
            EXPECT_EQ(hero.PlaceIndexInTeam(), at != c.slots.end() ? at - c.slots.begin() : 0) << id;
        }
    }
    // A hero taken out goes into any slot as one outside the team.
    EXPECT_EQ(m_heroes->SetTeam(0, HeroOf(1002)), ESetTeamResult::Success);
    EXPECT_EQ(Slots(), (std::vector<int32_t>{1002, 1001, 0, 0}));
}

TEST_F(HeroManagerTest, InitTeamWalksItsOwnKeysDownward) {
    Own({1001, 1002});
    {
        Engine::LogCapture log;
        // The same hero is given for two slots. The walk goes from the highest key down, so slot 5
        // takes the hero first and key 2 is then refused with an error; an upward walk would leave
        // the hero in slot 2.
        m_heroes->InitTeam({{2, HeroOf(1001)}, {5, HeroOf(1001)}});
        EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
        EXPECT_TRUE(log->Contains("已有队伍了: " + HeroOf(1001)->m_heroInfo->m_infoConfig->name));
    }
    // Slot 5 holds the hero; key 2 never existed and is still absent.
    EXPECT_EQ(m_heroes->HeroRelativeDataInTeamDict().size(), 1u);
    EXPECT_EQ(m_heroes->HeroRelativeDataInTeamDict().at(5), HeroOf(1001));
    EXPECT_EQ(HeroOf(1001)->PlaceIndexInTeam(), 5);
    EXPECT_EQ(m_teamEvents, 1);

    // Keys with gaps: each given key is a slot; the old keys stay, emptied.
    m_heroes->InitTeam({{1, HeroOf(1002)}, {4, nullptr}, {7, HeroOf(1001)}});
    // The keys are now 1, 4, 5 and 7. Slot 5 remains from the first call without its hero, which
    // accounts for the second 0.
    EXPECT_EQ(Slots(), (std::vector<int32_t>{1002, 0, 0, 1001}));
    EXPECT_EQ(HeroOf(1001)->PlaceIndexInTeam(), 7);
    EXPECT_EQ(HeroOf(1002)->PlaceIndexInTeam(), 1);
    // A leftover key is still a usable slot, while 6 was not given in either call and is refused.
    EXPECT_EQ(m_heroes->SetTeam(5, HeroOf(1002)), ESetTeamResult::Success);
    EXPECT_EQ(m_heroes->SetTeam(6, HeroOf(1002)), ESetTeamResult::InvalidPlaceIndex);
}

TEST_F(HeroManagerTest, UnlockedLevelIsTheWakeLimitOrTheVocationLevel) {
    std::vector<std::string> events;
    m_heroes->OnHeroUnlocked.Add([&](HeroManager::HeroPtr hero) {
        events.push_back("unlocked " + std::to_string(hero->m_heroInfo->id));
    });
    m_heroes->OnHeroListChanged.Add([&] { events.push_back("list"); });
    m_heroes->SetVocationLevel(ERoleVocation::Tank, 55);
    // The 99 passed as level has no effect. The stored vocation level is 55 and the limit for
    // three stars is 40, so the smaller one, 40, becomes the hero's level.
    const auto tank = m_heroes->UnlockHero({1001, 99, 3});
    EXPECT_EQ(tank, HeroOf(1001));
    EXPECT_EQ(tank->Level(), 40u);
    EXPECT_EQ(tank->Star(), 3);
    EXPECT_TRUE(Manager::HeroRelativeData::s_newHeroIdSet.contains(1001));
    // No vocation level stored: level 1.
    EXPECT_EQ(m_heroes->UnlockHero({1002, 99, 3})->Level(), 1u);
    // For each unlock the hero's own event comes before the list event.
    EXPECT_EQ(events, (std::vector<std::string>{"unlocked 1001", "list", "unlocked 1002", "list"}));
    // Owned already: nothing changes, nothing is raised.
    EXPECT_EQ(m_heroes->UnlockHero({1001, 5, 1})->Star(), 3);
    EXPECT_EQ(events.size(), 4u);
    EXPECT_EQ(m_heroes->AllUnlockHeroRelativeData(), (std::vector<HeroManager::HeroPtr>{tank, HeroOf(1002)}));
    // Unlike an owned hero, which is simply returned, this id makes the call throw.
    EXPECT_THROW(m_heroes->UnlockHero({2001, 1, 1}), Runtime::KeyNotFoundException);
}

TEST_F(HeroManagerTest, LevelsAboveTheStarsLimitAreRefusedSilently) {
    Own({1001});
    const auto hero = HeroOf(1001);
    int events = 0;
    m_heroes->OnHeroLevelChanged.Add([&](HeroManager::HeroPtr) { ++events; });
    // With one star the limit is 20: level 21 is above it, level 1 is what the hero already has,
    // 20 is just allowed, and going down to 7 is allowed as well. The event count below equals the
    // two accepted steps.
    const struct {
        uint32_t level;
        bool accepted;
        uint32_t after;
    } steps[] = {{21, false, 1}, {1, false, 1}, {20, true, 20}, {7, true, 7}};
    for (const auto& step : steps) {
        EXPECT_EQ(m_heroes->SetHeroLevel(hero, step.level), step.accepted) << step.level;
        EXPECT_EQ(hero->Level(), step.after);
    }
    EXPECT_EQ(events, 2);
    const auto values = m_heroes->HeroUpgradeablePropMap().GetValues(1001);
    ASSERT_EQ(values.size(), 1u);
    // (100 x (7 + 5) + 1) x (10 + 30) / 40 plus the base life of 1500.
    EXPECT_FLOAT_EQ(values[0].value, 1201.0f + 1500.0f);
    EXPECT_FALSE(m_heroes->SetHeroLevel(HeroOf(1002), 5));  // not owned
}

TEST_F(HeroManagerTest, UpgradeableValuesGrowByA64BitProduct) {
    Load<Config::RoleWakeConfigItem>("role.RoleWakeConfig",
                                     {{{"i_id", 1}, {"i_star_factor", 1000000}, {"i_star_value", 7}}});
    m_heroes->InitValidHeros({{1001, 100000, 1}});
    // The cast comes before the first multiplication so that the whole product is computed in 64
    // bits: 1000000 x 100005 alone is about 1e11, far beyond 32 bits.
    const int64_t product = (int64_t(1000000) * (100000 + 5) + 7) * (10 + 30);
    const auto values = m_heroes->HeroUpgradeablePropMap().GetValues(1001);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].type, uint8_t(EPropertyAddType::MaxLife));
    EXPECT_FLOAT_EQ(values[0].value, float(product) / 40.0f + 1500.0f);
    // Guards against a wrapped product: any 32-bit value divided by 40 stays below about 1.1e8, so
    // it could not pass this bound.
    EXPECT_GT(values[0].value, 1e11f);
}

TEST_F(HeroManagerTest, AbilityLevelsReachTheHerosLiveUnit) {
    Own({1001});
    const Ecs::Math::int2 levels = m_heroes->GetHeroAbilityLevels(1001);
    EXPECT_EQ(m_heroes->GetHeroAbilityLevels(2001).x, 0);
    GameTesting::RosterState& state = EnterBattle();
    Ecs::EntityManager em = m_world->GetEntityManager();
    const Ecs::Entity unit = em.CreateEntity();
    em.AddBuffer<AbilityBuffer>(unit);
    for (const int32_t id : {100101, 100102, 100103}) {
        AbilityInstance instance;
        ASSERT_TRUE(CoreData::AbilitySettingMap.TryGetValue(id, instance.settingRef));
        // Level 9 serves as a marker. An ability that still has it at the end was not written,
        // which is what the test expects of the captain ability.
        instance.level = 9;
        em.GetBuffer<AbilityBuffer>(unit).Add({instance});
    }
    // Ties the hero to the entity, so that later changes to the hero have a unit to reach.
    state.Place(HeroOf(1001), unit);
    int events = 0;
    m_heroes->OnAbilityLevelChanged.Add([&](HeroManager::HeroPtr) { ++events; });
    m_heroes->RefreshHeroAbilityLevel(HeroOf(1001));
    EXPECT_EQ(events, 0);  // the same levels again
    // The second star raises the final ability by one level and leaves the basic attack alone. One
    // event is expected for the change.
    m_heroes->SetHeroStar(HeroOf(1001), 2);
    EXPECT_EQ(events, 1);
    const Ecs::Math::int2 raised = m_heroes->GetHeroAbilityLevels(1001);
    EXPECT_EQ(raised.x, levels.x);
    EXPECT_EQ(raised.y, levels.y + 1);
    const auto abilities = em.GetBuffer<AbilityBuffer>(unit);
    for (int i = 0; i < abilities.Length(); ++i) {
        const AbilityInstance& instance = abilities[i].abilityInstance;
        // Basic attack, captain ability, final ability.
        EXPECT_EQ(instance.level, (std::array{raised.x, 9, raised.y})[size_t(i)]) << i;
    }
    // The tag has the opposite sense of the setter: passing false adds it and passing true removes
    // it.
    m_heroes->SetAutoUseFinalAbility(HeroOf(1001), false);
    EXPECT_TRUE(em.HasComponent<DisableAutoUseFinalAbilityTag>(unit));
    m_heroes->SetAutoUseFinalAbility(HeroOf(1001), true);
    EXPECT_FALSE(em.HasComponent<DisableAutoUseFinalAbilityTag>(unit));
}

}  // namespace

/*
 * Runs the event hub together with the effect system and checks what combat events turn into:
 * merged numbers, life and mana bars, and hit effects. A test puts events on fresh entities, runs
 * a frame and then counts or reads the display requests, bars and effects that exist. Templates,
 * pools and display switches are statics, so the fixture fills them before a test and clears or
 * resets them after it. The templates must be in the map before the systems enter the battle.
 */
#include "battle/combat/DisplayRequests.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/world/EntityData.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "battle/presentation/EffectBuilder.h"
#include "battle/presentation/EffectSystem.h"
#include "tests/battle/world/BattleWorldTest.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;
using Ecs::Math::float3;
using Hub = AfterBeginSimulationSystem;

// The event hub and the effect system in battle, with bar templates and the five hit effects.
class DisplayRequestsTest : public BattleWorldTest<Hub, WorldRenderSystemGroup, EffectSystem> {
protected:
    // The base class has already made the world. One effect prefab is registered for each element
    // from 1 to 5, under the id that HitEffectId gives for it, so a hit's id finds its template.
    DisplayRequestsTest() {
        m_hub = m_world->GetExistingSystem<Hub>();
        EntityData::EffectTemplateMap = EntityData::TemplateMap(8, Ecs::Allocator::Persistent);
        for (uint8_t element = 1; element <= 5; ++element) {
            const Entity e =
                Em().CreatePrefab(Ecs::Archetype::Of<EffectComp, EffectCycleComp, MaterialArrIndex,
                                                     Ecs::Translation, EulerAngle2D>());
            const int32_t id = DisplayRequests::HitEffectId(element);
            // The effect does not loop, so it ends by itself; the pool test depends on that to see
            // effects come back.
            Em().SetComponent(e, EffectComp{.loop = false, .length = 2, .interval = 0.05f});
            EffectCycleComp cycle;
            cycle.id = id;
            Em().SetComponent(e, cycle);
            EntityData::EffectTemplateMap.TryAdd(id, e);
        }
        m_hub->OnEnterGame(EGameMode::NormalMode);
        m_world->GetExistingSystem<EffectSystem>()->OnEnterGame(EGameMode::NormalMode);
        // Set after the hub has entered, so these bar templates are the ones in place when a test
        // starts, whatever entering does with the statics.
        Hub::s_playerHpBarTemplate = BarTemplate<HpBarComp>();
        Hub::s_monsterHpBarTemplate = BarTemplate<HpBarComp>();
        Hub::s_mpBarTemplate = BarTemplate<MpBarComp>();
    }
    // Runs before the base destructor, so the world is still there for both exits. The two
    // switches are reset because they outlive the fixture and would otherwise change the tests
    // that follow.
    ~DisplayRequestsTest() override {
        m_world->GetExistingSystem<EffectSystem>()->OnExitGame();
        m_hub->OnExitGame();
        EntityData::Release();
        Hub::s_hideDamageTextMask = 0;
        Hub::s_inSuperPowerSaver = false;
    }

    void Frame(float dt = 0.02f) { m_world->Update(dt); }
    template <class Bar>
    Entity BarTemplate() {
        return Em().CreatePrefab(Ecs::Archetype::Of<Bar, Ecs::Translation>());
    }
    template <class Side>
    Entity Unit(float2 pos) {
        const Entity e =
            Em().CreateEntity(Ecs::Archetype::Of<Side, Ecs::Translation, LifeStateComp, CommonData>());
        Em().SetComponent(e, Ecs::Translation{{pos, 0.0f}});
        Em().SetComponent(e, LifeStateComp{100.0f, 100.0f});
        Em().SetComponent(e, CommonData{1.0f, 1.2f});
        return e;
    }
    template <class T>
    void Event(const T& event) {
        // The event is attached at once, not through a command buffer, so the next Frame already
        // sees it.
        Em().AddComponent(Em().CreateEntity(), event);
    }
    static DamageEvent Hit(Entity victim, float damage, uint8_t element, bool isCrit = false,
                           bool isBlocked = false, int32_t sourceId = 0) {
        DamageEvent event;
        event.victim = victim;
        event.damage = damage;
        event.isCrit = isCrit;
        event.isBlocked = isBlocked;
        event.elementType = element;
        event.srcData = SourceData{1, sourceId, 0};
        return event;
    }
    static HealEvent Heal(Entity patient, float healPoint) {
        HealEvent event;
        event.patient = patient;
        event.healPoint = healPoint;
        event.elementType = 4;
        return event;
    }
    static MissEvent Miss(Entity victim) {
        MissEvent event;
        event.victim = victim;
        event.elementType = 1;
        return event;
    }
    template <class T>
    std::vector<T> All(Ecs::QueryOptions options = Ecs::QueryOptions::Default) {
        std::vector<T> values;
        Em().CreateQuery(Ecs::QueryDesc().All<T>().Options(options)).template ForEach<T>([&](const T& v) {
            values.push_back(v);
        });
        return values;
    }
    // By default disabled entities and the prefabs of the constructor are not counted;
    // IncludeDisabled brings in the pooled ones.
    template <class T>
    int Count(Ecs::QueryOptions options = Ecs::QueryOptions::Default) {
        return Em().CreateQuery(Ecs::QueryDesc().All<T>().Options(options)).Count();
    }

    // Not owned: the system belongs to the world.
    Hub* m_hub = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Executors, DisplayRequestsTest, ::testing::Values(0, 4), BattleWorldTestName);

TEST_P(DisplayRequestsTest, NumbersMergePerVictimKindElementAndMarks) {
    const Entity enemy = Unit<EnemyForcesTag>(float2(1, 2));
    const Entity hero = Unit<FriendForcesTag>(float2(-1, 0));
    // These two agree in victim, element and marks and differ only in their source, so they merge
    // into 30 + 45 = 75. The crit, the blocked hit and the hit of element 3 below each differ in
    // one point and stay apart.
    Event(Hit(enemy, 30.0f, 2, false, false, 7));
    Event(Hit(enemy, 45.0f, 2, false, false, 8));
    Event(Hit(enemy, 80.0f, 2, true));
    Event(Hit(enemy, 5.0f, 2, false, true));
    Event(Hit(enemy, 6.0f, 3));
    // The expected number is 2, not 2.6: the heal of 0.6 adds nothing to it.
    Event(Heal(hero, 0.6f));
    Event(Heal(hero, 2.0f));
    for (int i = 0; i < 3; ++i)
        Event(Miss(hero));
    Frame();

    std::vector<DamageDisplayEvent> damages = All<DamageDisplayEvent>();
    ASSERT_EQ(damages.size(), 3u);
    // Sorted from the largest down, so the indices below mean 75, 6 and 5 whatever order the
    // requests were made in.
    std::sort(damages.begin(), damages.end(),
              [](const auto& a, const auto& b) { return a.damage > b.damage; });
    EXPECT_EQ(damages[0].damage, 75.0f);
    EXPECT_EQ(damages[0].srcData.id, 7) << "the first hit's source stays";
    // The number stands 1.3 above the victim's position. Plain damage, crits and heals have their
    // own depths: -7.1, -7.3 and -8.3.
    EXPECT_EQ(damages[0].pos, float3(1.0f, 2.0f + 1.3f, -7.1f));
    EXPECT_EQ(damages[1].damage, 6.0f);
    EXPECT_EQ(damages[2].damage, 5.0f);
    EXPECT_TRUE(damages[2].isBlocked);
    const std::vector<CritDamageDisplayEvent> crits = All<CritDamageDisplayEvent>();
    ASSERT_EQ(crits.size(), 1u);
    EXPECT_EQ(crits[0].damage, 80.0f);
    EXPECT_EQ(crits[0].pos.z, -7.3f);
    const std::vector<HealDisplayEvent> heals = All<HealDisplayEvent>();
    ASSERT_EQ(heals.size(), 1u);
    EXPECT_EQ(heals[0].healPoint, 2.0f);
    EXPECT_EQ(heals[0].pos.z, -8.3f);
    EXPECT_EQ(Count<MissDisplayEvent>(), 1);
    // Three damages, one crit, one heal and one miss make 6; a stray request of another kind would
    // raise the count.
    EXPECT_EQ(Count<EventTag>(), 6);
}

TEST_P(DisplayRequestsTest, HiddenOrCappedNumbersLeaveTheBarsOfRevivedUnits) {
    const Entity enemy = Unit<EnemyForcesTag>(float2(1, 2));
    const Entity captain = Unit<FriendForcesTag>(float2(0, 0));
    // The captain leads its own team: TeamComp names the unit itself.
    Em().AddComponent<CaptainTag>(captain);
    Em().AddComponent(captain, TeamComp{0, captain});
    Em().AddComponent(captain, SharedStateComp{});
    // Puts the captain back to waiting for its revival, without life. It is called before both
    // frames, since each of them has to ask for the bars anew.
    const auto reviving = [&] {
        Em().RemoveComponent<LifeStateComp>(captain);
        Em().AddComponent(captain, WaitReviveComp{1.0f, 0.5f});
    };
    // Counts damage numbers, misses, HP bars and MP bars, in this order, and then destroys the
    // requests, so that the second check does not count those of the first.
    const auto requests = [&] {
        std::vector<int> counts = {Count<DamageDisplayEvent>(), Count<MissDisplayEvent>(),
                                   Count<HPBarDisplayEvent>(), Count<MPBarDisplayEvent>()};
        Em().DestroyEntity(Em().CreateQuery(Ecs::QueryDesc().All<EventTag>()));
        return counts;
    };

    Hub::s_hideDamageTextMask = 1;
    reviving();
    Event(Hit(enemy, 30.0f, 1));
    Frame();
    // The mask takes away the number of the hit, but the revived captain still asks for both its
    // bars.
    EXPECT_EQ(requests(), (std::vector<int>{0, 0, 1, 1}));

    // 1201 live numbers: only the first number of the frame is made, but every bar.
    Hub::s_hideDamageTextMask = 0;
    // The loop includes its upper end, so there is one live text more than the limit.
    for (int i = 0; i <= DisplayRequests::kMaxLiveTextCount; ++i)
        Em().CreateEntity(Ecs::Archetype::Of<DamageTextComp>());
    reviving();
    Event(Hit(enemy, 30.0f, 1));
    Event(Miss(enemy));
    Frame();
    // The hit's number is the one still made; the miss in the same frame is dropped.
    EXPECT_EQ(requests(), (std::vector<int>{1, 0, 1, 1}));
}

TEST_P(DisplayRequestsTest, HitsOnOthersShowTheirElementsHitEffect) {
    const Entity enemy = Unit<EnemyForcesTag>(float2(3, 4));
    const Entity hero = Unit<FriendForcesTag>(float2(0, 0));
    // Elements 0 and 6 lie just outside the range with a hit effect, so seven hits may give no
    // more than five effects.
    for (uint8_t element = 0; element <= 6; ++element)
        Event(Hit(enemy, 1.0f, element));
    Event(Hit(hero, 1.0f, 2));
    Frame();
    std::vector<int32_t> ids;
    // The components are copied into a vector before the checks, and the range-for keeps that
    // temporary vector alive for the whole loop.
    for (const auto& [cycle, pos, heading] : [&] {
             std::vector<std::tuple<EffectCycleComp, Ecs::Translation, EulerAngle2D>> live;
             Em().CreateQuery(Ecs::QueryDesc().All<EffectCycleComp, Ecs::Translation, EulerAngle2D>())
                 .ForEach<EffectCycleComp, Ecs::Translation, EulerAngle2D>(
                     [&](const auto& c, const auto& p, const auto& h) { live.emplace_back(c, p, h); });
             return live;
         }()) {
        ids.push_back(cycle.id);
        EXPECT_EQ(pos.Value, float3(3, 4, 0));
        // The heading varies from effect to effect, so the test checks its range, with -30
        // included and 30 left out.
        EXPECT_GE(heading.Value, -30.0f);
        EXPECT_LT(heading.Value, 30.0f);
    }
    std::vector<int32_t> expected;
    for (uint8_t element = 1; element <= 5; ++element)
        expected.push_back(DisplayRequests::HitEffectId(element));
    // Both lists are sorted because the order in which the effects appear does not matter.
    std::sort(ids.begin(), ids.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected) << "one per element from Water to Dark; none for the friendly victim";
    EXPECT_EQ(DisplayRequests::HitEffectId(0), 0);
    EXPECT_EQ(DisplayRequests::HitEffectId(6), 0);
    // No spawn request may be left over after the frame.
    EXPECT_EQ(Count<SpawnEffectEvent>(), 0);
}

TEST_P(DisplayRequestsTest, PowerSaverDropsSpawnsButStillReturnsEffects) {
    EffectSystem& effects = *m_world->GetExistingSystem<EffectSystem>();
    // Spawned directly and before power saving starts, so there is a live effect to return.
    const Entity live =
        effects.Spawn(EffectBuilder::Create(DisplayRequests::HitEffectId(1), float2(), 0.0f).eventData);
    Hub::s_inSuperPowerSaver = true;
    EffectBuilder::Create(DisplayRequests::HitEffectId(2), float2(), 0.0f).Build(Em());
    Event(RecycleEffectEvent{live});
    Frame();
    // A returned effect is disabled and kept, not destroyed.
    EXPECT_TRUE(Em().HasComponent<Ecs::Disabled>(live));
    // The first effect is disabled and so not counted, and the second was never spawned. The next
    // check makes sure that the dropped request is consumed as well and does not wait for power
    // saving to end.
    EXPECT_EQ(Count<EffectCycleComp>(), 0);
    EXPECT_EQ(Count<SpawnEffectEvent>() + Count<RecycleEffectEvent>(), 0);
}

TEST_P(DisplayRequestsTest, BarsComeFromTheirSidesPoolsAndUnusedOnesGoBack) {
    const Entity hero = Unit<FriendForcesTag>(float2(0, 0));
    const Entity enemies[] = {Unit<EnemyForcesTag>(float2(1, 0)), Unit<EnemyForcesTag>(float2(2, 0))};
    const Entity dead = Unit<EnemyForcesTag>(float2(3, 0));
    // Without LifeStateComp the unit counts as dead, yet it still sends bar requests below.
    Em().RemoveComponent<LifeStateComp>(dead);
    std::vector<Entity> pooled;
    // Puts one bar into each side's pool: pooled[0] for the players, pooled[1] for the enemies.
    // Both are made from the player template, which has the same components as the enemy one. They
    // are disabled first, as a bar waiting in a pool has to be.
    for (SimpleEntityRecycler* pool : {&Hub::s_playerHpBarRecycler, &Hub::s_enemyHpBarRecycler}) {
        const Entity bar = Em().Instantiate(Hub::s_playerHpBarTemplate);
        Em().AddComponent<Ecs::Disabled>(bar);
        pool->Recycle(bar);
        pooled.push_back(bar);
    }
    // The dead unit's request comes first among the enemies': the one pooled enemy bar is taken for
    // it, goes unused and back, and the two living enemies get new bars.
    for (const Entity unit : {dead, hero, enemies[0], enemies[1]}) {
        Event(HPBarDisplayEvent{float3(5, 5, -7), 0.5f, unit});
        Event(MPBarDisplayEvent{float3(5, 5, -7), 1.0f, unit});
    }
    Frame();
    Frame();  // the bars' commands play back
    EXPECT_EQ(Count<HPBarDisplayEvent>() + Count<MPBarDisplayEvent>(), 0);
    EXPECT_EQ(Em().GetComponent<HPBarCarrier>(hero).hpBar, pooled[0]);
    EXPECT_FALSE(Em().HasComponent<Ecs::Disabled>(pooled[0]));
    EXPECT_EQ(Em().GetComponent<HpBarComp>(pooled[0]).carrier, hero);
    EXPECT_EQ(Em().GetComponent<HpBarComp>(pooled[0]).percent, 0.5f);
    EXPECT_EQ(Em().GetComponent<Ecs::Translation>(pooled[0]).Value, float3(5, 5, -7));
    // The pool began with one bar and holds one again, so the bar taken for the dead unit was
    // neither lost nor returned twice.
    EXPECT_EQ(Hub::s_enemyHpBarRecycler.Count(), 1);
    EXPECT_TRUE(Em().HasComponent<Ecs::Disabled>(pooled[1]));
    for (const Entity enemy : enemies) {
        const Entity bar = Em().GetComponent<HPBarCarrier>(enemy).hpBar;
        EXPECT_NE(bar, pooled[1]);
        EXPECT_EQ(Em().GetComponent<HpBarComp>(bar).carrier, enemy);
        EXPECT_EQ(Em().GetComponent<MpBarComp>(Em().GetComponent<MPBarCarrier>(enemy).mpBar).carrier, enemy);
    }
    EXPECT_FALSE(Em().HasComponent<HPBarCarrier>(dead));
    EXPECT_FALSE(Em().HasComponent<MPBarCarrier>(dead));
    // The hero's reused bar and the two new enemy bars make three; the disabled one in the pool is
    // not counted.
    EXPECT_EQ(Count<HpBarComp>(), 3);
    EXPECT_EQ(Count<MpBarComp>(), 3);
}

TEST_P(DisplayRequestsTest, EffectPoolsDoNotDrainOverALongBattle) {
    const Entity enemy = Unit<EnemyForcesTag>(float2(0, 0));
    // Includes the disabled effects waiting in the pools, so a reused effect leaves the count as
    // it was and a newly made one raises it.
    const auto made = [&] { return Count<EffectCycleComp>(Ecs::QueryOptions::IncludeDisabled); };
    int warm = 0;
    for (int frame = 0; frame < 600; ++frame) {
        // The element runs through 1 to 5 and starts over: frame 4 gives 5, frame 5 gives 1 again.
        // All five effect ids are thus in use throughout the 600 frames, which at 0.02 s last 12
        // s.
        Event(Hit(enemy, 1.0f, uint8_t(1 + frame % 5)));
        Frame();
        // After 101 frames, about 2 s, the pools hold enough effects to serve this steady rate of
        // hits, and the count must not grow from here on.
        if (frame == 100)
            warm = made();
    }
    // Without this check the comparison below would also pass if no effect had ever been made.
    EXPECT_GT(warm, 0);
    EXPECT_EQ(made(), warm) << "ended effects are reused, not made anew";
}

}  // namespace

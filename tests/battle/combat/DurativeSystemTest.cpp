#include "battle/combat/DurativeSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/combat/ActionBuilder.h"
#include "battle/combat/SummonSystem.h"
#include "battle/presentation/EffectSystem.h"
#include "platform/engine/Log.h"
#include "tests/battle/combat/CombatWorld.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;
using ETargetType = ActionData::ETargetType;

// A friendly carrier at the origin, with the summon upkeep advancing its age by 0.1 a frame.
class DurativeSystemTest : public ::testing::TestWithParam<int> {
protected:
    DurativeSystemTest() : m_battle(GetParam()) {
        m_owner = m_battle.Unit<FriendForcesTag>({0.0f, -6.0f});
        m_carrier = m_battle.Carrier<FriendForcesTag>({0.0f, 0.0f}, m_owner);
    }

    DurativeActionData Action(ActionData action) {
        DurativeActionData a;
        a.actionData = action;
        a.srcData = {uint8_t(EFromType::Ability), 301, 0};
        return a;
    }
    static ActionData EnemyDamage(float radius) {
        return ActionBuilder::Create(ETargetType::Enemy)
            .Shape(ShapeComp(radius))
            .Damage(EffectValue(1.0f, 0.0f, 0.0f), uint8_t(EElementType::Water))
            .Build();
    }
    void Give(const DurativeActionData& a) {
        m_battle.Em().GetBuffer<DurativeActionBuffer>(m_carrier).Add(DurativeActionBuffer{a});
    }
    DurativeActionData Kept(int i = 0) {
        return m_battle.Em().GetBuffer<DurativeActionBuffer>(m_carrier)[i].durativeActionData;
    }
    int Hits(const std::vector<Entity>& units) {
        int hit = 0;
        for (const Entity e : units)
            hit += m_battle.Life(e) < 100.0f;
        return hit;
    }

    // The effect system shows that effect requests reach it: the hub serves and ends them in the frame
    // they appear.
    CombatWorld<SummonSystem, DurativeSystem, EffectSystem> m_battle;
    Entity m_owner;
    Entity m_carrier;
};

INSTANTIATE_TEST_SUITE_P(Workers, DurativeSystemTest, ::testing::Values(0, 4));

// Firings wait for the delay, then fall at the carrier's ages interval, 2 x interval, ...: after a long
// delay every frame fires until the count catches up; `once` reaches each unit a single time.
TEST_P(DurativeSystemTest, ActionsFireAfterTheirDelayOnTheCarriersAgeAndOnceReachesEachUnitOnce) {
    const Entity a = m_battle.Unit<EnemyForcesTag>({1.0f, 0.0f});
    const Entity b = m_battle.Unit<EnemyForcesTag>({-1.0f, 0.0f});
    const Entity outside = m_battle.Unit<EnemyForcesTag>({5.0f, 0.0f});
    DurativeActionData once = Action(EnemyDamage(2.0f));
    once.delay = 0.25f;
    once.interval = 0.05f;
    once.once = true;
    Give(once);
    DurativeActionData every =
        Action(ActionBuilder::Create(ETargetType::Enemy).Shape(ShapeComp(0.1f)).Build());
    Give(every);  // interval 0: every frame, reaching nobody
    std::vector<int> counts;
    for (int frame = 1; frame <= 8; ++frame) {
        m_battle.Step();
        counts.push_back(Kept(0).triggerCount);
        EXPECT_EQ(Kept(1).triggerCount, frame);
        EXPECT_EQ(Kept(0).isTrigger, frame >= 4);
    }
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Hits({a, b}), 2);
    EXPECT_EQ(m_battle.Life(outside), 100.0f);
    // One hit each: both lost the same single blow's worth.
    EXPECT_EQ(m_battle.Life(a), m_battle.Life(b));
    const auto records = m_battle.Em().GetBuffer<EntityStorageBuffer>(m_carrier);
    ASSERT_EQ(records.Length(), 2);
    EXPECT_EQ(records[0].storageData.directSrcType, uint8_t(EStorageDirectSrcType::DurativeDamage));
    EXPECT_EQ(records[0].storageData.useType, uint8_t(EStorageUseType::StoreHitsEntity));
}

// FixedCount uses up its count on the last units collected and ends the carrier when asked; a count of 0
// still hits one. Detection hits nobody, completes a Once action and ends a carrier that ends on a hit.
TEST_P(DurativeSystemTest, StopModesCompleteOnTheirHitsAndEndTheCarrier) {
    std::vector<Entity> enemies;
    for (int i = 0; i < 5; ++i)
        enemies.push_back(m_battle.Unit<EnemyForcesTag>({-1.0f + 0.5f * float(i), 0.5f}));
    for (const int count : {3, 0}) {
        SCOPED_TRACE(count);
        for (const Entity e : enemies)
            m_battle.Em().SetComponent(e, LifeStateComp{100.0f, 100.0f});
        m_battle.Em().GetBuffer<DurativeActionBuffer>(m_carrier).Clear();
        SummonData summon = m_battle.Get<SummonData>(m_carrier);
        summon.destroyOnFixHitEnd = true;
        summon.waitForDestroy = false;
        m_battle.Em().SetComponent(m_carrier, summon);
        DurativeActionData fixed = Action(EnemyDamage(3.0f));
        fixed.stopMode = uint8_t(EDurativeStopMode::FixedCount);
        fixed.hitCount = count;
        Give(fixed);
        m_battle.Step();
        EXPECT_EQ(Hits(enemies), count == 0 ? 1 : count);
        EXPECT_TRUE(Kept().completed);
        EXPECT_TRUE(m_battle.Get<SummonData>(m_carrier).waitForDestroy);
    }

    const Entity mine =
        m_battle.Carrier<FriendForcesTag>({4.0f, 4.0f}, m_owner, SummonData{.destroyOnHit = true});
    DurativeActionData detect = Action(EnemyDamage(1.0f));
    detect.detectOnly = true;
    detect.stopMode = uint8_t(EDurativeStopMode::Once);
    m_battle.Em().GetBuffer<DurativeActionBuffer>(mine).Add(DurativeActionBuffer{detect});
    m_battle.Step();
    EXPECT_FALSE(m_battle.Get<SummonData>(mine).waitForDestroy);
    const Entity walker = m_battle.Unit<EnemyForcesTag>({4.5f, 4.0f});
    m_battle.Step();
    EXPECT_TRUE(m_battle.Get<SummonData>(mine).waitForDestroy);
    EXPECT_TRUE(m_battle.Em().GetBuffer<DurativeActionBuffer>(mine)[0].durativeActionData.completed);
    EXPECT_EQ(m_battle.Life(walker), 100.0f);
}

// Owner actions only count; linkage triggers and effects come with every firing, reaching anyone or
// not; a damage's buff lands whether the blow hit or missed, and an unknown buff id is logged.
TEST_P(DurativeSystemTest, FiringsLeaveTheirTailAndDamageBuffsLandOnDodgers) {
    Ecs::BlobStore store;
    const auto setting = store.Create<BuffSetting>([](Ecs::BlobBuilder&, BuffSetting& s) { s.id = 7; });
    CoreData::BuffSettingMap = CoreData::SettingMap<BuffSetting>(4, Ecs::Allocator::Persistent);
    CoreData::BuffSettingMap.TryAdd(7, setting);
    const Entity dodger = m_battle.Unit<EnemyForcesTag>({1.0f, 0.0f});
    PropertyComp clumsy = m_battle.Get<PropertyComp>(m_carrier);
    clumsy.finalProperty.hitRate = 0.0f;  // one blow in five lands
    m_battle.Em().SetComponent(m_carrier, clumsy);
    Give(Action(ActionBuilder::Create(ETargetType::Owner).Effect(5).Burst().Build()));
    Give(Action(
        ActionBuilder::Create(ETargetType::Enemy).Shape(ShapeComp(0.1f)).Effect(6).Burst().Slash().Build()));
    Give(Action(ActionBuilder::Create(ETargetType::Enemy)
                    .Shape(ShapeComp(2.0f))
                    .DamageAndAddBuff(EffectValue(1.0f, 0.0f, 0.0f), 1, 7)
                    .Build()));
    Give(Action(ActionBuilder::Create(ETargetType::Enemy)
                    .Shape(ShapeComp(2.0f))
                    .DamageAndAddBuff(EffectValue(1.0f, 0.0f, 0.0f), 1, 8)
                    .Build()));
    const Engine::LogCapture log;
    m_battle.Step();
    m_battle.Step();
    EXPECT_EQ(Kept(0).triggerCount, 2);
    EXPECT_FALSE(Kept(0).isTrigger);
    EXPECT_TRUE(Kept(1).isTrigger);
    // The second frame's playback made the first frame's: one effect (served at once: its id names no
    // template), one burst and one slash.
    EXPECT_TRUE(log->Contains("no effect template has the id 6"));
    EXPECT_FALSE(log->Contains("no effect template has the id 5"));
    EXPECT_EQ(m_battle.Count<BurstLinkageTag>(), 1);
    EXPECT_EQ(m_battle.Count<SlashLinkageTag>(), 1);
    ASSERT_EQ(m_battle.Em().GetBuffer<BuffBuffer>(dodger).Length(), 1);
    EXPECT_TRUE(log->Contains("buff 8 is not in the buff settings"));
    CoreData::BuffSettingMap.Dispose();
}

// A turning carrier flies back once when its time is up, and may damage again whom it damaged before.
TEST_P(DurativeSystemTest, ATurningCarrierComesBackOnceAndHitsAgain) {
    const Entity enemy = m_battle.Unit<EnemyForcesTag>({1.0f, 0.0f});
    m_battle.Em().SetComponent(m_carrier, SummonData{.duration = 0.3f});
    m_battle.Em().AddComponent(m_carrier, SimpleMovementComp{false, {2.0f, 0.0f}});
    m_battle.Em().AddComponent<TurnBackAndClearDamageWhenEndComp>(m_carrier);
    DurativeActionData once = Action(EnemyDamage(2.0f));
    once.once = true;
    Give(once);
    m_battle.Step();
    const float afterFirst = m_battle.Life(enemy);
    EXPECT_LT(afterFirst, 100.0f);
    for (int i = 0; i < 3; ++i)
        m_battle.Step();
    EXPECT_FALSE(m_battle.Get<SummonData>(m_carrier).waitForDestroy);
    EXPECT_EQ(m_battle.Get<SimpleMovementComp>(m_carrier).velocity.x, -2.0f);
    m_battle.Step();
    EXPECT_FALSE(m_battle.Em().HasComponent<TurnBackAndClearDamageWhenEndComp>(m_carrier));
    EXPECT_LT(m_battle.Life(enemy), afterFirst);
}

// Pulls go toward the centre or onto the long centre line, eased when slow; pushes go away, along +x at
// speed 1 from the very centre; fixed units stay.
TEST_P(DurativeSystemTest, AreasPullAndPushTheUnitsInside) {
    Ecs::EntityManager& em = m_battle.Em();
    const auto Area = [&](float2 pos) {
        const Entity e = m_battle.Carrier<FriendForcesTag>(pos, m_owner);
        return e;
    };
    const Entity pull = Area({-5.0f, 0.0f});
    em.AddComponent(pull, DurativeAttractComp{.effectShape = ShapeComp(1.5f), .speed = 3.0f});
    const Entity atPullCentre = m_battle.Unit<EnemyForcesTag>({-5.0f, 0.0f});
    const Entity nearPull = m_battle.Unit<EnemyForcesTag>({-4.0f, 0.0f});
    const Entity fixed = m_battle.Unit<EnemyForcesTag>({-6.0f, 0.0f});
    em.AddComponent<FixTag>(fixed);
    em.SetComponent(fixed, MovementComp{true, {0.5f, 0.0f}, {}});

    const Entity line = Area({5.0f, 0.0f});
    em.AddComponent(line, DurativeAttractComp{
                              .effectShape = ShapeComp(float2{4.0f, 1.0f}), .isLine = true, .speed = 2.0f});
    const Entity belowLine = m_battle.Unit<EnemyForcesTag>({7.0f, -0.5f});

    const Entity slow = Area({0.0f, 5.0f});
    em.AddComponent(
        slow, DurativeAttractComp{.effectShape = ShapeComp(1.5f), .isSlowAttract = true, .speed = 2.0f});
    const Entity runner = m_battle.Unit<EnemyForcesTag>({1.0f, 5.0f});
    em.SetComponent(runner, MovementComp{false, {5.0f, 0.0f}, {}});

    const Entity push = Area({0.0f, -3.0f});
    em.AddComponent(push, DurativeRepelComp{.effectShape = ShapeComp(1.5f), .speed = 4.0f});
    const Entity atPushCentre = m_battle.Unit<EnemyForcesTag>({0.0f, -3.0f});
    const Entity nearPush = m_battle.Unit<EnemyForcesTag>({0.0f, -2.0f});

    m_battle.Step();
    const auto velocity = [&](Entity e) { return m_battle.Get<MovementComp>(e).velocity; };
    EXPECT_EQ(velocity(atPullCentre), float2(0.0f, 0.0f));
    EXPECT_EQ(velocity(nearPull), float2(-3.0f, 0.0f));
    EXPECT_FALSE(m_battle.Get<MovementComp>(nearPull).sleep);
    EXPECT_EQ(velocity(fixed), float2(0.5f, 0.0f));
    EXPECT_EQ(velocity(belowLine), float2(0.0f, 2.0f));
    EXPECT_EQ(velocity(runner), float2(3.0f, 0.0f));
    EXPECT_EQ(velocity(atPushCentre), float2(1.0f, 0.0f));
    EXPECT_EQ(velocity(nearPush), float2(0.0f, 4.0f));
}

// A line pull on a circle goes to the centre; a rectangle taller than wide pulls along +-x onto x = c.x.
// Walkers and drifters are moved, a unit with neither movement component is not.
TEST_P(DurativeSystemTest, LinePullsNeedARectangleAndMoveOnlyWhatCanMove) {
    Ecs::EntityManager& em = m_battle.Em();
    const Entity circle = m_battle.Carrier<FriendForcesTag>({-5.0f, 0.0f}, m_owner);
    em.AddComponent(circle,
                    DurativeAttractComp{.effectShape = ShapeComp(1.5f), .isLine = true, .speed = 2.0f});
    const Entity offCentre = m_battle.Unit<EnemyForcesTag>({-4.4f, 0.8f});

    const Entity tall = m_battle.Carrier<FriendForcesTag>({5.0f, 0.0f}, m_owner);
    em.AddComponent(tall, DurativeAttractComp{
                              .effectShape = ShapeComp(float2{1.0f, 4.0f}), .isLine = true, .speed = 2.0f});
    const Entity leftOfLine = m_battle.Unit<EnemyForcesTag>({4.5f, 2.0f});
    const Entity rightOfLine = m_battle.Unit<EnemyForcesTag>({5.5f, -3.0f});

    const Entity pull = m_battle.Carrier<FriendForcesTag>({0.0f, 5.0f}, m_owner);
    em.AddComponent(pull, DurativeAttractComp{.effectShape = ShapeComp(1.5f), .speed = 3.0f});
    const Entity drifter = m_battle.Unit<EnemyForcesTag>({1.0f, 5.0f});
    em.RemoveComponent<MovementComp>(drifter);
    em.AddComponent(drifter, SimpleMovementComp{true, {7.0f, 7.0f}});
    const Entity still = m_battle.Unit<EnemyForcesTag>({-1.0f, 5.0f});
    em.RemoveComponent<MovementComp>(still);

    m_battle.Step();
    const auto velocity = [&](Entity e) { return m_battle.Get<MovementComp>(e).velocity; };
    EXPECT_FLOAT_EQ(velocity(offCentre).x, -1.2f);
    EXPECT_FLOAT_EQ(velocity(offCentre).y, -1.6f);
    EXPECT_EQ(velocity(leftOfLine), float2(2.0f, 0.0f));
    EXPECT_EQ(velocity(rightOfLine), float2(-2.0f, 0.0f));
    EXPECT_EQ(m_battle.Get<SimpleMovementComp>(drifter).velocity, float2(-3.0f, 0.0f));
    EXPECT_FALSE(em.HasComponent<MovementComp>(still));
    EXPECT_FALSE(em.HasComponent<SimpleMovementComp>(still));
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(still).Value.xy(), float2(-1.0f, 5.0f));
}

// Only FixedTime ends an area: it pulls or pushes while its timer is below the duration and in the frame
// that finds it there, then never again; an area of any other mode goes on.
TEST_P(DurativeSystemTest, AreasEndOnlyOnFixedTime) {
    struct Case {
        const char* name;
        bool attract;
        EDurativeStopMode mode;
        float2 pos;
        std::vector<bool> moves;  // per frame
    };
    const std::vector<Case> cases = {
        {"AttractFixedTime",
         true,
         EDurativeStopMode::FixedTime,
         {-5.0f, 0.0f},
         {true, true, true, false, false}},
        {"RepelFixedTime",
         false,
         EDurativeStopMode::FixedTime,
         {5.0f, 0.0f},
         {true, true, true, false, false}},
        {"AttractOnce", true, EDurativeStopMode::Once, {0.0f, 5.0f}, {true, true, true, true, true}},
        {"RepelFixedCount",
         false,
         EDurativeStopMode::FixedCount,
         {0.0f, -3.0f},
         {true, true, true, true, true}},
    };
    Ecs::EntityManager& em = m_battle.Em();
    std::vector<Entity> areas, units;
    for (const Case& c : cases) {
        const Entity area = m_battle.Carrier<FriendForcesTag>(c.pos, m_owner);
        // 0.15 s: the timer stands at 0, 0.1 and 0.2 in the first three frames.
        if (c.attract)
            em.AddComponent(area, DurativeAttractComp{.duration = 0.15f,
                                                      .stopMode = uint8_t(c.mode),
                                                      .effectShape = ShapeComp(1.5f),
                                                      .speed = 3.0f});
        else
            em.AddComponent(area, DurativeRepelComp{.duration = 0.15f,
                                                    .stopMode = uint8_t(c.mode),
                                                    .effectShape = ShapeComp(1.5f),
                                                    .speed = 3.0f});
        areas.push_back(area);
        units.push_back(m_battle.Unit<EnemyForcesTag>(c.pos + float2(1.0f, 0.0f)));
    }
    const float2 untouched(9.0f, 9.0f);
    for (size_t frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        for (const Entity unit : units)
            em.SetComponent(unit, MovementComp{false, untouched, {}});
        m_battle.Step();
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].name);
            EXPECT_EQ(m_battle.Get<MovementComp>(units[i]).velocity != untouched, cases[i].moves[frame]);
            const bool completed = cases[i].attract ? m_battle.Get<DurativeAttractComp>(areas[i]).completed
                                                    : m_battle.Get<DurativeRepelComp>(areas[i]).completed;
            EXPECT_EQ(completed, cases[i].mode == EDurativeStopMode::FixedTime && frame >= 2);
        }
    }
}

// Growth starts after the delay, one step a frame, the last step not clipped.
TEST_P(DurativeSystemTest, ShapesGrowByStepsAfterTheirDelay) {
    Give(Action(ActionBuilder::Create(ETargetType::Enemy).Shape(ShapeComp(1.0f)).Build()));
    m_battle.Em().AddComponent(m_carrier, AutoUpScaleDurativeActionComp{0.15f, 0.4f, 1.0f});
    for (int i = 0; i < 6; ++i)
        m_battle.Step();
    EXPECT_FLOAT_EQ(Kept().actionData.effectShape.float2Params.x, 2.2f);
    EXPECT_FLOAT_EQ(Kept().actionData.effectShape.float2Params.y, 1.2f);  // now a sector
}

}  // namespace

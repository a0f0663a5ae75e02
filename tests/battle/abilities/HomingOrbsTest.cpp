#include "battle/abilities/HomingOrbs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/combat/DurativeSystem.h"
#include "battle/combat/ElementExtensions.h"
#include "battle/combat/FinalSystem.h"
#include "battle/combat/LockTraceSystem.h"
#include "battle/combat/SummonSystem.h"
#include "battle/world/MovementSystem.h"
#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;
using float4 = Ecs::Math::float4;

// Homing shots under key 62 (Sage's, homing from the start) and 63 (the phoenix's, straight at first), from
// a Water caster of water damage 20 at (0, -6), in a battle whose summons age, fly, home, run their
// records and whose timers run out.
class HomingOrbsTest : public AbilityHarnessOf<SummonSystem, DurativeSystem, LockTraceSystem, FinalSystem,
                                               PhysicsSystemGroup, MovementSystem> {
protected:
    HomingOrbsTest() : m_templates(2, Ecs::Allocator::Persistent) {
        Ecs::EntityManager& em = m_battle.Em();
        const Entity sage = em.CreatePrefab(
            Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, PropertyComp, IdentityComp, OwnerComp,
                               SummonData, LockTraceComp, Ecs::MaterialColor, FriendForcesTag>());
        em.AddBuffer<ActionAfterLockTraceBuffer>(sage);
        m_templates.TryAdd(62, sage);
        const Entity phoenix = em.CreatePrefab(
            Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, SimpleMovementComp, PropertyComp, IdentityComp,
                               OwnerComp, SummonData, Ecs::MaterialColor, FriendForcesTag>());
        em.AddBuffer<DurativeActionBuffer>(phoenix);
        em.AddBuffer<EntityStorageBuffer>(phoenix);
        m_templates.TryAdd(63, phoenix);
        const Entity hero = Caster({0.0f, -6.0f});
        PropertyComp property = m_battle.Get<PropertyComp>(hero);
        ElementExtensions::GetDamageRef(EElementType(1), property.finalProperty) = 20.0f;
        em.SetComponent(hero, property);
        Buff(9);
    }
    ~HomingOrbsTest() override { m_templates.Dispose(); }

    // One update in `instance`'s state, its commands played.
    void Run(AbilityInstance& instance, float2 aim, Entity target = {}) {
        Data().entityTemplateMap = m_templates;
        instance.aimPos = aim;
        instance.aimTarget = target;
        Update(instance);
        Play();
    }
    std::vector<Entity> Shots() { return m_battle.All<SummonData>(); }
    float2 Where(Entity e) { return m_battle.Get<Ecs::Translation>(e).Value.xy(); }

    Ecs::NativeHashMap<int32_t, Entity> m_templates;
};

// From the caster itself, heading the aim, without a time limit, homing at fp3; on arrival the buff on the
// unit reached, then the burst round it.
TEST_F(HomingOrbsTest, TheSagesShotHomesOnItsTargetWithItsArrivalActions) {
    const Entity target = Target({0.0f, -2.0f});
    Setting(74, T::Sage_BasicAttack, {{0.25f, 0.5f, 1.5f, 6.0f}, {9}, {62, 14}, {}});
    AbilityInstance instance = Spelling();
    Run(instance, {0.0f, -2.0f}, target);
    EXPECT_TRUE(instance.finishAbility);
    ASSERT_EQ(Shots().size(), 1u);
    const Entity shot = Shots()[0];
    EXPECT_EQ(Where(shot), float2(0.0f, -6.0f));
    EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(shot).Value, 0.0f);
    EXPECT_EQ(m_battle.Get<SummonData>(shot).duration, 0.0f);
    EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(shot).Value, float4(0.0f, 0.5f, 1.0f, 1.0f));
    const LockTraceComp homing = m_battle.Get<LockTraceComp>(shot);
    EXPECT_EQ(homing.target, target);
    EXPECT_TRUE(homing.lockRotation);
    EXPECT_FALSE(homing.isCompleted);
    EXPECT_EQ(homing.mode, uint8_t(LockTraceComp::ETraceMode::Speed));
    EXPECT_EQ(homing.floatParams, float2(6.0f, 6.0f));
    const auto arrival = m_battle.Em().GetBuffer<ActionAfterLockTraceBuffer>(shot);
    ASSERT_EQ(arrival.Length(), 2);
    const ActionData buff = arrival[0].traceActionData.actionData;
    EXPECT_EQ(buff.targetType, uint8_t(ActionData::ETargetType::EventTarget));
    EXPECT_EQ(buff.type, uint8_t(ActionData::EActionType::Buff));
    EXPECT_EQ(buff.buffId, 9);
    EXPECT_EQ(buff.elementType, 1);
    EXPECT_EQ(buff.effectValue.elementRate, 0.25f);
    const ActionData burst = arrival[1].traceActionData.actionData;
    EXPECT_EQ(burst.targetType, uint8_t(ActionData::ETargetType::Enemy));
    EXPECT_EQ(burst.type, uint8_t(ActionData::EActionType::Damage));
    EXPECT_TRUE(burst.isBurst);
    EXPECT_EQ(burst.effectShape.float2Params.x, 1.5f);
    EXPECT_EQ(burst.effectValue.elementRate, 0.5f);
    EXPECT_EQ(burst.effectId, 14);
    EXPECT_EQ(arrival[1].traceActionData.srcData.id, 74);
}

TEST_F(HomingOrbsTest, TheSagesShotStaysHomeWhenItsTargetHasNoPosition) {
    const Entity target = Target({0.0f, -2.0f});
    m_battle.Em().DestroyEntity(target);
    Setting(74, T::Sage_BasicAttack, {{0.25f, 0.5f, 1.5f, 6.0f}, {9}, {62, 14}, {}});
    for (const Entity gone : {target, Entity()}) {
        AbilityInstance instance = Spelling();
        Run(instance, {0.0f, -2.0f}, gone);
        EXPECT_TRUE(instance.finishAbility);
        EXPECT_TRUE(Shots().empty());
    }
}

const AbilityHarness::Params kPhoenix{{1.0f, 1.0f, 0.0f, 0.6f, 4.0f, 0.3f, 0.5f, 0.5f}, {9}, {63}, {}};

// The cast: a shot living its timer and 0.1 more, damaging with the buff, and the timer naming it.
TEST_F(HomingOrbsTest, ThePhoenixsShotCarriesItsTimer) {
    Setting(35, T::PhoenixKnight_BasicAttackEx, kPhoenix);
    AbilityInstance instance = Spelling();
    Run(instance, {4.0f, -6.0f});
    EXPECT_TRUE(instance.finishAbility);
    ASSERT_EQ(Shots().size(), 1u);
    const Entity shot = Shots()[0];
    EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(shot).duration, 0.4f);
    EXPECT_EQ(m_battle.Get<SimpleMovementComp>(shot).velocity, float2(4.0f, 0.0f));
    const auto records = m_battle.Em().GetBuffer<DurativeActionBuffer>(shot);
    ASSERT_EQ(records.Length(), 1);
    const DurativeActionData damage = records[0].durativeActionData;
    EXPECT_TRUE(damage.once);
    EXPECT_EQ(damage.actionData.type, uint8_t(ActionData::EActionType::Damage));
    EXPECT_EQ(damage.actionData.buffId, 9);
    EXPECT_EQ(damage.actionData.effectShape.float2Params.x, 0.6f);
    const std::vector<Entity> timers = m_battle.All<EcsTimerEvent>();
    ASSERT_EQ(timers.size(), 1u);
    const EcsTimerEvent timer = m_battle.Get<EcsTimerEvent>(timers[0]);
    EXPECT_EQ(timer.time, 0.3f);
    EXPECT_EQ(timer.eventData.source, m_caster);
    EXPECT_EQ(timer.eventData.cacheEntity, shot);
    EXPECT_EQ(timer.eventData.srcData.id, 35);
}

// With an ally about, the shot turns into an orb when its timer runs out: no time limit, no more straight
// flight, its damage re-armed and a heal added; it homes frame by frame until it reaches the ally and heals
// it. With nobody but the caster on its side it flies straight on and ends with its life. The caster's
// summons last twice as long, so that the shot outlives its timer by several of these long frames.
TEST_F(HomingOrbsTest, ThePhoenixsShotTurnsIntoAHomingOrbWhenItsTimerRunsOut) {
    PropertyComp property = m_battle.Get<PropertyComp>(m_caster);
    property.finalProperty.summonDurationPower = 1.0f;
    m_battle.Em().SetComponent(m_caster, property);
    for (const bool ally : {true, false}) {
        SCOPED_TRACE(ally);
        const Entity friendUnit = ally ? Target<FriendForcesTag>({2.0f, -3.0f}) : Entity();
        if (ally)
            m_battle.Em().SetComponent(friendUnit, LifeStateComp{100.0f, 50.0f});
        Setting(35, T::PhoenixKnight_BasicAttackEx, kPhoenix);
        AbilityInstance instance = Spelling();
        Run(instance, {4.0f, -6.0f});
        const Entity shot = Shots()[0];
        instance = AbilityInstance();  // idle from here on
        int frames = 0, turnedAt = -1;
        float2 last;
        while (m_battle.Em().Exists(shot)) {
            last = Where(shot);
            if (turnedAt < 0 && m_battle.Em().HasComponent<LockTraceComp>(shot)) {
                turnedAt = frames;
                EXPECT_FALSE(m_battle.Em().HasComponent<SimpleMovementComp>(shot));
                EXPECT_EQ(m_battle.Get<LockTraceComp>(shot).target, friendUnit);
                EXPECT_EQ(m_battle.Get<LockTraceComp>(shot).floatParams, float2(4.0f, 4.0f));
                EXPECT_EQ(m_battle.Get<SummonData>(shot).duration, 0.0f);
                const auto records = m_battle.Em().GetBuffer<DurativeActionBuffer>(shot);
                ASSERT_EQ(records.Length(), 2);
                EXPECT_EQ(records[0].durativeActionData.triggerCount, 0) << "re-armed";
                EXPECT_EQ(records[1].durativeActionData.actionData.type,
                          uint8_t(ActionData::EActionType::Heal));
                EXPECT_EQ(records[1].durativeActionData.actionData.targetType,
                          uint8_t(ActionData::ETargetType::Friend));
            }
            Run(instance, {});
            ASSERT_LT(++frames, 40);
        }
        EXPECT_EQ(turnedAt >= 0, ally);
        if (ally) {
            EXPECT_LT(std::hypot(last.x - 2.0f, last.y + 3.0f), 0.6f) << "reached the ally";
            EXPECT_GT(frames, turnedAt + 3) << "homed over several frames";
            EXPECT_GT(m_battle.Life(friendUnit), 50.0f);
            m_battle.Em().DestroyEntity(friendUnit);
        } else {
            EXPECT_LE(frames, 12) << "ended with its life";
        }
        for (const Entity e : m_battle.All<EcsTimerEvent>())
            m_battle.Em().DestroyEntity(e);
    }
}

// Timer records of another caster, of another ability or of a shot that lost its position turn nothing and
// draw nothing, even with an ally about.
TEST_F(HomingOrbsTest, ThePhoenixSkipsTimerRecordsThatAreNotItsLivingShots) {
    Target<FriendForcesTag>({2.0f, -3.0f});
    const Entity stranger = Target<FriendForcesTag>({-2.0f, -3.0f});
    Setting(35, T::PhoenixKnight_BasicAttackEx, kPhoenix);
    BaseComponentData& data = Data();
    data.entityTemplateMap = m_templates;
    const Entity shot = m_battle.Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation, SummonData>());
    SummonData life;
    life.duration = 5.0f;
    m_battle.Em().SetComponent(shot, life);
    const Entity gone = m_battle.Em().CreateEntity(Ecs::Archetype::Of<SummonData>());
    const SourceData mine{uint8_t(EFromType::Ability), 35, 0};
    const SourceData other{uint8_t(EFromType::Ability), 36, 0};
    for (const TimerExpiredEventData record :
         {TimerExpiredEventData{m_caster, mine, gone, {}}, TimerExpiredEventData{m_caster, other, shot, {}},
          TimerExpiredEventData{stranger, mine, shot, {}}})
        data.allTimerExpiredBuffer.Add(TimerExpiredEventBuffer{record});
    const uint32_t state = data.random.state;
    AbilityInstance idle;
    Update(idle);
    Play();
    EXPECT_EQ(m_data.random.state, state);
    EXPECT_FALSE(m_battle.Em().HasComponent<LockTraceComp>(shot));
    EXPECT_EQ(m_battle.Get<SummonData>(shot).duration, 5.0f);
    EXPECT_TRUE(Shots().size() == 2u) << "nothing launched while idle";
}

}  // namespace

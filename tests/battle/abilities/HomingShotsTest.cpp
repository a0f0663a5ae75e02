#include "battle/abilities/HomingShots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/combat/FinalSystem.h"
#include "battle/combat/LockTraceSystem.h"
#include "battle/combat/SummonSystem.h"
#include "battle/world/ECSUtility.h"
#include "tests/battle/abilities/ProjectileHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;

constexpr int32_t kTintedShotKey = 60;
constexpr int32_t kEjectShotKey = 61;
constexpr int32_t kArrivalEffect = 62;

// Homing shots: template 60 of the player's side for the tinted shots, template 61 without a side tag
// for the bouncing one; the systems steer them, run their arrivals and end them.
template <class... Systems>
class HomingHarness : public ProjectileHarnessOf<Systems...> {
protected:
    using Entity = Ecs::Entity;

    HomingHarness() {
        this->template Template<FriendForcesTag, LockTraceComp, ActionAfterLockTraceBuffer>(kTintedShotKey);
        this->template Template<LockTraceComp, ActionAfterLockTraceBuffer, FloatDataBuffer>(kEjectShotKey);
    }
    const AbilitySetting& Eject(int32_t bounces, float range = 2.0f, float speed = 20.0f) {
        return this->Setting(1010, T::Monster_EjectAttack,
                             {{1.0f, 0.0f, speed, range}, {bounces}, {kEjectShotKey}, {}});
    }
};

using HomingShotsTest = HomingHarness<SummonSystem, LockTraceSystem, FinalSystem>;
// Without the systems, so that what the watch writes stays as written.
using EjectWatchTest = HomingHarness<>;

struct ShotCase {
    const char* name;
    T type;
    int32_t key;
    bool enemyCaster;
    float speed;
    ActionData::EActionType kind;
    EffectValue value;
    int32_t buffId, effectId;
    bool tinted;
};

class AShotTest : public HomingShotsTest, public ::testing::WithParamInterface<ShotCase> {};

// From the caster itself, heading toward the aim point, no time limit whatever the summon power, locked on
// the aim target at the member's speed with its arrival action; the tinted shots keep the template's side,
// the bouncing one takes its caster's and carries its counter ip0 - 0.5.
TEST_P(AShotTest, LocksOntoTheAimTargetWithItsArrival) {
    const ShotCase& c = GetParam();
    const Entity caster = c.enemyCaster ? Caster<EnemyForcesTag>({0.0f, -6.0f}) : Caster({0.0f, -6.0f});
    PropertyComp property = m_battle.Get<PropertyComp>(caster);
    property.finalProperty.summonDurationPower = 0.5f;
    m_battle.Em().SetComponent(caster, property);
    const Entity target = c.enemyCaster ? Target<FriendForcesTag>({3.0f, -2.0f}) : Target({3.0f, -2.0f});
    const AbilitySetting& setting = Setting(c.key == kEjectShotKey ? 1010 : 60, c.type,
                                            {{1.0f, 1.1f, 1.2f, 1.3f}, {3}, {c.key, kArrivalEffect}, {}});
    EXPECT_TRUE(Cast({3.0f, -2.0f}, target).finishAbility);
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 0u);
    const Entity shot = OnlySpawned();
    EXPECT_EQ(Where(shot), float2(0.0f, -6.0f));
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(shot).Value.z, 0.0f);
    EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(shot).Value,
                    ECSUtility::VectorToRadians(float2(3.0f, 4.0f)) * 57.29578f);
    EXPECT_FALSE(m_battle.Em().HasComponent<SimpleMovementComp>(shot));
    const SummonData summon = m_battle.Get<SummonData>(shot);
    EXPECT_EQ(summon.duration, 0.0f);
    EXPECT_FALSE(summon.destroyOnHit);
    EXPECT_EQ(m_battle.Get<OwnerComp>(shot).owner, caster);
    EXPECT_EQ(m_battle.Get<IdentityComp>(shot).prefabId, c.key);
    EXPECT_EQ(m_battle.Get<IdentityComp>(shot).srcData.id, setting.id);
    const LockTraceComp trace = m_battle.Get<LockTraceComp>(shot);
    EXPECT_FALSE(trace.isCompleted);
    EXPECT_EQ(trace.duration, 0.0f);
    EXPECT_EQ(trace.timer, 0.0f);
    EXPECT_EQ(trace.lastPos, float2(0.0f, 0.0f));
    EXPECT_EQ(trace.target, target);
    EXPECT_TRUE(trace.lockRotation);
    EXPECT_EQ(trace.mode, uint8_t(LockTraceComp::ETraceMode::Speed));
    EXPECT_EQ(trace.floatParams, float2(c.speed, c.speed));
    const auto arrivals = m_battle.Em().GetBuffer<ActionAfterLockTraceBuffer>(shot);
    ASSERT_EQ(arrivals.Length(), 1);
    const ActionDataAfterLockTrace arrival = arrivals[0].traceActionData;
    EXPECT_EQ(arrival.srcData.fromType, uint8_t(EFromType::Ability));
    EXPECT_EQ(arrival.srcData.id, setting.id);
    EXPECT_EQ(arrival.actionData.targetType, uint8_t(ActionData::ETargetType::EventTarget));
    EXPECT_EQ(arrival.actionData.type, uint8_t(c.kind));
    ExpectEffectValue(arrival.actionData.effectValue, c.value);
    EXPECT_EQ(arrival.actionData.elementType, 1);
    EXPECT_EQ(arrival.actionData.buffId, c.buffId);
    EXPECT_EQ(arrival.actionData.effectId, c.effectId);
    EXPECT_FALSE(arrival.actionData.isBurst);
    EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(shot).Value,
              c.tinted ? Ecs::Math::float4(0.0f, 0.5f, 1.0f, 1.0f) : kTemplateColour);
    EXPECT_EQ(m_battle.Em().HasComponent<FriendForcesTag>(shot), !c.enemyCaster);
    EXPECT_EQ(m_battle.Em().HasComponent<EnemyForcesTag>(shot), c.enemyCaster);
    if (!c.tinted) {
        const auto counters = m_battle.Em().GetBuffer<FloatDataBuffer>(shot);
        ASSERT_EQ(counters.Length(), 1);
        EXPECT_EQ(counters[0].floatData.srcData.id, setting.id);
        EXPECT_EQ(counters[0].floatData.value, 2.5f);
    }
}

using ArrivalKind = ActionData::EActionType;

INSTANTIATE_TEST_SUITE_P(
    Cases, AShotTest,
    ::testing::Values(ShotCase{"WaterKid", T::WaterKid_BasicAttack, kTintedShotKey, false, 1.3f,
                               ArrivalKind::Heal, EffectValue(1.1f, 1.2f, 1.0f), 0, kArrivalEffect, true},
                      ShotCase{"OldRedHood", T::OldRedHood_BasicAttack, kTintedShotKey, false, 1.1f,
                               ArrivalKind::Buff, EffectValue(0.0f, 1.0f, 0.0f), 3, kArrivalEffect, true},
                      ShotCase{"EjectOfThePlayersSide", T::Monster_EjectAttack, kEjectShotKey, false, 1.2f,
                               ArrivalKind::Damage, EffectValue(1.0f, 1.1f, 0.0f), 0, 0, false},
                      ShotCase{"EjectOfTheEnemySide", T::Monster_EjectAttack, kEjectShotKey, true, 1.2f,
                               ArrivalKind::Damage, EffectValue(1.0f, 1.1f, 0.0f), 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An aim target that has gone (no position; for the bouncing shot, no life) sends nothing; the cast
// finishes all the same.
TEST_F(HomingShotsTest, AGoneAimTargetSendsNothingAndTheCastFinishes) {
    Caster();
    const Entity unplaced = Target({3.0f, -2.0f});
    m_battle.Em().RemoveComponent<Ecs::Translation>(unplaced);
    const Entity lifeless = Target({3.0f, -2.0f});
    m_battle.Em().RemoveComponent<LifeStateComp>(lifeless);
    const struct {
        const char* name;
        T type;
        Entity target;
    } rows[] = {{"WaterKidUnplaced", T::WaterKid_BasicAttack, unplaced},
                {"OldRedHoodNobody", T::OldRedHood_BasicAttack, Entity()},
                {"EjectLifeless", T::Monster_EjectAttack, lifeless}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Setting(60, row.type,
                {{1.0f, 1.1f, 1.2f, 1.3f},
                 {3},
                 {row.type == T::Monster_EjectAttack ? kEjectShotKey : kTintedShotKey, 0},
                 {}});
        EXPECT_TRUE(Cast({3.0f, -2.0f}, row.target).finishAbility);
        EXPECT_TRUE(Spawned().empty());
    }
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 0u);
}

// A template without a component the cast sets is a data error of that one write: the shot comes with
// everything else the cast gives it.
TEST_F(HomingShotsTest, ATemplateLackingAComponentLosesThatWriteAlone) {
    Caster();
    Template<FriendForcesTag, ActionAfterLockTraceBuffer>(kTintedShotKey + 3);
    const Entity target = Target({3.0f, -2.0f});
    Setting(60, T::WaterKid_BasicAttack, {{1.0f, 1.1f, 1.2f, 1.3f}, {}, {kTintedShotKey + 3, 0}, {}});
    EXPECT_TRUE(Cast({3.0f, -2.0f}, target).finishAbility);
    const Entity shot = OnlySpawned();
    EXPECT_FALSE(m_battle.Em().HasComponent<LockTraceComp>(shot));
    EXPECT_EQ(m_battle.Em().GetBuffer<ActionAfterLockTraceBuffer>(shot).Length(), 1);
    EXPECT_EQ(m_battle.Get<OwnerComp>(shot).owner, m_caster);
    EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(shot).Value, Ecs::Math::float4(0.0f, 0.5f, 1.0f, 1.0f));
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(m_log->Contains("LockTraceComp"));
}

// A shot of this caster's that ended with its counter at 1.5, at the origin, having just reached `reached`.
class EjectRuleTest : public EjectWatchTest {
protected:
    Entity EndedShot(Entity reached, float counter, Entity owner, int32_t abilityId = 1010) {
        Ecs::EntityManager& em = m_battle.Em();
        const Entity shot = em.CreateEntity(
            Ecs::Archetype::Of<Ecs::Translation, IdentityComp, OwnerComp, SummonData, LockTraceComp>());
        em.SetComponent(shot, Ecs::Translation{{float2(0.0f, 0.0f), 0.0f}});
        em.SetComponent(shot,
                        IdentityComp{kEjectShotKey, SourceData{uint8_t(EFromType::Ability), abilityId, 0}});
        em.SetComponent(shot, OwnerComp{owner});
        em.SetComponent(shot, SummonData{.isDestroy = true, .waitForDestroy = true});
        LockTraceComp trace;
        trace.isCompleted = true;
        trace.target = reached;
        trace.mode = uint8_t(LockTraceComp::ETraceMode::Speed);
        trace.floatParams = {20.0f, 20.0f};
        em.SetComponent(shot, trace);
        em.AddBuffer<FloatDataBuffer>(shot).Add(
            FloatDataBuffer{FloatData{SourceData{uint8_t(EFromType::Ability), abilityId, 0}, counter}});
        return shot;
    }
    // The summon upkeep's report of `shot`'s end, as this frame's events hold it.
    void Ended(Entity shot, Entity owner) {
        auto ends = m_battle.Em().GetBuffer<SummonDestroyEventBuffer>(m_battle.EventEntity());
        ends.Clear();
        ends.Add(SummonDestroyEventBuffer{SummonEventData{owner, shot}});
    }
    bool SentOn(Entity shot) { return !m_battle.Get<SummonData>(shot).isDestroy; }
};

// The shot goes on to another opponent within fp3 of it, never back onto the unit just reached, lowering
// its counter; it ends when none other is in range, when its counter is spent, or when it is not this
// caster's shot of this ability.
TEST_F(EjectRuleTest, SendsTheShotOnToAnotherOpponentInRange) {
    const Entity caster = Caster();
    const Entity rival = Caster();
    m_caster = caster;
    const AbilitySetting& setting = Eject(2);
    const Entity reached = Target({0.0f, 0.3f});
    const Entity other = Target({1.0f, 0.0f});
    const struct {
        const char* name;
        bool otherInRange;
        float counter;
        Entity owner;
        int32_t abilityId;
        bool sentOn;
    } rows[] = {{"OnToTheOther", true, 1.5f, caster, setting.id, true},
                {"LastBounce", true, 0.5f, caster, setting.id, true},
                {"OnlyTheReachedInRange", false, 1.5f, caster, setting.id, false},
                {"CounterSpent", true, 0.0f, caster, setting.id, false},
                {"AnotherCastersShot", true, 1.5f, rival, setting.id, false},
                {"AnotherAbilitysShot", true, 1.5f, caster, 1011, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const float2 otherAt = row.otherInRange ? float2(1.0f, 0.0f) : float2(2.6f, 0.0f);
        m_battle.Em().SetComponent(other, Ecs::Translation{{otherAt, 0.0f}});
        const Entity shot = EndedShot(reached, row.counter, row.owner, row.abilityId);
        Frame();
        Ended(shot, row.owner);
        AbilityInstance idle;
        Update(idle);
        EXPECT_EQ(SentOn(shot), row.sentOn);
        const LockTraceComp trace = m_battle.Get<LockTraceComp>(shot);
        const SummonData summon = m_battle.Get<SummonData>(shot);
        const float counter = m_battle.Em().GetBuffer<FloatDataBuffer>(shot)[0].floatData.value;
        if (row.sentOn) {
            EXPECT_EQ(trace.target, other);
            EXPECT_FALSE(trace.isCompleted);
            EXPECT_FALSE(summon.waitForDestroy);
            EXPECT_EQ(counter, row.counter - 1.0f);
            EXPECT_EQ(trace.floatParams, float2(20.0f, 20.0f)) << "the rest unchanged";
        } else {
            EXPECT_EQ(trace.target, reached);
            EXPECT_TRUE(trace.isCompleted);
            EXPECT_TRUE(summon.waitForDestroy);
            EXPECT_EQ(counter, row.counter);
        }
        m_battle.Em().DestroyEntity(shot);
    }
}

// With three in range, a draw that lands on the unit just reached takes the next one of the list.
TEST_F(EjectRuleTest, ADrawOnTheUnitJustReachedTakesTheNext) {
    const Entity caster = Caster();
    Eject(2);
    const Entity reached = Target({0.0f, 0.3f});
    Target({1.0f, 0.0f});
    Target({-1.0f, 0.0f});
    Frame();
    Targets found;
    CollectTargets(m_data, true, float2(0.0f, 0.0f), ShapeComp(2.0f), 0.0f, found);
    ASSERT_EQ(found.Length(), 3);
    uint32_t seed = 1;
    int k = 0;
    for (; seed < 1000; ++seed) {
        k = Ecs::Math::Random(seed).NextInt(3);
        if (found[k].entity == reached)
            break;
    }
    ASSERT_LT(seed, 1000u);
    const Entity expected = found[(k + 1) % 3].entity;
    found.Dispose();
    const Entity shot = EndedShot(reached, 1.5f, caster);
    Frame(seed);
    Ended(shot, caster);
    AbilityInstance idle;
    Update(idle);
    EXPECT_EQ(m_battle.Get<LockTraceComp>(shot).target, expected);
    EXPECT_NE(m_data.random, Ecs::Math::Random(seed)) << "one draw";
}

struct BounceCase {
    const char* name;
    int32_t ip0;
    int first, second;  // arrivals on the aim target and on its neighbour
};

class ABounceTest : public HomingShotsTest, public ::testing::WithParamInterface<BounceCase> {};

// Frame by frame through the homing systems: ip0 bounces between the aim target and the one opponent near
// it (the unit just reached is never chosen again at once), every arrival striking, then the shot ends;
// the opponent out of range is never reached.
TEST_P(ABounceTest, BouncesIp0TimesThenEnds) {
    const BounceCase& c = GetParam();
    Caster();
    Eject(c.ip0);
    const Entity first = Target({0.0f, -2.0f});
    const Entity second = Target({1.5f, -2.0f});
    const Entity away = Target({6.0f, -2.0f});
    AbilityInstance instance = Cast({0.0f, -2.0f}, first);
    const Entity shot = OnlySpawned();
    instance = AbilityInstance();
    int hits[3] = {0, 0, 0};
    int frames = 0;
    for (; m_battle.Em().Exists(shot) && frames < 80; ++frames) {
        Watch(instance);
        hits[0] += Damages(first);
        hits[1] += Damages(second);
        hits[2] += Damages(away);
    }
    Watch(instance);
    hits[0] += Damages(first);
    hits[1] += Damages(second);
    EXPECT_FALSE(m_battle.Em().Exists(shot));
    EXPECT_EQ(hits[0], c.first);
    EXPECT_EQ(hits[1], c.second);
    EXPECT_EQ(hits[2], 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ABounceTest,
                         ::testing::Values(BounceCase{"None", 0, 1, 0}, BounceCase{"One", 1, 1, 1},
                                           BounceCase{"Three", 3, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

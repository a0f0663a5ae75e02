/*
 * Runs the combat primitives of ActionData against entities in a small world and checks both of
 * their outputs. Life, shields, buffs and velocities change at once through lookups or buffers,
 * while events and linkage entities are only recorded in a command buffer and appear after Play. A
 * typical case sets up a target, calls a primitive, checks the direct changes, plays back and then
 * reads the events. The fixture's buffer and writer belong together and are replaced as a pair.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/combat/BuffExtensions.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/DefaultWorld.h"
#include "battle/world/EventComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/Blob.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/engine/Log.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;

// The primitives on a world of their own; what they record plays back on `Play`.
class ActionDataTest : public ::testing::Test {
protected:
    ActionDataTest() : m_world(DefaultWorld::Open(std::make_unique<Ecs::InlineExecutor>())) {
        m_ecb = Ecs::CommandBuffer::Create();
        m_writer = m_ecb.AsParallelWriter();
    }

    Ecs::EntityManager& Em() { return m_world->GetEntityManager(); }
    // LifeStateComp takes the maximum first, so a target has 100 at most and `life` left. The
    // shield and buff buffers start empty but present, for the lookups and AddBuff to work on.
    Entity Target(float life = 100.0f) {
        const Entity e = Em().CreateEntity(Ecs::Archetype::Of<LifeStateComp>());
        Em().SetComponent(e, LifeStateComp{100.0f, life});
        Em().AddBuffer<ShieldBuffer>(e);
        Em().AddBuffer<BuffBuffer>(e);
        return e;
    }
    // Both reset flags are on, so a second add of the buff is expected to restart its trigger and
    // duration timers. The setting is built in m_store, which lives as long as the fixture.
    Ecs::BlobRef<BuffSetting> Setting(int32_t id) {
        return m_store.Create<BuffSetting>([id](Ecs::BlobBuilder&, BuffSetting& s) {
            s.id = id;
            s.resetTriggerTimer = true;
            s.resetDurationTimer = true;
        });
    }
    // A played buffer takes no more commands: recording goes on in a new one.
    void Play() {
        m_ecb.Playback(Em());
        m_ecb = Ecs::CommandBuffer::Create();
        m_writer = m_ecb.AsParallelWriter();
    }
    // Copies the T events that exist in the world now. Without a Play beforehand the result lacks
    // what the primitives have just recorded.
    template <class T>
    std::vector<T> Events() {
        std::vector<T> found;
        // The query's type depends on T here, so `template` is needed for ForEach<T> to parse as a
        // template call.
        Em().CreateQuery(Ecs::QueryDesc().All<T>()).template ForEach<T>([&](const T& e) {
            found.push_back(e);
        });
        return found;
    }
    // Strikes with effect rate 1 and element 1. The life and shield lookups are written during the
    // call, so a test can read the new life before Play; the DamageEvent waits in m_writer.
    ActionData::DamageResult Hit(Entity target, const Property& attacker, const Property& victim,
                                 Ecs::Math::Random& random) {
        return ActionData::Damage(m_src, EffectValue(1.0f, 0.0f, 0.0f), 1, m_source, target, attacker, victim,
                                  Em().GetComponentLookup<LifeStateComp>(),
                                  Em().GetBufferLookup<ShieldBuffer>(), m_writer, random);
    }

    std::unique_ptr<Ecs::World> m_world;
    Ecs::CommandBuffer m_ecb;
    Ecs::CommandBuffer::ParallelWriter m_writer;
    Ecs::BlobStore m_store;
    SourceData m_src{uint8_t(EFromType::Ability), 301, 2};
    // A handle made by hand, not by CreateEntity; the tests only compare it with the source that
    // events and buffs report.
    Entity m_source = Entity{90, 1};
};

// A hit takes the shields first and reports the life before it; a miss changes nothing.
TEST_F(ActionDataTest, DamageHitsThroughShieldsAndAMissChangesNothing) {
    Property attacker;
    attacker.attackDamage = 30.0f;
    attacker.hitRate = 1.0f;
    const Entity target = Target(80.0f);
    Em().GetBuffer<ShieldBuffer>(target).Add(ShieldBuffer{ShieldData{1, 0, 10.0f}});
    Ecs::Math::Random random(7);
    const ActionData::DamageResult hit = Hit(target, attacker, Property{}, random);
    ASSERT_FALSE(hit.flags.x);
    // The expected life is worked out from the reported damage, less the 10 the shield absorbs: a
    // reported 30 would leave 80 - (30 - 10) = 60.
    EXPECT_EQ(Em().GetComponent<LifeStateComp>(target).currentLife, 80.0f - (hit.damage - 10.0f));
    EXPECT_EQ(Em().GetBuffer<ShieldBuffer>(target).Length(), 0);
    Play();
    const auto damages = Events<DamageEvent>();
    ASSERT_EQ(damages.size(), 1u);
    EXPECT_EQ(damages[0].rawLife, 80.0f);
    EXPECT_EQ(damages[0].damage, hit.damage);
    EXPECT_EQ(damages[0].murder, m_source);
    EXPECT_EQ(damages[0].victim, target);
    EXPECT_EQ(damages[0].srcData.id, 301);

    // With no hit rate a hit lands one time in five: some seed misses.
    Property clumsy = attacker;
    clumsy.hitRate = 0.0f;
    const Entity dodger = Target();
    const auto shields = Em().GetBuffer<ShieldBuffer>(dodger);
    ActionData::DamageResult missed;
    // The loop ends at the first miss. A hit that lands uses up life and shield, so both are
    // restored before each try; otherwise the checks after the loop could not tell a miss from
    // earlier hits.
    for (uint32_t seed = 1; seed < 100 && !missed.flags.x; ++seed) {
        Em().SetComponent(dodger, LifeStateComp{100.0f, 50.0f});
        shields.Clear();
        shields.Add(ShieldBuffer{ShieldData{1, 0, 10.0f}});
        // The factor is odd, so the product modulo 2^32 is non-zero and different for each seed
        // from 1 to 99.
        Ecs::Math::Random draws(seed * 2654435761u);
        missed = Hit(dodger, clumsy, Property{}, draws);
    }
    ASSERT_TRUE(missed.flags.x);
    EXPECT_EQ(missed.damage, 0.0f);
    EXPECT_EQ(Em().GetComponent<LifeStateComp>(dodger).currentLife, 50.0f);
    EXPECT_EQ(Em().GetBuffer<ShieldBuffer>(dodger)[0].shieldData.value, 10.0f);
}

TEST_F(ActionDataTest, HealIsCappedAtMaximumLifeAndReportsThePointsComputed) {
    Property healer;
    healer.attackDamage = 50.0f;
    const Entity patient = Target(90.0f);
    Ecs::Math::Random random(3);
    const float points =
        ActionData::Heal(m_src, EffectValue(1.0f, 0.0f, 0.0f), 1, m_source, patient, healer, Property{},
                         Em().GetComponentLookup<LifeStateComp>(), m_writer, random);
    // Attack 50 at rate 1, no heal power and no critical heal: 50, of which 10 fit.
    EXPECT_FLOAT_EQ(points, 50.0f);
    EXPECT_EQ(Em().GetComponent<LifeStateComp>(patient).currentLife, 100.0f);
    Play();
    const auto heals = Events<HealEvent>();
    ASSERT_EQ(heals.size(), 1u);
    EXPECT_EQ(heals[0].rawLife, 90.0f);
    EXPECT_EQ(heals[0].healPoint, points);
    EXPECT_EQ(heals[0].doctor, m_source);
}

// A second add refreshes the first instance found from the front: new source and srcData, the
// first add's snapshot, element and value, the trigger timer at 0.001. An unknown id adds nothing.
TEST_F(ActionDataTest, AddBuffRefreshesTheFirstMatchAndSkipsUnknownIds) {
    const Entity target = Target();
    const auto buffs = Em().GetBuffer<BuffBuffer>(target);
    const auto setting = Setting(7);
    BuffProperty first;
    first.attackDamage = 11.0f;
    EXPECT_TRUE(
        ActionData::AddBuff(7, m_src, EffectValue(1.0f, 0.0f, 0.0f), 2, m_source, first, setting, buffs));
    // Ageing the buff by hand gives the refresh something to undo: the duration goes back from 1.5
    // to 0, and IsValid holds again in spite of waitForDestroy. Reinterpret gives a view on the
    // same elements, so the writes reach the target's buffer.
    buffs.Reinterpret<BuffInstance>()[0].durationTimer = 1.5f;
    buffs.Reinterpret<BuffInstance>()[0].waitForDestroy = true;
    const SourceData later{uint8_t(EFromType::Linkage), 61, 0};
    const Entity newSource{91, 1};
    // This overload passes no value, element or property, so the refresh has only a source and
    // srcData to write. The false tells that no new instance was added.
    EXPECT_FALSE(ActionData::AddBuff(7, later, newSource, setting, buffs));
    ASSERT_EQ(buffs.Length(), 1);
    const BuffInstance refreshed = buffs[0].buffInstance;
    EXPECT_EQ(refreshed.buffSrc, newSource);
    EXPECT_EQ(refreshed.srcData.id, 61);
    EXPECT_EQ(refreshed.property.attackDamage, 11.0f);
    EXPECT_EQ(refreshed.elementType, 2);
    EXPECT_EQ(refreshed.effectValue.effectRate, 1.0f);
    EXPECT_EQ(refreshed.triggerTimer, 0.001f);
    EXPECT_EQ(refreshed.durationTimer, 0.0f);
    EXPECT_TRUE(refreshed.IsValid());
    EXPECT_EQ(BuffExtensions::IndexOf(buffs.Reinterpret<BuffInstance>(), 7), 0);

    const Engine::LogCapture log;
    EXPECT_FALSE(ActionData::AddBuff(8, m_src, m_source, Ecs::BlobRef<BuffSetting>{}, buffs));
    EXPECT_EQ(buffs.Length(), 1);
    EXPECT_TRUE(log->Contains("buff 8 is not in the buff settings"));
    EXPECT_EQ(BuffExtensions::IndexOf(buffs.Reinterpret<BuffInstance>(), 8), -1);
    // The instance stays in the buffer, but IndexValidOf passes over an interrupted one and gives
    // -1.
    buffs.Reinterpret<BuffInstance>()[0].isInterrupt = true;
    EXPECT_EQ(BuffExtensions::IndexValidOf(buffs.Reinterpret<BuffInstance>(), 7), -1);
}

// A zero velocity stops and wakes a unit; a fixed unit and one without movement stay as they are.
TEST_F(ActionDataTest, SetVelocityWritesWhateverMovementTheTargetHas) {
    const Entity mover = Em().CreateEntity(Ecs::Archetype::Of<MovementComp>());
    Em().SetComponent(mover, MovementComp{true, {3.0f, 0.0f}, {1.0f, 1.0f}});
    const Entity simple = Em().CreateEntity(Ecs::Archetype::Of<SimpleMovementComp>());
    Em().SetComponent(simple, SimpleMovementComp{true, {0.0f, 2.0f}});
    const Entity fixed = Em().CreateEntity(Ecs::Archetype::Of<MovementComp, FixTag>());
    Em().SetComponent(fixed, MovementComp{true, {3.0f, 0.0f}, {}});
    const auto movements = Em().GetComponentLookup<MovementComp>();
    const auto simples = Em().GetComponentLookup<SimpleMovementComp>();
    const auto fixes = Em().GetComponentLookup<FixTag>();
    // One call serves the three kinds of unit: the lookups decide which component is written, and
    // FixTag keeps the velocity of 3 and the sleep flag in place.
    for (const Entity e : {mover, simple, fixed})
        ActionData::SetVelocity(e, {0.0f, 0.0f}, movements, simples, fixes);
    EXPECT_FALSE(Em().GetComponent<MovementComp>(mover).sleep);
    EXPECT_EQ(Em().GetComponent<MovementComp>(mover).velocity.x, 0.0f);
    EXPECT_EQ(Em().GetComponent<MovementComp>(mover).pushVelocity.x, 1.0f);
    EXPECT_EQ(Em().GetComponent<SimpleMovementComp>(simple).velocity.y, 0.0f);
    EXPECT_TRUE(Em().GetComponent<SimpleMovementComp>(simple).canDecay);
    EXPECT_EQ(Em().GetComponent<MovementComp>(fixed).velocity.x, 3.0f);
    EXPECT_TRUE(Em().GetComponent<MovementComp>(fixed).sleep);

    // Eased: at most 2 toward the asked velocity, or all of it when nearer.
    Em().SetComponent(mover, MovementComp{false, {5.0f, 0.0f}, {}});
    // From 5 toward -5 the gap is 10, so the step is limited to 2 and gives 3. For the simple
    // unit, at 0 since the loop above, the gap of 1 is below 2 and the velocity lands on 1.
    ActionData::SetVelocityLerp(mover, {-5.0f, 0.0f}, 2.0f, movements, simples, fixes);
    EXPECT_EQ(Em().GetComponent<MovementComp>(mover).velocity.x, 3.0f);
    ActionData::SetVelocityLerp(simple, {0.0f, 1.0f}, 2.0f, movements, simples, fixes);
    EXPECT_EQ(Em().GetComponent<SimpleMovementComp>(simple).velocity.y, 1.0f);
}

// The trigger entities carry the owner, side, point and the property with the action's element,
// which the caller's property keeps.
TEST_F(ActionDataTest, LinkageTriggersTakeTheActionsElement) {
    const auto burst = Ecs::Archetype::Of<Ecs::Translation, OwnerComp, IdentityComp, PropertyComp,
                                          FixedTimeLifeComp, BurstLinkageTag>();
    const auto slash = Ecs::Archetype::Of<Ecs::Translation, ShapeComp, EulerAngle2D, OwnerComp, IdentityComp,
                                          PropertyComp, FixedTimeLifeComp, SlashLinkageTag>();
    Property property;
    property.elementType = 1;
    const Entity owner{92, 1};
    // Neither archetype holds a side tag; the bool picks it, FriendForcesTag for true and
    // EnemyForcesTag for false.
    ActionData::CreateBurstLinkage(m_src, burst, owner, true, {1.0f, 2.0f}, 3, property, m_writer);
    EXPECT_EQ(property.elementType, 3);
    ActionData::CreateSlashLinkage(m_src, slash, owner, false, {4.0f, 5.0f}, 90.0f,
                                   ShapeComp(float2{1.0f, 2.0f}), 5, property, m_writer);
    Play();
    const Entity b = Em().CreateQuery(Ecs::QueryDesc().All<BurstLinkageTag>()).FirstEntity();
    EXPECT_TRUE(Em().HasComponent<FriendForcesTag>(b));
    EXPECT_EQ(Em().GetComponent<Ecs::Translation>(b).Value.y, 2.0f);
    EXPECT_EQ(Em().GetComponent<IdentityComp>(b).prefabId, int32_t(ESpecialPrefabId::LinkageBurst));
    // Still 3, although the slash call used the same property with element 5 before Play: the
    // value is copied when the command is recorded.
    EXPECT_EQ(Em().GetComponent<PropertyComp>(b).finalProperty.elementType, 3);
    EXPECT_EQ(Em().GetComponent<OwnerComp>(b).owner, owner);
    const Entity s = Em().CreateQuery(Ecs::QueryDesc().All<SlashLinkageTag>()).FirstEntity();
    EXPECT_TRUE(Em().HasComponent<EnemyForcesTag>(s));
    EXPECT_EQ(Em().GetComponent<EulerAngle2D>(s).Value, 90.0f);
    EXPECT_EQ(Em().GetComponent<ShapeComp>(s).float2Params.y, 2.0f);
    EXPECT_EQ(Em().GetComponent<IdentityComp>(s).prefabId, int32_t(ESpecialPrefabId::LinkageSlash));
    EXPECT_EQ(Em().GetComponent<PropertyComp>(s).finalProperty.elementType, 5);
}

}  // namespace

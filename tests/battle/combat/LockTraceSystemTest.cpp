/*
 * Steps a small combat world and checks what a shot does when it reaches its target or loses it.
 * Tests build shots with Shot, load them with Give, then call Step and read life, flags and
 * spawned entities. Damage events are gathered through a handler on a static event; the handler
 * captures the fixture, so the destructor has to clear it. Arriving and acting can fall in
 * different steps, so the number of steps before a check is part of what is tested.
 */
#include "battle/combat/LockTraceSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/combat/ActionBuilder.h"
#include "battle/combat/SummonSystem.h"
#include "battle/world/CoreData.h"
#include "battle/world/CoreDataRecords.h"
#include "tests/battle/combat/CombatWorld.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;
using ETargetType = ActionData::ETargetType;
using Hub = AfterBeginSimulationSystem;

class LockTraceSystemTest : public ::testing::TestWithParam<int> {
protected:
    LockTraceSystemTest() : m_battle(GetParam()) {
        m_owner = m_battle.Unit<FriendForcesTag>({0.0f, -6.0f});
        Hub::OnEntityDamageEvent.Add([this](DamageEvent e) { m_damages.push_back(e); });
    }
    ~LockTraceSystemTest() override { Hub::OnEntityDamageEvent.Clear(); }

    // A friendly straight shot at `pos` chasing `target`, arrived or not.
    Entity Shot(float2 pos, Entity target, bool arrived) {
        const Entity e = m_battle.Carrier<FriendForcesTag>(pos, m_owner);
        m_battle.Em().AddBuffer<ActionAfterLockTraceBuffer>(e);
        LockTraceComp trace;
        trace.target = target;
        trace.isCompleted = arrived;
        m_battle.Em().AddComponent(e, trace);
        return e;
    }
    // Relies on the buffer that Shot adds. A second call would append another action, not replace
    // the first.
    void Give(Entity shot, const ActionData& action) {
        m_battle.Em().GetBuffer<ActionAfterLockTraceBuffer>(shot).Add({{SourceData{1, 301, 0}, action}});
    }
    static ActionData EnemyDamage(float radius) {
        return ActionBuilder::Create(ETargetType::Enemy)
            .Shape(ShapeComp(radius))
            .Damage(EffectValue(1.0f, 0.0f, 0.0f), 1)
            .Build();
    }

    CombatWorld<SummonSystem, LockTraceSystem> m_battle;
    Entity m_owner;
    std::vector<DamageEvent> m_damages;
};

INSTANTIATE_TEST_SUITE_P(Workers, LockTraceSystemTest, ::testing::Values(0, 4));

// An arrived shot acts once, as the attacker of its events, and is marked for removal in the same update.
TEST_P(LockTraceSystemTest, AnArrivedShotActsOnceAndIsRemoved) {
    // The shot at the origin acts with radius 2: near, at distance 1, is hit and far, at distance
    // 5, is not.
    const Entity near = m_battle.Unit<EnemyForcesTag>({1.0f, 0.0f});
    const Entity far = m_battle.Unit<EnemyForcesTag>({5.0f, 0.0f});
    const Entity shot = Shot({0.0f, 0.0f}, near, true);
    Give(shot, EnemyDamage(2.0f));
    m_battle.Step();
    const float life = m_battle.Life(near);
    EXPECT_LT(life, 100.0f);
    EXPECT_EQ(m_battle.Life(far), 100.0f);
    // After the first step the shot is marked but can still be read; it disappears within the next
    // three, during which the life of near must not drop again.
    EXPECT_TRUE(m_battle.Get<SummonData>(shot).waitForDestroy);
    for (int i = 0; i < 3; ++i)
        m_battle.Step();
    EXPECT_EQ(m_battle.Life(near), life);
    EXPECT_FALSE(m_battle.Em().Exists(shot));
    ASSERT_EQ(m_damages.size(), 1u);
    // The attacker named in the event is the shot itself, not m_owner.
    EXPECT_EQ(m_damages[0].murder, shot);
}

// A timed shot arrives when its time is up and acts in the next update; one whose target is gone is
// removed without acting.
TEST_P(LockTraceSystemTest, ShotsArriveByTimeAndThoseThatLoseTheirTargetDoNothing) {
    const Entity target = m_battle.Unit<EnemyForcesTag>({1.0f, 0.0f});
    const Entity timed = Shot({3.0f, 3.0f}, target, false);
    LockTraceComp trace = m_battle.Get<LockTraceComp>(timed);
    trace.duration = 0.2f;
    m_battle.Em().SetComponent(timed, trace);
    Give(timed,
         ActionBuilder::Create(ETargetType::EventTarget).Damage(EffectValue(1.0f, 0.0f, 0.0f), 1).Build());
    const Entity orphan = m_battle.Unit<EnemyForcesTag>({-1.0f, 0.0f});
    const Entity lost = Shot({0.0f, 0.0f}, orphan, false);
    // Radius 3 would also cover the other target, only 1 away, so that target's full life after
    // two steps shows that this shot did nothing.
    Give(lost, EnemyDamage(3.0f));
    // The entity goes on existing; losing LifeStateComp is enough for it to stop counting as a
    // target.
    m_battle.Em().RemoveComponent<LifeStateComp>(orphan);
    m_battle.Step();
    EXPECT_TRUE(m_battle.Get<SummonData>(lost).waitForDestroy);
    m_battle.Step();
    EXPECT_TRUE(m_battle.Get<LockTraceComp>(timed).isCompleted);
    EXPECT_EQ(m_battle.Life(target), 100.0f);
    m_battle.Step();
    EXPECT_LT(m_battle.Life(target), 100.0f);
}

// An EventTarget action's burst stands at the target and its slash starts at the shot; the linkage
// buff makes its updater only when it lands new, and the area damage needs a target at full life.
TEST_P(LockTraceSystemTest, ArrivalsPlaceTheirTriggersAndTheLinkageComponentsTheirEffects) {
    // The static map refers to a blob in this local store, so it is disposed at the end of the
    // test, before the store goes out of scope.
    Ecs::BlobStore store;
    const auto setting = store.Create<BuffSetting>([](Ecs::BlobBuilder&, BuffSetting& s) { s.id = 7; });
    CoreData::BuffSettingMap = CoreData::SettingMap<BuffSetting>(4, Ecs::Allocator::Persistent);
    CoreData::BuffSettingMap.TryAdd(7, setting);
    const Entity target = m_battle.Unit<EnemyForcesTag>({2.0f, 0.0f});
    // About 0.71 from the target but 2.55 from the shot, so a radius of 1 reaches it from the
    // target's position and not from the shot's.
    const Entity bystander = m_battle.Unit<EnemyForcesTag>({2.5f, 0.5f});
    const Entity shot = Shot({0.0f, 0.0f}, target, true);
    Give(shot, ActionBuilder::Create(ETargetType::EventTarget)
                   .Shape(ShapeComp(1.0f))
                   .Damage(EffectValue(1.0f, 0.0f, 0.0f), 1)
                   .Burst()
                   .Slash()
                   .Build());
    m_battle.Em().AddComponent(
        shot, DamageWhenNoInjectAfterTraceComp{{}, ShapeComp(1.0f), 1, {1.0f, 0.0f, 0.0f}, 0});
    // Both shots bring buff 7 to the same target. One lands it new and makes the updater; the
    // other finds it there, which is why one updater and one buff are expected.
    AddBuffAndAddLinkageEffectUpdaterWhenIsAddAfterTraceComp linkage;
    linkage.simpleBuff = true;
    linkage.buffId = 7;
    linkage.linkageEffectUpdaterArchetype =
        Ecs::Archetype::Of<OwnerComp, IdentityComp, LinkageEffectUpdateComp>();
    linkage.updateComp.linkageId = 44;
    m_battle.Em().AddComponent(shot, linkage);
    const Entity second = Shot({0.0f, 0.0f}, target, true);
    m_battle.Em().AddComponent(second, linkage);
    m_battle.Step();
    m_battle.Step();
    EXPECT_LT(m_battle.Life(bystander), 100.0f);  // the area damage at the unhurt target
    const Entity burst = m_battle.Em().CreateQuery(Ecs::QueryDesc().All<BurstLinkageTag>()).FirstEntity();
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(burst).Value.x, 2.0f);
    const Entity slash = m_battle.Em().CreateQuery(Ecs::QueryDesc().All<SlashLinkageTag>()).FirstEntity();
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(slash).Value.x, 0.0f);
    ASSERT_EQ(m_battle.Count<LinkageEffectUpdateComp>(), 1);
    const Entity updater =
        m_battle.Em().CreateQuery(Ecs::QueryDesc().All<LinkageEffectUpdateComp>()).FirstEntity();
    EXPECT_EQ(m_battle.Get<LinkageEffectUpdateComp>(updater).linkageId, 44);
    EXPECT_EQ(m_battle.Get<IdentityComp>(updater).prefabId, int32_t(ESpecialPrefabId::LinkageEffectUpdater));
    // The archetype handed over names no EntityStorageBuffer, yet the updater must have one, with
    // the buffed target as its single entry.
    const auto cached = m_battle.Em().GetBuffer<EntityStorageBuffer>(updater);
    ASSERT_EQ(cached.Length(), 1);
    EXPECT_EQ(cached[0].storageData.entity, target);
    EXPECT_EQ(m_battle.Em().GetBuffer<BuffBuffer>(target).Length(), 1);
    CoreData::BuffSettingMap.Dispose();
}

}  // namespace

#include "battle/combat/AttackHelper.h"

#include <gtest/gtest.h>

#include "battle/world/CoreData.h"
#include "battle/world/CoreDataRecords.h"
#include "platform/ecs/Blob.h"
#include "tests/battle/combat/CombatWorld.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;

// The helpers on this frame's bundle, after one frame has built the target tables; their commands go
// to `m_ecb`.
class AttackHelperTest : public ::testing::Test {
protected:
    AttackHelperTest() {
        m_hero = m_battle.Unit<FriendForcesTag>({0.0f, -6.0f});
        m_attacker.attackDamage = 10.0f;
        m_attacker.hitRate = 1.0f;
        m_attacker.elementType = 1;
    }
    BaseComponentData& Data() {
        m_battle.Step();
        m_ecb = Ecs::CommandBuffer::Create();
        m_data = AfterBeginSimulationSystem::s_baseComponentData.Complete(m_battle.Em(), 0.1f, 1.0f, m_ecb,
                                                                          m_battle.EventEntity());
        return m_data;
    }
    int Recorded() {
        const int before = m_battle.template Count<DamageEvent>() + m_battle.template Count<MissEvent>();
        m_ecb.Playback(m_battle.Em());
        // A played buffer takes no more commands.
        m_ecb = Ecs::CommandBuffer::Create();
        m_data.ecb = m_ecb.AsParallelWriter();
        return m_battle.template Count<DamageEvent>() + m_battle.template Count<MissEvent>() - before;
    }

    CombatWorld<> m_battle;
    Entity m_hero;
    Property m_attacker;
    Ecs::CommandBuffer m_ecb;
    BaseComponentData m_data;
    const SourceData m_src{1, 301, 0};
    const EffectValue m_value{1.0f, 0.0f, 0.0f};
};

// Repel speed 10 in a circle of radius 2: 7.5 at distance 1, 1 at 2 or more, (10, 0) at the centre;
// fixed targets take the blow and keep their velocity.
TEST_F(AttackHelperTest, RepelPushesByDistanceAndLeavesFixedTargets) {
    const Entity near = m_battle.Unit<EnemyForcesTag>({5.0f, 1.0f});
    const Entity edge = m_battle.Unit<EnemyForcesTag>({7.2f, 0.0f});
    const Entity centre = m_battle.Unit<EnemyForcesTag>({5.0f, 0.0f});
    const Entity fixed = m_battle.Unit<EnemyForcesTag>({3.5f, 0.0f});
    m_battle.Em().AddComponent<FixTag>(fixed);
    AttackHelper::AttackAndRepelWithShape(Data(), m_attacker, m_hero, m_src, true, m_value, 10.0f,
                                          ShapeComp(2.0f), {5.0f, 0.0f}, 0.0f);
    const auto velocity = [&](Entity e) { return m_battle.Get<MovementComp>(e).velocity; };
    EXPECT_FLOAT_EQ(velocity(near).y, 7.5f);
    EXPECT_FLOAT_EQ(velocity(edge).x, 1.0f);
    EXPECT_FLOAT_EQ(velocity(centre).x, 10.0f);
    EXPECT_EQ(velocity(fixed).x, 0.0f);
    EXPECT_LT(m_battle.Life(fixed), 100.0f);
    EXPECT_EQ(Recorded(), 4);
}

// Three blows each on two targets are six events; the collecting form sums the damage computed, shields
// or not, counts who has no life left, and reports 0 and 0 without targets.
TEST_F(AttackHelperTest, MultipleBlowsAreReportedOneByOneAndCollected) {
    const Entity shielded = m_battle.Unit<EnemyForcesTag>({5.0f, 0.0f});
    const Entity weak = m_battle.Unit<EnemyForcesTag>({5.5f, 0.5f});
    m_battle.Em().SetComponent(weak, LifeStateComp{100.0f, 1.0f});
    BaseComponentData& data = Data();
    AttackHelper::MultiAttackWithShape(data, m_attacker, m_hero, m_src, true, m_value, 3, ShapeComp(2.0f),
                                       {5.0f, 0.0f}, 0.0f);
    EXPECT_EQ(Recorded(), 6);
    EXPECT_EQ(m_battle.Life(shielded), 70.0f);
    m_battle.Em().GetBuffer<ShieldBuffer>(shielded).Add(ShieldBuffer{{1, 0, 4.0f}});
    float total = -1.0f;
    int dead = -1;
    AttackHelper::AttackAndCollectDamageAndDeadCountWithShape(
        data, m_attacker, m_hero, m_src, true, m_value, ShapeComp(2.0f), {5.0f, 0.0f}, 0.0f, total, dead);
    EXPECT_EQ(total, 20.0f) << "two blows of 10, the shield's share included";
    EXPECT_EQ(m_battle.Life(shielded), 64.0f);
    EXPECT_EQ(dead, 1);
    AttackHelper::AttackAndCollectDamageAndDeadCountWithShape(
        data, m_attacker, m_hero, m_src, false, m_value, ShapeComp(2.0f), {5.0f, 0.0f}, 0.0f, total, dead);
    EXPECT_EQ(total, 0.0f);
    EXPECT_EQ(dead, 0);
}

// `toFriend` names the caster's own side, whichever side that is; a second valued attack refreshes the
// buff and keeps the first snapshot.
TEST_F(AttackHelperTest, BuffsReachTheSideAskedAndRefreshKeepsTheFirstSnapshot) {
    Ecs::BlobStore store;
    const auto setting = store.Create<BuffSetting>([](Ecs::BlobBuilder&, BuffSetting& s) { s.id = 7; });
    const Entity monster = m_battle.Unit<EnemyForcesTag>({5.0f, 0.0f});
    BaseComponentData& data = Data();
    data.buffSettingMap = CoreData::SettingMap<BuffSetting>(4, Ecs::Allocator::Persistent);
    data.buffSettingMap.TryAdd(7, setting);
    AttackHelper::AddBuffWithShape(data, monster, m_src, false, true, 7, ShapeComp(1.0f), {5.0f, 0.0f}, 0.0f);
    EXPECT_EQ(m_battle.Em().GetBuffer<BuffBuffer>(monster).Length(), 1);
    AttackHelper::AddBuffWithShape(data, m_hero, m_src, true, true, 7, ShapeComp(1.0f), {5.0f, 0.0f}, 0.0f);
    EXPECT_EQ(m_battle.Em().GetBuffer<BuffBuffer>(m_hero).Length(), 0);
    m_battle.Em().GetBuffer<BuffBuffer>(monster).Clear();
    for (const float attack : {10.0f, 30.0f}) {
        m_attacker.attackDamage = attack;
        AttackHelper::AttackAndAddBuffWithShape(data, m_attacker, m_hero, m_src, true, m_value, 7, m_value,
                                                ShapeComp(1.0f), {5.0f, 0.0f}, 0.0f);
    }
    const auto buffs = m_battle.Em().GetBuffer<BuffBuffer>(monster);
    ASSERT_EQ(buffs.Length(), 1);
    EXPECT_EQ(buffs[0].buffInstance.property.attackDamage, 10.0f);
    data.buffSettingMap.Dispose();
}

}  // namespace

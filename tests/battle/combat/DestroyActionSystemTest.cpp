#include "battle/combat/DestroyActionSystem.h"

#include <gtest/gtest.h>

#include "battle/combat/ActionBuilder.h"
#include "battle/combat/SummonSystem.h"
#include "tests/battle/combat/CombatWorld.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;
using ETargetType = ActionData::ETargetType;

class DestroyActionSystemTest : public ::testing::TestWithParam<int> {
protected:
    DestroyActionSystemTest() : m_battle(GetParam()) {
        m_owner = m_battle.Unit<FriendForcesTag>({0.0f, -6.0f});
    }

    // A friendly carrier, reported before, whose end is asked: the summon upkeep marks it in the next frame.
    Entity Ending(float2 pos, float heading, const ActionData& action) {
        const Entity e = m_battle.Carrier<FriendForcesTag>(
            pos, m_owner, SummonData{._inited = true, .waitForDestroy = true});
        m_battle.Em().SetComponent(e, EulerAngle2D{heading});
        m_battle.Em().AddBuffer<ActionAfterDestroyBuffer>(e);
        m_battle.Em().GetBuffer<ActionAfterDestroyBuffer>(e).Add({{SourceData{1, 301, 0}, action}});
        return e;
    }
    float2 BurstAt() {
        const Entity burst = m_battle.Em().CreateQuery(Ecs::QueryDesc().All<BurstLinkageTag>()).FirstEntity();
        return m_battle.Get<Ecs::Translation>(burst).Value.xy();
    }

    CombatWorld<SummonSystem, DestroyActionSystem> m_battle;
    Entity m_owner;
};

INSTANTIATE_TEST_SUITE_P(Workers, DestroyActionSystemTest, ::testing::Values(0, 4));

// Paused, neither the summon upkeep nor the actions run; the carrier acts once play resumes.
TEST_P(DestroyActionSystemTest, NothingActsWhilePausedAndTheEndingCarrierActsOnResuming) {
    const Entity target = m_battle.Unit<EnemyForcesTag>({0.0f, 1.0f});
    const Entity bomb = Ending({0.0f, 0.0f}, 0.0f,
                               ActionBuilder::Create(ETargetType::Enemy)
                                   .Shape(ShapeComp(2.0f))
                                   .Damage(EffectValue(1.0f, 0.0f, 0.0f), 1)
                                   .Build());
    BattleFlags::SetGamePaused(true);
    for (int i = 0; i < 3; ++i)
        m_battle.Step();
    EXPECT_EQ(m_battle.Life(target), 100.0f);
    EXPECT_FALSE(m_battle.Get<SummonData>(bomb).isDestroy);
    BattleFlags::SetGamePaused(false);
    for (int i = 0; i < 3; ++i)
        m_battle.Step();
    EXPECT_FLOAT_EQ(m_battle.Life(target), 90.0f);
    EXPECT_FALSE(m_battle.Em().Exists(bomb));
}

// A bomb of radius 2 at the origin, heading 0, strikes the circle around (0, 1) once, bursts there and
// adds no buff for its damage.
TEST_P(DestroyActionSystemTest, ABombStrikesHalfItsShapeAheadOnce) {
    const Entity ahead = m_battle.Unit<EnemyForcesTag>({0.0f, 2.8f});
    const Entity behind = m_battle.Unit<EnemyForcesTag>({0.0f, -1.8f});
    Ending({0.0f, 0.0f}, 0.0f,
           ActionBuilder::Create(ETargetType::Enemy)
               .Shape(ShapeComp(2.0f))
               .DamageAndAddBuff(EffectValue(1.0f, 0.0f, 0.0f), 1, 7)
               .Burst()
               .Build());
    m_battle.Step();
    const float life = m_battle.Life(ahead);
    // The bomb's attack of 10 at rate 1 against no defence.
    EXPECT_FLOAT_EQ(life, 90.0f);
    EXPECT_EQ(m_battle.Life(behind), 100.0f);
    EXPECT_EQ(m_battle.Em().GetBuffer<BuffBuffer>(ahead).Length(), 0);
    m_battle.Step();
    m_battle.Step();
    EXPECT_EQ(m_battle.Life(ahead), life);
    EXPECT_EQ(m_battle.Count<BurstLinkageTag>(), 1);
    EXPECT_NEAR(BurstAt().x, 0.0f, 1e-6f);
    EXPECT_NEAR(BurstAt().y, 1.0f, 1e-6f);
}

// A rectangle reaches half its height ahead (at heading 90, toward −x); a slash starts at the carrier.
TEST_P(DestroyActionSystemTest, RectanglesReachHalfTheirHeightAndSlashesStartAtTheCarrier) {
    Ending({0.0f, 0.0f}, 90.0f,
           ActionBuilder::Create(ETargetType::Enemy)
               .Shape(ShapeComp(float2{1.0f, 3.0f}))
               .Burst()
               .Slash()
               .Build());
    m_battle.Step();
    m_battle.Step();
    EXPECT_NEAR(BurstAt().x, -1.5f, 1e-5f);
    EXPECT_NEAR(BurstAt().y, 0.0f, 1e-5f);
    const Entity slash = m_battle.Em().CreateQuery(Ecs::QueryDesc().All<SlashLinkageTag>()).FirstEntity();
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(slash).Value.x, 0.0f);
    EXPECT_EQ(m_battle.Get<EulerAngle2D>(slash).Value, 90.0f);
}

// An owner heal needs a living owner, and leaves nothing behind without one; event-target actions never
// act here.
TEST_P(DestroyActionSystemTest, OwnerActionsNeedALivingOwnerAndEventTargetsNeverAct) {
    m_battle.Em().SetComponent(m_owner, LifeStateComp{100.0f, 50.0f});
    const ActionData heal = ActionBuilder::Create(ETargetType::Owner)
                                .Heal(EffectValue(1.0f, 0.0f, 0.0f), 1)
                                .Effect(9)
                                .Burst()
                                .Build();
    Ending({3.0f, 3.0f}, 0.0f, heal);
    const Entity target = m_battle.Unit<EnemyForcesTag>({-3.0f, 3.0f});
    Ending({-3.0f, 3.0f}, 0.0f,
           ActionBuilder::Create(ETargetType::EventTarget)
               .Damage(EffectValue(1.0f, 0.0f, 0.0f), 1)
               .Burst()
               .Build());
    m_battle.Step();
    // Healed by the bomb's attack of 10 at rate 1.
    EXPECT_FLOAT_EQ(m_battle.Life(m_owner), 60.0f);
    EXPECT_EQ(m_battle.Life(target), 100.0f);
    m_battle.Step();
    EXPECT_EQ(m_battle.Count<BurstLinkageTag>(), 1);
    EXPECT_EQ(BurstAt().y, -6.0f);  // the owner's position

    const int effects = m_battle.Count<SpawnEffectEvent>();
    m_battle.Em().RemoveComponent<LifeStateComp>(m_owner);
    Ending({3.0f, 3.0f}, 0.0f, heal);
    m_battle.Step();
    m_battle.Step();
    EXPECT_EQ(m_battle.Count<SpawnEffectEvent>(), effects);
    EXPECT_EQ(m_battle.Count<BurstLinkageTag>(), 1);
}

}  // namespace

/*
 * Checks the watcher that waits for the owner's buff to end and then releases a vortex. In the
 * pulling form the watcher stays alive after the release and strengthens the vortex for each hit
 * the owner blocks, until the vortex is gone. In the other form the vortex stands still and the
 * watcher completes in the tick that releases it. An interrupted buff produces no vortex at all.
 */
#include "battle/linkage/effects/StormOfStrikeBack.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/battle/linkage/effects/BuffWatcherHarness.h"

namespace {

constexpr int32_t kVortex = 70;
constexpr float kEffectRate = 1.0f;
constexpr float kElementRate = 2.0f;

class StormOfStrikeBackTest : public BuffWatcherHarness {
protected:
    // f0 interval 0.5, f1, f2 the strike's rates, f3 radius 1.5, f4 life 6; pulling: f6 radius 2.5, f7 speed
    // 3, f8 travel 4, f9 0.25 and f10 0.5 per blocked hit. The owner faces 90.
    Entity Fire(bool pulling) {
        // The presence of the flag entry selects the pulling form, not its value: the entry used
        // here is 0.
        const std::vector<char> flags = pulling ? std::vector<char>{0} : std::vector<char>{};
        Scene(ELinkageEffectType::StormOfStrikeBack1,
              {{0.5f, kEffectRate, kElementRate, 1.5f, 6.0f, 0.0f, 2.5f, 3.0f, 4.0f, 0.25f, 0.5f},
               {kBuff},
               {kVortex},
               flags});
        m_battle.Em().SetComponent(m_owner, EulerAngle2D{90.0f});
        Template(kVortex);
        Buff(kBuff);
        FireLinkage();
        return Updaters().at(0);
    }
    std::vector<Entity> Vortices() { return All<DurativeActionBuffer>(); }
    // Reads the strike rates from the vortex itself, since that is where blocked hits must take
    // effect.
    EffectValue Rates(Entity vortex) {
        return m_battle.Em()
            .GetBuffer<DurativeActionBuffer>(vortex)[0]
            .durativeActionData.actionData.effectValue;
    }
};

TEST_F(StormOfStrikeBackTest, ANormalEndReleasesAPullingVortexThatBlockedHitsStrengthen) {
    const Entity updater = Fire(true);
    EXPECT_FALSE(Tick(updater).isCompleted);
    // Nothing is released while the buff lasts.
    EXPECT_TRUE(Vortices().empty());

    EndBuff(m_owner, kBuff, false);
    const LinkageEffectUpdateComp released = Tick(updater);
    EXPECT_FALSE(released.isCompleted);
    // The watcher remembers the release in this flag, as it goes on living afterwards.
    EXPECT_TRUE(released.tempBool2Params.x);
    const std::vector<Entity> vortices = Vortices();
    ASSERT_EQ(vortices.size(), 1u);
    const Entity vortex = vortices[0];
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(vortex).Value.xy(),
              m_battle.Get<Ecs::Translation>(m_owner).Value.xy());
    // Heading 90 points toward -x, so the travel speed f8 of 4 becomes (-4, 0).
    EXPECT_NEAR(m_battle.Get<SimpleMovementComp>(vortex).velocity.x, -4.0f, 1e-5f);
    EXPECT_NEAR(m_battle.Get<SimpleMovementComp>(vortex).velocity.y, 0.0f, 1e-5f);
    // Two radii sit side by side: the pull uses 2.5 on the shape, while the strike keeps 1.5 in
    // its action.
    EXPECT_EQ(m_battle.Get<ShapeComp>(vortex).float2Params.x, 2.5f);
    const DurativeAttractComp attract = m_battle.Get<DurativeAttractComp>(vortex);
    EXPECT_TRUE(attract.isSpiral);
    EXPECT_EQ(attract.speed, 3.0f);
    EXPECT_EQ(m_battle.Get<OwnerComp>(vortex).owner, m_owner);
    EXPECT_TRUE(m_battle.Em().HasComponent<FriendForcesTag>(vortex));
    const DurativeActionData action =
        m_battle.Em().GetBuffer<DurativeActionBuffer>(vortex)[0].durativeActionData;
    EXPECT_EQ(action.interval, 0.5f);
    EXPECT_EQ(action.actionData.effectShape.float2Params.x, 1.5f);
    // The vortex has joined the watched owner in the updater's storage.
    EXPECT_EQ(m_battle.Em().GetBuffer<EntityStorageBuffer>(updater).Length(), 2);

    // Three blocked hits on the owner count; an unblocked one and another victim's do not.
    const Entity other = Friend({3.0f, 3.0f});
    Tick(updater, 0.1f, [&] {
        for (int i = 0; i < 3; ++i)
            BlockedHit(m_owner);
        BlockedHit(other);
        DamageEvent plain;
        plain.victim = m_owner;
        m_battle.Em().GetBuffer<DamageEventBuffer>(m_battle.EventEntity()).Add(DamageEventBuffer{plain});
    });
    // Three blocked hits at 0.25 each raise the rate from 1 to 1.75; the element rate goes from 2
    // to 3.5 in the same way.
    EXPECT_FLOAT_EQ(Rates(vortex).effectRate, kEffectRate + 3 * 0.25f);
    EXPECT_FLOAT_EQ(Rates(vortex).elementRate, kElementRate + 3 * 0.5f);
    EXPECT_FALSE(Tick(updater).isCompleted);
    // A tick without new hits must neither repeat the increase nor take it back.
    EXPECT_FLOAT_EQ(Rates(vortex).effectRate, kEffectRate + 3 * 0.25f);

    // Once the vortex is gone the hub drops its entry and the watcher ends.
    m_battle.Em().DestroyEntity(vortex);
    EXPECT_TRUE(Tick(updater).isCompleted);
}

TEST_F(StormOfStrikeBackTest, WithoutThePullingFormTheVortexStandsAndTheWatcherEnds) {
    const Entity updater = Fire(false);
    EndBuff(m_owner, kBuff, false);
    // The release and the end fall in one tick, as there is nothing left to strengthen.
    EXPECT_TRUE(Tick(updater).isCompleted);
    const std::vector<Entity> vortices = Vortices();
    ASSERT_EQ(vortices.size(), 1u);
    EXPECT_FALSE(m_battle.Em().HasComponent<DurativeAttractComp>(vortices[0]));
    EXPECT_EQ(m_battle.Get<SimpleMovementComp>(vortices[0]).velocity, Ecs::Math::float2(0.0f, 0.0f));
    EXPECT_EQ(Rates(vortices[0]).effectRate, kEffectRate);
}

TEST_F(StormOfStrikeBackTest, AnInterruptedBuffNeverReleasesTheVortex) {
    const Entity updater = Fire(true);
    // The last argument marks the end as an interruption. The watcher passes over it and ends only
    // when the buff itself has been removed.
    EndBuff(m_owner, kBuff, true);
    EXPECT_FALSE(Tick(updater).isCompleted);
    RemoveBuffs(m_owner);
    EXPECT_TRUE(Tick(updater).isCompleted);
    EXPECT_TRUE(Vortices().empty());
}

}  // namespace

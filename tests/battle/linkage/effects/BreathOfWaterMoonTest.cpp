/*
 * Ticks the updater of the effect's third variant twice, with a different cast each time. The
 * basic attack must launch nothing; the final ability must launch exactly one wave, whose movement
 * and stored action are then read.
 */
#include "battle/linkage/effects/BreathOfWaterMoon.h"

#include <gtest/gtest.h>

#include "tests/battle/linkage/effects/BuffWatcherHarness.h"

namespace {

constexpr int32_t kWaveBuff = 31;
constexpr int32_t kWave = 61;

class BreathOfWaterMoonTest : public BuffWatcherHarness {};

// i1 the wave's buff; f0 radius 1, f1 element rate 3, f2 speed 5, f3 life 2; p0 the wave.
TEST_F(BreathOfWaterMoonTest, AFinalAbilityLaunchesAWaveThatAlsoDebuffs) {
    Scene(ELinkageEffectType::BreathOfWaterMoon3,
          {{1.0f, 3.0f, 5.0f, 2.0f}, {kBuff, kWaveBuff}, {kWave}, {}});
    Template(kWave);
    Buff(kBuff);
    FireLinkage();
    const Entity updater = Updaters().at(0);
    Tick(updater, 0.1f, [&] { Cast(m_owner, Ability(100, EAbilityType::BasicAttack)); });
    EXPECT_TRUE(All<DurativeActionBuffer>().empty());

    Tick(updater, 0.1f, [&] { Cast(m_owner, Ability(200, EAbilityType::FinalAbility)); });
    const auto waves = All<DurativeActionBuffer>();
    // An assertion, because the reads of waves[0] below need at least one wave.
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_NEAR(m_battle.Get<SimpleMovementComp>(waves[0]).velocity.y, 5.0f, 1e-5f);  // heading 0 faces +y
    EXPECT_FALSE(m_battle.Em().HasComponent<TurnBackAndClearDamageWhenEndComp>(waves[0]));
    const ActionData action =
        m_battle.Em().GetBuffer<DurativeActionBuffer>(waves[0])[0].durativeActionData.actionData;
    // The action names i1 = 31 rather than i0 = 30, the buff granted at the firing, so mixing up
    // the two would show here.
    EXPECT_EQ(action.buffId, kWaveBuff);
    EXPECT_EQ(action.effectValue.effectRate, 0.0f);
    EXPECT_EQ(action.effectValue.elementRate, 3.0f);
}

}  // namespace

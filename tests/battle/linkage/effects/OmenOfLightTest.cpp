/*
 * Checks that the OmenOfLight updater refunds energy when the watched owner casts a final ability,
 * and that it completes once the buff ends. Fire returns the updater, and each Tick passes in the
 * casts that it should see.
 */
#include "battle/linkage/effects/OmenOfLight.h"

#include <gtest/gtest.h>

#include "tests/battle/linkage/effects/BuffWatcherHarness.h"

namespace {

class OmenOfLightTest : public BuffWatcherHarness {
protected:
    // f1 chance 1, f2 refund ratio 0.5.
    Entity Fire() {
        Scene(ELinkageEffectType::OmenOfLight5, {{0.0f, 1.0f, 0.5f}, {kBuff}, {}, {}});
        Buff(kBuff);
        FireLinkage();
        return Updaters().at(0);
    }
    float Energy() { return m_battle.Get<EnergyComp>(m_owner).point; }
};

TEST_F(OmenOfLightTest, RefundsPartOfEveryFinalAbilityCostAndDrawsNothingOnBasicAttacks) {
    const Entity updater = Fire();
    const auto final = Ability(200, EAbilityType::FinalAbility, 40.0f);
    const auto basic = Ability(100, EAbilityType::BasicAttack, 40.0f);
    Tick(updater, 0.1f, [&] { Cast(m_owner, final); });
    // Half of the cost: 40 * 0.5 = 20.
    EXPECT_EQ(Energy(), 20.0f);
    // Even a certain chance of 1 takes a draw. The comparison works because a tick starts again
    // from seed 7.
    EXPECT_NE(m_data.random, Ecs::Math::Random(7));
    Tick(updater, 0.1f, [&] { Cast(m_owner, final); });
    EXPECT_EQ(Energy(), 40.0f);

    Tick(updater, 0.1f, [&] { Cast(m_owner, basic); });
    EXPECT_EQ(Energy(), 40.0f);
    EXPECT_EQ(m_data.random, Ecs::Math::Random(7));
    // Another unit's cast is not the watched unit's.
    const Entity other = Friend({2.0f, 2.0f});
    Tick(updater, 0.1f, [&] { Cast(other, final); });
    EXPECT_EQ(Energy(), 40.0f);

    const auto costly = Ability(201, EAbilityType::FinalAbility, 400.0f);
    Tick(updater, 0.1f, [&] { Cast(m_owner, costly); });
    // The refund of 200 on top of 40 is capped at the maximum of 100.
    EXPECT_EQ(Energy(), 100.0f);

    EndBuff(m_owner, kBuff, false);
    EXPECT_TRUE(Tick(updater).isCompleted);
}

}  // namespace

/*
 * Checks that casting a basic attack can clear that ability's cooldown and, if the flag is set,
 * give the owner energy. The owner's ability buffer is filled before the linkage fires, and the
 * updater is then ticked with one cast at a time.
 */
#include "battle/linkage/effects/ShadowOfViolent.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/battle/linkage/effects/BuffWatcherHarness.h"

namespace {

struct ReactionCase {
    const char* name;
    float chance;
    bool restoresEnergy;
    // Expected on the cast basic attack, which starts at 2.
    float cooldownAfter;
    float energyAfter;
};
class ShadowOfViolentTest : public BuffWatcherHarness, public ::testing::WithParamInterface<ReactionCase> {
protected:
    // The index follows the order of adding: 0 is the basic attack, 1 the final ability.
    float Cooldown(int index) {
        return m_battle.Em().GetBuffer<AbilityBuffer>(m_owner)[index].abilityInstance.currentCooldown;
    }
};

// The owner holds a basic attack (id 100) and a final ability (id 200), both cooling down; f1 energy 15.
TEST_P(ShadowOfViolentTest, ABasicAttackMayResetItsOwnCooldown) {
    const ReactionCase& c = GetParam();
    Scene(ELinkageEffectType::ShadowOfViolent1, {{c.chance, 15.0f}, {kBuff}, {}, {char(c.restoresEnergy)}});
    const auto basic = Ability(100, EAbilityType::BasicAttackEx);
    const auto final = Ability(200, EAbilityType::FinalAbility);
    auto abilities = m_battle.Em().AddBuffer<AbilityBuffer>(m_owner);
    for (const auto& setting : {basic, final}) {
        AbilityInstance instance;
        instance.settingRef = setting;
        instance.currentCooldown = 2.0f;
        abilities.Add(AbilityBuffer{instance});
    }
    Buff(kBuff);
    FireLinkage();
    const Entity updater = Updaters().at(0);

    Tick(updater, 0.1f, [&] { Cast(m_owner, final); });
    EXPECT_EQ(Cooldown(1), 2.0f);
    // A final ability is passed over before the chance is drawn.
    EXPECT_EQ(m_data.random, Ecs::Math::Random(7));

    Tick(updater, 0.1f, [&] { Cast(m_owner, basic); });
    EXPECT_EQ(Cooldown(0), c.cooldownAfter);
    // The reset reaches only the ability that was cast.
    EXPECT_EQ(Cooldown(1), 2.0f);
    EXPECT_EQ(m_battle.Get<EnergyComp>(m_owner).point, c.energyAfter);
}

// At chance 0 the cooldown stays at 2 and no energy arrives, even with the flag on.
INSTANTIATE_TEST_SUITE_P(Reactions, ShadowOfViolentTest,
                         ::testing::Values(ReactionCase{"Always", 1.0f, true, 0.0f, 15.0f},
                                           ReactionCase{"WithoutEnergy", 1.0f, false, 0.0f, 0.0f},
                                           ReactionCase{"Never", 0.0f, true, 2.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

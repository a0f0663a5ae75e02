#include "battle/linkage/effects/LightBloom.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/battle/linkage/LinkageHarness.h"

namespace {

struct BloomCase {
    const char* name;
    ELinkageEffectType id;
    float ownerEnergy;
    float friendEnergy;
    float fullFriendEnergy;
};
class LightBloomTest : public LinkageHarness, public ::testing::WithParamInterface<BloomCase> {};

// f0 element rate, f1 radius, f2 owner energy, f3 friend energy; p0 effect. The owner stands inside the
// radius: it gains f2 alone; a friend nearly full is capped.
TEST_P(LightBloomTest, StrikesOnTheElementAloneAndRestoresEnergyByVariant) {
    const BloomCase& c = GetParam();
    Owner({0.0f, 1.0f});
    const Entity near = Friend({1.0f, 0.0f});
    const Entity full = Friend({-1.0f, 0.0f});
    m_battle.Em().SetComponent(full, EnergyComp{95.0f, 100.0f});
    const Entity away = Friend({6.0f, 0.0f});
    const Entity enemy = Enemy({0.5f, -0.5f});
    Trigger({0.0f, 0.0f});
    Domain({0.0f, 0.0f});
    Setting(int32_t(c.id), {{{2.0f, 3.0f, 20.0f, 8.0f}, {}, {66}, {}}});
    m_property.finalProperty.attackDamage = 7.0f;
    m_property.finalProperty.elementDamage_Fire = 10.0f;
    Data();
    Linkage();
    Play();
    EXPECT_EQ(m_battle.Get<EnergyComp>(m_owner).point, c.ownerEnergy);
    EXPECT_EQ(m_battle.Get<EnergyComp>(near).point, c.friendEnergy);
    EXPECT_EQ(m_battle.Get<EnergyComp>(full).point, c.fullFriendEnergy);
    EXPECT_EQ(m_battle.Get<EnergyComp>(away).point, 0.0f);
    const auto damages = Events<DamageEvent>();
    ASSERT_EQ(damages.size(), 1u);
    EXPECT_EQ(damages[0].victim, enemy);
    // The Fire damage 10 at f0 2; the attack 7 is left out at the effect rate 0.
    EXPECT_FLOAT_EQ(damages[0].damage, 20.0f);
    EXPECT_EQ(Count<SpawnEffectEvent>(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, LightBloomTest,
    ::testing::Values(BloomCase{"One", ELinkageEffectType::LightBloom1, 0.0f, 0.0f, 95.0f},
                      BloomCase{"Three", ELinkageEffectType::LightBloom3, 20.0f, 0.0f, 95.0f},
                      BloomCase{"Five", ELinkageEffectType::LightBloom5, 20.0f, 8.0f, 100.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include "battle/linkage/effects/ImpactOfLight.h"

#include <gtest/gtest.h>

#include "battle/linkage/ELinkageEffectType.h"
#include "tests/battle/linkage/LinkageHarness.h"

namespace {

class ImpactOfLightTest : public LinkageHarness {};

// Fired in two frames on one domain, variant 5 arms one parting strike and strengthens it in place: the
// first firing's id, rates and effect, plus the second's increments.
TEST_F(ImpactOfLightTest, Variant5ArmsThenStrengthensTheDomainsPartingStrike) {
    m_element = EElementType::Light;
    Owner();
    Trigger({0.0f, 0.0f});
    Domain({0.0f, 0.0f});
    const Entity enemy = Enemy({1.0f, 0.0f});
    m_property.finalProperty.elementDamage_Light = 20.0f;
    Setting(int32_t(ELinkageEffectType::ImpactOfLight5),
            {{{1.0f, 0.5f, 2.0f, 0.4f, 0.6f, 0.1f, 0.2f}, {}, {500, 77}},
             {{1.0f, 0.0f, 2.0f, 9.0f, 9.0f, 0.5f, 0.25f}, {}, {500, 88}}});
    for (int level = 0; level < 2; ++level) {
        Data();
        m_job.damageAfterDomainDestroyFromEntity =
            m_battle.Em().GetComponentLookup<DamageAfterDomainDestroyComp>();
        Linkage(level);
        Play();
        // Each firing also strikes as the plain impact does.
        EXPECT_EQ(Count<DamageEvent>(), 1);
    }
    EXPECT_EQ(Count<DamageAfterDomainDestroyComp>(), 1);
    const auto strike = m_battle.Get<DamageAfterDomainDestroyComp>(m_domain);
    EXPECT_EQ(strike.linkageId, int32_t(ELinkageEffectType::ImpactOfLight5));
    EXPECT_FLOAT_EQ(strike.effectValue.effectRate, 0.4f + 0.5f);
    EXPECT_FLOAT_EQ(strike.effectValue.elementRate, 0.6f + 0.25f);
    EXPECT_EQ(strike.effectValue.abilityRatio, 0.0f);
    EXPECT_EQ(strike.effectId, 77);
    // Attack 10 at f0 1 and Light damage 20 at f1: 0.5 in the first firing, 0 in the second.
    EXPECT_FLOAT_EQ(m_battle.Life(enemy), 100.0f - (10.0f + 20.0f * 0.5f) - 10.0f);
}

}  // namespace

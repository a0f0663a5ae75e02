/*
 * Checks the vortex that the BreathOfStorm effects raise on a domain: its life, pull and repeated
 * damage, and the closing strike that one variant adds. The linkage runs on the harness, Play
 * applies its commands, and the test reads the components of the vortex that results. It then
 * marks the vortex as ending and steps the battle, so the strike must really deal damage and not
 * just be stored.
 */
#include "battle/linkage/effects/BreathOfStorm.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/battle/linkage/LinkageHarness.h"

namespace {

struct VortexCase {
    const char* name;
    ELinkageEffectType id;
    // Whether the variant leaves an ActionAfterDestroyBuffer on the vortex. It decides both the
    // component checks and the damage expected at the end.
    bool closingStrike;
};
class BreathOfStormTest : public LinkageHarness, public ::testing::WithParamInterface<VortexCase> {};

// f0 life, f1 pull radius, f2 pull speed, f3 and f4 rates, f5 damage radius, f6 interval, p0 template; the
// closing strike f7, f8 and f9.
TEST_P(BreathOfStormTest, RaisesAPullingVortexOnTheDomain) {
    const VortexCase& c = GetParam();
    // Owner, trigger and domain stand at three different places, so the position check below shows
    // that the domain's was used.
    Owner({0.0f, -4.0f});
    Trigger({2.0f, 2.0f});
    Domain({-1.0f, 0.5f});
    Template(95);
    // Where the closing strike lands: ahead of the vortex by half its radius, and beyond it.
    const Entity inside = Enemy({-1.0f, 1.4f});
    // 4.5 ahead of the vortex. The strike's centre is 0.9 ahead with a radius of 1.8, which leaves
    // this enemy 3.6 from it and well outside.
    const Entity outside = Enemy({-1.0f, 5.0f});
    // The ten values all differ, so reading the wrong index shows up in a check. The variants
    // without a closing strike get f7 to f9 too and must ignore them.
    Setting(int32_t(c.id), {{{3.0f, 2.5f, 1.5f, 0.4f, 0.6f, 1.2f, 0.25f, 2.0f, 1.0f, 1.8f}, {}, {95}, {}}});
    m_property.finalProperty.hitRate = 1.0f;
    Data();
    Linkage();
    Play();
    const auto vortices = All<DurativeAttractComp>();
    ASSERT_EQ(vortices.size(), 1u);
    const Entity vortex = vortices[0];
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(vortex).Value, Ecs::Math::float3(m_domainPos, 0.0f));
    EXPECT_EQ(m_battle.Get<SummonData>(vortex).duration, 3.0f);
    EXPECT_TRUE(m_battle.Em().HasComponent<FriendForcesTag>(vortex));
    EXPECT_EQ(m_battle.Get<ShapeComp>(vortex).float2Params.x, 2.5f);
    const DurativeAttractComp attract = m_battle.Get<DurativeAttractComp>(vortex);
    EXPECT_FALSE(attract.completed);
    // The life of 3 sits in SummonData, while the pull itself has duration 0 and the Resident stop
    // mode.
    EXPECT_EQ(attract.duration, 0.0f);
    EXPECT_EQ(attract.stopMode, uint8_t(EDurativeStopMode::Resident));
    EXPECT_EQ(attract.effectShape.float2Params.x, 2.5f);
    EXPECT_TRUE(attract.isSpiral);
    EXPECT_FALSE(attract.isLine);
    EXPECT_FALSE(attract.isSlowAttract);
    EXPECT_EQ(attract.speed, 1.5f);
    const DurativeActionData damage =
        m_battle.Em().GetBuffer<DurativeActionBuffer>(vortex)[0].durativeActionData;
    // The damage has its own radius of 1.2, smaller than the pull's 2.5.
    EXPECT_EQ(damage.actionData.effectShape.float2Params.x, 1.2f);
    EXPECT_EQ(damage.actionData.effectValue.effectRate, 0.4f);
    EXPECT_EQ(damage.actionData.effectValue.elementRate, 0.6f);
    EXPECT_EQ(damage.interval, 0.25f);

    const bool hasClosing = m_battle.Em().HasComponent<ActionAfterDestroyBuffer>(vortex);
    // An assert, because the block below reads the buffer. Without a closing strike the component
    // must be absent, not merely empty.
    ASSERT_EQ(hasClosing, c.closingStrike);
    if (c.closingStrike) {
        const auto closing = m_battle.Em().GetBuffer<ActionAfterDestroyBuffer>(vortex);
        ASSERT_EQ(closing.Length(), 1);
        const ActionDataAfterDestroy& strike = closing[0].destroyActionData;
        EXPECT_EQ(strike.srcData.fromType, uint8_t(EFromType::Linkage));
        EXPECT_EQ(strike.srcData.id, int32_t(c.id));
        EXPECT_EQ(strike.actionData.targetType, uint8_t(ActionData::ETargetType::Enemy));
        EXPECT_EQ(strike.actionData.type, uint8_t(ActionData::EActionType::Damage));
        EXPECT_EQ(strike.actionData.effectShape.float2Params.x, 1.8f);
        EXPECT_EQ(strike.actionData.effectValue.effectRate, 2.0f);
        EXPECT_EQ(strike.actionData.effectValue.elementRate, 1.0f);
        EXPECT_EQ(strike.actionData.elementType, uint8_t(EElementType::Fire));
    }

    // The frame the vortex ends in: the closing strike hits the enemies inside its radius once.
    const float before = m_battle.Life(inside);
    // Read, changed and written back, so the duration and the other fields keep their values.
    SummonData summon = m_battle.Get<SummonData>(vortex);
    summon.isDestroy = true;
    m_battle.Em().SetComponent(vortex, summon);
    m_battle.Step();
    // The enemy is 0.9 from the vortex and so also within the repeated damage's 1.2. For the
    // variants without the strike, the check therefore also says that this last step deals no
    // ordinary damage.
    EXPECT_EQ(m_battle.Life(inside) < before, c.closingStrike);
    EXPECT_EQ(m_battle.Life(outside), 100.0f);
}

// One and Three share all expectations, and only Five brings the closing strike.
INSTANTIATE_TEST_SUITE_P(Variants, BreathOfStormTest,
                         ::testing::Values(VortexCase{"One", ELinkageEffectType::BreathOfStorm1, false},
                                           VortexCase{"Three", ELinkageEffectType::BreathOfStorm3, false},
                                           VortexCase{"Five", ELinkageEffectType::BreathOfStorm5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

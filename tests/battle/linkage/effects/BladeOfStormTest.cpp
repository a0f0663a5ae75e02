/*
 * Checks that the updater left by the linkage launches a blade when the owner's latest cast of a
 * frame is a basic attack, and otherwise launches none. Each case sets the scene, fires the
 * linkage and runs one tick in which the listed casts start. The blade is then found by its
 * DurativeActionBuffer, and its movement, owner and damage are compared with the settings.
 */
#include "battle/linkage/effects/BladeOfStorm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/world/ECSUtility.h"
#include "tests/battle/linkage/effects/BuffWatcherHarness.h"

namespace {

// Used both in the settings' p list and for Template, which have to name the same id.
constexpr int32_t kBlade = 60;

struct CastCase {
    const char* name;
    std::vector<EAbilityType> casts;  // this frame's cast starts of the owner, in listed order
    bool blade;
};
class BladeOfStormTest : public BuffWatcherHarness, public ::testing::WithParamInterface<CastCase> {};

// b0 turn back; f0 radius 0.5, f1 element rate 2, f2 speed 4, f3 life 3; p0 the blade. The owner faces 90.
TEST_P(BladeOfStormTest, TheLatestCastOfTheFrameLaunchesABladeWhenItIsABasicAttack) {
    const CastCase& c = GetParam();
    Scene(ELinkageEffectType::BladeOfStorm1, {{0.5f, 2.0f, 4.0f, 3.0f}, {kBuff}, {kBlade}, {1}});
    m_battle.Em().SetComponent(m_owner, EulerAngle2D{90.0f});
    Template(kBlade);
    Buff(kBuff);
    FireLinkage();
    const Entity updater = Updaters().at(0);
    // The casts are made inside the tick's callback, so they belong to the very frame the updater
    // looks at.
    Tick(updater, 0.1f, [&] {
        // Counting up gives each cast its own ability id, so the casts differ in more than their
        // type.
        int id = 100;
        for (const EAbilityType type : c.casts)
            Cast(m_owner, Ability(id++, type));
    });
    const std::vector<Entity> blades = All<DurativeActionBuffer>();
    ASSERT_EQ(blades.size(), c.blade ? 1u : 0u);
    if (!c.blade)
        return;
    const Entity blade = blades[0];
    // Facing 90 at speed 4 gives (-4, 0), so angle 0 points along +y and angles grow
    // counterclockwise.
    EXPECT_NEAR(m_battle.Get<SimpleMovementComp>(blade).velocity.x, -4.0f, 1e-5f);
    EXPECT_NEAR(m_battle.Get<SimpleMovementComp>(blade).velocity.y, 0.0f, 1e-5f);
    EXPECT_NEAR(m_battle.Get<Ecs::Translation>(blade).Value.x, -0.1f, 1e-5f);
    EXPECT_EQ(m_battle.Get<OwnerComp>(blade).owner, m_owner);
    EXPECT_EQ(m_battle.Get<SummonData>(blade).duration, 3.0f);
    EXPECT_TRUE(m_battle.Em().HasComponent<TurnBackAndClearDamageWhenEndComp>(blade));
    const DurativeActionData action =
        m_battle.Em().GetBuffer<DurativeActionBuffer>(blade)[0].durativeActionData;
    EXPECT_TRUE(action.once);
    EXPECT_EQ(action.interval, 0.05f);
    EXPECT_EQ(action.actionData.type, uint8_t(ActionData::EActionType::Damage));
    // The effect rate is 0, so the blade's rates come from f1 alone, as the element rate 2.
    EXPECT_EQ(action.actionData.effectValue.effectRate, 0.0f);
    EXPECT_EQ(action.actionData.effectValue.elementRate, 2.0f);
    EXPECT_EQ(action.actionData.elementType, uint8_t(EElementType::Fire));
    EXPECT_EQ(action.actionData.effectShape.float2Params.x, 0.5f);
}

// The two mixed cases hold one basic attack and one final ability in opposite order, so only the
// last cast can explain the results. The last case also shows that BasicAttackEx counts as a basic
// attack.
INSTANTIATE_TEST_SUITE_P(
    Casts, BladeOfStormTest,
    ::testing::Values(
        CastCase{"Basic", {EAbilityType::BasicAttack}, true}, CastCase{"None", {}, false},
        CastCase{"Final", {EAbilityType::FinalAbility}, false},
        CastCase{"BasicThenFinal", {EAbilityType::BasicAttack, EAbilityType::FinalAbility}, false},
        CastCase{"FinalThenBasic", {EAbilityType::FinalAbility, EAbilityType::BasicAttackEx}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

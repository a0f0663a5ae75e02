/*
 * Checks how HP and MP bars follow their unit and how monsters are tinted, in a world that runs
 * only the bar system. The fixture builds a monster with two bar entities that point at it; a test
 * then changes the unit's components, runs a frame and reads the bars' material values and
 * positions. Expected fills come from easing at a rate of 10 per second, so the frame time decides
 * how far a bar gets.
 */
#include "battle/presentation/HPBarSystem.h"

#include <gtest/gtest.h>

#include "battle/world/BattleContext.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "tests/battle/world/BattleWorldTest.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float3;
using Ecs::Math::float4;

class HPBarSystemTest : public BattleWorldTest<WorldRenderSystemGroup, HPBarSystem> {
protected:
    // The flag is static, so it is cleared here even if a test fails after setting it.
    ~HPBarSystemTest() override { BattleContext::s_inSuperPowerSaver = false; }

    // A monster at (2, 3) with `life` of 100, its HP bar (showing `shown`) and its MP bar.
    Entity Monster(float life, float shown = 1.0f) {
        const Entity unit = Em().CreateEntity(
            Ecs::Archetype::Of<Ecs::Translation, CommonData, LifeStateComp, EnergyComp, EnemyForcesTag,
                               MonsterTag, MaterialMulColor, ShieldBuffer>());
        Em().SetComponent(unit, Ecs::Translation{{2.0f, 3.0f, 0.0f}});
        // The two values are the heights of the bars above the unit: the HP bar lands at 3 + 1.5 =
        // 4.5 and the MP bar at 3 + 1 = 4.
        Em().SetComponent(unit, CommonData{1.5f, 1.0f});
        Em().SetComponent(unit, LifeStateComp{100.0f, life});
        // 25 of 100 gives the MP bar a target of 0.25; it starts from 0.
        Em().SetComponent(unit, EnergyComp{25.0f, 100.0f});
        Em().SetComponent(unit, MaterialMulColor{float4(1, 1, 1, 1)});
        // Each call overwrites both handles, so after two monsters they mean the bars of the
        // second.
        m_hp = Em().CreateEntity(
            Ecs::Archetype::Of<HpBarComp, MaterialPercent, MaterialShieldPercent, Ecs::Translation>());
        Em().SetComponent(m_hp, HpBarComp{shown, unit});
        // The system moves a bar in x and y only; the depth of -7 must survive both following and
        // parking.
        Em().SetComponent(m_hp, Ecs::Translation{{0.0f, 0.0f, -7.0f}});
        m_mp = Em().CreateEntity(Ecs::Archetype::Of<MpBarComp, MaterialPercent, Ecs::Translation>());
        Em().SetComponent(m_mp, MpBarComp{0.0f, unit});
        return unit;
    }
    float Fill(Entity bar) { return Em().GetComponent<MaterialPercent>(bar).Value; }
    float3 Pos(Entity e) { return Em().GetComponent<Ecs::Translation>(e).Value; }
    float4 Tint(Entity e) { return Em().GetComponent<MaterialMulColor>(e).Value; }

    Entity m_hp;
    Entity m_mp;
};

INSTANTIATE_TEST_SUITE_P(Executors, HPBarSystemTest, ::testing::Values(0, 4), BattleWorldTestName);

TEST_P(HPBarSystemTest, FillsEaseTowardTheUnitWithoutOvershooting) {
    struct Case {
        float dt;
        float fill;
    };
    // 1 + (0.5 - 1) x 10 dt; a frame of a tenth of a second or more lands on the target.
    for (const Case c : {Case{0.016f, 0.92f}, Case{0.1f, 0.5f}, Case{0.5f, 0.5f}}) {
        Monster(50.0f);
        Frame(c.dt);
        EXPECT_NEAR(Fill(m_hp), c.fill, 1e-6f) << "dt " << c.dt;
        EXPECT_NEAR(Em().GetComponent<HpBarComp>(m_hp).percent, c.fill, 1e-6f);
        // The MP bar eases up from 0 by the same factor: at 0.016 s it covers 0.16 of 0.25, which
        // is 0.04.
        EXPECT_NEAR(Fill(m_mp), std::min(10.0f * c.dt, 1.0f) * 0.25f, 1e-6f);
        EXPECT_EQ(Pos(m_hp), float3(2.0f, 4.5f, -7.0f));
        EXPECT_EQ(Pos(m_mp), float3(2.0f, 4.0f, 0.0f));
        // Clears the case's unit and bars so that the next case starts with a single monster.
        Em().DestroyAllEntities();
    }
}

TEST_P(HPBarSystemTest, ShieldsShowOnTheHPBarAndEmptyMaximaShowFixedFills) {
    const Entity unit = Monster(100.0f);
    auto shields = Em().GetBuffer<ShieldBuffer>(unit);
    // The shields add up to 80 against a maximum life of 100. The share of 0.8 is there after one
    // short frame, so it is set at once and not eased like the fills.
    shields.Add(ShieldBuffer{{1, 0, 30.0f}});
    shields.Add(ShieldBuffer{{2, 0, 50.0f}});
    Frame(0.02f);
    EXPECT_FLOAT_EQ(Em().GetComponent<MaterialShieldPercent>(m_hp).Value, 0.8f);
    // A wounded unit's shields are a share of its maximum life, not of what it has left.
    Em().SetComponent(unit, LifeStateComp{100.0f, 40.0f});
    Frame(0.02f);
    EXPECT_FLOAT_EQ(Em().GetComponent<MaterialShieldPercent>(m_hp).Value, 0.8f);
    // The buffer is fetched again, since frames have run since the first handle was taken.
    // Removing the second shield leaves 30 of 100.
    Em().GetBuffer<ShieldBuffer>(unit).RemoveAt(1);
    Frame(0.02f);
    EXPECT_FLOAT_EQ(Em().GetComponent<MaterialShieldPercent>(m_hp).Value, 0.3f);

    // Maxima of zero would mean dividing by zero. The bars go straight to fixed fills, full for HP
    // and empty for MP, although both stood elsewhere after the frames before.
    Em().SetComponent(unit, LifeStateComp{0.0f, 0.0f});
    Em().SetComponent(unit, EnergyComp{5.0f, 0.0f});
    Frame(0.02f);
    EXPECT_EQ(Fill(m_hp), 1.0f);
    EXPECT_EQ(Em().GetComponent<MaterialShieldPercent>(m_hp).Value, 0.0f);
    EXPECT_EQ(Fill(m_mp), 0.0f);
}

TEST_P(HPBarSystemTest, OffScreenBarsParkAndKeepTheirFill) {
    const Entity unit = Monster(0.0f);
    Frame(0.05f);
    // With no life left and a factor of 10 × 0.05, the bar has gone from 1 to 0.5. Off screen it
    // holds that value, and the first frame back halves it to 0.25.
    const float fill = Fill(m_hp);
    Em().AddComponent<OutOfScreenTag>(unit);
    Frame(0.05f);
    EXPECT_EQ(Pos(m_hp), float3(10000.0f, 10000.0f, -7.0f));
    EXPECT_EQ(Fill(m_hp), fill);
    Em().RemoveComponent<OutOfScreenTag>(unit);
    Frame(0.05f);
    EXPECT_EQ(Pos(m_hp), float3(2.0f, 4.5f, -7.0f));
    EXPECT_FLOAT_EQ(Fill(m_hp), fill * 0.5f);
}

TEST_P(HPBarSystemTest, MonstersRedden_FadeWhenDead_AndHoldWhilePaused) {
    const Entity dead = Monster(100.0f);
    // A monster without its life state counts as dead. The other one has 0 life but keeps the
    // component, so it reddens without fading.
    Em().RemoveComponent<LifeStateComp>(dead);
    const Entity dying = Monster(0.0f);
    Frame(0.125f);  // half way toward the targets
    EXPECT_EQ(Tint(dying), float4(1.0f, 0.75f, 0.75f, 1.0f));
    // Alpha is already 0 after this step, while green and blue are only half way to 0.5.
    EXPECT_EQ(Tint(dead), float4(1.0f, 0.75f, 0.75f, 0.0f));

    BattleFlags::SetGamePaused(true);
    // Full life would turn the tint back toward white if tints moved. The bar, at 0.125 × 10 > 1,
    // gets to full in this one frame.
    Em().SetComponent(dying, LifeStateComp{100.0f, 100.0f});
    Frame(0.125f);
    EXPECT_EQ(Tint(dying), float4(1.0f, 0.75f, 0.75f, 1.0f)) << "tints stand still while paused";
    EXPECT_EQ(Fill(m_hp), 1.0f) << "bars go on";

    BattleFlags::SetGamePaused(false);
    // The pause is lifted first, so what holds the bar and the tint here is the power saver alone.
    // With 0 life the bar would otherwise drop to 0 in this frame.
    BattleContext::s_inSuperPowerSaver = true;
    Em().SetComponent(dying, LifeStateComp{100.0f, 0.0f});
    Frame(0.125f);
    EXPECT_EQ(Fill(m_hp), 1.0f);
    EXPECT_EQ(Tint(dying), float4(1.0f, 0.75f, 0.75f, 1.0f));
}

}  // namespace

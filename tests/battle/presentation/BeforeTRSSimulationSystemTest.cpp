/*
 * Checks the system that prepares transforms and material values: links stretched between two
 * entities, depth for sorting, headings turned into rotations or a flip value, and timed rotation
 * and growth. Each test builds entities with the components that one of these jobs needs, runs a
 * frame and reads the result. Depth relies on static screen bounds in BattleContext, which the
 * fixture sets and clears. The timed jobs follow game speed and stop while the game is paused.
 */
#include "battle/presentation/BeforeTRSSimulationSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/world/BattleContext.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "tests/battle/world/BattleWorldTest.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float3;
using Ecs::Math::float4;

class BeforeTRSSimulationSystemTest : public BattleWorldTest<BeforeTRSSimulationSystem> {
protected:
    // The rectangle holds the top in y and the bottom in w, and the inverse height has to agree
    // with them: 10 - (-10) = 20.
    BeforeTRSSimulationSystemTest() {
        // The screen from y = 10 down to y = -10.
        BattleContext::s_inOfScreenRect = float4(-5.0f, 10.0f, 5.0f, -10.0f);
        BattleContext::s_invInOfScreenHeight = 1.0f / 20.0f;
    }
    ~BeforeTRSSimulationSystemTest() override {
        BattleContext::s_inOfScreenRect = float4();
        BattleContext::s_invInOfScreenHeight = 0.0f;
    }

    Entity At(float3 pos) {
        const Entity e = Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation>());
        Em().SetComponent(e, Ecs::Translation{pos});
        return e;
    }
    Entity Heading(float degrees) {
        const Entity e = Em().CreateEntity(Ecs::Archetype::Of<EulerAngle2D, Ecs::Rotation, MaterialFlipX>());
        Em().SetComponent(e, EulerAngle2D{degrees});
        return e;
    }
};

INSTANTIATE_TEST_SUITE_P(Executors, BeforeTRSSimulationSystemTest, ::testing::Values(0, 4),
                         BattleWorldTestName);

TEST_P(BeforeTRSSimulationSystemTest, LinkEffectsStretchBetweenTheirEndsUntilOneIsGone) {
    const Entity start = At(float3(0, 0, 1));
    const Entity end = At(float3(3, 4, 3));
    const Entity link =
        Em().CreateEntity(Ecs::Archetype::Of<EffectComp, DynamicLinkEffectComp, MaterialScaleOffset,
                                             EulerAngle2D, Ecs::Translation>());
    Em().SetComponent(link, EffectComp{.linkRatio = 0.2f});
    Em().SetComponent(link, DynamicLinkEffectComp{start, end});
    Frame(0.02f);
    // The ends lie 3 and 4 apart in x and y, so 5 in the plane; the depth gap of 2 is left out. 5
    // times the ratio 0.2 gives the 1.
    EXPECT_EQ(Em().GetComponent<MaterialScaleOffset>(link).Value, float4(5, 1, 0, 0));
    // The direction (3, 4) is 53.13 degrees from +x; less 90 that is -36.87, so a link pointing
    // along +y has angle 0.
    EXPECT_NEAR(Em().GetComponent<EulerAngle2D>(link).Value, -36.87f, 0.01f);
    // The link sits at the midpoint, depth included: (1 + 3) / 2 = 2.
    EXPECT_EQ(Em().GetComponent<Ecs::Translation>(link).Value, float3(1.5f, 2, 2));
    // With one end gone the link keeps its last place. The start is moved as well, since a link
    // still updated from it could otherwise go unnoticed.
    Em().DestroyEntity(end);
    Em().SetComponent(start, Ecs::Translation{float3(-9, -9, 0)});
    Frame(0.02f);
    EXPECT_EQ(Em().GetComponent<Ecs::Translation>(link).Value, float3(1.5f, 2, 2));
}

TEST_P(BeforeTRSSimulationSystemTest, DepthComesFromScreenHeightOrAFixedLayer) {
    struct Case {
        EZAxisMode mode;
        float y;
        float z;
    };
    // The Normal cases are the top and bottom edges of the screen: depth falls from 1.85 to -1.65,
    // by 3.5 over the 20 units. The other modes expect a fixed depth.
    const Case cases[] = {
        {EZAxisMode::Normal, 10.0f, 1.85f},  {EZAxisMode::Normal, -10.0f, -1.65f},
        {EZAxisMode::FirTop, 0.0f, -9.9f},   {EZAxisMode::SecTop, 0.0f, -4.9f},
        {EZAxisMode::FirBottom, 0.0f, 6.6f}, {EZAxisMode::SecBottom, 0.0f, 5.1f},
    };
    std::vector<Entity> sprites;
    for (const Case& c : cases) {
        sprites.push_back(At(float3(0, c.y, 99)));
        Em().AddComponent(sprites.back(), ZAxisSortComp{c.mode, 10});
    }
    // An off-screen entity is left alone even in a fixed layer, so it keeps the starting depth 99,
    // which no case expects.
    const Entity offScreen = At(float3(0, 0, 99));
    Em().AddComponent(offScreen, ZAxisSortComp{EZAxisMode::FirTop, 0});
    Em().AddComponent<OutOfScreenTag>(offScreen);
    Frame(0.02f);
    for (size_t i = 0; i < sprites.size(); ++i)
        EXPECT_NEAR(Em().GetComponent<Ecs::Translation>(sprites[i]).Value.z, cases[i].z, 1e-5f) << i;
    EXPECT_EQ(Em().GetComponent<Ecs::Translation>(offScreen).Value.z, 99.0f);
}

TEST_P(BeforeTRSSimulationSystemTest, HeadingsTurnIntoRotationsOrAMirrorFlag) {
    struct Case {
        float degrees;
        float flip;
    };
    // Sprites face +x: mirrored unless the heading lies strictly between 180 and 360 degrees (exactly
    // 180 gives a sine just above 0).
    const Case cases[] = {{90, 1}, {270, 0}, {0, 1}, {180, 0}};
    std::vector<Entity> entities;
    for (const Case& c : cases)
        entities.push_back(Heading(c.degrees));
    // A tagged entity keeps its rotation whatever its heading; identity is set first so that a
    // turn by 90 degrees would show.
    const Entity flipOnly = Heading(90);
    Em().AddComponent<FlipXTag>(flipOnly);
    Em().SetComponent(flipOnly, Ecs::Rotation{Ecs::Math::quaternion::Identity()});
    Frame(0.02f);
    for (size_t i = 0; i < entities.size(); ++i) {
        EXPECT_EQ(Em().GetComponent<MaterialFlipX>(entities[i]).Value, cases[i].flip) << cases[i].degrees;
        // A turn about z is a half-angle quaternion: 90 degrees gives the sine and cosine of 45,
        // about 0.707 each. The comparison is exact, so even a small change in this float
        // arithmetic can fail the test.
        const float half = cases[i].degrees * 0.017453292f * 0.5f;
        EXPECT_EQ(Em().GetComponent<Ecs::Rotation>(entities[i]).Value.value,
                  float4(0, 0, std::sin(half), std::cos(half)));
    }
    EXPECT_EQ(Em().GetComponent<Ecs::Rotation>(flipOnly).Value, Ecs::Math::quaternion::Identity());
}

TEST_P(BeforeTRSSimulationSystemTest, RotationAndGrowthStandStillWhilePaused) {
    const Entity e = Em().CreateEntity(
        Ecs::Archetype::Of<AutoRotateComp, EulerAngle2D, MaterialScaleOffset, AutoUpScaleComp>());
    Em().SetComponent(e, AutoRotateComp{90.0f});
    Em().SetComponent(e, MaterialScaleOffset{float4(0, 0, 7, 8)});
    Em().SetComponent(e, AutoUpScaleComp{0.0f, 1.0f, 2.0f});
    BattleFlags::SetGameSpeed(2.0f);
    // 0.25 s at speed 2 is 0.5 s of game time, and 90 degrees a second then turns by 45.
    Frame(0.25f);
    EXPECT_EQ(Em().GetComponent<EulerAngle2D>(e).Value, 45.0f);
    // Growth writes x and y; the 7 and 8 in z and w must survive.
    EXPECT_EQ(Em().GetComponent<MaterialScaleOffset>(e).Value, float4(2, 2, 7, 8));
    BattleFlags::SetGamePaused(true);
    // The speed is still 2 here, so the pause alone has to stop both.
    Frame(0.25f);
    BattleFlags::SetGameSpeed(1.0f);
    EXPECT_EQ(Em().GetComponent<EulerAngle2D>(e).Value, 45.0f);
    EXPECT_EQ(Em().GetComponent<MaterialScaleOffset>(e).Value, float4(2, 2, 7, 8));
}

}  // namespace

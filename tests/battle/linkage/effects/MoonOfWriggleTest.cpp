/*
 * Checks the fan of moons that MoonOfWriggle5 sends out from the owner: its headings, start
 * points, spin and single strike. Each test places the owner first, then Fire sets the trigger and
 * runs the linkage. The fan is centred on the direction from owner to trigger, or on the owner's
 * own heading when the two points coincide. Directions turns the resulting velocities back into
 * unit vectors for comparison.
 */
#include "battle/linkage/effects/MoonOfWriggle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/world/ECSUtility.h"
#include "tests/battle/linkage/LinkageHarness.h"

namespace {

class MoonOfWriggleTest : public LinkageHarness {
protected:
    // i0 moons; f0 strike radius, f1 element rate, f2 speed, f3 life, f4 first offset, f5 spin; p0 template.
    void Fire(float2 triggerPos, int moons, float firstOffset = 0.0f) {
        Trigger(triggerPos);
        Domain({0.0f, 0.0f});
        Template(130);
        Setting(int32_t(ELinkageEffectType::MoonOfWriggle5),
                {{{0.7f, 1.2f, 5.0f, 2.0f, firstOffset, 90.0f}, {moons}, {130}, {}}});
        Data(99);
        Linkage();
        // The generator must still be at its seed: the fan follows from positions and parameters
        // alone, so this effect may not use up draws.
        EXPECT_EQ(m_data.random, Ecs::Math::Random(99));
        Play();
    }
    // The moons' directions, from their velocities, in recording order.
    std::vector<float2> Directions() {
        std::vector<float2> directions;
        // AutoRotateComp picks out the moons, and dividing by the speed f2 of 5 leaves a unit
        // vector. Changing f2 in Fire means changing this divisor too.
        for (const Entity moon : All<AutoRotateComp>())
            directions.push_back(m_battle.Get<SimpleMovementComp>(moon).velocity / 5.0f);
        return directions;
    }
};

// Above the owner: headings 0, 90, 180 and 270, toward +y, -x, -y and +x.
TEST_F(MoonOfWriggleTest, FanLeavesTheOwnerAroundTheHeadingTowardTheTrigger) {
    Owner({1.0f, -2.0f});
    Enemy({3.0f, 3.0f});
    // The trigger lies straight above the owner, so the first heading is 0, and four moons are
    // spaced 360 / 4 = 90 degrees apart.
    Fire({1.0f, 1.0f}, 4);
    const std::vector<float2> expected{{0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}, {1.0f, 0.0f}};
    const std::vector<Entity> moons = All<AutoRotateComp>();
    ASSERT_EQ(moons.size(), 4u);
    const std::vector<float2> directions = Directions();
    for (size_t i = 0; i < moons.size(); ++i) {
        SCOPED_TRACE(i);
        const Entity moon = moons[i];
        // The headings go through trigonometry, so components such as the zero of +y are only
        // nearly exact.
        EXPECT_NEAR(directions[i].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(directions[i].y, expected[i].y, 1e-5f);
        const Ecs::Math::float3 pos = m_battle.Get<Ecs::Translation>(moon).Value;
        // Each moon starts 0.1 from the owner along its own path: moon 0 at (1, -1.9), moon 1 at
        // (0.9, -2).
        EXPECT_NEAR(pos.x, 1.0f + 0.1f * expected[i].x, 1e-5f);
        EXPECT_NEAR(pos.y, -2.0f + 0.1f * expected[i].y, 1e-5f);
        // The facing agrees with the flight direction; 57.29578 converts radians to degrees.
        EXPECT_EQ(m_battle.Get<EulerAngle2D>(moon).Value,
                  ECSUtility::VectorToRadians(directions[i]) * 57.29578f);
        EXPECT_EQ(m_battle.Get<AutoRotateComp>(moon).anglePerSecond, 90.0f);
        EXPECT_EQ(m_battle.Get<OwnerComp>(moon).owner, m_owner);
        EXPECT_EQ(m_battle.Get<SummonData>(moon).duration, 2.0f);
        // The moons carry neither side's tag, though they have an owner and strike enemies.
        EXPECT_FALSE(m_battle.Em().HasComponent<FriendForcesTag>(moon));
        EXPECT_FALSE(m_battle.Em().HasComponent<EnemyForcesTag>(moon));
        const DurativeActionData strike =
            m_battle.Em().GetBuffer<DurativeActionBuffer>(moon)[0].durativeActionData;
        EXPECT_TRUE(strike.once);
        EXPECT_EQ(strike.interval, 0.05f);
        EXPECT_EQ(strike.actionData.targetType, uint8_t(ActionData::ETargetType::Enemy));
        EXPECT_EQ(strike.actionData.effectShape.float2Params.x, 0.7f);
        // The attack rate is zero, so the strike's strength comes from the element rate f1 alone.
        EXPECT_EQ(strike.actionData.effectValue.effectRate, 0.0f);
        EXPECT_EQ(strike.actionData.effectValue.elementRate, 1.2f);
    }
}

// A trigger on the owner's own point: the fan turns around the owner's heading, from the first offset.
TEST_F(MoonOfWriggleTest, TriggerOnTheOwnerTakesTheOwnersHeading) {
    Owner({1.0f, -2.0f});
    // With no direction between the two points, this heading of 30 is what the fan falls back on.
    m_battle.Em().SetComponent(m_owner, EulerAngle2D{30.0f});
    Fire({1.0f, -2.0f}, 2, 15.0f);
    const std::vector<float2> directions = Directions();
    ASSERT_EQ(directions.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        float2 expected;
        // 30 from the owner plus the first offset 15 gives 45, and the second of two moons lies
        // 180 further on, at 225.
        ECSUtility::DegreesToForward(45.0f + 180.0f * float(i), expected);
        EXPECT_NEAR(directions[i].x, expected.x, 1e-5f);
        EXPECT_NEAR(directions[i].y, expected.y, 1e-5f);
    }
}

TEST_F(MoonOfWriggleTest, NoMoonsForACountOfZero) {
    Owner({1.0f, -2.0f});
    // A count of zero must not upset the spacing of the fan; the trigger event is still written.
    Fire({1.0f, 1.0f}, 0);
    EXPECT_EQ(Count<AutoRotateComp>(), 0);
    EXPECT_EQ(Count<LinkageTriggerEvent>(), 1);
}

}  // namespace

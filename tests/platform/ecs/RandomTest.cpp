/*
 * Checks the random generator and the vector math against exact numbers, so a changed shift,
 * rounding rule or moment of advance shows as a failed comparison. The generator cases follow its
 * state through seeding and successive draws. The math cases add NaN and out-of-range floats to
 * ordinary values.
 */
#include "platform/ecs/Random.h"

#include <gtest/gtest.h>

#include "platform/ecs/Math.h"

using namespace Ecs::Math;

namespace {

TEST(RandomTest, KnownValuesFromSeedOne) {
    // Seeding already takes one xorshift step: 1 becomes 8193 after the shift by 13, keeps that
    // value after the shift by 17, and ends as 270369 after the shift by 5.
    Random random(1u);
    EXPECT_EQ(random.state, 270369u);
    // The draw uses the state as it was before stepping and keeps its top 23 bits: 270369 >> 9 is
    // 528, and 528 / 2^23 is the value expected here.
    EXPECT_EQ(random.NextFloat(), 6.29425048828125e-05f);
    EXPECT_EQ(random.state, 67634689u);
    EXPECT_EQ(double(random.NextFloat()), 0.015747427940368652);
    // Xorshift maps zero to zero, so a zero seed needs a replacement; it ends up equal to seed
    // one.
    EXPECT_EQ(Random(0u), Random(1u));
}

TEST(RandomTest, NextIntScalesTheStateAndAlwaysAdvances) {
    Random random(1u);
    EXPECT_EQ(random.NextInt(10), 0);
    EXPECT_EQ(random.NextInt(10), 0);
    EXPECT_EQ(random.NextInt(10), 6);
    const uint32_t before = random.state;
    EXPECT_EQ(random.NextInt(0), 0);
    EXPECT_NE(random.state, before);
    Random ranged(7u);
    for (int i = 0; i < 100; ++i) {
        const float v = ranged.NextFloat(-2.0f, 3.0f);
        EXPECT_GE(v, -2.0f);
        EXPECT_LT(v, 3.0f);
    }
}

// Index i seeds with WangHash(i + 62) (for i = 0: WangHash(62) = 195032493), takes the creation step,
// then every draw reads the state and takes one xorshift (13, 17, 5) step; values worked out by hand.
TEST(RandomTest, IndexSeededGeneratorsDrawKnownValues) {
    struct Case {
        uint32_t index;
        uint32_t draws[3];
    };
    const Case cases[] = {{0u, {1349503032u, 2222656780u, 1585775553u}},
                          {1u, {2312421527u, 688072436u, 4134372186u}},
                          {999u, {44584601u, 1679167396u, 431585269u}}};
    for (const Case& c : cases) {
        Random random = Random::CreateFromIndex(c.index);
        for (const uint32_t draw : c.draws)
            EXPECT_EQ(random.NextUInt(), draw) << "index " << c.index;
    }
    EXPECT_EQ(WangHash(62u), 195032493u);
}

TEST(RandomTest, SeedSourceIsReplaceable) {
    Random::SetSeedSource([] { return 0u; });
    EXPECT_EQ(Random::GenerateSeed(), 1u);
    Random::SetSeedSource({});
    const uint32_t seed = Random::GenerateSeed();
    EXPECT_GE(seed, 1u);
    EXPECT_LT(seed, 2147483647u);
}

TEST(MathTest, TruncationAndRoundingAreDefinedEverywhere) {
    struct Case {
        float in;
        int32_t trunc;
        float halfEven;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Outside the int32_t range
    // truncation clamps to the nearer limit, where a plain cast would be undefined.
    const Case cases[] = {{2.5f, 2, 2.0f},
                          {3.5f, 3, 4.0f},
                          {-2.5f, -2, -2.0f},
                          {-0.7f, 0, -1.0f},
                          {1e20f, 2147483647, 1e20f},
                          {-1e20f, -2147483647 - 1, -1e20f}};
    for (const Case& c : cases) {
        EXPECT_EQ(TruncToInt(c.in), c.trunc) << c.in;
        EXPECT_EQ(RoundHalfEven(c.in), c.halfEven) << c.in;
    }
    EXPECT_EQ(TruncToInt(std::nanf("")), 0);
}

TEST(MathTest, QuaternionAboutZRotatesVectors) {
    const float3 turned = Rotate(quaternion::RotateZ(kHalfPi), {1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
    const float4x4 m = float4x4::TRS({1.0f, 2.0f, 3.0f}, quaternion::Identity(), {2.0f, 2.0f, 2.0f});
    EXPECT_EQ(Mul(m, float4(1.0f, 1.0f, 1.0f, 1.0f)), float4(3.0f, 4.0f, 5.0f, 1.0f));
    EXPECT_TRUE(IsNaN(Normalize(float2()).x));
    // The remainder keeps the sign of the dividend: -5 = -1 * 3 - 2.
    EXPECT_EQ(Fmod(-5.0f, 3.0f), -2.0f);
}

}  // namespace

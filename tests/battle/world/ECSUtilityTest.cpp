/*
 * Checks the battle geometry and small maths helpers of ECSUtility against hand-computed values,
 * along with the comparers that sort entities. Overlap and point cases are table rows run through
 * one assertion, and a row's text is printed when it fails. The cases pin down conventions the
 * helpers share: headings are in degrees, 0 faces +y, and positive turns run counter-clockwise, so
 * 90 faces -x. Many rows sit on or just beside a border, because whether touching counts as
 * overlap differs between shapes. The seed test replaces a global source and clears it again at
 * its end.
 */
#include "battle/world/ECSUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ecs/Random.h"

namespace {

using Ecs::Math::float2;
using Ecs::Math::int2;

constexpr float kPi = 3.1415927f;

// One overlap question: two shapes, each with a position and a heading in degrees. The expected
// value is the return of IsSeparate, so true means that the shapes do not overlap.
struct OverlapCase {
    const char* what;
    ShapeComp a;
    float2 aPos;
    float aAngle;
    ShapeComp b;
    float2 bPos;
    float bAngle;
    bool separate;
};

// Points at 44 and 46 degrees to the side of +y, 5 units out.
const float2 k44(-5.0f * std::sin(44.0f * 0.017453292f), 5.0f * std::cos(44.0f * 0.017453292f));
// The fans tested with these points are built with kPi / 4, which reaches 45° to each side of the
// heading, so 44° falls inside and 46° outside. At 5 units both points lie within the radius of 6,
// which leaves the direction alone to decide. The x is negative because a counter-clockwise turn
// from +y goes toward -x.
const float2 k46(-5.0f * std::sin(46.0f * 0.017453292f), 5.0f * std::cos(46.0f * 0.017453292f));

// One number makes a circle, two make a sector of radius and half angle in radians, and a float2
// makes a rectangle of half sizes. Worked borders: radii 1 and 2 touch at distance 3 and overlap;
// a fan of radius 2 against half sizes (3, 1) reaches 2 + 1 = 3, so 2.99 overlaps and 3.01 does
// not. The corner (1, 1) is 0.42 away from (1.3, 1.3) and 0.57 from (1.4, 1.4), either side of the
// circle's 0.5.
const OverlapCase kOverlaps[] = {
    // circle against circle: touching overlaps
    {"touching circles", ShapeComp(1.0f), {0, 0}, 0, ShapeComp(2.0f), {3, 0}, 0, false},
    {"circles apart", ShapeComp(1.0f), {0, 0}, 0, ShapeComp(2.0f), {3.01f, 0}, 0, true},
    {"negative second value is a circle",
     ShapeComp(1.0f, -1.0f),
     {0, 0},
     0,
     ShapeComp(1.0f),
     {0, -1.9f},
     0,
     false},
    // sectors: only the direction of the other centre counts
    {"90° fan at 44°", ShapeComp(6.0f, kPi / 4), {0, 0}, 0, ShapeComp(0.5f), k44, 0, false},
    {"90° fan at 46°", ShapeComp(6.0f, kPi / 4), {0, 0}, 0, ShapeComp(0.5f), k46, 0, true},
    {"fan turned 90° faces -x", ShapeComp(6.0f, kPi / 4), {0, 0}, 90, ShapeComp(0.5f), {-3, 0}, 0, false},
    {"big target straight behind", ShapeComp(6.0f, kPi / 4), {0, 0}, 0, ShapeComp(5.0f), {0, -2}, 0, true},
    {"same centre overlaps whatever the heading",
     ShapeComp(1.0f, 0.1f),
     {2, 2},
     180,
     ShapeComp(1.0f),
     {2, 2},
     0,
     false},
    {"circle first, sector second", ShapeComp(0.5f), k46, 0, ShapeComp(6.0f, kPi / 4), {0, 0}, 0, true},
    {"fan reaches a rectangle by its smaller half",
     ShapeComp(2.0f, kPi),
     {0, 0},
     0,
     ShapeComp(float2(3, 1)),
     {0, 2.99f},
     0,
     false},
    {"fan stops past radius + smaller half",
     ShapeComp(2.0f, kPi),
     {0, 0},
     0,
     ShapeComp(float2(3, 1)),
     {0, 3.01f},
     0,
     true},
    {"two sectors: the second counts by its radius",
     ShapeComp(3.0f, 0.2f),
     {0, 0},
     0,
     ShapeComp(1.0f, 0.01f),
     {0, 3.9f},
     180,
     false},
    // rectangle against circle: half width along x at heading 0
    {"rect x-extent reaches", ShapeComp(float2(2, 1)), {0, 0}, 0, ShapeComp(0.5f), {2.4f, 0}, 0, false},
    {"rect y-extent is shorter", ShapeComp(float2(2, 1)), {0, 0}, 0, ShapeComp(0.5f), {0, 1.6f}, 0, true},
    {"circle on a rect edge exactly does not overlap",
     ShapeComp(float2(2, 1)),
     {0, 0},
     0,
     ShapeComp(0.5f),
     {2.5f, 0},
     0,
     true},
    {"corner inside the circle", ShapeComp(float2(1, 1)), {0, 0}, 0, ShapeComp(0.5f), {1.3f, 1.3f}, 0, false},
    {"corner outside the circle", ShapeComp(float2(1, 1)), {0, 0}, 0, ShapeComp(0.5f), {1.4f, 1.4f}, 0, true},
    {"rect turned 90° is tall", ShapeComp(float2(2, 1)), {0, 0}, 90, ShapeComp(0.5f), {0, 2.4f}, 0, false},
    {"circle first, rect second", ShapeComp(0.5f), {0, 1.6f}, 0, ShapeComp(float2(2, 1)), {0, 0}, 0, true},
    // rectangle against rectangle: half width along y at heading 0
    {"rects: width lies along y",
     ShapeComp(float2(2, 1)),
     {0, 0},
     0,
     ShapeComp(float2(0.1f, 0.1f)),
     {0, 2.05f},
     0,
     false},
    {"rects: x is the short side",
     ShapeComp(float2(2, 1)),
     {0, 0},
     0,
     ShapeComp(float2(0.1f, 0.1f)),
     {1.15f, 0},
     0,
     true},
    {"rects touching overlap", ShapeComp(float2(1, 1)), {0, 0}, 0, ShapeComp(float2(1, 1)), {2, 0}, 0, false},
    {"turned squares", ShapeComp(float2(1, 1)), {0, 0}, 45, ShapeComp(float2(1, 1)), {2.4f, 0}, 0, false},
    {"zero rect never separates on its own axes",
     ShapeComp(float2(0, 0)),
     {0, 0},
     0,
     ShapeComp(float2(1, 1)),
     {0.5f, 0.5f},
     0,
     false},
};

TEST(ECSUtilityTest, OverlapOfEveryPairOnAndAroundItsBorders) {
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
    for (const OverlapCase& c : kOverlaps)
        EXPECT_EQ(ECSUtility::IsSeparate(c.a, c.aPos, c.aAngle, c.b, c.bPos, c.bAngle), c.separate) << c.what;
}

TEST(ECSUtilityTest, RectangleTurnsOnlyBeyondAHundredthOfADegree) {
    // A circle of radius 0.5 at (2, 1.5) touches the unturned (2, 1) rectangle exactly at its corner,
    // which counts as apart. Turning the rectangle 0.02° counter-clockwise brings the corner
    // 2 × sin(0.02°) ≈ 0.0007 nearer: they overlap. 0.005° is not turned at all; −0.02° moves it away.
    struct Case {
        float heading;
        bool separate;
    };
    const Case cases[] = {{0.0f, true}, {0.005f, true}, {0.02f, false}, {-0.02f, true}};
    // This overload takes the rectangle's centre, half sizes and heading, then the circle's centre
    // and radius.
    for (const Case& c : cases)
        EXPECT_EQ(ECSUtility::IsSeparate(float2(0, 0), float2(2, 1), c.heading, float2(2.0f, 1.5f), 0.5f),
                  c.separate)
            << c.heading;
}

TEST(ECSUtilityTest, PointTests) {
    struct Case {
        const char* what;
        bool inside;
        bool expected;
    };
    // The calls run while the table is built, so a failing row shows just its text and the two
    // booleans. Borders differ by overload: the box given by two corners, top left then bottom
    // right, includes its edge, while the circle and the turned rectangle leave theirs out.
    const Case cases[] = {
        {"rim of a circle is outside", ECSUtility::InRange(float2(1, 0), float2(0, 0), 1.0f), false},
        {"inside a circle", ECSUtility::InRange(float2(0.99f, 0), float2(0, 0), 1.0f), true},
        {"box edge is inside", ECSUtility::InRange(float2(-1, 1), float2(-1, 1), float2(1, -1)), true},
        {"beyond the box", ECSUtility::InRange(float2(1.01f, 0), float2(-1, 1), float2(1, -1)), false},
        {"rect edge is outside", ECSUtility::InRange(float2(2, 0), float2(0, 0), float2(2, 1), 0.0f), false},
        {"rect spans x at heading 0", ECSUtility::InRange(float2(1.9f, 0), float2(0, 0), float2(2, 1), 0.0f),
         true},
        {"rect turned 90° spans y", ECSUtility::InRange(float2(0, 1.9f), float2(0, 0), float2(2, 1), 90.0f),
         true},
        {"sector shape counts as its circle",
         ECSUtility::InRange(float2(0, -1), ShapeComp(2.0f, 0.3f), float2(0, 0), 0.0f), true},
        {"rect shape", ECSUtility::InRange(float2(0, 1.5f), ShapeComp(float2(2, 1)), float2(0, 0), 0.0f),
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, c.expected) << c.what;
}

// Compares each component with a tolerance, because the sine or cosine of a rounded π leaves a
// tiny residue where the exact answer is 0.
void ExpectNear(float2 actual, float2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6f) << what;
}

TEST(ECSUtilityTest, AngleConventions) {
    float2 v;
    // Takes +x to +y, the same result as DirRotate by +90 below, but exact enough to compare
    // without a tolerance.
    ECSUtility::DirClockwiseRotate90(float2(1, 0), v);
    EXPECT_EQ(v, float2(0, 1));
    ECSUtility::DegreesToForward(90.0f, v);
    ExpectNear(v, float2(-1, 0), "heading 90 faces -x");
    ECSUtility::RadiansToForward(kPi, v);
    ExpectNear(v, float2(0, -1), "heading π faces -y");
    ECSUtility::DirRotate(float2(1, 0), 90.0f, v);
    ExpectNear(v, float2(0, 1), "counter-clockwise turn");
    // Angles are 0 at +y and grow toward -x. Straight back comes out as -π and not π, so code that
    // compares two such angles has to allow for the jump there.
    EXPECT_FLOAT_EQ(ECSUtility::VectorToRadians(float2(0, 1)), 0.0f);
    EXPECT_FLOAT_EQ(ECSUtility::VectorToRadians(float2(-1, 0)), kPi / 2);
    EXPECT_FLOAT_EQ(ECSUtility::VectorToRadians(float2(0, -1)), -kPi);

    Ecs::Math::quaternion q;
    ECSUtility::VectorToRotation(float2(-1, 0), 0.0f, q);
    ECSUtility::RotationToForward(q, v);
    ExpectNear(v, float2(-1, 0), "a rotation toward a direction faces it");
    // The offset is in radians and adds to the direction's own angle: +y is 0, and π / 2 more
    // faces -x.
    ECSUtility::VectorToRotation(float2(0, 1), kPi / 2, q);
    ECSUtility::RotationToForward(q, v);
    ExpectNear(v, float2(-1, 0), "the offset turns counter-clockwise");
}

TEST(ECSUtilityTest, MoveTowardsLerpAngleRepeatRemap) {
    float2 r;
    // The distance here is 5. A step of 10 stops at the target instead of passing it, and a step
    // of exactly 5 lands on it.
    ECSUtility::MoveTowards(float2(0, 0), float2(3, 4), 10.0f, r);
    EXPECT_EQ(r, float2(3, 4));
    ECSUtility::MoveTowards(float2(0, 0), float2(3, 4), 5.0f, r);
    EXPECT_EQ(r, float2(3, 4));
    ECSUtility::MoveTowards(float2(0, 0), float2(3, 4), 2.5f, r);
    ExpectNear(r, float2(1.5f, 2.0f), "half way");
    ECSUtility::MoveTowards(float2(0, 0), float2(3, 4), -5.0f, r);
    ExpectNear(r, float2(-3, -4), "a negative step moves away");
    // Start and target coincide, so there is no direction to move along; the point itself must
    // come back, even for a negative step.
    ECSUtility::MoveTowards(float2(1, 1), float2(1, 1), -5.0f, r);
    EXPECT_EQ(r, float2(1, 1));

    struct Lerp {
        float a, b, t, expected;
    };
    // The turn takes the shorter way and the result is not wrapped: 350 to 10 is +20, so half way
    // gives 360, and 0 to 270 is -90, so the end is -90. A t outside 0 to 1 is clamped, and NAN
    // acts like 1.
    const Lerp lerps[] = {{350, 10, 0.5f, 360}, {10, 350, 0.5f, 0},  {0, 90, 2.0f, 90},
                          {0, 90, -1.0f, 0},    {0, 270, 1.0f, -90}, {0, 90, NAN, 90}};
    for (const Lerp& l : lerps)
        EXPECT_FLOAT_EQ(ECSUtility::LerpAngle(l.a, l.b, l.t), l.expected)
            << l.a << "→" << l.b << " at " << l.t;
    EXPECT_FLOAT_EQ(ECSUtility::Repeat(370.0f, 360.0f), 10.0f);
    // A negative input wraps up into the range, where the remainder of std::fmod would stay at
    // -30.
    EXPECT_FLOAT_EQ(ECSUtility::Repeat(-30.0f, 360.0f), 330.0f);
    // (1 - 0 - 0.5) × 3.5 at the top edge; one screen height below: (1 - 1 - 0.5) × 3.5.
    EXPECT_FLOAT_EQ(ECSUtility::Remap(5.0f, float2(0, 5), 0.1f), 1.75f);
    // The point is 10 units below the top edge at 5, and 10 × 0.1 is one full screen height, hence
    // -0.5 × 3.5.
    EXPECT_FLOAT_EQ(ECSUtility::Remap(-5.0f, float2(0, 5), 0.1f), -1.75f);
}

TEST(ECSUtilityTest, SeedIsNeverZero) {
    // A source that yields 0 must give 1 instead, while other values such as 77 pass unchanged.
    Ecs::Math::Random::SetSeedSource([] { return 0u; });
    EXPECT_EQ(ECSUtility::GenerateSeed(), 1u);
    Ecs::Math::Random::SetSeedSource([] { return 77u; });
    EXPECT_EQ(ECSUtility::GenerateSeed(), 77u);
    // The source outlives this test, so it is cleared to keep the fixed 77 out of tests that run
    // later.
    Ecs::Math::Random::SetSeedSource(nullptr);
}

TEST(ECSUtilityTest, SortComparers) {
    // Close distances count as equal: a gap of 0.05 compares as 0, a gap of 0.11 orders the nearer
    // one first.
    const EntityDisSortComparer byDistance;
    EXPECT_EQ(byDistance.Compare({{}, {}, 3.0f}, {{}, {}, 3.05f}), 0);
    EXPECT_LT(byDistance.Compare({{}, {}, 3.0f}, {{}, {}, 3.11f}), 0);
    EXPECT_GT(byDistance.Compare({{}, {}, 5.0f}, {{}, {}, 3.0f}), 0);
    // The tolerance is finer for life shares: 0.005 apart is equal, 0.02 apart puts the lower
    // share first.
    const EntityLifePercentSortComparer byLife;
    EXPECT_EQ(byLife.Compare({{}, 0.5f}, {{}, 0.505f}), 0);
    EXPECT_LT(byLife.Compare({{}, 0.5f}, {{}, 0.52f}), 0);
    const EntityAngleSortData angle({}, float2(1, 2), 30.0f);
    EXPECT_EQ(angle.angle, 30.0f);
}

}  // namespace

#include "platform/engine/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using Engine::AnimationCurve;
using Engine::Keyframe;

TEST(AnimationCurveTest, HermiteSegmentsBetweenKeysAndHeldEndsOutside) {
    // Flat tangents from 0 to 1 over [0, 2]: the smoothstep 3t^2 - 2t^3 of t = time / 2.
    const AnimationCurve ease({{2, 1, 0, 0}, {0, 0, 0, 0}});  // keys given out of order
    const std::pair<float, float> cases[] = {
        {-1.0f, 0.0f},    {0.0f, 0.0f}, {0.5f, 0.15625f}, {1.0f, 0.5f},
        {1.5f, 0.84375f}, {2.0f, 1.0f}, {9.0f, 1.0f},
    };
    for (const auto& [time, value] : cases) {
        EXPECT_FLOAT_EQ(ease.Evaluate(time), value) << "at " << time;
    }
    EXPECT_EQ(ease.Evaluate(NAN), 0.0f);

    // Slopes scale with the segment: slope 1 on both keys of a line stays on the line.
    const AnimationCurve line({{0, 0, 1, 1}, {4, 4, 1, 1}});
    EXPECT_FLOAT_EQ(line.Evaluate(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(3.0f), 3.0f);

    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(AnimationCurve({{1, 7, 0, 0}}).Evaluate(-3.0f), 7.0f);
    // A later key at the same time replaces the earlier one.
    EXPECT_EQ(AnimationCurve({{0, 1, 0, 0}, {0, 5, 0, 0}}).Keys().size(), 1u);
    EXPECT_EQ(AnimationCurve({{0, 1, 0, 0}, {0, 5, 0, 0}}).Evaluate(0.0f), 5.0f);
}

TEST(AnimationCurveTest, ReadsAuthoredKeysAndRejectsWhatIsNotACurve) {
    AnimationCurve curve;
    std::string error;
    ASSERT_TRUE(AnimationCurve::Read(
        nlohmann::json::parse(
            R"({"keys": [{"time": 0, "value": 2, "outTangent": -1}, {"time": 1, "value": 1}]})"),
        curve, error))
        << error;
    ASSERT_EQ(curve.Keys().size(), 2u);
    EXPECT_EQ(curve.Keys()[0].outTangent, -1.0f);
    EXPECT_EQ(curve.Keys()[1].inTangent, 0.0f);

    const char* bad[] = {
        R"([])",
        R"({"keys": 3})",
        R"({"keys": [5]})",
        R"({"keys": [{"time": 0}]})",
        R"({"keys": [{"time": "0", "value": 1}]})",
        R"({"keys": [{"time": 0, "value": 1e60}]})",  // past the float range
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        AnimationCurve kept({{0, 9, 0, 0}});
        std::string reason;
        EXPECT_FALSE(AnimationCurve::Read(nlohmann::json::parse(text), kept, reason));
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(kept.Evaluate(0.0f), 9.0f);  // a failed read leaves the curve as it was
    }
}

}  // namespace

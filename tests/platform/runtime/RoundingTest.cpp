#include "platform/runtime/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Runtime {
namespace {

struct RoundCase {
    double value;
    double expected;
};

TEST(RoundingTest, TiesGoToTheEvenNeighbour) {
    const RoundCase cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, -0.0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999999999999996, 2},
        {2.5000000000000004, 3},
        {0.49999999999999994, 0},
        {-0.4, -0.0},
        {4503599627370497.0, 4503599627370497.0},  // 2^52 + 1: already whole
        {1e300, 1e300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const double rounded = RoundHalfToEven(c.value);
        EXPECT_EQ(rounded, c.expected);
        EXPECT_EQ(std::signbit(rounded), std::signbit(c.expected));
    }
}

TEST(RoundingTest, FloatTiesGoToTheEvenNeighbour) {
    const float cases[][2] = {{0.5f, 0.0f},
                              {1.5f, 2.0f},
                              {2.5f, 2.0f},
                              {-2.5f, -2.0f},
                              {2.4999998f, 2.0f},
                              {2.5000002f, 3.0f},
                              {4194304.5f, 4194304.0f},
                              {4194305.5f, 4194306.0f},
                              {8388609.0f, 8388609.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(RoundHalfToEven(c[0]), c[1]);
    }
    EXPECT_TRUE(std::signbit(RoundHalfToEven(-0.5f)));
}

TEST(RoundingTest, NonFiniteValuesPassThrough) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(RoundHalfToEven(inf), inf);
    EXPECT_EQ(RoundHalfToEven(-inf), -inf);
    EXPECT_TRUE(std::isnan(RoundHalfToEven(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(RoundHalfToEven(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
}  // namespace Runtime

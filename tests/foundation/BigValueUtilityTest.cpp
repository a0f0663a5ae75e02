#include "foundation/BigValueUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/runtime/Errors.h"

namespace {

using Codes = std::vector<std::uint8_t>;

struct GlyphCase {
    double value;
    int baseNum;  // with value: the number value × 1000^baseNum
    bool toFloat;
    bool showSign;
    Codes codes;
};

class BigValueGlyphTest : public testing::TestWithParam<GlyphCase> {};

TEST_P(BigValueGlyphTest, AppendsGlyphCodes) {
    const GlyphCase& c = GetParam();
    const BigValue v(c.value, c.baseNum);
    Codes codes{99};  // appends, keeps what is there
    BigValueUtility::GetValueForList(v.m_innerValue, v.m_baseNum, c.toFloat, c.showSign, codes);
    Codes expected{99};
    expected.insert(expected.end(), c.codes.begin(), c.codes.end());
    EXPECT_EQ(codes, expected);
}

// Glyph codes: sign + 0, - 1; point 2; digit d is d + 3; suffixes B 13, K 14, M 15, T 16, then 'a'..'z'
// are 17..42 ("aa" = 1000^5, "ba" = 1000^31, "zz" = 1000^680, "aaa" = 1000^681). Two decimals are kept
// where a suffix or toFloat asks for them, so 1234.5 is "1.23K" = {4, 2, 5, 6, 14}.
INSTANTIATE_TEST_SUITE_P(Cases, BigValueGlyphTest,
                         testing::Values(GlyphCase{1234.5, 0, false, false, {4, 2, 5, 6, 14}},
                                         GlyphCase{0.5, 0, false, true, {3}},  // below 1 draws a single 0
                                         GlyphCase{0, 0, true, true, {3}},
                                         GlyphCase{56, 0, false, false, {8, 9}},
                                         GlyphCase{56, 0, true, false, {8, 9, 2, 3, 3}},
                                         GlyphCase{-7, 0, false, true, {1, 10}},  // one sign code only
                                         GlyphCase{7, 0, false, true, {0, 10}},
                                         GlyphCase{-1234.5, 0, false, true, {1, 4, 2, 5, 6, 14}},
                                         GlyphCase{999999, 0, false, false, {12, 12, 12, 2, 12, 12, 14}},
                                         GlyphCase{2.5e6, 0, false, false, {5, 2, 8, 3, 15}},
                                         GlyphCase{3e9, 0, false, false, {6, 2, 3, 3, 13}},
                                         GlyphCase{4e12, 0, false, false, {7, 2, 3, 3, 16}},
                                         GlyphCase{1e15, 0, false, false, {4, 2, 3, 3, 17, 17}},
                                         GlyphCase{1, 31, false, false, {4, 2, 3, 3, 18, 17}},
                                         GlyphCase{123, 680, false, false, {4, 5, 6, 2, 3, 3, 42, 42}},
                                         GlyphCase{1, 681, false, false, {4, 2, 3, 3, 17, 17, 17}}));

TEST(BigValueUtilityTest, PackValueWritesSignDigitsAndDecimals) {
    Codes codes;
    BigValueUtility::PackValue(codes, 7.25, true, true);
    EXPECT_EQ(codes, (Codes{0, 10, 2, 5, 8}));
    codes.clear();
    BigValueUtility::PackValue(codes, 100, false, false);
    EXPECT_EQ(codes, (Codes{4, 3, 3}));
    codes.clear();
    BigValueUtility::PackValue(codes, 0, true, false);  // zero has no sign
    EXPECT_EQ(codes, (Codes{3}));
}

// Mantissa and exponent of coef^exp computed through logarithms.
void ExpectPower(const BigValue& v, double coef, double exp) {
    const double log1000 = exp * std::log10(coef) / 3;
    const double e = std::floor(log1000);
    EXPECT_EQ(v.m_baseNum, static_cast<int>(e));
    EXPECT_NEAR(v.m_innerValue / std::pow(1000.0, log1000 - e), 1.0, 1e-9);
}

TEST(BigValueUtilityTest, PowComputesInChunks) {
    ExpectPower(BigValueUtility::Pow(2, 2000), 2, 2000);
    ExpectPower(BigValueUtility::Pow(2, 10), 2, 10);
    ExpectPower(BigValueUtility::Pow(11, 295), 11, 295);
    ExpectPower(BigValueUtility::Pow(1.07, 12345.5), 1.07, 12345.5);
    // Chunks near the double limit meet a running mantissa of up to 1000 without overflowing.
    ExpectPower(BigValueUtility::Pow(3, 1290), 3, 1290);
    ExpectPower(BigValueUtility::Pow(10.9, 5000), 10.9, 5000);
    const BigValue zero = BigValueUtility::Pow(0, 5);
    EXPECT_EQ(zero.m_innerValue, 0);
    EXPECT_EQ(zero.m_baseNum, 0);
}

TEST(BigValueUtilityTest, PowOfNonPositiveExponentIsOne) {
    for (const double exp : {0.0, -1.0, -1e9}) {
        const BigValue one = BigValueUtility::Pow(3, exp);
        EXPECT_EQ(one.m_innerValue, 1);
        EXPECT_EQ(one.m_baseNum, 0);
    }
}

TEST(BigValueUtilityTest, PowAboveElevenIsNotImplemented) {
    for (const double exp : {1.0, -1.0}) {
        try {
            BigValueUtility::Pow(12, exp);
            FAIL() << "no error for exp " << exp;
        } catch (const Runtime::NotImplementedException& e) {
            EXPECT_STREQ(e.what(), "并没有实现大于11");
        }
    }
    EXPECT_THROW(BigValueUtility::Pow(11.0001, 1), Runtime::NotImplementedException);
    EXPECT_NO_THROW(BigValueUtility::Pow(11, 1));
}

TEST(BigValueUtilityTest, PowRefusesExponentsItCannotHold) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        double coef;
        double exp;
        bool overflow;  // else an argument error
    } cases[] = {
        {2, inf, false},    {2, -inf, false}, {2, std::numeric_limits<double>::quiet_NaN(), false},
        {2, 1e18, true},     // 1e18 × log10(2) / 3 ≈ 1.0e17 thousands, beyond 2^31
        {0.5, 1e18, true},   // as far below
        {1.07, 1e12, true},  // 1e12 × 0.0294 / 3 ≈ 9.8e9
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coef << "^" << c.exp);
        if (c.overflow) {
            EXPECT_THROW(BigValueUtility::Pow(c.coef, c.exp), Runtime::OverflowException);
        } else {
            EXPECT_THROW(BigValueUtility::Pow(c.coef, c.exp), Runtime::ArgumentException);
        }
    }
}

TEST(BigValueUtilityTest, PowOfHugeExponentsReturnsAtOnce) {
    // Mantissa and exponent from exp × log10(coef) = 3 × baseNum + log10(mantissa), to 50 digits.
    const struct {
        double coef;
        double exp;
        int baseNum;
        double mantissa;
    } cases[] = {
        {2, 1e9, 100343331, 461.29760011690694},
        {0.5, 1e9, -100343332, 2.1677979676169340},
        {1.5, 1e10, 586970863, 36.042293659001415},
        // 16384 chunks of 1022 are still multiplied; one more exponent comes from the logarithm.
        {2, 16384.0 * 1022, 1680193, 128.48006823806229},
        {2, 16384.0 * 1022 + 1, 1680193, 256.96013647612459},
        {1, 1e300, 0, 1},
        {0, 1e300, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coef << "^" << c.exp);
        const BigValue v = BigValueUtility::Pow(c.coef, c.exp);
        EXPECT_EQ(v.m_baseNum, c.baseNum);
        EXPECT_NEAR(v.m_innerValue, c.mantissa, c.mantissa * 1e-6);
    }
}

BigValue Chain(const BigValue& b, int times) {
    BigValue v = b;
    for (int i = 1; i < times; ++i) {
        v = v * b;
    }
    return v;
}

void ExpectSame(const BigValue& a, const BigValue& b) {
    EXPECT_EQ(a.m_innerValue, b.m_innerValue);
    EXPECT_EQ(a.m_baseNum, b.m_baseNum);
}

using EPow = BigValueUtility::EPowSrcType;

TEST(BigValueUtilityTest, CachedPowServesFromNearestEntry) {
    const double c = 1.25;  // a coef no other test caches
    const BigValue b = BigValueUtility::Pow(c, 10);
    ExpectSame(BigValueUtility::Pow(EPow::LevelProperty, c, 100, 10), Chain(b, 10));
    ExpectSame(BigValueUtility::Pow(EPow::LevelProperty, c, 100, 10), Chain(b, 10));
    ExpectSame(BigValueUtility::Pow(EPow::LevelProperty, c, 50, 10), Chain(b, 5));
    // 55 is as near to 50 as to 60: the first entry wins, then multiplies up.
    ExpectSame(BigValueUtility::Pow(EPow::LevelProperty, c, 55, 10),
               Chain(b, 5) * BigValueUtility::Pow(c, 5));
    ExpectSame(BigValueUtility::Pow(EPow::LevelProperty, c, 12, 10), b * BigValueUtility::Pow(c, 2));
    // Below half of the nearest entry: computed afresh.
    ExpectSame(BigValueUtility::Pow(EPow::LevelProperty, c, 4, 10), BigValueUtility::Pow(c, 4));
    // Between the last two entries but nearer the last: the last divided down.
    ExpectSame(BigValueUtility::Pow(EPow::LevelProperty, c, 98, 10),
               Chain(b, 10) / BigValueUtility::Pow(c, 2));
    ExpectSame(BigValueUtility::Pow(EPow::LevelProperty, c, 0, 10), BigValue::ONE);
}

TEST(BigValueUtilityTest, CachedPowMovesEveryEntryUp) {
    const double c = 1.5;
    const BigValue b = BigValueUtility::Pow(c, 10);
    BigValueUtility::Pow(EPow::LevelProperty, c, 100, 10);
    const BigValue p = BigValueUtility::Pow(c, 30);
    ExpectSame(BigValueUtility::Pow(EPow::LevelProperty, c, 130, 10), Chain(b, 10) * p);
    // The entries now stand at 40, 50, ..., 130.
    ExpectSame(BigValueUtility::Pow(EPow::LevelProperty, c, 40, 10), b * p);
    ExpectPower(BigValueUtility::Pow(EPow::LevelProperty, c, 130, 10), c, 130);
}

TEST(BigValueUtilityTest, CachedPowNeedsALevelWithinItsBound) {
    for (const int level : {0, -1, BigValueUtility::MAX_POW_LEVEL + 1, std::numeric_limits<int>::max()}) {
        EXPECT_THROW(BigValueUtility::Pow(EPow::LevelProperty, 1.75, 100, level),
                     Runtime::ArgumentOutOfRangeException)
            << level;
    }
    // 1.875^100 = 10^27.300127… = 1000^9 × 1.9958468…, built from 100000 steps of 1.875^0.001.
    const BigValue top =
        BigValueUtility::Pow(EPow::LevelProperty, 1.875, 100, BigValueUtility::MAX_POW_LEVEL);
    EXPECT_EQ(top.m_baseNum, 9);
    EXPECT_NEAR(top.m_innerValue, 1.9958468198818740, 1e-6);
}

}  // namespace

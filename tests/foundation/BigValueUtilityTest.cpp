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

using EPow = BigValueUtility::EPowSrcType;

// Every test starts from an empty power cache, so no expectation depends on what ran before.
class BigValueCachedPowTest : public testing::Test {
protected:
    struct Access : BigValueUtility {
        using BigValueUtility::ResetPowCache;
    };
    void SetUp() override { Access::ResetPowCache(); }
    void TearDown() override { Access::ResetPowCache(); }
};

struct CachedPowCase {
    const char* what;
    double coef;
    double exp;
    int baseNum;
    double mantissa;
};

// Checks the calls in order against literals worked out to 17 digits from the products named.
void ExpectCachedPows(const std::vector<CachedPowCase>& calls) {
    for (const CachedPowCase& c : calls) {
        SCOPED_TRACE(testing::Message() << c.coef << "^" << c.exp << ": " << c.what);
        const BigValue v = BigValueUtility::Pow(EPow::LevelProperty, c.coef, c.exp, 10);
        EXPECT_EQ(v.m_baseNum, c.baseNum);
        EXPECT_NEAR(v.m_innerValue, c.mantissa, c.mantissa * 1e-12);
    }
}

// 1.25 and 1.250004 share the key 125000 (coef × 100000 cut), so a call with the second coef is
// served from the first one's entries and its value shows which entry it came from: 1.250004^5 and
// 1.25^5 differ by 1.6e-5.
constexpr double kFirst = 1.25;
constexpr double kSameKey = 1.250004;

TEST_F(BigValueCachedPowTest, ServesFromTheNearestEntry) {
    ExpectCachedPows({
        {"entries 1.25^10, ^20, ..., ^100 stored", kFirst, 100, 3, 4.9090934652977266},
        {"the last entry as it is (1.250004^100 would be 4.9106...)", kSameKey, 100, 3, 4.9090934652977266},
        {"an entry met exactly: 1.25^50", kSameKey, 50, 1, 70.064923216240854},
        {"55 ties 50 and 60, the first wins: 1.25^50 × 1.250004^5 (from 60, 213.8177...)", kSameKey, 55, 1,
         213.82459796809993},
        {"1.25^10 × 1.250004^2", kSameKey, 12, 0, 14.552008360773325},
        {"below half the nearest entry: 1.250004^4 afresh", kSameKey, 4, 0, 2.4414375001500003},
        {"nearest the last: 1.25^100 / 1.250004^2", kSameKey, 98, 3, 3.1417997102402274},
        {"zero is ONE", kSameKey, 0, 0, 1},
    });
}

TEST_F(BigValueCachedPowTest, ALargerExponentMovesEveryEntryUp) {
    ExpectCachedPows({
        {"entries 1.25^10 ... ^100 stored", kFirst, 100, 3, 4.9090934652977266},
        {"every entry times 1.250004^30: 1.25^100 × 1.250004^30", kSameKey, 130, 4, 3.9659148297459020},
        {"the first entry now stands at 40: 1.25^10 × 1.250004^30 (1.25^40 is 7.52316...)", kFirst, 40, 1,
         7.5238861025039672},
        {"the last entry again", kFirst, 130, 4, 3.9659148297459020},
    });
}

TEST_F(BigValueCachedPowTest, AFirstCallOfAKeyComputesItsOwnCoef) {
    ExpectCachedPows({
        {"1.250004^100, stored under the shared key", kSameKey, 100, 3, 4.9106646240647647},
        {"then 1.25 is served 1.250004's entry", kFirst, 100, 3, 4.9106646240647647},
    });
}

TEST_F(BigValueCachedPowTest, NeedsALevelWithinItsBound) {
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

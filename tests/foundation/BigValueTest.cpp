/*
 * Pins down the arithmetic, comparison and text of a number held as mantissa × 1000^exponent. The
 * tests build values from plain doubles or from a mantissa and exponent, then look either at the
 * two raw fields or at the behaviour. The difference matters because a sum may keep a mantissa
 * outside 1 to 1000, while text and comparisons must still treat it as the number it stands for.
 */
#include "foundation/BigValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Reads the stored fields directly, so two forms of one number, such as 1200 × 1000^0 and 1.2 ×
// 1000^1, count as different here.
void ExpectParts(const BigValue& v, double m, int e) {
    EXPECT_DOUBLE_EQ(v.m_innerValue, m);
    EXPECT_EQ(v.m_baseNum, e);
}

// Equality by number and not by fields: both orderings must hold at once.
bool Same(const BigValue& a, const BigValue& b) {
    return a >= b && a <= b;
}

// The text of one value, in both forms.
struct TextCase {
    // Mantissa and exponent as given to the constructor, which may still shift them: 1234.5 with 0
    // becomes 1.2345 with 1.
    double m;
    int e;
    const char* text;
    const char* floatText;
};

class BigValueTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(BigValueTextTest, WritesShortTextWithSuffix) {
    const TextCase& c = GetParam();
    const BigValue v(c.m, c.e);
    EXPECT_EQ(v.ToString(), c.text);
    EXPECT_EQ(v.ToString(true), c.floatText);
}

// Letter suffixes start at exponent 5 with "aa" and count like digits in base 26. The 26 × 26 =
// 676 pairs fill 5 to 680, so "aaa" is 681; the 17576 triples then end at 18256, and 18257 needs
// four letters.
INSTANTIATE_TEST_SUITE_P(Cases, BigValueTextTest,
                         testing::Values(TextCase{0, 0, "0", "0"},                   //
                                         TextCase{0.5, 0, "0", "0"},                 // below 1: exponent -1
                                         TextCase{56, 0, "56", "56.00"},             //
                                         TextCase{56.789, 0, "56", "56.79"},         // integer form cuts
                                         TextCase{-7, 0, "-7", "-7.00"},             //
                                         TextCase{1234.5, 0, "1.23K", "1.23K"},      //
                                         TextCase{-1234.5, 0, "-1.23K", "-1.23K"},   //
                                         TextCase{999999, 0, "999.99K", "999.99K"},  // cut, not rounded
                                         TextCase{2.5e6, 0, "2.50M", "2.50M"},       //
                                         TextCase{3e9, 0, "3.00B", "3.00B"},         //
                                         TextCase{4e12, 0, "4.00T", "4.00T"},        //
                                         TextCase{1e15, 0, "1.00aa", "1.00aa"},      //
                                         TextCase{1e18, 0, "1.00ab", "1.00ab"},      //
                                         TextCase{1, 30, "1.00az", "1.00az"},        //
                                         TextCase{1, 31, "1.00ba", "1.00ba"},        //
                                         TextCase{1, 680, "1.00zz", "1.00zz"},       //
                                         TextCase{1, 681, "1.00aaa", "1.00aaa"},     //
                                         TextCase{1, 18256, "1.00zzz", "1.00zzz"},   //
                                         TextCase{1, 18257, "1.00aaaa", "1.00aaaa"}));

TEST(BigValueTest, StaticTextOfFloat) {
    EXPECT_EQ(BigValue::ToString(12.34f, true), "12.3");
    EXPECT_EQ(BigValue::ToString(0.5f, true), "0.5");
    EXPECT_EQ(BigValue::ToString(12.34f, false), "12");
    EXPECT_EQ(BigValue::ToString(-5.5f, true), "-5");  // only 0 < v < 1000 keeps decimals
    EXPECT_EQ(BigValue::ToString(1234.5f, true), "1.23K");
}

// A nonzero mantissa ends with a magnitude from 1 up to but excluding 1000: 1e-7 is scaled up
// three times to 100 × 1000^-3. Zero drops whatever exponent it was given.
TEST(BigValueTest, NormalizesIntoMantissaAndExponent) {
    ExpectParts(BigValue(1234.5), 1.2345, 1);
    ExpectParts(BigValue(0.5), 500, -1);
    ExpectParts(BigValue(-2e6), -2, 2);
    ExpectParts(BigValue(0, 7), 0, 0);
    ExpectParts(BigValue(1e-7), 100, -3);
    ExpectParts(BigValue(1.5, 2).normalized(), 1.5, 2);
}

// Dividing infinity by 1000 leaves infinity, so scaling until the mantissa is in range would never
// finish.
TEST(BigValueTest, NonFiniteMantissaIsLeftAsItIs) {
    const BigValue inf(std::numeric_limits<double>::infinity(), 4);
    EXPECT_TRUE(std::isinf(inf.m_innerValue));
    EXPECT_EQ(inf.m_baseNum, 4);
    const BigValue nan(std::numeric_limits<double>::quiet_NaN(), 2);
    EXPECT_TRUE(std::isnan(nan.m_innerValue));
    EXPECT_EQ(nan.m_baseNum, 2);
    // Overflowing products end instead of looping.
    const BigValue product = BigValue(999, 0) * 1e308;
    // 999 × 1e308 passes the double limit of about 1.8e308, so the mantissa itself becomes
    // infinite.
    EXPECT_TRUE(std::isinf(product.m_innerValue));
}

TEST(BigValueTest, SumStaysUnnormalizedButBehavesAsItsNumber) {
    const BigValue sum = BigValue(600.0) + BigValue(600.0);
    ExpectParts(sum, 1200, 0);
    EXPECT_EQ(sum.ToString(), "1.20K");
    EXPECT_TRUE(Same(sum, BigValue(1200.0)));
    EXPECT_FALSE(sum > BigValue(1200.0));
    EXPECT_FALSE(sum < BigValue(1200.0));
}

// The smaller operand is dropped once the exponents differ by more than 3, whichever side it
// stands on. Within the gap it is scaled to the first operand's exponent: 0.001 is 1 × 1000^-1, so
// adding 1000 gives 1 + 1000^2 = 1000001 at exponent -1.
TEST(BigValueTest, SumIgnoresOperandBeyondExponentGap) {
    ExpectParts(BigValue(1.0) + BigValue(1e12), 1, 4);
    ExpectParts(BigValue(1e12) + BigValue(1.0), 1, 4);
    ExpectParts(BigValue(1000.0) + BigValue(0.001), 1.000001, 1);
    ExpectParts(BigValue(0.001) + BigValue(1000.0), 1000001, -1);  // the first operand's exponent stays
    ExpectParts(BigValue(1e9) + BigValue(1.0), 1.000000001, 3);    // gap of exactly 3 still counts
}

// Unlike a sum, the result is brought back into range: 1.5 - 0.6 = 0.9 at exponent 1 becomes 900
// at exponent 0.
TEST(BigValueTest, DifferenceIsNormalized) {
    ExpectParts(BigValue(1500.0) - BigValue(600.0), 900, 0);
    ExpectParts(BigValue(1.0) - BigValue(1e12), -1, 4);
    ExpectParts(BigValue(1e12) - BigValue(1.0), 1, 4);
    ExpectParts(5.0f - BigValue(2.0), 3, 0);  // operand order stays
    ExpectParts(BigValue(2.0) - 5.0f, -3, 0);
    ExpectParts(BigValue(2.0) + 5.0f, 7, 0);
}

// Cancelling leaves a zero mantissa with exponent 2, so a zero divisor has to be recognised by its
// mantissa, not by matching both fields of ZERO.
TEST(BigValueTest, DivisionByAZeroMantissaGivesZero) {
    const BigValue x(1.5, 2);
    const BigValue zeroSum = x + (-x);
    EXPECT_EQ(zeroSum.m_innerValue, 0);
    EXPECT_EQ(zeroSum.m_baseNum, 2);
    ExpectParts(BigValue(5.0) / zeroSum, 0, 0);
    ExpectParts(BigValue(5.0) / BigValue::ZERO, 0, 0);
    ExpectParts(BigValue(5.0) / 0.0, 0, 0);
    ExpectParts(BigValue(5.0) * 0.0f, 0, 0);
}

// Mantissas multiply or divide while exponents add or subtract, then the result is normalized: 3 /
// 4 = 0.75 is stored as 750 × 1000^-1.
TEST(BigValueTest, ProductsAndQuotients) {
    ExpectParts(BigValue(2e6) * BigValue(3e3), 6, 3);
    ExpectParts(BigValue(6e9) / BigValue(2e3), 3, 2);
    ExpectParts(BigValue(500.0) * 4.0, 2, 1);
    ExpectParts(4.0f * BigValue(500.0), 2, 1);
    ExpectParts(BigValue(3.0) / 4.0f, 750, -1);
    ExpectParts(-BigValue(3.0), -3, 0);
}

// Exponents alone do not give the order. -2e6 has the larger exponent but is less than -5e5, and
// 0.5 is stored with exponent -1 yet exceeds zero, whose exponent is 0.
TEST(BigValueTest, ComparesByNumericValue) {
    struct Case {
        double a;
        double b;
        bool greater;
        bool less;
    };
    const Case cases[] = {
        {-2e6, -5e5, false, true}, {-5e5, -2e6, true, false}, {0, -0.003, true, false},
        {0, 0.5, false, true},     {2e6, 5e5, true, false},   {3, 3, false, false},
        {-1, 1e-9, false, true},   {0, 0, false, false},      {999, 1000, false, true},
    };
    for (const Case& c : cases) {
        const BigValue a(c.a);
        const BigValue b(c.b);
        EXPECT_EQ(a > b, c.greater) << c.a << " > " << c.b;
        EXPECT_EQ(a < b, c.less) << c.a << " < " << c.b;
        EXPECT_EQ(a >= b, !c.less) << c.a << " >= " << c.b;
        EXPECT_EQ(a <= b, !c.greater) << c.a << " <= " << c.b;
    }
}

// The result stays within 0 to 1, and a zero divisor gives 0. 1 / 1e12 must come out as 0 and not
// 1e-12, because the float comparison allows practically no distance from zero.
TEST(BigValueTest, RatioIsClampedFraction) {
    EXPECT_FLOAT_EQ(BigValue::CalculateRatio(BigValue(1.0), BigValue(4.0)), 0.25f);
    EXPECT_FLOAT_EQ(BigValue::CalculateRatio(BigValue(5.0), BigValue(1.0)), 1.0f);
    EXPECT_FLOAT_EQ(BigValue::CalculateRatio(BigValue(1.0), BigValue(1e12)), 0.0f);
    EXPECT_FLOAT_EQ(BigValue::CalculateRatio(BigValue(3e6), BigValue(4e9)), 0.00075f);
    EXPECT_FLOAT_EQ(BigValue::CalculateRatio(BigValue(-1.0), BigValue(4.0)), 0.0f);
    EXPECT_FLOAT_EQ(BigValue::CalculateRatio(BigValue(1.0), BigValue::ZERO), 0.0f);
}

// Exponents outside the target type's range do not fail: 1000^200 = 1e600 turns into infinity, and
// 1e-600 into 0.
TEST(BigValueTest, ConvertsBackToFloatingPoint) {
    EXPECT_DOUBLE_EQ(BigValue(1.5, 2).ToDouble(), 1.5e6);
    EXPECT_DOUBLE_EQ(BigValue(0.5).ToDouble(), 0.5);
    EXPECT_FLOAT_EQ(BigValue(1234.5).ToFloat(), 1234.5f);
    EXPECT_TRUE(std::isinf(BigValue(1, 200).ToFloat()));
    EXPECT_EQ(BigValue(1, -200).ToDouble(), 0.0);
}

// Only the mantissa's sign decides, so -1e-9, stored as -1 × 1000^-3, is negative however close to
// zero it lies.
TEST(BigValueTest, ZeroOrNegative) {
    EXPECT_TRUE(BigValue::ZERO.IsZeroOrNegative());
    EXPECT_TRUE(BigValue(-1e-9).IsZeroOrNegative());
    EXPECT_TRUE(BigValue(-3.0).IsNegative());
    EXPECT_FALSE(BigValue(0.001).IsZeroOrNegative());
    EXPECT_FALSE(BigValue(2, 5).IsZeroOrNegative());
}

}  // namespace

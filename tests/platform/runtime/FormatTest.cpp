/*
 * Pins down the text that Format and ToString produce, following .NET conventions for format
 * items, standard specifiers and custom patterns. Format splits a string into literal text and
 * numbered items, and each item renders its argument as ToString would. Most tests are tables of
 * value, format and expected text, so a new rule is usually one more row. Floats are rounded to
 * seven significant digits and doubles to fifteen before a pattern is applied, which explains many
 * of the expected values.
 */
#include "platform/runtime/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/runtime/Errors.h"

namespace Runtime {
namespace {

TEST(FormatTest, FormatItemsFillPositionalArguments) {
    EXPECT_EQ(Format("{0}:{1:00000}", "Other/Hero", 12), "Other/Hero:00012");
    // The five zeros set a minimum digit count that leaves out the sign, so -3 becomes -00003, and
    // a longer number is not cut.
    EXPECT_EQ(Format("{0}:{1:00000}", "Other/Hero", -3), "Other/Hero:-00003");
    EXPECT_EQ(Format("{0}:{1:00000}", "Other/Hero", 1234567), "Other/Hero:1234567");
    // Items may repeat and come in any order, since the index picks the argument.
    EXPECT_EQ(Format("{1}{0}{1}", 'a', 'b'), "bab");
    EXPECT_EQ(Format("_Mat_{0:D}", 7), "_Mat_7");
    EXPECT_EQ(Format("{0}{1:0.00}{2}", "-", 12.5f, "K"), "-12.50K");
    EXPECT_EQ(Format("isOk: {0} {1}", true, false), "isOk: True False");
    EXPECT_EQ(Format("{0}", std::string("text")), "text");
    // A null C string prints as empty text.
    EXPECT_EQ(Format("{0}|{1}", std::string_view("view"), static_cast<const char*>(nullptr)), "view|");
    EXPECT_EQ(Format("no items"), "no items");
}

TEST(FormatTest, BracesAlignmentAndIgnoredFormats) {
    // Doubled braces are literals, so this reads as "{{", then "{0}", then "}}".
    EXPECT_EQ(Format("{{{0}}}", 7), "{7}");
    EXPECT_EQ(Format("}}{{"), "}{");
    // The width pads on the left when positive and on the right when negative.
    EXPECT_EQ(Format("[{0,5}][{0,-5}]", "ab"), "[   ab][ab   ]");
    // The tie -1.25 rounds away from zero to -1.3, and two spaces then fill the width of 6.
    EXPECT_EQ(Format("[{0, 6:0.0}]", -1.25), "[  -1.3]");
    // A space is accepted after the index, whereas "{ 0}" with a space before it is malformed.
    EXPECT_EQ(Format("[{0 }]", 1), "[1]");
    // Alignment counts UTF-16 units, as the runtime's string length does.
    EXPECT_EQ(Format("[{0,3}]", "é"), "[  é]");
    // Texts and booleans ignore the item's format.
    EXPECT_EQ(Format("current VersionCode: {0:D}", "12"), "current VersionCode: 12");
    EXPECT_EQ(Format("{0:0.00}", true), "True");
}

TEST(FormatTest, MalformedFormatsRaiseFormatException) {
    // The last three are well formed but ask for an argument that isn't there, as just one is
    // passed; they raise the same exception as broken syntax.
    const char* const cases[] = {"{",     "}",     "x}y", "{0",     "{a}",   "{ 0}", "{-1}", "{0,}",
                                 "{0,-}", "{0,x}", "{0:", "{0:0{}", "{0 1}", "{1}",  "{5}",  "{0}{1}"};
    for (const char* format : cases) {
        SCOPED_TRACE(format);
        EXPECT_THROW(Format(format, 1), FormatException);
    }
}

struct IntegerCase {
    std::int64_t value;
    const char* format;
    const char* expected;
};

TEST(FormatTest, IntegersFollowStandardAndCustomFormats) {
    // A trailing comma divides by a thousand, so 12345 with "0," gives 12. Semicolons part the
    // patterns for positive, negative and zero values, and the negative part replaces the sign: -5
    // becomes (5). A lone "#" prints nothing for zero. "E2" writes three exponent digits where
    // "G3" writes two. The smallest 64-bit value has no positive counterpart in its own type, so
    // it guards against plain negation.
    const IntegerCase cases[] = {
        {0, "", "0"},
        {-42, "", "-42"},
        {-3, "00000", "-00003"},
        {0, "00000", "00000"},
        {123456, "00000", "123456"},
        {42, "D", "42"},
        {-42, "D5", "-00042"},
        {0, "D3", "000"},
        {7, "d", "7"},
        {7, "F2", "7.00"},
        {-1234, "N0", "-1,234"},
        {1234567, "N", "1,234,567.00"},
        {12345, "E2", "1.23E+004"},
        {12345, "G3", "1.23E+04"},
        {12345, "G", "12345"},
        {5, "0.00", "5.00"},
        {1234, "#,#", "1,234"},
        {1234567, "#,##0", "1,234,567"},
        {12345, "0,", "12"},
        {5, "'#'0", "#5"},
        {5, "\\#0", "#5"},
        {5, "0;(0);zero", "5"},
        {-5, "0;(0);zero", "(5)"},
        {0, "0;(0);zero", "zero"},
        {0, "#", ""},
        {std::numeric_limits<std::int64_t>::min(), "", "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " with \"" + c.format + "\"");
        EXPECT_EQ(ToString(c.value, c.format), c.expected);
    }
}

TEST(FormatTest, EveryIntegerTypeKeepsItsValue) {
    // Eight-bit integers must print as numbers, although C++ streams treat these types as
    // characters.
    EXPECT_EQ(ToString(std::int8_t{-128}), "-128");
    EXPECT_EQ(ToString(std::uint8_t{255}), "255");
    EXPECT_EQ(ToString(std::int16_t{-32768}), "-32768");
    EXPECT_EQ(ToString(std::uint16_t{65535}), "65535");
    EXPECT_EQ(ToString(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(ToString(std::numeric_limits<std::uint32_t>::max()), "4294967295");
    EXPECT_EQ(ToString(-5LL), "-5");
    // This value doesn't fit a signed 64-bit integer, so unsigned input can't be routed through
    // one.
    EXPECT_EQ(ToString(std::numeric_limits<unsigned long long>::max()), "18446744073709551615");
    EXPECT_EQ(Format("{0}{1}", std::uint8_t{200}, std::int8_t{-1}), "200-1");
    EXPECT_EQ(ToString(true), "True");
    EXPECT_EQ(ToString(false), "False");
}

struct FloatCase {
    float value;
    const char* expected;
};

TEST(FormatTest, FloatGeneralTextHasSevenSignificantDigits) {
    // The rows sit on the edges of the general form. 9999999 has seven digits and stays plain,
    // while 1e7 turns to exponent form; 0.0001 stays plain, while 0.00001 does not. 12345678 has
    // one digit too many and rounds to 1.234568E+07. Negative zero loses its sign.
    const FloatCase cases[] = {
        {1e7f, "1E+07"},
        {1.2345679e-5f, "1.234568E-05"},
        {0.1f, "0.1"},
        {100.0f, "100"},
        {1.1f, "1.1"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {9999999.0f, "9999999"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ToString(c.value), c.expected);
        // A bare item must give the same text as a direct ToString call.
        EXPECT_EQ(Format("{0}", c.value), c.expected);
    }
}

struct DoubleCase {
    double value;
    const char* format;
    const char* expected;
};

TEST(FormatTest, DoublesFollowTheFifteenDigitModel) {
    // Rounding happens twice, first to 15 significant digits and then to the pattern. 2.675 is
    // stored slightly below its written value, but the first step restores 2.675 and the second
    // gives 2.68; rounding the stored value directly would give 2.67. In the same way 0.1 + 0.2
    // prints as 0.3. A result that rounds to zero drops its minus sign, and a carry may add a
    // digit, as in 999.96 to 1000.0. "G17" asks for more than 15 digits and so shows the stored
    // value.
    const DoubleCase cases[] = {
        // General text: up to 15 significant digits.
        {0.1, "", "0.1"},
        {0.1 + 0.2, "", "0.3"},
        {1.0 / 3.0, "", "0.333333333333333"},
        {2.0 / 3.0, "", "0.666666666666667"},
        {123456789012345.0, "", "123456789012345"},
        {1e15, "", "1E+15"},
        {1e-5, "", "1E-05"},
        {0.0001, "", "0.0001"},
        {std::numeric_limits<double>::max(), "", "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "", "4.94065645841247E-324"},
        {-std::numeric_limits<double>::infinity(), "0.00", "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "F2", "NaN"},
        // Custom formats round the 15 digits half away from zero.
        {1.0, "0.00", "1.00"},
        {0.125, "0.00", "0.13"},
        {2.675, "0.00", "2.68"},
        {-1.005, "0.00", "-1.01"},
        {123.456, "0.00", "123.46"},
        {-0.001, "0.00", "0.00"},
        {-0.0, "0.0", "0.0"},
        {1e-10, "0.00", "0.00"},
        {999.96, "0.0", "1000.0"},
        {1.5, "#.##", "1.5"},
        {2.0, "0.##", "2"},
        {0.5, ".00", ".50"},
        {0.1234, "0.0%", "12.3%"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        // Standard formats.
        {2.675, "F2", "2.68"},
        {0.125, "F2", "0.13"},
        {2.5, "F0", "3"},
        {-0.001, "F2", "0.00"},
        {1234567.891, "N2", "1,234,567.89"},
        {12345.0, "E2", "1.23E+004"},
        {0.0, "e", "0.000000e+000"},
        {12345.0, "G3", "1.23E+04"},
        {0.1, "G17", "0.10000000000000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expected) + " from \"" + c.format + "\"");
        EXPECT_EQ(ToString(c.value, c.format), c.expected);
    }
}

TEST(FormatTest, FloatCustomFormatsRoundSevenDigits) {
    EXPECT_EQ(ToString(0.25f, "0.0"), "0.3");
    // Seven digits are kept first, so 0.05f counts as exactly 0.05, and the tie rounds up to 0.1.
    EXPECT_EQ(ToString(0.05f, "0.0"), "0.1");
    EXPECT_EQ(ToString(999.95f, "0.0"), "1000.0");
    EXPECT_EQ(ToString(12.34f, "0.00"), "12.34");
    EXPECT_EQ(Format("{0:0.00}", 3.14159f), "3.14");
}

TEST(FormatTest, InvalidSpecifiersAreRejected) {
    // "D" is for integers, so fractional types reject it.
    EXPECT_THROW(ToString(1.5, "D"), FormatException);
    EXPECT_THROW(ToString(1.5f, "D2"), FormatException);
    EXPECT_THROW(ToString(5, "Q"), FormatException);
    EXPECT_THROW(Format("{0:Q}", 5), FormatException);
    // Hexadecimal and custom exponent formats raise a different exception from an unknown letter
    // such as "Q".
    EXPECT_THROW(ToString(255, "X"), NotSupportedException);
    EXPECT_THROW(ToString(1.5, "0.0E+0"), NotSupportedException);
}

}  // namespace
}  // namespace Runtime

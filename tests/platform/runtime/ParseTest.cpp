#include "platform/runtime/Parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/runtime/Errors.h"

namespace Runtime {
namespace {

using namespace std::string_literals;

enum class Outcome { Value, FormatError, OverflowError };

struct IntCase {
    std::string text;
    Outcome outcome;
    std::int32_t value = 0;
};

TEST(ParseTest, Int32FollowsBlankSignAndDigitRules) {
    const IntCase cases[] = {
        {"42", Outcome::Value, 42},
        {"  -17\t", Outcome::Value, -17},
        {"+5", Outcome::Value, 5},
        {"\n\r 0012 \v\f", Outcome::Value, 12},
        {"-0", Outcome::Value, 0},
        {"12\0\0"s, Outcome::Value, 12},
        {"2147483647", Outcome::Value, 2147483647},
        {"-2147483648", Outcome::Value, -2147483647 - 1},
        {"2147483648", Outcome::OverflowError},
        {"-2147483649", Outcome::OverflowError},
        {"99999999999999999999999", Outcome::OverflowError},
        {"  99999999999999999999999  ", Outcome::OverflowError},
        // A malformed text is a format error even when its digits overflow.
        {"99999999999999999999999x", Outcome::FormatError},
        {"", Outcome::FormatError},
        {"   ", Outcome::FormatError},
        {"-", Outcome::FormatError},
        {"+-1", Outcome::FormatError},
        {"- 1", Outcome::FormatError},
        {"1 2", Outcome::FormatError},
        {"1.0", Outcome::FormatError},
        {"1e3", Outcome::FormatError},
        {"0x10", Outcome::FormatError},
        {"1,000", Outcome::FormatError},
        {"1-", Outcome::FormatError},
        {"12\0 "s, Outcome::FormatError},
        {"\xEF\xBC\x91", Outcome::FormatError},  // full-width digit one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        std::int32_t result = 77;
        const bool parsed = TryParseInt32(c.text, result);
        EXPECT_EQ(parsed, c.outcome == Outcome::Value);
        EXPECT_EQ(result, c.value);
        EXPECT_EQ(ParseInt32OrZero(c.text), c.value);
        switch (c.outcome) {
            case Outcome::Value:
                EXPECT_EQ(ParseInt32(c.text), c.value);
                break;
            case Outcome::FormatError:
                EXPECT_THROW(ParseInt32(c.text), FormatException);
                break;
            case Outcome::OverflowError:
                EXPECT_THROW(ParseInt32(c.text), OverflowException);
                break;
        }
    }
}

template <class T>
void ExpectRange(T (*parse)(std::string_view), bool (*tryParse)(std::string_view, T&), const char* minText,
                 const char* belowMin, const char* maxText, const char* aboveMax) {
    SCOPED_TRACE(maxText);
    EXPECT_EQ(parse(minText), std::numeric_limits<T>::min());
    EXPECT_EQ(parse(maxText), std::numeric_limits<T>::max());
    EXPECT_THROW(parse(belowMin), OverflowException);
    EXPECT_THROW(parse(aboveMax), OverflowException);
    T result = 1;
    EXPECT_FALSE(tryParse(aboveMax, result));
    EXPECT_EQ(result, T{0});
    EXPECT_EQ(parse(" +7 "), T{7});
    EXPECT_THROW(parse("7a"), FormatException);
}

TEST(ParseTest, EachIntegerTypeAcceptsItsRangeAndOverflowsBeyond) {
    ExpectRange<std::int8_t>(ParseSByte, TryParseSByte, "-128", "-129", "127", "128");
    ExpectRange<std::uint8_t>(ParseByte, TryParseByte, "0", "-1", "255", "256");
    ExpectRange<std::int16_t>(ParseInt16, TryParseInt16, "-32768", "-32769", "32767", "32768");
    ExpectRange<std::uint16_t>(ParseUInt16, TryParseUInt16, "-0", "-1", "65535", "65536");
    ExpectRange<std::int32_t>(ParseInt32, TryParseInt32, "-2147483648", "-2147483649", "2147483647",
                              "2147483648");
    ExpectRange<std::uint32_t>(ParseUInt32, TryParseUInt32, "0", "-1", "4294967295", "4294967296");
    ExpectRange<std::int64_t>(ParseInt64, TryParseInt64, "-9223372036854775808", "-9223372036854775809",
                              "9223372036854775807", "9223372036854775808");
    ExpectRange<std::uint64_t>(ParseUInt64, TryParseUInt64, "0", "-1", "18446744073709551615",
                               "18446744073709551616");
}

TEST(ParseTest, TolerantInt64ReadsFailuresAsZero) {
    EXPECT_EQ(ParseInt64OrZero(" 5000000000 "), 5000000000);
    EXPECT_EQ(ParseInt64OrZero("-12"), -12);
    EXPECT_EQ(ParseInt64OrZero("12MB"), 0);
    EXPECT_EQ(ParseInt64OrZero("99999999999999999999"), 0);
}

struct ParsedDoubleCase {
    std::string text;
    Outcome outcome;
    double value = 0;
};

TEST(ParseTest, DoubleTakesPointExponentSeparatorsAndSymbols) {
    const double inf = std::numeric_limits<double>::infinity();
    const ParsedDoubleCase cases[] = {
        {"1.5", Outcome::Value, 1.5},        {" -2.25e3 ", Outcome::Value, -2250},
        {"+1E+2", Outcome::Value, 100},      {"1e-3", Outcome::Value, 0.001},
        {".5", Outcome::Value, 0.5},         {"5.", Outcome::Value, 5},
        {"1,234.5", Outcome::Value, 1234.5}, {"0.1", Outcome::Value, 0.1},
        {"1e-400", Outcome::Value, 0},       {"0e999999", Outcome::Value, 0},
        {"Infinity", Outcome::Value, inf},   {" -Infinity ", Outcome::Value, -inf},
        {"+Infinity", Outcome::Value, inf},  {"1e400", Outcome::OverflowError},
        {"-1e400", Outcome::OverflowError},  {"1" + std::string(400, '0'), Outcome::OverflowError},
        {"", Outcome::FormatError},          {".", Outcome::FormatError},
        {"e5", Outcome::FormatError},        {"1e", Outcome::FormatError},
        {"1e+", Outcome::FormatError},       {"1.2.3", Outcome::FormatError},
        {",5", Outcome::FormatError},        {"1.5,0", Outcome::FormatError},
        {"1 000", Outcome::FormatError},     {"0x1p3", Outcome::FormatError},
        {"infinity", Outcome::FormatError},  {"inf", Outcome::FormatError},
        {"1e400x", Outcome::FormatError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        double result = 77;
        EXPECT_EQ(TryParseDouble(c.text, result), c.outcome == Outcome::Value);
        EXPECT_EQ(result, c.value);
        switch (c.outcome) {
            case Outcome::Value:
                EXPECT_EQ(ParseDouble(c.text), c.value);
                break;
            case Outcome::FormatError:
                EXPECT_THROW(ParseDouble(c.text), FormatException);
                break;
            case Outcome::OverflowError:
                EXPECT_THROW(ParseDouble(c.text), OverflowException);
                break;
        }
    }
}

TEST(ParseTest, NaNAndNegativeZeroKeepTheirBits) {
    EXPECT_TRUE(std::isnan(ParseDouble(" NaN")));
    EXPECT_TRUE(std::isnan(ParseDouble("-NaN")));
    EXPECT_TRUE(std::isnan(ParseSingle("+NaN")));
    EXPECT_THROW(ParseDouble("nan"), FormatException);
    EXPECT_TRUE(std::signbit(ParseDouble("-0")));
    EXPECT_TRUE(std::signbit(ParseDouble("-1e-400")));
}

TEST(ParseTest, SingleOverflowsBeyondFloatRange) {
    EXPECT_EQ(ParseSingle("3.4028235e38"), std::numeric_limits<float>::max());
    EXPECT_EQ(ParseSingle("0.1"), 0.1f);
    EXPECT_EQ(ParseSingle("1e-50"), 0.0f);
    EXPECT_THROW(ParseSingle("3.5e38"), OverflowException);
    EXPECT_THROW(ParseSingle("1.5f"), FormatException);
    float result = 1;
    EXPECT_FALSE(TryParseSingle("1e39", result));
    EXPECT_EQ(result, 0.0f);
}

TEST(ParseTest, BooleanIgnoresCaseAndSurroundingBlanks) {
    const std::pair<std::string, bool> accepted[] = {{"True", true},      {"false", false},
                                                     {" TRUE ", true},    {"\tFaLsE\r\n", false},
                                                     {"\0true\0"s, true}, {"\xE3\x80\x80True", true}};
    for (const auto& [text, value] : accepted) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseBoolean(text), value);
    }
    for (const std::string text : {"", "yes", "1", "Tru", "True1", "T rue"}) {
        SCOPED_TRACE(text);
        bool result = true;
        EXPECT_FALSE(TryParseBoolean(text, result));
        EXPECT_FALSE(result);
        EXPECT_THROW(ParseBoolean(text), FormatException);
    }
}

}  // namespace
}  // namespace Runtime

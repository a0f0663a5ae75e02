/*
 * Pins down how Read turns a JSON value into a typed field and which runtime error a bad value
 * raises. Most tests hand Check a list of cases; Check builds a one-key row for each, reads it
 * into a new field through ErrorOf, and compares the error name first and the value only when no
 * error is expected. The rule behind the cases is that a scalar reads as its text form would, so a
 * number and its quoted text agree. Lists apply the same rule to their elements.
 */
#include "tables/ConfigValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/runtime/Errors.h"

namespace {

using StaticConfig::JsonValue;
using StaticConfig::Read;

constexpr const char* kNone = "";

// The runtime type name of what reading raised, or "" when it did not raise.
template <class F>
std::string ErrorOf(F&& read) {
    // Only Runtime::Exception is turned into a name. Any other exception leaves ErrorOf and fails
    // the running test, so a JSON library error cannot pass for a runtime one.
    try {
        read();
    } catch (const Runtime::Exception& error) {
        return error.TypeName();
    }
    return kNone;
}

// Errors are compared by full type name, so a case names the exact error and a related type does
// not satisfy it.
constexpr const char* kFormat = "System.FormatException";
constexpr const char* kOverflow = "System.OverflowException";
constexpr const char* kKeyNotFound = "System.Collections.Generic.KeyNotFoundException";
constexpr const char* kNullReference = "System.NullReferenceException";
constexpr const char* kInvalidCast = "System.InvalidCastException";
constexpr const char* kIndex = "System.IndexOutOfRangeException";

// One row {"<key>": <json>}.
JsonValue Row(const std::string& key, const std::string& json) {
    // The value is pasted in as it is, so a text has to bring its own quotes: "\"12\"" gives
    // {"i_v": "12"}, while "12" gives a number.
    return StaticConfig::ParseJson("{\"" + key + "\": " + json + "}");
}

// One value to read, with its expected outcome. When error names an exception, expected is
// ignored, which is why those cases carry 0 or {}.
template <class T>
struct Case {
    const char* json;
    T expected;
    const char* error;
};

// Callers spell out T because it cannot be deduced from the nested braces of the cases. T is also
// the field type that Read fills, so it has to fit the key's prefix.
template <class T>
void Check(const std::string& key, const std::vector<Case<T>>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(key + " = " + c.json);
        // A new field for each case keeps a value left by an earlier read from passing as this
        // one's result.
        T field{};
        EXPECT_EQ(ErrorOf([&] { Read(Row(key, c.json), key, field); }), c.error);
        // What a failed read leaves in the field is not checked, so callers get no promise about
        // it.
        if (*c.error == '\0') {
            EXPECT_EQ(field, c.expected);
        }
    }
}

TEST(ConfigValueTest, IntegersReadFromNumbersAndTexts) {
    // 12.0 has the text "12" and reads as 12, but 12.5 is a format error rather than being cut to
    // 12. Spaces around the digits are ignored, spaces between them are not. 2147483648 is one
    // above the int32_t maximum, so it is well formed but overflows. Null and a list each raise
    // their own error, apart from the format one.
    Check<int32_t>("i_v", {
                              {"12", 12, kNone},
                              {"12.0", 12, kNone},
                              {"\"12\"", 12, kNone},
                              {"\" 12 \"", 12, kNone},
                              {"\"-7\"", -7, kNone},
                              {"-2147483648", -2147483648, kNone},
                              {"\"12.5\"", 0, kFormat},
                              {"12.5", 0, kFormat},
                              {"\"1 2\"", 0, kFormat},
                              {"\"\"", 0, kFormat},
                              {"true", 0, kFormat},
                              {"2147483648", 0, kOverflow},
                              {"null", 0, kNullReference},
                              {"[1]", 0, kInvalidCast},
                          });
}

TEST(ConfigValueTest, FloatsReadFromNumbersAndTexts) {
    // The whole text has to be a number: "1.5x" raises instead of giving 1.5. An exponent is
    // accepted, so "1e3" is 1000.
    Check<float>("f_v", {
                            {"1.5", 1.5f, kNone},
                            {"\"1.5\"", 1.5f, kNone},
                            {"2", 2.0f, kNone},
                            {"\"1e3\"", 1000.0f, kNone},
                            {"-0.25", -0.25f, kNone},
                            {"\"1.5x\"", 0, kFormat},
                            {"\"\"", 0, kFormat},
                        });
}

TEST(ConfigValueTest, BooleansAreTrueExactlyWhenTheTextBeginsWithOne) {
    // Only the first character counts, and nothing is trimmed, so " 1" is false where an integer
    // would read it as 1. JSON true becomes "True" and is therefore false. An empty text has no
    // first character, hence the index error.
    Check<bool>("b_v", {
                           {"1", true, kNone},
                           {"\"1\"", true, kNone},
                           {"\"10\"", true, kNone},
                           {"\"1abc\"", true, kNone},
                           {"0", false, kNone},
                           {"\"0\"", false, kNone},
                           {"2", false, kNone},
                           {"\" 1\"", false, kNone},
                           {"\"True\"", false, kNone},
                           {"true", false, kNone},
                           {"\"\"", false, kIndex},
                       });
}

// Numbers read directly must give what their text form gives: a double's text has 15 significant
// digits ("1E+15", "12", "0" for -0.0), an integer's is its digits.
TEST(ConfigValueTest, NumbersReadAsTheirTextReads) {
    // 1e2 prints as "100" and reads as an integer, but the exponent in "1E+15" is not integer
    // text, so that is a format error and not an overflow. 4294967296 is 2^32 and would become 0
    // if it were cut to 32 bits; it has to raise instead. The largest unsigned 64-bit value
    // likewise must not wrap to -1.
    Check<int32_t>("i_v", {
                              {"-0.0", 0, kNone},
                              {"1e2", 100, kNone},
                              {"2147483647.0", 2147483647, kNone},
                              {"-2147483648.0", -2147483648, kNone},
                              {"1e15", 0, kFormat},  // "1E+15"
                              {"1.5", 0, kFormat},
                              {"2147483648.0", 0, kOverflow},
                              {"-2147483649", 0, kOverflow},
                              {"4294967296", 0, kOverflow},
                              {"18446744073709551615", 0, kOverflow},
                          });
    // 4294967297 is 2^32 + 1, and floats are 512 apart there, so it reads as 2^32. 16777217.000001
    // has 14 significant digits, so its text keeps the part above the midpoint and rounds up to
    // 2^24 + 2. 1e39 is beyond the largest float and overflows instead of becoming infinity.
    Check<float>("f_v", {
                            {"12.0", 12.0f, kNone},
                            {"1e15", 1e15f, kNone},
                            {"0.1", 0.1f, kNone},
                            {"4294967297", 4294967296.0f, kNone},
                            // 2^53 + 1 is not a double: its digits still round to the float 2^53.
                            {"9007199254740993", 9007199254740992.0f, kNone},
                            // Halfway between the floats 2^24 and 2^24 + 2: the tie goes to the even one.
                            {"16777217.0", 16777216.0f, kNone},
                            {"16777217.000001", 16777218.0f, kNone},
                            // The next double above that midpoint prints as "16777217", so it too
                            // reads as 2^24, where converting the double would give 2^24 + 2.
                            {"16777217.000000004", 16777216.0f, kNone},
                            {"3.4028235e38", 3.4028235e38f, kNone},
                            {"1e39", 0, kOverflow},
                        });
    // The value's size does not matter, only its leading character: 100000000000 is true although
    // it does not fit an int32_t, and -1 is false because its text starts with the minus sign.
    Check<bool>("b_v", {
                           {"12.0", true, kNone},  // "12"
                           {"1.5", true, kNone},
                           {"0.5", false, kNone},
                           {"1e15", true, kNone},  // "1E+15"
                           {"-1", false, kNone},
                           {"100000000000", true, kNone},
                           {"18446744073709551615", true, kNone},
                           {"false", false, kNone},
                       });
}

TEST(ConfigValueTest, NegativeZeroReadsAsItsTextZero) {
    JsonValue row = StaticConfig::ParseJson(R"({"f_v": -0.0})");
    // Starting at -1 shows that Read really wrote the zero.
    float field = -1;
    Read(row, "f_v", field);
    // This comparison also holds for -0.0f, so the sign bit is checked separately.
    EXPECT_EQ(field, 0.0f);
    EXPECT_FALSE(std::signbit(field));  // the text is "0"
}

TEST(ConfigValueTest, KeysAreFoundInAnyOrder) {
    // Rows of one table in different key orders, read in one order.
    const JsonValue rows = StaticConfig::ParseJson(R"([{"i_a": 1, "i_b": 2, "i_c": 3},
                                                       {"i_c": 6, "i_b": 5, "i_a": 4},
                                                       {"i_b": 8, "i_x": 0, "i_c": 9, "i_a": 7}])");
    // The third row also has an extra key in the middle, so a key position carried over from an
    // earlier row would point at the wrong value. Reading by key must still give 1 to 9 in
    // sequence.
    std::vector<int32_t> read;
    for (const JsonValue& row : rows) {
        for (const char* key : {"i_a", "i_b", "i_c"}) {
            int32_t field = 0;
            Read(row, key, field);
            read.push_back(field);
        }
    }
    EXPECT_EQ(read, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    int32_t field = 0;
    // A key that the row lacks has to end in an error, wherever the search for it starts.
    EXPECT_EQ(ErrorOf([&] { Read(rows[2], "i_d", field); }), kKeyNotFound);
}

TEST(ConfigValueTest, TextsKeepTheirTextForm) {
    // Spaces are kept, unlike in numbers. A number gives its shortest form, so 12.0 becomes "12",
    // and booleans are capitalised. An object has no text form and raises a cast error.
    Check<std::string>("s_v", {
                                  {"\" a b \"", " a b ", kNone},
                                  {"\"\"", "", kNone},
                                  {"\"暗黑骑士\"", "暗黑骑士", kNone},
                                  {"12", "12", kNone},
                                  {"12.0", "12", kNone},
                                  {"1.5", "1.5", kNone},
                                  {"true", "True", kNone},
                                  {"false", "False", kNone},
                                  {"{}", "", kInvalidCast},
                              });
}

TEST(ConfigValueTest, ListsReadEachElementByTheirPrefix) {
    // Elements follow the scalar rules, so 1, "2" and 3.0 may stand in one list. A lone 5 is not
    // taken as a list of one, and a single bad element fails the whole read.
    Check<std::vector<int32_t>>("il_v", {
                                            {"[1, \"2\", 3.0]", {1, 2, 3}, kNone},
                                            {"[]", {}, kNone},
                                            {"5", {}, kInvalidCast},
                                            {"[\"x\"]", {}, kFormat},
                                        });
    Check<std::vector<float>>("fl_v", {{"[\"1.5\", 2]", {1.5f, 2.0f}, kNone}});
    Check<std::vector<std::string>>("sl_v", {{"[\"a\", 1, true]", {"a", "1", "True"}, kNone}});
}

TEST(ConfigValueTest, ListsOfListsMayDifferInLength) {
    // "[[]]" is one empty list and "[]" is none, and the two must stay distinct. In "[1]" the
    // outer element is not a list, so the cast fails; a null inside an inner list raises the same
    // error as a null scalar.
    Check<std::vector<std::vector<int32_t>>>("ill_v", {
                                                          {"[[1, 2], [3]]", {{1, 2}, {3}}, kNone},
                                                          {"[[]]", {{}}, kNone},
                                                          {"[]", {}, kNone},
                                                          {"[1]", {}, kInvalidCast},
                                                          {"[[null]]", {}, kNullReference},
                                                      });
    // The first-character rule holds at depth too: the JSON true in the second list reads as
    // false.
    Check<std::vector<std::vector<bool>>>(
        "bll_v", {
                     {"[[1, 0, \"10\"], [true]]", {{true, false, true}, {false}}, kNone},
                     {"[[\"\"]]", {}, kIndex},
                 });
    Check<std::vector<std::vector<float>>>("fll_v", {{"[[\"0.5\", 2], []]", {{0.5f, 2.0f}, {}}, kNone}});
    Check<std::vector<std::vector<std::string>>>("sll_v",
                                                 {{"[[\"a\", 1], [\"\"]]", {{"a", "1"}, {""}}, kNone}});
}

TEST(ConfigValueTest, KeysMatchExactly) {
    const JsonValue row = StaticConfig::ParseJson(R"({"f_blockChance": 0.5, "f_BlockValue": 1})");
    float field = 0;
    EXPECT_EQ(ErrorOf([&] { Read(row, "f_blockChance", field); }), kNone);
    // The row has "f_BlockValue", which differs only in case and must not be found.
    EXPECT_EQ(ErrorOf([&] { Read(row, "f_blockValue", field); }), kKeyNotFound);
    EXPECT_EQ(ErrorOf([&] { Read(row, "f_missing", field); }), kKeyNotFound);
}

TEST(ConfigValueTest, TextThatIsNotJsonRaisesFormat) {
    // Empty and blank texts, an unclosed list, a trailing comma and a missing value all have to
    // surface as the runtime's format error.
    for (const char* text : {"", "   ", "[", "[1,]", "{\"i_id\": }"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ErrorOf([&] { StaticConfig::ParseJson(text); }), kFormat);
    }
}

}  // namespace

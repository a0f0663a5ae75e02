#include "platform/runtime/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace Runtime {
namespace {

using namespace std::string_literals;

const std::string R = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::string expected;
};

TEST(TextTest, DecodeUtf8ReplacesEachMaximalInvalidSubpart) {
    const DecodeCase cases[] = {
        {"ascii", "abc", "abc"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"NUL kept", "a\0b"s, "a\0b"s},
        {"lone continuation", "a\x80z", "a" + R + "z"},
        {"two continuations", "\x80\xBF", R + R},
        {"truncated two-byte at end", "a\xC3", "a" + R},
        {"truncated three-byte", "\xE2\x82z", R + "z"},
        {"truncated four-byte", "\xF0\x9F\x98", R},
        {"lead after lead", "\xE2\xE2\x82\xAC", R + "\xE2\x82\xAC"},
        {"overlong two-byte", "\xC0\xAF", R + R},
        {"overlong three-byte", "\xE0\x80\xAF", R + R + R},
        {"overlong four-byte", "\xF0\x80\x80\x80", R + R + R + R},
        {"surrogate", "\xED\xA0\x80", R + R + R},
        {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"F5 lead", "\xF5\x80\x80\x80", R + R + R + R},
        {"FE and FF", "\xFE\xFF", R + R},
        {"largest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"Unicode table 3-8", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         "a" + R + R + R + "b" + R + "c" + R + R + "d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected);
    }
}

TEST(TextTest, Utf16ConversionPairsSurrogatesAndReplacesLoneOnes) {
    EXPECT_EQ(Utf8ToUtf16("a\xF0\x9F\x98\x80\xC3\xA9"), u"a\xD83D\xDE00\u00E9");
    EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\uFFFD");
    EXPECT_EQ(Utf16ToUtf8(u"a\xD83D\xDE00\u00E9"), "a\xF0\x9F\x98\x80\xC3\xA9");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t{0xD83D})), R);
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t{0xDE00}, u'x'}), R + "x");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t{0xDE00}, char16_t{0xD83D}}), R + R);
    EXPECT_EQ(Utf16Length("a\xF0\x9F\x98\x80\xC3\xA9"), 4u);
    EXPECT_EQ(Utf16Length("\xE2\x82"), 1u);
}

TEST(TextTest, TrimRemovesRuntimeWhiteSpaceOnly) {
    EXPECT_EQ(Trim("  \t x y \r\n"), "x y");
    EXPECT_EQ(Trim("\xE3\x80\x80x\xC2\xA0"), "x");  // U+3000 and U+00A0
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
    EXPECT_EQ(TrimStart("  x "), "x ");
    EXPECT_EQ(TrimEnd("  x "), "  x");
    // Invalid bytes are text, not blanks, and come back untouched.
    EXPECT_EQ(Trim(" x\xC3 "), "x\xC3");
    EXPECT_EQ(Trim("\xEF\xBB\xBF[1]\r\n", U" \r\n\t\uFEFF\uFFFE"), "[1]");
    EXPECT_EQ(Trim("\xEF\xBB\xBF[1]\r\n", U"\r\n"), "\xEF\xBB\xBF[1]");
}

TEST(TextTest, CaseHelpersFoldAsciiOnly) {
    EXPECT_TRUE(EqualsIgnoreCase("True", "tRUE"));
    EXPECT_FALSE(EqualsIgnoreCase("True", "Tru"));
    EXPECT_FALSE(EqualsIgnoreCase("\xC3\xA9", "\xC3\x89"));
    EXPECT_LT(CompareIgnoreCase("abc", "ABD"), 0);
    EXPECT_LT(CompareIgnoreCase("ab", "ABC"), 0);
    EXPECT_GT(CompareIgnoreCase("b", "A"), 0);
    EXPECT_EQ(ToLowerInvariant("AbC-\xC3\x89"), "abc-\xC3\x89");
    EXPECT_EQ(ToUpperInvariant("abC-1"), "ABC-1");
}

TEST(TextTest, QuoteKeepsAMessageOnOneLine) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    const Case cases[] = {
        {"plain", "'plain'"},
        {"", "''"},
        {"two\nlines", "'two\\nlines'"},
        {"a\r\n\tb", "'a\\r\\n\\tb'"},
        {"bell\x07 esc\x1B del\x7F nul"s + '\0', "'bell\\x07 esc\\x1B del\\x7F nul\\x00'"},
        // C1 controls and the Unicode line breaks, as UTF-8.
        {"next\xC2\x85line\xE2\x80\xA8para\xE2\x80\xA9", "'next\\u0085line\\u2028para\\u2029'"},
        // Invalid bytes are escaped byte by byte; valid text, a real U+FFFD and backslashes are kept.
        {"\xFF\xC3(", "'\\xFF\\xC3('"},
        {"d\xC3\xA9j\xC3\xA0 " + R + " C:\\x", "'d\xC3\xA9j\xC3\xA0 " + R + " C:\\x'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Quote(c.text), c.quoted) << c.quoted;
        EXPECT_EQ(EscapeControls(EscapeControls(c.text)), EscapeControls(c.text)) << c.quoted;
    }
}

}  // namespace
}  // namespace Runtime

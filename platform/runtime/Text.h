#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text helpers over UTF-8 std::string with the managed runtime's rules. Invalid UTF-8 is never an
// error: each maximal invalid subpart reads as one U+FFFD, as the runtime's UTF-8 decoder does.
namespace Runtime {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// Decodes the code point at pos and advances pos past it (past the maximal invalid subpart, which
// reads as U+FFFD). pos must be below text.size().
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of c; surrogate code points and values above U+10FFFF append U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

// Bytes as the runtime's UTF-8 decoding turns them into text: valid UTF-8, invalid parts replaced.
std::string DecodeUtf8(std::string_view bytes);

std::u16string Utf8ToUtf16(std::string_view text);
// Lone surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// The text's length in UTF-16 code units, as the runtime counts string length.
std::size_t Utf16Length(std::string_view text);

// The runtime's white-space test (Unicode White_Space plus the control separators).
bool IsWhiteSpace(char32_t c);
std::string_view Trim(std::string_view text);
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);
// Trims the given code points instead of white space.
std::string_view Trim(std::string_view text, std::u32string_view trimChars);

// Ordinal comparison and case mapping of ASCII letters only; other characters stay as they are.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
int CompareIgnoreCase(std::string_view a, std::string_view b);
std::string ToLowerInvariant(std::string_view text);
std::string ToUpperInvariant(std::string_view text);

// The text with what could break a line of a message escaped: control characters (C0, DEL, C1) and
// the line and paragraph separators ("\n", "\t", "\r", "\x1B", "\u2028"), and each byte of invalid
// UTF-8 ("\xFF"). Everything else, backslashes included, stays as it is, so escaping twice changes
// nothing more.
std::string EscapeControls(std::string_view text);
// The text in single quotes, escaped as above: how a message quotes outside input.
std::string Quote(std::string_view text);

}  // namespace Runtime

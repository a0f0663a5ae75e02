#include "platform/runtime/Text.h"

#include <algorithm>
#include <cassert>

namespace Runtime {
namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Drops the characters for which trims(c) holds from the chosen ends.
template <class Pred>
std::string_view TrimWhere(std::string_view text, bool front, bool back, Pred trims) {
    std::size_t begin = 0;
    if (front) {
        while (begin < text.size()) {
            std::size_t next = begin;
            if (!trims(NextCodePoint(text, next))) {
                break;
            }
            begin = next;
        }
    }
    std::size_t end = text.size();
    if (back) {
        // Walk forward and remember where the trailing run of trimmed characters starts, so invalid
        // sequences are split exactly as the forward decoder splits them.
        std::size_t pos = begin;
        end = begin;
        while (pos < text.size()) {
            const bool trimmed = trims(NextCodePoint(text, pos));
            if (!trimmed) {
                end = pos;
            }
        }
    }
    return text.substr(begin, end - begin);
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    assert(pos < text.size());
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    unsigned char low = 0x80;  // allowed range of the second byte, narrower after some leads
    unsigned char high = 0xBF;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        if (lead == 0xE0) {
            low = 0xA0;  // overlong below U+0800
        } else if (lead == 0xED) {
            high = 0x9F;  // surrogates
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        if (lead == 0xF0) {
            low = 0x90;  // overlong below U+10000
        } else if (lead == 0xF4) {
            high = 0x8F;  // above U+10FFFF
        }
    } else {
        ++pos;
        return ReplacementCharacter;
    }
    ++pos;
    for (int i = 1; i < length; ++i) {
        if (pos >= text.size()) {
            return ReplacementCharacter;
        }
        const unsigned char b = byte(pos);
        const bool fits = i == 1 ? (b >= low && b <= high) : IsContinuation(b);
        if (!fits) {
            return ReplacementCharacter;
        }
        c = (c << 6) | (b & 0x3F);
        ++pos;
    }
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        c = ReplacementCharacter;
    }
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string DecodeUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        AppendUtf8(out, NextCodePoint(bytes, pos));
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextCodePoint(text, pos);
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, unit);  // a lone surrogate appends U+FFFD
        }
    }
    return out;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        units += NextCodePoint(text, pos) >= 0x10000 ? 2 : 1;
    }
    return units;
}

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string_view Trim(std::string_view text) {
    return TrimWhere(text, true, true, IsWhiteSpace);
}
std::string_view TrimStart(std::string_view text) {
    return TrimWhere(text, true, false, IsWhiteSpace);
}
std::string_view TrimEnd(std::string_view text) {
    return TrimWhere(text, false, true, IsWhiteSpace);
}

std::string_view Trim(std::string_view text, std::u32string_view trimChars) {
    return TrimWhere(text, true, true,
                     [&](char32_t c) { return trimChars.find(c) != std::u32string_view::npos; });
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return CompareIgnoreCase(a, b) == 0;
}

int CompareIgnoreCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(AsciiUpper(a[i]));
        const auto y = static_cast<unsigned char>(AsciiUpper(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string ToLowerInvariant(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), AsciiLower);
    return out;
}

std::string ToUpperInvariant(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), AsciiUpper);
    return out;
}

std::string EscapeControls(std::string_view text) {
    // "\x" and two hex digits, or "\u" and four.
    const auto escape = [](std::string& out, char kind, char32_t value) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        out += '\\';
        out += kind;
        for (int shift = kind == 'x' ? 4 : 12; shift >= 0; shift -= 4) {
            out += kHex[(value >> shift) & 0xF];
        }
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t begin = pos;
        const char32_t c = NextCodePoint(text, pos);
        const std::string_view bytes = text.substr(begin, pos - begin);
        if (c == ReplacementCharacter && bytes != "\xEF\xBF\xBD") {
            for (const char byte : bytes) {
                escape(out, 'x', static_cast<unsigned char>(byte));
            }
        } else if (c == U'\n') {
            out += "\\n";
        } else if (c == U'\r') {
            out += "\\r";
        } else if (c == U'\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            escape(out, 'x', c);
        } else if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
            escape(out, 'u', c);
        } else {
            out += bytes;
        }
    }
    return out;
}

std::string Quote(std::string_view text) {
    return "'" + EscapeControls(text) + "'";
}

}  // namespace Runtime

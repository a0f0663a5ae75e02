#include "platform/runtime/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/runtime/Errors.h"
#include "platform/runtime/Text.h"

namespace Runtime {
namespace {

constexpr const char* kBadFormat = "Input string was not in a correct format.";
constexpr const char* kBadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
constexpr const char* kBadSpecifier = "Format specifier was invalid.";

constexpr int kDoublePrecision = 15;
constexpr int kDoubleRoundTrip = 17;
constexpr int kFloatPrecision = 7;
constexpr int kFloatRoundTrip = 9;
constexpr int kDefaultDecimals = 2;
constexpr int kDefaultExponentDecimals = 6;
constexpr std::string_view kPermille = "\u2030";

// A decimal value 0.d1d2d3... x 10^scale, without trailing zero digits; zero has no digits.
struct Number {
    bool negative = false;
    std::string digits;
    int scale = 0;

    char Digit(int i) const { return i >= 0 && i < static_cast<int>(digits.size()) ? digits[i] : '\0'; }
};

Number FromInteger(bool negative, std::uint64_t magnitude) {
    Number n;
    n.negative = negative && magnitude != 0;
    if (magnitude != 0) {
        n.digits = std::to_string(magnitude);
        n.scale = static_cast<int>(n.digits.size());
        n.digits.erase(n.digits.find_last_not_of('0') + 1);
    }
    return n;
}

// The value correctly rounded to `precision` significant digits.
Number FromFloating(double value, int precision) {
    Number n;
    n.negative = value < 0;
    if (value == 0) {
        n.negative = false;
        return n;
    }
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                      std::chars_format::scientific, precision - 1);
    const std::string_view text(buffer.data(), result.ptr);
    const std::size_t e = text.find('e');
    for (const char c : text.substr(0, e)) {
        if (c != '.') {
            n.digits += c;
        }
    }
    int exponent = 0;
    const std::string_view exponentText = text.substr(e + 1);
    std::from_chars(exponentText.data() + (exponentText[0] == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    n.scale = exponent + 1;
    n.digits.erase(n.digits.find_last_not_of('0') + 1);
    return n;
}

// Keeps `pos` digits counted from the first, rounding half away from zero on the digit that follows.
void RoundNumber(Number& n, int pos) {
    int i = 0;
    while (i < pos && n.Digit(i) != '\0') {
        ++i;
    }
    if (i == pos && n.Digit(i) >= '5') {
        while (i > 0 && n.digits[i - 1] == '9') {
            --i;
        }
        if (i > 0) {
            ++n.digits[i - 1];
        } else {
            ++n.scale;
            n.digits = "1";
            i = 1;
        }
    } else {
        while (i > 0 && n.digits[i - 1] == '0') {
            --i;
        }
    }
    if (i == 0) {
        n.scale = 0;
        n.negative = false;
    }
    n.digits.resize(i);
}

struct StandardFormat {
    char letter;
    int precision;  // -1 when the format gives none
};

// A letter with at most two digits is a standard format; anything else is a custom one.
std::optional<StandardFormat> ParseStandard(std::string_view format) {
    if (format.empty()) {
        return StandardFormat{'G', -1};
    }
    const char letter = format[0];
    const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    if (!isLetter || format.size() > 3) {
        return std::nullopt;
    }
    int precision = -1;
    for (const char c : format.substr(1)) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        precision = (precision < 0 ? 0 : precision * 10) + (c - '0');
    }
    return StandardFormat{letter, precision};
}

[[noreturn]] void ThrowUnknownSpecifier(char letter) {
    if (std::string_view("CcPpRrXx").find(letter) != std::string_view::npos) {
        throw NotSupportedException(std::string("Unsupported numeric format: ") + letter);
    }
    throw FormatException(kBadSpecifier);
}

void AppendExponent(std::string& out, char e, int exponent, int minDigits, bool plusSign) {
    out += e;
    if (exponent < 0) {
        out += '-';
    } else if (plusSign) {
        out += '+';
    }
    const std::string digits = std::to_string(std::abs(exponent));
    out.append(minDigits > static_cast<int>(digits.size()) ? minDigits - digits.size() : 0, '0');
    out += digits;
}

std::string FormatGeneral(Number n, int precision, char e) {
    RoundNumber(n, precision);
    std::string out = n.negative ? "-" : "";
    int digPos = n.scale;
    bool scientific = false;
    if (digPos > precision || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    int d = 0;
    if (digPos > 0) {
        for (; digPos > 0; --digPos) {
            out += n.Digit(d) != '\0' ? n.Digit(d++) : '0';
        }
    } else {
        out += '0';
    }
    if (n.Digit(d) != '\0' || digPos < 0) {
        out += '.';
        for (; digPos < 0; ++digPos) {
            out += '0';
        }
        while (n.Digit(d) != '\0') {
            out += n.Digit(d++);
        }
    }
    if (scientific) {
        AppendExponent(out, e, n.digits.empty() ? 0 : n.scale - 1, 2, true);
    }
    return out;
}

std::string FormatFixed(Number n, int decimals, bool grouped) {
    RoundNumber(n, n.scale + decimals);
    std::string out = n.negative ? "-" : "";
    if (n.scale > 0) {
        for (int i = 0; i < n.scale; ++i) {
            out += n.Digit(i) != '\0' ? n.Digit(i) : '0';
            const int left = n.scale - 1 - i;
            if (grouped && left > 0 && left % 3 == 0) {
                out += ',';
            }
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += '.';
        for (int k = 0; k < decimals; ++k) {
            const int pos = n.scale + k;
            out += pos >= 0 && n.Digit(pos) != '\0' ? n.Digit(pos) : '0';
        }
    }
    return out;
}

std::string FormatScientific(Number n, int decimals, char e) {
    RoundNumber(n, decimals + 1);
    std::string out = n.negative ? "-" : "";
    out += n.Digit(0) != '\0' ? n.Digit(0) : '0';
    if (decimals > 0) {
        out += '.';
        for (int k = 1; k <= decimals; ++k) {
            out += n.Digit(k) != '\0' ? n.Digit(k) : '0';
        }
    }
    AppendExponent(out, e, n.digits.empty() ? 0 : n.scale - 1, 3, true);
    return out;
}

bool IsPermille(std::string_view format, std::size_t i) {
    return format.substr(i, kPermille.size()) == kPermille;
}

// Offset of section `section` (0 positive, 1 negative, 2 zero) of a custom format; an absent or empty
// section falls back to the first.
std::size_t FindSection(std::string_view format, int section) {
    if (section == 0) {
        return 0;
    }
    std::size_t src = 0;
    while (src < format.size()) {
        const char ch = format[src++];
        if (ch == '\'' || ch == '"') {
            while (src < format.size() && format[src++] != ch) {
            }
        } else if (ch == '\\') {
            if (src < format.size()) {
                ++src;
            }
        } else if (ch == ';') {
            if (--section != 0) {
                continue;
            }
            return src < format.size() && format[src] != ';' ? src : 0;
        }
    }
    return 0;
}

std::string FormatCustom(Number n, std::string_view format) {
    std::size_t section = FindSection(format, n.digits.empty() ? 2 : (n.negative ? 1 : 0));
    int digitCount = 0;
    int decimalPos = 0;
    int firstDigit = 0;
    int lastDigit = 0;
    bool thousandSeps = false;
    while (true) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        int thousandPos = -1;
        int thousandCount = 0;
        int scaleAdjust = 0;
        thousandSeps = false;
        for (std::size_t src = section; src < format.size() && format[src] != ';';) {
            const char ch = format[src++];
            switch (ch) {
                case '#':
                    ++digitCount;
                    break;
                case '0':
                    if (firstDigit == 0x7FFFFFFF) {
                        firstDigit = digitCount;
                    }
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) {
                        decimalPos = digitCount;
                    }
                    break;
                case ',':
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%':
                    scaleAdjust += 2;
                    break;
                case '\'':
                case '"':
                    while (src < format.size() && format[src++] != ch) {
                    }
                    break;
                case '\\':
                    if (src < format.size()) {
                        ++src;
                    }
                    break;
                case 'E':
                case 'e': {
                    const std::string_view rest = format.substr(src);
                    if (rest.starts_with('0') || rest.starts_with("+0") || rest.starts_with("-0")) {
                        throw NotSupportedException("Unsupported numeric format: " + std::string(format));
                    }
                    break;
                }
                default:
                    if (IsPermille(format, src - 1)) {
                        scaleAdjust += 3;
                        src += kPermille.size() - 1;
                    }
                    break;
            }
        }
        if (decimalPos < 0) {
            decimalPos = digitCount;
        }
        if (thousandPos >= 0) {
            if (thousandPos == decimalPos) {
                scaleAdjust -= thousandCount * 3;
            } else {
                thousandSeps = true;
            }
        }
        if (!n.digits.empty()) {
            n.scale += scaleAdjust;
            RoundNumber(n, n.scale + digitCount - decimalPos);
            if (n.digits.empty()) {
                const std::size_t zeroSection = FindSection(format, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            n.negative = false;
            n.scale = 0;
        }
        break;
    }

    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos = std::max(n.scale, decimalPos);
    int adjust = n.scale - decimalPos;

    // Digit positions (counted from the decimal point) after which a group separator follows.
    std::vector<int> separators;
    if (thousandSeps) {
        const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        const int numDigits = std::max(firstDigit, totalDigits);
        for (int pos = 3; numDigits > pos; pos += 3) {
            separators.push_back(pos);
        }
    }
    std::string out = n.negative && section == 0 ? "-" : "";
    int d = 0;
    bool decimalWritten = false;
    const auto appendDigit = [&](char digit) {
        out += digit;
        if (thousandSeps && digPos > 1 && !separators.empty() && digPos == separators.back() + 1) {
            out += ',';
            separators.pop_back();
        }
    };
    for (std::size_t src = section; src < format.size() && format[src] != ';';) {
        const char ch = format[src++];
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // More integer digits than placeholders: they all go before the first placeholder.
            for (; adjust > 0; --adjust, --digPos) {
                appendDigit(n.Digit(d) != '\0' ? n.Digit(d++) : '0');
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char digit = '\0';
                if (adjust < 0) {
                    ++adjust;
                    digit = digPos <= firstDigit ? '0' : '\0';
                } else {
                    digit = n.Digit(d) != '\0' ? n.Digit(d++) : (digPos > lastDigit ? '0' : '\0');
                }
                if (digit != '\0') {
                    appendDigit(digit);
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos == 0 && !decimalWritten &&
                    (lastDigit < 0 || (decimalPos < digitCount && n.Digit(d) != '\0'))) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            case ',':
                break;
            case '%':
                out += '%';
                break;
            case '\'':
            case '"':
                while (src < format.size() && format[src] != ch) {
                    out += format[src++];
                }
                if (src < format.size()) {
                    ++src;
                }
                break;
            case '\\':
                if (src < format.size()) {
                    out += format[src++];
                }
                break;
            default:
                out += ch;
                break;
        }
    }
    return out;
}

std::string FormatInteger(bool negative, std::uint64_t magnitude, std::string_view format) {
    const auto standard = ParseStandard(format);
    if (!standard) {
        return FormatCustom(FromInteger(negative, magnitude), format);
    }
    const int precision = standard->precision;
    switch (standard->letter) {
        case 'D':
        case 'd': {
            std::string digits = std::to_string(magnitude);
            if (precision > static_cast<int>(digits.size())) {
                digits.insert(0, precision - digits.size(), '0');
            }
            return negative && magnitude != 0 ? "-" + digits : digits;
        }
        case 'G':
        case 'g': {
            const Number n = FromInteger(negative, magnitude);
            return FormatGeneral(n, precision > 0 ? precision : std::max(n.scale, 1),
                                 standard->letter == 'G' ? 'E' : 'e');
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            return FormatFixed(FromInteger(negative, magnitude), precision < 0 ? kDefaultDecimals : precision,
                               standard->letter == 'N' || standard->letter == 'n');
        case 'E':
        case 'e':
            return FormatScientific(FromInteger(negative, magnitude),
                                    precision < 0 ? kDefaultExponentDecimals : precision, standard->letter);
        default:
            ThrowUnknownSpecifier(standard->letter);
    }
}

std::string FormatFloating(double value, int digits, int roundTripDigits, std::string_view format) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    const auto standard = ParseStandard(format);
    if (!standard) {
        return FormatCustom(FromFloating(value, digits), format);
    }
    const int precision = standard->precision;
    switch (standard->letter) {
        case 'G':
        case 'g': {
            const int shown = precision > 0 ? precision : digits;
            return FormatGeneral(FromFloating(value, shown > digits ? roundTripDigits : digits), shown,
                                 standard->letter == 'G' ? 'E' : 'e');
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            return FormatFixed(FromFloating(value, digits), precision < 0 ? kDefaultDecimals : precision,
                               standard->letter == 'N' || standard->letter == 'n');
        case 'E':
        case 'e':
            return FormatScientific(FromFloating(value, digits),
                                    precision < 0 ? kDefaultExponentDecimals : precision, standard->letter);
        default:
            ThrowUnknownSpecifier(standard->letter);
    }
}

void AppendPadded(std::string& out, const std::string& text, int width, bool leftJustify) {
    const std::size_t length = Utf16Length(text);
    const std::size_t padding = static_cast<std::size_t>(width) > length ? width - length : 0;
    if (!leftJustify) {
        out.append(padding, ' ');
    }
    out += text;
    if (leftJustify) {
        out.append(padding, ' ');
    }
}

}  // namespace

std::string FormatArg::ToString(std::string_view format) const {
    return std::visit(
        [&](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::same_as<T, bool>) {
                return Runtime::ToString(value);
            } else if constexpr (std::same_as<T, char>) {
                return std::string(1, value);
            } else if constexpr (std::same_as<T, std::string_view>) {
                return std::string(value);
            } else {
                return Runtime::ToString(value, format);
            }
        },
        m_value);
}

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 8 * args.size());
    const std::size_t len = format.size();
    std::size_t pos = 0;
    const auto next = [&]() {
        if (++pos >= len) {
            throw FormatException(kBadFormat);
        }
        return format[pos];
    };
    while (pos < len) {
        char ch = format[pos++];
        if (ch == '}') {
            if (pos < len && format[pos] == '}') {
                ++pos;
            } else {
                throw FormatException(kBadFormat);
            }
        }
        if (ch == '{') {
            if (pos < len && format[pos] == '{') {
                ++pos;
            } else {
                --pos;
                // A format item: index, optional ",alignment", optional ":format", closing brace.
                ch = next();
                if (ch < '0' || ch > '9') {
                    throw FormatException(kBadFormat);
                }
                std::size_t index = 0;
                do {
                    index = index * 10 + (ch - '0');
                    ch = next();
                } while (ch >= '0' && ch <= '9' && index < 1000000);
                if (index >= args.size()) {
                    throw FormatException(kBadIndex);
                }
                while (ch == ' ') {
                    ch = next();
                }
                bool leftJustify = false;
                int width = 0;
                if (ch == ',') {
                    do {
                        ch = next();
                    } while (ch == ' ');
                    if (ch == '-') {
                        leftJustify = true;
                        ch = next();
                    }
                    if (ch < '0' || ch > '9') {
                        throw FormatException(kBadFormat);
                    }
                    do {
                        width = width * 10 + (ch - '0');
                        ch = next();
                    } while (ch >= '0' && ch <= '9' && width < 1000000);
                }
                while (ch == ' ') {
                    ch = next();
                }
                std::string itemFormat;
                if (ch == ':') {
                    while (true) {
                        ch = next();
                        if (ch == '{') {
                            if (pos + 1 < len && format[pos + 1] == '{') {
                                ++pos;
                            } else {
                                throw FormatException(kBadFormat);
                            }
                        } else if (ch == '}') {
                            if (pos + 1 < len && format[pos + 1] == '}') {
                                ++pos;
                            } else {
                                break;
                            }
                        }
                        itemFormat += ch;
                    }
                }
                if (ch != '}') {
                    throw FormatException(kBadFormat);
                }
                ++pos;
                AppendPadded(out, args[index].ToString(itemFormat), width, leftJustify);
                continue;
            }
        }
        out += ch;
    }
    return out;
}

std::string ToString(bool value) {
    return value ? "True" : "False";
}

std::string ToString(std::int64_t value, std::string_view format) {
    const std::uint64_t magnitude =
        value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return FormatInteger(value < 0, magnitude, format);
}

std::string ToString(std::uint64_t value, std::string_view format) {
    return FormatInteger(false, value, format);
}

std::string ToString(float value, std::string_view format) {
    return FormatFloating(value, kFloatPrecision, kFloatRoundTrip, format);
}

std::string ToString(double value, std::string_view format) {
    return FormatFloating(value, kDoublePrecision, kDoubleRoundTrip, format);
}

}  // namespace Runtime

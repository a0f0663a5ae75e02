#include "platform/runtime/Parse.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string>

#include "platform/runtime/Errors.h"
#include "platform/runtime/Text.h"

namespace Runtime {
namespace {

constexpr const char* kBadNumber = "Input string was not in a correct format.";
constexpr const char* kBadBoolean = "String was not recognized as a valid Boolean.";

enum class Status { Ok, Format, Overflow };

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// After the number: blanks, then nothing but NULs.
bool OnlyTrailing(std::string_view text, std::size_t i) {
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    while (i < text.size() && text[i] == '\0') {
        ++i;
    }
    return i == text.size();
}

std::size_t SkipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    return i;
}

template <class T>
Status ParseInteger(std::string_view text, T& result) {
    result = 0;
    std::size_t i = SkipBlanks(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t first = i;
    std::uint64_t magnitude = 0;
    bool tooLarge = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            tooLarge = true;  // keep scanning: a malformed tail still makes it a format error
        } else {
            magnitude = magnitude * 10 + digit;
        }
    }
    if (i == first || !OnlyTrailing(text, i)) {
        return Status::Format;
    }
    using Limits = std::numeric_limits<T>;
    const auto max = static_cast<std::uint64_t>(Limits::max());
    if constexpr (Limits::is_signed) {
        if (tooLarge || magnitude > max + (negative ? 1 : 0)) {
            return Status::Overflow;
        }
        result = negative ? static_cast<T>(std::uint64_t{0} - magnitude) : static_cast<T>(magnitude);
    } else {
        if (tooLarge || magnitude > max || (negative && magnitude != 0)) {
            return Status::Overflow;
        }
        result = static_cast<T>(magnitude);
    }
    return Status::Ok;
}

template <class T>
bool ParseSymbol(std::string_view text, T& result) {
    std::string_view trimmed = Trim(text);
    if (trimmed == "-Infinity") {
        result = -std::numeric_limits<T>::infinity();
        return true;
    }
    if (trimmed.starts_with('+') || (trimmed.starts_with('-') && trimmed.substr(1) == "NaN")) {
        trimmed.remove_prefix(1);
    }
    if (trimmed == "Infinity") {
        result = std::numeric_limits<T>::infinity();
        return true;
    }
    if (trimmed == "NaN") {
        result = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    return false;
}

template <class T>
Status ParseFloating(std::string_view text, T& result) {
    result = 0;
    std::size_t i = SkipBlanks(text, 0);
    std::string number;  // sign, digits, point and exponent without separators, for from_chars
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') {
            number += '-';
        }
        ++i;
    }
    int digits = 0;
    int integerDigits = 0;
    int firstSignificant = -1;  // index among the digits of the first non-zero one
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            if (c != '0' && firstSignificant < 0) {
                firstSignificant = digits;
            }
            ++digits;
            integerDigits += point ? 0 : 1;
            number += c;
        } else if (c == ',' && digits > 0 && !point) {
            continue;
        } else if (c == '.' && !point) {
            point = true;
            number += c;
        } else {
            break;
        }
    }
    if (digits == 0) {
        return ParseSymbol(text, result) ? Status::Ok : Status::Format;
    }
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            for (; j < text.size() && IsDigit(text[j]); ++j) {
                exponent = std::min(exponent * 10 + (text[j] - '0'), 1'000'000L);
            }
            exponent = negativeExponent ? -exponent : exponent;
            i = j;
        }
    }
    if (!OnlyTrailing(text, i)) {
        return ParseSymbol(text, result) ? Status::Ok : Status::Format;
    }
    if (firstSignificant < 0) {
        result = number.starts_with('-') ? -T(0) : T(0);
        return Status::Ok;
    }
    number += 'e';
    number += std::to_string(exponent);
    const char* begin = number.data() + (number.starts_with('-') ? 1 : 0);
    T magnitude = 0;
    const auto parsed = std::from_chars(begin, number.data() + number.size(), magnitude);
    if (parsed.ec == std::errc::result_out_of_range) {
        // The value is about 0.d x 10^(integer digits - leading zeros + exponent).
        if (integerDigits - firstSignificant + exponent > 0) {
            return Status::Overflow;
        }
        magnitude = 0;
    }
    result = number.starts_with('-') ? -magnitude : magnitude;
    return Status::Ok;
}

template <class T, class Parser>
T ParseOrThrow(std::string_view text, Parser parser, const char* typeName) {
    T result{};
    switch (parser(text, result)) {
        case Status::Ok:
            return result;
        case Status::Format:
            throw FormatException(kBadNumber);
        case Status::Overflow:
            break;
    }
    throw OverflowException(std::string("Value was either too large or too small for ") + typeName + ".");
}

constexpr auto IntegerParser = [](std::string_view text, auto& result) { return ParseInteger(text, result); };
constexpr auto FloatingParser = [](std::string_view text, auto& result) {
    return ParseFloating(text, result);
};

bool BooleanOf(std::string_view text, bool& result) {
    // White space as the runtime trims it, and NUL.
    static constexpr std::array<char32_t, 26> kTrimmed = {
        0x00,   0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,
        0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007,
        0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    const std::string_view trimmed = Trim(text, std::u32string_view(kTrimmed.data(), kTrimmed.size()));
    result = false;
    if (EqualsIgnoreCase(trimmed, "True")) {
        result = true;
        return true;
    }
    return EqualsIgnoreCase(trimmed, "False");
}

template <class T>
T OrZero(std::string_view text) {
    T result{};
    return ParseInteger(text, result) == Status::Ok ? result : T{0};
}

}  // namespace

std::int8_t ParseSByte(std::string_view text) {
    return ParseOrThrow<std::int8_t>(text, IntegerParser, "a signed byte");
}
std::uint8_t ParseByte(std::string_view text) {
    return ParseOrThrow<std::uint8_t>(text, IntegerParser, "an unsigned byte");
}
std::int16_t ParseInt16(std::string_view text) {
    return ParseOrThrow<std::int16_t>(text, IntegerParser, "an Int16");
}
std::uint16_t ParseUInt16(std::string_view text) {
    return ParseOrThrow<std::uint16_t>(text, IntegerParser, "a UInt16");
}
std::int32_t ParseInt32(std::string_view text) {
    return ParseOrThrow<std::int32_t>(text, IntegerParser, "an Int32");
}
std::uint32_t ParseUInt32(std::string_view text) {
    return ParseOrThrow<std::uint32_t>(text, IntegerParser, "a UInt32");
}
std::int64_t ParseInt64(std::string_view text) {
    return ParseOrThrow<std::int64_t>(text, IntegerParser, "an Int64");
}
std::uint64_t ParseUInt64(std::string_view text) {
    return ParseOrThrow<std::uint64_t>(text, IntegerParser, "a UInt64");
}
float ParseSingle(std::string_view text) {
    return ParseOrThrow<float>(text, FloatingParser, "a Single");
}
double ParseDouble(std::string_view text) {
    return ParseOrThrow<double>(text, FloatingParser, "a Double");
}

bool ParseBoolean(std::string_view text) {
    bool result = false;
    if (!BooleanOf(text, result)) {
        throw FormatException(kBadBoolean);
    }
    return result;
}

bool TryParseSByte(std::string_view text, std::int8_t& result) {
    return ParseInteger(text, result) == Status::Ok;
}
bool TryParseByte(std::string_view text, std::uint8_t& result) {
    return ParseInteger(text, result) == Status::Ok;
}
bool TryParseInt16(std::string_view text, std::int16_t& result) {
    return ParseInteger(text, result) == Status::Ok;
}
bool TryParseUInt16(std::string_view text, std::uint16_t& result) {
    return ParseInteger(text, result) == Status::Ok;
}
bool TryParseInt32(std::string_view text, std::int32_t& result) {
    return ParseInteger(text, result) == Status::Ok;
}
bool TryParseUInt32(std::string_view text, std::uint32_t& result) {
    return ParseInteger(text, result) == Status::Ok;
}
bool TryParseInt64(std::string_view text, std::int64_t& result) {
    return ParseInteger(text, result) == Status::Ok;
}
bool TryParseUInt64(std::string_view text, std::uint64_t& result) {
    return ParseInteger(text, result) == Status::Ok;
}
bool TryParseSingle(std::string_view text, float& result) {
    return ParseFloating(text, result) == Status::Ok;
}
bool TryParseDouble(std::string_view text, double& result) {
    return ParseFloating(text, result) == Status::Ok;
}
bool TryParseBoolean(std::string_view text, bool& result) {
    return BooleanOf(text, result);
}

std::int32_t ParseInt32OrZero(std::string_view text) {
    return OrZero<std::int32_t>(text);
}
std::int64_t ParseInt64OrZero(std::string_view text) {
    return OrZero<std::int64_t>(text);
}

}  // namespace Runtime

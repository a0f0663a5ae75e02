#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// Composite formatting ("{0}", "{1,-8}", "{1:00000}") and number text as the managed runtime writes
// them with the invariant culture.
//
// Numbers follow the runtime's digit model: a double is first taken to 15 significant digits and a
// float to 7 (correctly rounded), and every fixed-point or custom format ("F2", "0.00", "00000") then
// rounds those digits half away from zero. So 2.675 (binary 2.67499999...) gives "2.68" with "0.00"
// and with "F2", and the general text of a float is "1.234568E-05", not the shortest round-trip form.
// A result that rounds to zero has no minus sign ("0.00" for -0.001, "0" for -0.0).
//
// Standard formats: D (integers only), F, N, E and G, each with an optional precision of up to two
// digits. Custom formats: '0', '#', '.', ',' (grouping and scaling), '%', '‰', quoted literals, '\'
// escapes and ';' sections. The runtime's exponent custom format ("0.0E+0") and the standard formats
// C, P, R and X raise NotSupportedException; any other letter, or D on a float, raises FormatException.
// Booleans ("True"/"False"), characters and strings ignore the format of their item.
namespace Runtime {

template <class T>
concept Integer =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

// One argument of a composite format. It refers to the caller's text without copying it, so it is
// only made for the duration of a format call.
class FormatArg {
public:
    FormatArg(bool value) : m_value(value) {}
    FormatArg(char value) : m_value(value) {}
    template <Integer T>
    FormatArg(T value) {
        if constexpr (std::signed_integral<T>) {
            m_value = static_cast<std::int64_t>(value);
        } else {
            m_value = static_cast<std::uint64_t>(value);
        }
    }
    FormatArg(float value) : m_value(value) {}
    FormatArg(double value) : m_value(value) {}
    // A null text formats as the empty text.
    FormatArg(const char* value) : m_value(std::string_view(value ? value : "")) {}
    FormatArg(const std::string& value) : m_value(std::string_view(value)) {}
    FormatArg(std::string_view value) : m_value(value) {}
    // Other pointers would otherwise turn silently into booleans.
    template <class T>
    FormatArg(const T*) = delete;

    // The argument's text under the format part of a format item (empty for "{0}").
    std::string ToString(std::string_view format) const;

private:
    std::variant<bool, char, std::int64_t, std::uint64_t, float, double, std::string_view> m_value;
};

// Raises FormatException for a malformed format ("{", "}", "{x}") or an index beyond the arguments.
std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
    return FormatArgs(format, list);
}

std::string ToString(bool value);
std::string ToString(std::int64_t value, std::string_view format = {});
std::string ToString(std::uint64_t value, std::string_view format = {});
template <Integer T>
std::string ToString(T value, std::string_view format = {}) {
    if constexpr (std::signed_integral<T>) {
        return ToString(static_cast<std::int64_t>(value), format);
    } else {
        return ToString(static_cast<std::uint64_t>(value), format);
    }
}
// Without a format: the general text, up to 7 (float) or 15 (double) significant digits, exponent
// form from E+07 (float) or E+15 (double) up and from E-05 down; "NaN", "Infinity", "-Infinity".
std::string ToString(float value, std::string_view format = {});
std::string ToString(double value, std::string_view format = {});

}  // namespace Runtime

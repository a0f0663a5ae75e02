#pragma once

#include <cstdint>
#include <string>

// A number far beyond (and far below) the range of floats: m_innerValue × 1000^m_baseNum.
// Normal form: a zero mantissa with exponent 0, or 1 ≤ |mantissa| < 1000. Sums are left
// unnormalized; every operation that depends on the form normalizes its operands first.
struct BigValue {
    static const BigValue ZERO;
    static const BigValue ONE;
    // The single-precision number nearest 0.0001: below it a mantissa counts as zero.
    static constexpr double ZERO_FLOAT = 9.999999747378752e-05;
    // Exponent gap beyond which the smaller operand of a sum or difference is ignored.
    static constexpr int MAX_NUM_DELTA = 3;

    double m_innerValue = 0.0;
    std::int32_t m_baseNum = 0;

    constexpr BigValue() = default;
    explicit BigValue(double value) : BigValue(value, 0) {}
    BigValue(double value, int baseNum);

    void Normalize();
    BigValue normalized() const;
    static BigValue Normalize(BigValue v);

    bool IsNegative() const { return m_innerValue < 0; }
    bool IsZeroOrNegative() const;
    double ToDouble() const;
    float ToFloat() const { return static_cast<float>(ToDouble()); }

    // a / b as a fraction clamped to [0, 1].
    static float CalculateRatio(const BigValue& a, const BigValue& b);

    // The short text: "56", "1.23K", "999.99K", "1.00aa"; decimals are cut, not rounded.
    std::string ToString(bool toFloat = false) const;
    static std::string ToString(float v, bool toFloat);
    // The magnitude suffix of an exponent: "" for 0, K, M, B, T, then groups of letters (aa ... zz,
    // aaa ... zzz, and one letter more for each further range).
    static std::string Suffix(std::int32_t baseNum);

    BigValue operator-() const { return Raw(-m_innerValue, m_baseNum); }

    friend BigValue operator+(const BigValue& a, const BigValue& b);
    friend BigValue operator-(const BigValue& a, const BigValue& b);
    friend BigValue operator*(const BigValue& a, const BigValue& b);
    friend BigValue operator/(const BigValue& a, const BigValue& b);
    friend BigValue operator*(const BigValue& a, double factor);
    friend BigValue operator/(const BigValue& a, double divisor);

    friend bool operator>(const BigValue& a, const BigValue& b);
    friend bool operator>=(const BigValue& a, const BigValue& b);
    friend bool operator<(const BigValue& a, const BigValue& b) { return !(a >= b); }
    friend bool operator<=(const BigValue& a, const BigValue& b) { return !(a > b); }

private:
    static constexpr BigValue Raw(double m, std::int32_t e) {
        BigValue v;
        v.m_innerValue = m;
        v.m_baseNum = e;
        return v;
    }
    // -1, 0 or 1 of a normalized value.
    static int Compare(const BigValue& a, const BigValue& b);
};

inline constexpr BigValue BigValue::ZERO = BigValue::Raw(0.0, 0);
inline constexpr BigValue BigValue::ONE = BigValue::Raw(1.0, 0);

inline BigValue operator+(const BigValue& a, float b) {
    return a + BigValue(b);
}
inline BigValue operator+(float a, const BigValue& b) {
    return BigValue(a) + b;
}
inline BigValue operator-(const BigValue& a, float b) {
    return a - BigValue(b);
}
inline BigValue operator-(float a, const BigValue& b) {
    return BigValue(a) - b;
}
inline BigValue operator*(const BigValue& a, float factor) {
    return a * static_cast<double>(factor);
}
inline BigValue operator*(float factor, const BigValue& a) {
    return a * static_cast<double>(factor);
}
inline BigValue operator*(double factor, const BigValue& a) {
    return a * factor;
}
inline BigValue operator/(const BigValue& a, float divisor) {
    return a / static_cast<double>(divisor);
}

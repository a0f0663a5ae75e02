/*
 * Does arithmetic, comparison and text output on numbers held as a double mantissa and a base-1000
 * exponent. The public constructor normalizes its input, while sums, comparisons and text work on
 * normalized copies of their operands. Sums and differences first bring the second operand to the
 * first one's exponent; products and quotients combine mantissas and exponents directly and
 * normalize the result. Exponent arithmetic is done in 64 bits and then wrapped to 32.
 */
#include "foundation/BigValue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/runtime/Format.h"

namespace {

// Exponents wrap as the managed runtime's unchecked integers do, instead of overflowing.
std::int32_t Wrap(std::int64_t e) {
    // Going through the unsigned type reduces modulo 2^32: 2147483648 becomes -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(e));
}

int Sign(double m) {
    return m > 0 ? 1 : (m < 0 ? -1 : 0);
}

}  // namespace

// For example, (1500, 0) is stored as 1.5 with exponent 1, and (0.05, 0) as 50 with exponent -1.
BigValue::BigValue(double value, int baseNum) : m_innerValue(value), m_baseNum(baseNum) {
    Normalize();
}

void BigValue::Normalize() {
    // Zero could carry any exponent; forcing it to 0 gives it one form and keeps the loop for
    // values below 1 from running forever.
    if (m_innerValue == 0) {
        m_baseNum = 0;
        return;
    }
    // An infinite or NaN mantissa has no normal form; the loops below would never end on it.
    if (!std::isfinite(m_innerValue)) {
        return;
    }
    // The loops work on the magnitude, and the sign is put back afterwards.
    double a = std::fabs(m_innerValue);
    std::int64_t e = m_baseNum;
    if (a >= 1000) {
        while (a >= 1000) {
            a /= 1000;
            ++e;
        }
    } else if (a < 1) {
        while (a < 1) {
            a *= 1000;
            --e;
        }
    }
    m_innerValue = m_innerValue < 0 ? -a : a;
    m_baseNum = Wrap(e);
}

BigValue BigValue::normalized() const {
    return Normalize(*this);
}

BigValue BigValue::Normalize(BigValue v) {
    v.Normalize();
    return v;
}

bool BigValue::IsZeroOrNegative() const {
    if (m_innerValue < 0) {
        return true;
    }
    const BigValue n = normalized();
    return n.m_baseNum <= 0 && std::fabs(n.m_innerValue) <= ZERO_FLOAT;
}

double BigValue::ToDouble() const {
    double value = m_innerValue;
    // Stops early once the value is 0 or infinite: further steps would not change it.
    for (std::int32_t i = 0; i < m_baseNum && std::isfinite(value) && value != 0; ++i) {
        value *= 1000;
    }
    for (std::int32_t i = 0; i > m_baseNum && std::isfinite(value) && value != 0; --i) {
        value /= 1000;
    }
    return value;
}

BigValue operator+(const BigValue& a0, const BigValue& b0) {
    const BigValue a = a0.normalized();
    BigValue b = b0.normalized();
    // Taken in 64 bits, because exponents at opposite ends of the 32-bit range would overflow the
    // subtraction.
    const std::int64_t d = static_cast<std::int64_t>(a.m_baseNum) - b.m_baseNum;
    // With nonzero operands and a gap of 4, the smaller is below 1000 × 1000^-4, or 10^-9, on the
    // larger one's scale, where the mantissa is at least 1.
    if (d > BigValue::MAX_NUM_DELTA) {
        return a;
    }
    if (d < -BigValue::MAX_NUM_DELTA) {
        return b;
    }
    // At most one of the two loops runs. For 2 at exponent 2 plus 500 at exponent 1, the gap is 1,
    // b becomes 0.5 and the sum is 2.5 at exponent 2.
    for (std::int64_t i = 0; i < d; ++i) {
        b.m_innerValue /= 1000;
    }
    for (std::int64_t i = 0; i > d; --i) {
        b.m_innerValue *= 1000;
    }
    // The sum keeps a's exponent even when it leaves the normal range: 600 + 600 at exponent 1
    // stays 1200 at exponent 1.
    return BigValue::Raw(a.m_innerValue + b.m_innerValue, a.m_baseNum);
}

BigValue operator-(const BigValue& a0, const BigValue& b0) {
    const BigValue a = a0.normalized();
    BigValue b = b0.normalized();
    const std::int64_t d = static_cast<std::int64_t>(a.m_baseNum) - b.m_baseNum;
    if (d > BigValue::MAX_NUM_DELTA) {
        return a;
    }
    if (d < -BigValue::MAX_NUM_DELTA) {
        // The ignored operand is a here, so the result is b with its sign flipped.
        return BigValue::Raw(-b.m_innerValue, b.m_baseNum);
    }
    for (std::int64_t i = 0; i < d; ++i) {
        b.m_innerValue /= 1000;
    }
    for (std::int64_t i = 0; i > d; --i) {
        b.m_innerValue *= 1000;
    }
    // Close operands can cancel to a small mantissa: 1 at exponent 2 minus 999 at exponent 1
    // leaves about 0.001, which normalizes to about 1 at exponent 1.
    return BigValue::Normalize(BigValue::Raw(a.m_innerValue - b.m_innerValue, a.m_baseNum));
}

BigValue operator*(const BigValue& a, const BigValue& b) {
    return BigValue::Normalize(BigValue::Raw(a.m_innerValue * b.m_innerValue,
                                             Wrap(static_cast<std::int64_t>(a.m_baseNum) + b.m_baseNum)));
}

BigValue operator/(const BigValue& a, const BigValue& b) {
    // Dividing by zero yields ZERO instead of infinity or NaN, and CalculateRatio relies on this
    // to return 0 for a zero b.
    if (b.m_innerValue == 0) {
        return BigValue::ZERO;
    }
    return BigValue::Normalize(BigValue::Raw(a.m_innerValue / b.m_innerValue,
                                             Wrap(static_cast<std::int64_t>(a.m_baseNum) - b.m_baseNum)));
}

BigValue operator*(const BigValue& a, double factor) {
    // The early return also covers an infinite a, whose product with 0 would be NaN.
    if (factor == 0) {
        return BigValue::ZERO;
    }
    return BigValue::Normalize(BigValue::Raw(a.m_innerValue * factor, a.m_baseNum));
}

BigValue operator/(const BigValue& a, double divisor) {
    if (divisor == 0) {
        return BigValue::ZERO;
    }
    return BigValue::Normalize(BigValue::Raw(a.m_innerValue / divisor, a.m_baseNum));
}

int BigValue::Compare(const BigValue& a0, const BigValue& b0) {
    const BigValue a = a0.normalized();
    const BigValue b = b0.normalized();
    const int sa = Sign(a.m_innerValue);
    const int sb = Sign(b.m_innerValue);
    // Different signs settle the order without looking at exponents, and two zeros are equal.
    if (sa != sb || sa == 0) {
        return sa < sb ? -1 : (sa > sb ? 1 : 0);
    }
    if (a.m_baseNum == b.m_baseNum) {
        return a.m_innerValue < b.m_innerValue ? -1 : (a.m_innerValue > b.m_innerValue ? 1 : 0);
    }
    // Normalized mantissas lie in [1, 1000), so the larger exponent means the larger magnitude.
    // For negatives that reverses: -1 at exponent 2 is less than -900 at exponent 1.
    const int magnitude = a.m_baseNum > b.m_baseNum ? 1 : -1;
    return sa > 0 ? magnitude : -magnitude;
}

bool operator>(const BigValue& a, const BigValue& b) {
    return BigValue::Compare(a, b) > 0;
}
bool operator>=(const BigValue& a, const BigValue& b) {
    return BigValue::Compare(a, b) >= 0;
}

float BigValue::CalculateRatio(const BigValue& a, const BigValue& b) {
    const BigValue q = a / b;
    if (q.m_baseNum > MAX_NUM_DELTA) {
        return 1.0f;
    }
    if (q.m_baseNum < -MAX_NUM_DELTA) {
        return 0.0f;
    }
    // The quotient is normalized, so 1.5K / 3K arrives as 500 at exponent -1 and has to be scaled
    // back to 0.5 before clamping.
    double ratio = q.m_innerValue;
    for (std::int32_t i = 0; i < q.m_baseNum; ++i) {
        ratio *= 1000;
    }
    for (std::int32_t i = 0; i > q.m_baseNum; --i) {
        ratio /= 1000;
    }
    return static_cast<float>(std::clamp(ratio, 0.0, 1.0));
}

std::string BigValue::Suffix(std::int32_t baseNum) {
    static constexpr const char* kNamed[] = {"", "K", "M", "B", "T"};
    if (baseNum < 5) {
        return baseNum < 0 ? std::string() : kNamed[baseNum];
    }
    // Two letters for the first 26^2 exponents, three for the next 26^3, and so on.
    std::int64_t n = static_cast<std::int64_t>(baseNum) - 5;
    std::size_t width = 2;
    std::int64_t range = 26 * 26;
    // Each pass skips one whole width. Exponent 31 gives n = 26 and "ba"; exponent 681 gives n =
    // 676, which uses up the two-letter range and becomes "aaa".
    while (n >= range) {
        n -= range;
        range *= 26;
        ++width;
    }
    std::string letters(width, 'a');
    // Letters are filled from the last to the first, as base-26 digits with 'a' as 0.
    for (std::size_t k = width; k-- > 0; n /= 26) {
        letters[k] = static_cast<char>('a' + n % 26);
    }
    return letters;
}

std::string BigValue::ToString(bool toFloat) const {
    const BigValue n = normalized();
    // A negative exponent means a magnitude below 1, so 0.5 prints as "0" even with toFloat.
    if (n.m_baseNum < 0) {
        return "0";
    }
    if (!std::isfinite(n.m_innerValue)) {
        return Runtime::ToString(n.m_innerValue);
    }
    const std::string sign = n.m_innerValue < 0 ? "-" : "";
    const double x = std::fabs(n.m_innerValue);
    if (n.m_baseNum == 0) {
        if (x < ZERO_FLOAT) {
            return "0";
        }
        if (toFloat) {
            return Runtime::Format("{0}{1:0.00}", sign, x);
        }
        return Runtime::Format("{0}{1}", sign, static_cast<std::int32_t>(x));
    }
    // Cutting before formatting keeps 999.999 at exponent 1 as "999.99K"; rounding to two decimals
    // would print "1000.00K".
    const float shown = static_cast<float>(static_cast<std::int32_t>(x * 100)) / 100;
    return Runtime::Format("{0}{1:0.00}{2}", sign, shown, Suffix(n.m_baseNum));
}

std::string BigValue::ToString(float v, bool toFloat) {
    // With toFloat, values strictly between 0 and 1000 get one decimal; the rest take the short
    // text, so 56.9 without toFloat gives "56" and 1500 gives "1.50K".
    if (v > 0 && v < 1000 && toFloat) {
        return Runtime::ToString(v, "0.0");
    }
    return BigValue(v).ToString(false);
}

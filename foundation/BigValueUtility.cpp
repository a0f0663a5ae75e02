/*
 * Turns numbers into glyph codes for display and computes powers that may exceed the range of a
 * double. For glyphs, GetValueForList settles the sign, lets PackValue append digits and decimals,
 * and adds the suffix letters. The plain Pow multiplies partial powers or, for huge exponents,
 * works from the logarithm. The cached Pow keeps a table of evenly spaced powers per key and uses
 * the plain one to fill it and to bridge gaps. That table is static and unlocked, and its entry
 * count must change together with it.
 */
#include "foundation/BigValueUtility.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/runtime/Errors.h"

namespace {

constexpr std::uint8_t kPlus = 0;
constexpr std::uint8_t kMinus = 1;
constexpr std::uint8_t kPoint = 2;
constexpr std::uint8_t kDigitZero = 3;

// A digit remainder plus 3, cut to an integer; a NaN remainder (infinite value) draws a 0.
std::uint8_t DigitCode(double remainder) {
    // A remainder of 7.9 gives 10.9, cut to 10, the glyph of the digit 7.
    const double code = remainder + kDigitZero;
    // Written as a negated range test because NaN fails both comparisons and so lands here too.
    if (!(code > -256 && code < 256)) {
        return kDigitZero;
    }
    return static_cast<std::uint8_t>(static_cast<int>(code));
}

std::uint8_t SuffixCode(char c) {
    switch (c) {
        case 'B':
            return 13;
        case 'K':
            return 14;
        case 'M':
            return 15;
        case 'T':
            return 16;
        default:
            // Suffix yields lower-case letters beyond the named units, so 'c' becomes 19.
            return static_cast<std::uint8_t>(17 + (c - 'a'));
    }
}

// The largest exponent per chunk whose power still fits a double, by band of coef.
double PowChunk(double coef) {
    static constexpr struct {
        double coef;
        double chunk;
    } kBands[] = {{2, 1022}, {3, 645}, {4, 510}, {5, 440},  {6, 395},
                  {7, 363},  {8, 340}, {9, 322}, {10, 307}, {11, 295}};
    // The first band at or above coef applies: 2.5 uses the band of 3, whose chunk of 645 also
    // fits the smaller base.
    for (const auto& band : kBands) {
        if (coef <= band.coef) {
            return band.chunk;
        }
    }
    // A NaN coef fails every comparison above and ends here as well.
    throw Runtime::NotImplementedException("并没有实现大于11");
}

// coef × 100000 cut toward zero, saturated instead of overflowing.
std::int32_t PowKeyPoint(double coef) {
    // 1.5 becomes 150000. Coefs that agree in their first five decimals get the same number and
    // therefore share one cache table.
    const double point = std::trunc(coef * 100000);
    if (std::isnan(point)) {
        return 0;
    }
    return static_cast<std::int32_t>(
        std::clamp(point, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                   static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

}  // namespace

void BigValueUtility::GetValueForList(double innerValue, int baseNum, bool toFloat, bool showSign,
                                      std::vector<std::uint8_t>& list) {
    // Anything below 1 in normal form is drawn as a single 0 without sign, decimals or suffix.
    if (baseNum < 0 || (baseNum == 0 && std::fabs(innerValue) < BigValue::ZERO_FLOAT)) {
        list.push_back(kDigitZero);
        return;
    }
    if (innerValue < 0) {
        list.push_back(kMinus);
    }
    // PackValue receives the magnitude, since the minus is already written. Decimals are forced
    // once a suffix follows: 1.5 at exponent 1 with showSign gives 0, 4, 2, 8, 3, 14, which reads
    // +1.50K.
    PackValue(list, std::fabs(innerValue), showSign && innerValue > 0, toFloat || baseNum > 0);
    for (const char c : BigValue::Suffix(baseNum)) {
        list.push_back(SuffixCode(c));
    }
}

void BigValueUtility::PackValue(std::vector<std::uint8_t>& list, double value, bool showSign,
                                bool showDecimal) {
    if (value < 0) {
        list.push_back(kMinus);
    } else if (value > 0 && showSign) {
        list.push_back(kPlus);
    }
    // A value of 1000 or more gets no integer digits, so callers must pass a normalized mantissa.
    const int digits = value < 10 ? 1 : value < 100 ? 2 : value < 1000 ? 3 : 0;
    for (int k = digits - 1; k >= 0; --k) {
        // For 456 the quotients 4.56, 45.6 and 456, taken modulo 10 and cut, give 4, 5 and 6.
        list.push_back(DigitCode(std::fmod(value / std::pow(10.0, k), 10.0)));
    }
    if (showDecimal) {
        list.push_back(kPoint);
        list.push_back(DigitCode(std::fmod(value * 100 / 10, 10.0)));
        list.push_back(DigitCode(std::fmod(value * 100, 10.0)));
    }
}

BigValue BigValueUtility::Pow(double coef, double exp) {
    if (!std::isfinite(exp)) {
        throw Runtime::ArgumentException("exp must be a finite number, was " + std::to_string(exp));
    }
    // Looked up before exp is tested, so a coef above 11 raises the error even when exp is 0 or
    // negative.
    const double chunk = PowChunk(coef);
    if (exp <= 0) {
        return BigValue::ONE;
    }
    const double magnitude = std::fabs(coef);
    // These powers do not grow, so one std::pow call is enough for any exp, and the logarithm of 0
    // is avoided below.
    if (magnitude == 0 || magnitude == 1) {
        return BigValue(std::pow(coef, exp));
    }
    // Base-1000 exponent of the result, checked before any work.
    const double thousands = exp * std::log10(magnitude) / 3;
    if (thousands >= static_cast<double>(std::numeric_limits<std::int32_t>::max()) ||
        thousands <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        throw Runtime::OverflowException("Value was either too large or too small for a BigValue.");
    }
    if (exp / chunk > MAX_POW_CHUNKS) {
        // Far beyond the game's exponents: from the logarithm, in constant time.
        const double floorThousands = std::floor(thousands);
        // A negative base gives a positive result for an even exp and a negative one for an odd
        // exp; a fractional exp has no real result and yields NaN.
        const double parity = std::fmod(exp, 2.0);
        const double sign = coef > 0 || parity == 0 ? 1.0
                            : parity == 1           ? -1.0
                                                    : std::numeric_limits<double>::quiet_NaN();
        // The fraction of the base-1000 exponent becomes the mantissa: a fraction of 0.5 gives
        // 10^1.5, about 31.6, which is already within 1 to 1000.
        return BigValue(sign * std::pow(10.0, 3 * (thousands - floorThousands)),
                        static_cast<int>(floorThousands));
    }
    BigValue result = BigValue::ONE;
    while (exp > 0) {
        // Multiplying by the normalized chunk keeps the mantissa below 1000 × 1000 instead of
        // overflowing once the running mantissa meets a chunk near the double limit.
        const double factor = std::pow(coef, std::min(exp, chunk));
        // For 2^1500 the factors are 2^1022 and 2^478; the BigValue constructor normalizes each
        // before it is multiplied in.
        result = result * BigValue(factor);
        exp -= chunk;
    }
    return result;
}

BigValue BigValueUtility::Pow(EPowSrcType srcType, double coef, double exp, int level) {
    // This comes before the level check, so exp 0 returns ONE whatever the level.
    if (exp == 0) {
        return BigValue::ONE;
    }
    if (level < 1 || level > MAX_POW_LEVEL) {
        throw Runtime::ArgumentOutOfRangeException("level must be between 1 and " +
                                                   std::to_string(MAX_POW_LEVEL) + ", was " +
                                                   std::to_string(level));
    }
    const MixKey key{srcType, PowKeyPoint(coef)};
    auto found = s_powCacheDict.find(key);
    if (found == s_powCacheDict.end()) {
        // The first call for a key builds the table: exp 10 with level 5 stores the powers for 2,
        // 4, 6, 8 and 10. Each entry is the previous one times b, so just one real power is
        // computed.
        const double step = exp / level;
        const BigValue b = Pow(coef, step);
        std::vector<PowCache> entries(static_cast<std::size_t>(level));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            entries[i].exp = step * static_cast<double>(i + 1);
            entries[i].value = i == 0 ? b : entries[i - 1].value * b;
        }
        // Copied out first, because the table may be moved into the cache below.
        const BigValue last = entries.back().value;
        // A full cache serves a new coef as a first call would, without keeping its entries.
        if (s_powCacheEntries + entries.size() <= MAX_POW_CACHE_ENTRIES) {
            s_powCacheEntries += entries.size();
            s_powCacheDict.emplace(key, std::move(entries));
        }
        return last;
    }
    // From here on level has no effect; the number of entries was fixed by the call that created
    // the table.
    std::vector<PowCache>& entries = found->second;
    const PowCache& last = entries.back();
    if (exp == last.exp) {
        return last.value;
    }
    if (exp > last.exp) {
        const double delta = exp - last.exp;
        const BigValue p = Pow(coef, delta);
        // The whole table slides up instead of growing. Entries at 2, 4, 6, 8 and 10 asked for 13
        // move to 5, 7, 9, 11 and 13, each multiplied by coef^3.
        for (PowCache& entry : entries) {
            entry.exp += delta;
            entry.value = entry.value * p;
        }
        return entries.back().value;
    }
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (std::fabs(entries[i].exp - exp) < std::fabs(entries[nearest].exp - exp)) {
            nearest = i;
        }
    }
    const PowCache& near = entries[nearest];
    // exp is below the last entry's at this point, so the last entry can serve only through the
    // division further down.
    const bool isLast = nearest + 1 == entries.size();
    if (!isLast && near.exp == exp) {
        return near.value;
    }
    if (!isLast && exp > near.exp) {
        return near.value * Pow(coef, exp - near.exp);
    }
    // Dividing pays off while the gap is shorter than exp itself. With the nearest entry at 5, exp
    // 4 divides by coef^1, while exp 2 is computed directly.
    if (exp > 0.5 * near.exp) {
        return near.value / Pow(coef, near.exp - exp);
    }
    return Pow(coef, exp);
}

void BigValueUtility::ResetPowCache() {
    s_powCacheDict.clear();
    // A stale count would make the emptied cache refuse new tables.
    s_powCacheEntries = 0;
}

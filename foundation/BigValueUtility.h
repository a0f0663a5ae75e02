#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "foundation/BigValue.h"

// Glyph codes of the floating combat numbers, and large powers computed in chunks with a cache for
// level-based growth. Glyphs: 0 '+', 1 '-', 2 '.', 3..12 digits, 13 B, 14 K, 15 M, 16 T, 17..42 a..z.
class BigValueUtility {
public:
    enum class EPowSrcType : std::int32_t { LevelProperty = 0 };

    struct MixKey {
        EPowSrcType type = EPowSrcType::LevelProperty;
        std::int32_t point = 0;
        friend bool operator==(const MixKey&, const MixKey&) = default;
    };

    struct PowCache {
        double exp = 0.0;
        BigValue value;
    };

    BigValueUtility() = delete;

    // Appends the glyph codes of the normalized value (innerValue, baseNum).
    static void GetValueForList(double innerValue, int baseNum, bool toFloat, bool showSign,
                                std::vector<std::uint8_t>& list);
    // Appends the sign, digits and (with showDecimal) two decimals of a value below 1000.
    static void PackValue(std::vector<std::uint8_t>& list, double value, bool showSign, bool showDecimal);

    // Levels a cached power may be split into.
    static constexpr int MAX_POW_LEVEL = 100000;
    // Entries all cached powers hold together (24 bytes each); past it new coefs are not kept.
    static constexpr std::size_t MAX_POW_CACHE_ENTRIES = std::size_t{1} << 20;
    // Chunks multiplied one by one; a larger exponent is computed from the logarithm.
    static constexpr double MAX_POW_CHUNKS = 16384;

    // coef^exp; ONE for exp ≤ 0. A coef above 11 raises the not-implemented error, a NaN or
    // infinite exp the argument error, and a result beyond the exponent range the overflow error.
    static BigValue Pow(double coef, double exp);
    // The same through the power cache of (srcType, coef): level entries from exp / level up to exp.
    // A level outside 1 ... MAX_POW_LEVEL raises the argument-out-of-range error.
    static BigValue Pow(EPowSrcType srcType, double coef, double exp, int level);

protected:
    // For test fixtures only: forgets every cached power.
    static void ResetPowCache();

private:
    struct MixKeyHash {
        std::size_t operator()(const MixKey& key) const {
            return std::hash<std::int64_t>()((static_cast<std::int64_t>(key.type) << 32) ^
                                             static_cast<std::uint32_t>(key.point));
        }
    };

    // Main thread only.
    static inline std::unordered_map<MixKey, std::vector<PowCache>, MixKeyHash> s_powCacheDict;
    static inline std::size_t s_powCacheEntries = 0;
};

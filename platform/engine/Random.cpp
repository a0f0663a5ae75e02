/*
 * Turns the 32-bit draws of one generator into integers and floats. A non-empty range takes one
 * draw and an empty one none, so the order of calls shapes the sequence.
 */
#include "platform/engine/Random.h"

#include <cmath>

namespace Engine {

Random::Random(uint32_t seed) : m_generator(seed) {}

void Random::SetSeed(uint32_t seed) {
    m_generator.seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Multiply-shift keeps the mapping fixed across standard libraries.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // With a span of 6, a draw of 2147483648 (half of 2^32) gives 3.
    const uint64_t offset = (static_cast<uint64_t>(m_generator()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(offset));
}

float Random::Range(float minInclusive, float maxExclusive) {
    if (!(maxExclusive > minInclusive)) {
        return minInclusive;
    }
    const float value = minInclusive + (maxExclusive - minInclusive) * Value();
    // Rounding can land on the upper bound, which must stay excluded.
    return value < maxExclusive ? value : std::nextafter(maxExclusive, minInclusive);
}

float Random::Value() {
    return static_cast<float>(m_generator() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace Engine

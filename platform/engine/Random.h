#pragma once

#include <cstdint>
#include <random>

namespace Engine {

// The engine's random source: one generator, seeded by the settings, so a run can be repeated.
class Random {
public:
    explicit Random(uint32_t seed);

    void SetSeed(uint32_t seed);
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxExclusive); minInclusive when the range is empty.
    float Range(float minInclusive, float maxExclusive);
    // A float in [0, 1).
    float Value();

private:
    std::mt19937 m_generator;
};

}  // namespace Engine

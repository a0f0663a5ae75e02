#pragma once

#include <cstdint>
#include <functional>

namespace Ecs::Math {

// The common 32-bit Wang hash; a result of 0 becomes 1 so that a generator seeded from it never sticks.
uint32_t WangHash(uint32_t key);

// 32-bit xorshift (13, 17, 5). Creation takes one step; every draw reads the state, then steps.
struct Random {
    uint32_t state = 1;

    Random() : Random(1u) {}
    // A seed of 0 is taken as 1.
    explicit Random(uint32_t seed);
    // Index-seeded generator: WangHash(index + 62), then one step.
    static Random CreateFromIndex(uint32_t index);

    uint32_t NextUInt();
    // (state >> 9) / 2^23, exactly.
    float NextFloat();
    float NextFloat(float min, float max);
    // [0, n) for n >= 0 (0 for n = 0); always advances.
    int32_t NextInt(int32_t n);

    friend bool operator==(const Random&, const Random&) = default;

    // The engine's seed source: an integer in [1, 2147483647). Replaceable so tests can fix seeds;
    // an empty function restores the default source.
    static uint32_t GenerateSeed();
    static void SetSeedSource(std::function<uint32_t()> source);

private:
    void Step();
};

}  // namespace Ecs::Math

/*
 * Produces pseudo-random numbers from a 32-bit state that Step advances, and supplies seeds from a
 * replaceable source guarded by one mutex.
 */
#include "platform/ecs/Random.h"

#include <bit>
#include <mutex>
#include <random>
#include <utility>

namespace Ecs::Math {
namespace {

std::mutex& SourceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<uint32_t()>& SeedSource() {
    static std::function<uint32_t()> source;
    return source;
}

}  // namespace

uint32_t WangHash(uint32_t key) {
    key = (key ^ 61u) ^ (key >> 16);
    key *= 9u;
    key ^= key >> 4;
    key *= 0x27d4eb2du;
    key ^= key >> 15;
    return key == 0 ? 1u : key;
}

Random::Random(uint32_t seed) : state(seed == 0 ? 1u : seed) {
    Step();
}

Random Random::CreateFromIndex(uint32_t index) {
    return Random(WangHash(index + 62u));
}

void Random::Step() {
    // These shifts map a nonzero state to a nonzero one but leave 0 at 0, hence the constructor's
    // replacement of 0.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
}

uint32_t Random::NextUInt() {
    const uint32_t value = state;
    Step();
    return value;
}

float Random::NextFloat() {
    // The top 23 bits become the fraction of a float in [1, 2): a draw of 0x80000000 gives 1.5, so
    // 0.5 is returned.
    return std::bit_cast<float>(0x3F800000u | (NextUInt() >> 9)) - 1.0f;
}

float Random::NextFloat(float min, float max) {
    return min + NextFloat() * (max - min);
}

int32_t Random::NextInt(int32_t n) {
    // The high half of the product scales the draw: 0x80000000 with n = 10 gives 5.
    return int32_t((uint64_t(NextUInt()) * uint64_t(int64_t(n))) >> 32);
}

uint32_t Random::GenerateSeed() {
    // The lock stays held while the source runs, so a source must not call GenerateSeed or
    // SetSeedSource itself.
    std::lock_guard lock(SourceMutex());
    uint32_t seed;
    if (SeedSource()) {
        seed = SeedSource()();
    } else {
        static std::mt19937 engine{std::random_device{}()};
        seed = std::uniform_int_distribution<uint32_t>(1u, 2147483646u)(engine);
    }
    return seed == 0 ? 1u : seed;
}

void Random::SetSeedSource(std::function<uint32_t()> source) {
    std::lock_guard lock(SourceMutex());
    SeedSource() = std::move(source);
}

}  // namespace Ecs::Math

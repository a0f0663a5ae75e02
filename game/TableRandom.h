#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/ecs/Random.h"

namespace Manager {

// Picks items by weight: each entry keeps the sum of the weights up to and including its own.
template <class T>
class TableRandom {
public:
    void Add(T item, int32_t weight) {
        list.emplace_back(std::move(item), totalWeight + weight);
        totalWeight += weight;
        ++count;
    }

    void Clear() {
        list.clear();
        totalWeight = 0;
        count = 0;
    }

    // Draws before anything else, so an empty table still advances the generator; then the first
    // entry whose sum passes the draw, the last when none does, the default value when empty.
    T Random(Ecs::Math::Random& random) const {
        const int32_t r = random.NextInt(totalWeight);
        if (count <= 0) {
            return T{};
        }
        for (const auto& [item, cumulative] : list) {
            if (cumulative > r) {
                return item;
            }
        }
        return list.back().first;
    }

    std::vector<std::pair<T, int32_t>> list;
    int32_t totalWeight = 0;
    int32_t count = 0;
};

}  // namespace Manager

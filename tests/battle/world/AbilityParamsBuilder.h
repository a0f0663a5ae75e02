#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "battle/world/CoreDataRecords.h"
#include "platform/ecs/Blob.h"

// One level's parameters written into a settings record under construction. The bools come as chars:
// std::vector<bool> keeps no array to point at.
inline AbilityParams BuildAbilityParams(Ecs::BlobBuilder& b, std::span<const float> floats,
                                        std::span<const int32_t> ints, std::span<const int32_t> prefabIds,
                                        std::span<const char> bools) {
    AbilityParams level;
    level.floatParams = b.Array(floats);
    level.intParams = b.Array(ints);
    level.prefabIdParams = b.Array(prefabIds);
    const std::unique_ptr<bool[]> values = std::make_unique<bool[]>(bools.size() + 1);
    for (size_t i = 0; i < bools.size(); ++i)
        values[i] = bools[i] != 0;
    level.boolParams = b.Array(std::span<const bool>(values.get(), bools.size()));
    return level;
}

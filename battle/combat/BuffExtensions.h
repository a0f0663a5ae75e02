#pragma once

#include <cstdint>

#include "battle/world/CombatRecords.h"
#include "platform/ecs/DynamicBuffer.h"

// Finds a unit's buff by id, from index 0; −1 when none.
class BuffExtensions {
public:
    static int IndexOf(const Ecs::DynamicBuffer<BuffInstance>& buffs, int32_t id);
    // Neither interrupted nor waiting for destruction.
    static int IndexValidOf(const Ecs::DynamicBuffer<BuffInstance>& buffs, int32_t id);
};

#pragma once

#include <cstdint>

#include "platform/ecs/Math.h"
#include "platform/ecs/NativeMultiHashMap.h"

// What the linkage needs of the running game mode's state.
class IGameState {
public:
    virtual ~IGameState() = default;
    // The active linkage table: linkage key to (linkage effect id, level) pairs, filled by the game flow.
    virtual const Ecs::NativeMultiHashMap<int32_t, Ecs::Math::int2>& ValidLinkageInfoMap() const = 0;
};

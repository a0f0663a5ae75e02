#pragma once

#include <cstdint>

#include "platform/ecs/Math.h"
#include "platform/ecs/NativeHashMap.h"

// What the combat rules need of the game flow's hero manager.
class IHeroManager {
public:
    virtual ~IHeroManager() = default;
    // Role id to (basic-attack level, final-ability level) of every hero of the player.
    virtual const Ecs::NativeHashMap<int32_t, Ecs::Math::int2>& HeroAbilityLevelMap() const = 0;
};

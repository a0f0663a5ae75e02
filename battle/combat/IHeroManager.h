#pragma once

#include <cstdint>

#include "battle/combat/TeamEffect.h"
#include "battle/world/Property.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/NativeHashMap.h"
#include "platform/ecs/NativeList.h"
#include "platform/ecs/NativeMultiHashMap.h"

// What the combat rules need of the game flow's hero manager. A container that is not created stands
// for an empty one.
class IHeroManager {
public:
    virtual ~IHeroManager() = default;
    // Role id to (basic-attack level, final-ability level) of every hero of the player.
    virtual const Ecs::NativeHashMap<int32_t, Ecs::Math::int2>& HeroAbilityLevelMap() const = 0;
    // The team bonuses of the player's unlocked heroes.
    virtual const Ecs::NativeList<TeamEffect>& AllTeamEffect() const {
        static const Ecs::NativeList<TeamEffect> kNone;
        return kNone;
    }
    // Role id to the hero's upgraded base values, one per addition kind.
    virtual const Ecs::NativeMultiHashMap<int32_t, SimplePropertyAddSingle>& HeroUpgradeablePropMap() const {
        static const Ecs::NativeMultiHashMap<int32_t, SimplePropertyAddSingle> kNone;
        return kNone;
    }
};

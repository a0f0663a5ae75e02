/*
 * Declares the ability system and places it first in CoreSystemGroup, with the default step
 * options.
 */
#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

// The ability and item runtime.
class AbilityUpdateSystem final : public BattleSystem {
public:
    AbilityUpdateSystem() : BattleSystem({}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<CoreSystemGroup>().First(); }
};

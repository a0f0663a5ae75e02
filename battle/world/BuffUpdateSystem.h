#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

class AbilityUpdateSystem;

// Buff timers and effects.
class BuffUpdateSystem final : public BattleSystem {
public:
    BuffUpdateSystem() : BattleSystem({}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<CoreSystemGroup>().After<AbilityUpdateSystem>();
    }
};

#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

// Integrates velocities and carriers.
class MovementSystem final : public BattleSystem {
public:
    MovementSystem() : BattleSystem({}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<PhysicsSystemGroup>().First(); }
};

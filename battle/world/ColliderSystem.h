#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

class MovementSystem;

// Pushes units apart and out of obstacles.
class ColliderSystem final : public BattleSystem {
public:
    ColliderSystem() : BattleSystem({.time = StepTime::None}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<PhysicsSystemGroup>().After<MovementSystem>(); }
};

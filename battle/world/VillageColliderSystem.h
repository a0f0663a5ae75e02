#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

class ColliderSystem;

// Collision in the village.
class VillageColliderSystem final : public BattleSystem {
public:
    VillageColliderSystem() : BattleSystem({.time = StepTime::None}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<PhysicsSystemGroup>().After<ColliderSystem>(); }
};

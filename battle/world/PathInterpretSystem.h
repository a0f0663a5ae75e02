#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

class PathfindingSystem;

// Path following.
class PathInterpretSystem final : public BattleSystem {
public:
    PathInterpretSystem() : BattleSystem({}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<CoreSystemGroup>().After<PathfindingSystem>(); }
};

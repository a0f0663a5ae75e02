#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

class BuffUpdateSystem;

// The path service; its state machine is stepped every frame, movers or not.
class PathfindingSystem final : public BattleSystem {
public:
    PathfindingSystem() : BattleSystem({}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<CoreSystemGroup>().After<BuffUpdateSystem>().AlwaysUpdate();
    }
};

#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

// The last game work before the engine's transform update; parts of its step stop while paused.
class BeforeTRSSimulationSystem final : public BattleSystem {
public:
    BeforeTRSSimulationSystem() : BattleSystem({.stopsWhilePaused = false}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<Ecs::SimulationGroup>().Before<Ecs::TransformUpdateSystem>();
    }
};

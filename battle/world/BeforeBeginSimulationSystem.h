#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

// Runs before the begin-simulation playback, so its own deferred commands are played back in the same frame.
class BeforeBeginSimulationSystem final : public BattleSystem {
public:
    BeforeBeginSimulationSystem() : BattleSystem({.stopsWhilePaused = false, .time = StepTime::Plain}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<Ecs::SimulationGroup>()
            .First()
            .Before<Ecs::BeginSimulationCommandBufferSystem>()
            .AlwaysUpdate();
    }
};

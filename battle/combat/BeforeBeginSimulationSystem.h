#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "platform/ecs/Query.h"

// Runs before the begin-simulation playback, so its own deferred commands are played back in the same
// frame: in battle, paused or not, it counts down every death prevention by the plain frame time and
// removes those that ran out.
class BeforeBeginSimulationSystem final : public BattleSystem {
public:
    BeforeBeginSimulationSystem() : BattleSystem({.stopsWhilePaused = false, .time = StepTime::Plain}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<Ecs::SimulationGroup>()
            .First()
            .Before<Ecs::BeginSimulationCommandBufferSystem>()
            .AlwaysUpdate();
    }

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    Ecs::Query m_avoidDieQuery;
};

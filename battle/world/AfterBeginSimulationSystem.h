#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

// The combat event hub: the first game system after the playback of the previous frame's commands.
class AfterBeginSimulationSystem final : public BattleSystem {
public:
    AfterBeginSimulationSystem() : BattleSystem({.stopsWhilePaused = false}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<Ecs::SimulationGroup>().First().After<Ecs::FixedStepGroup>().AlwaysUpdate();
    }

    // Power-saver mode, set by the interpreted code: the bar and animation views stop.
    static inline bool s_inSuperPowerSaver = false;

protected:
    void OnStep(float deltaTime) override;
};

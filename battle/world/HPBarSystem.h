#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

// HP and MP bars; parts of its step stop while paused.
class HPBarSystem final : public BattleSystem {
public:
    HPBarSystem()
        : BattleSystem({.stopsWhilePaused = false, .stopsInPowerSaver = true, .time = StepTime::Plain}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<WorldRenderSystemGroup>(); }
};

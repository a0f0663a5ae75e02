/*
 * Places a system in WorldRenderSystemGroup with options that waive the in-game requirement, pause
 * stop and step time.
 */
#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

// Its step does nothing.
class DropSystem final : public BattleSystem {
public:
    DropSystem() : BattleSystem({.needsInGame = false, .stopsWhilePaused = false, .time = StepTime::None}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<WorldRenderSystemGroup>(); }
};

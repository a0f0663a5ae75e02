/*
 * Sets up a system in WorldRenderSystemGroup whose options keep it running through a pause on
 * plain step time.
 */
#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

// Floating numbers, paused or not.
class DamageTextSystem final : public BattleSystem {
public:
    DamageTextSystem() : BattleSystem({.stopsWhilePaused = false, .time = StepTime::Plain}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<WorldRenderSystemGroup>(); }
};

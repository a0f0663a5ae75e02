/*
 * Declares the unit animation system, which stops in power-saver mode and is placed last in
 * AfterCoreSystemGroup.
 */
#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

// Flipbook animation of units.
class AnimationSystem final : public BattleSystem {
public:
    AnimationSystem() : BattleSystem({.stopsInPowerSaver = true}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<AfterCoreSystemGroup>().Last(); }
};

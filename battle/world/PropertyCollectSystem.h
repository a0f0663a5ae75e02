/*
 * Asks for first place in BeforeCoreSystemGroup, so that the group's other systems run after the
 * properties are rebuilt.
 */
#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

// Rebuilds unit properties, paused or not.
class PropertyCollectSystem final : public BattleSystem {
public:
    PropertyCollectSystem() : BattleSystem({.stopsWhilePaused = false, .time = StepTime::None}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<BeforeCoreSystemGroup>().First(); }
};

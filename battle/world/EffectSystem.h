/*
 * Declares a battle system with default step options and places it in the world render group.
 */
#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

// Visual effects.
class EffectSystem final : public BattleSystem {
public:
    EffectSystem() : BattleSystem({}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<WorldRenderSystemGroup>(); }
};

/*
 * Declares a system of the linkage group, where LinkageEffectSystem asks for first place, ahead of
 * this one.
 */
#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

// Linkage enchantments.
class LinkageEnchantSystem final : public BattleSystem {
public:
    LinkageEnchantSystem() : BattleSystem({.time = StepTime::None}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<LinkageEffectSystemGroup>(); }
};

#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

// Elemental linkage domains and triggers.
class LinkageEffectSystem final : public BattleSystem {
public:
    LinkageEffectSystem() : BattleSystem({}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<LinkageEffectSystemGroup>().First(); }
};

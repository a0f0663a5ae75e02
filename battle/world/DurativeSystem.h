#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

// Durative actions of summons and zones.
class DurativeSystem final : public BattleSystem {
public:
    DurativeSystem() : BattleSystem({}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<DurativeEffectSystemGroup>(); }
};

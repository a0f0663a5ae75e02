/*
 * Places a system in AfterCoreSystemGroup, ordered after DurativeEffectSystemGroup, and asks for
 * no step time.
 */
#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

// On-destroy actions.
class DestroyActionSystem final : public BattleSystem {
public:
    DestroyActionSystem() : BattleSystem({.time = StepTime::None}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<AfterCoreSystemGroup>().After<DurativeEffectSystemGroup>();
    }
};

/*
 * Only fixes the run order: the step comes in the after-core group, once the durative effect group
 * is done.
 */
#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

// Projectiles that trace a locked target.
class LockTraceSystem final : public BattleSystem {
public:
    LockTraceSystem() : BattleSystem({}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<AfterCoreSystemGroup>().After<DurativeEffectSystemGroup>();
    }
};

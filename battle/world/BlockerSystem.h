#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

class LockTraceSystem;

// Ends projectiles that touch blockers. It has no battle guard: it acts whenever blocker entities exist.
class BlockerSystem final : public BattleSystem {
public:
    BlockerSystem()
        : BattleSystem({.needsInGame = false, .stopsWhilePaused = false, .time = StepTime::None}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<AfterCoreSystemGroup>().After<LockTraceSystem>();
    }
};

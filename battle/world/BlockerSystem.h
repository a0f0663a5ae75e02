#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "platform/ecs/Query.h"

class LockTraceSystem;

// Ends projectiles that touch blockers. It has no battle guard: it acts whenever blocker entities
// exist, paused or not.
class BlockerSystem final : public BattleSystem {
public:
    BlockerSystem()
        : BattleSystem({.needsInGame = false, .stopsWhilePaused = false, .time = StepTime::None}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<AfterCoreSystemGroup>().After<LockTraceSystem>();
    }

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    Ecs::Query m_blockerQuery;
    Ecs::Query m_projectileQuery;
};

#pragma once

#include "battle/combat/TargetGridSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "platform/ecs/Query.h"

// The actions a carrier performs once, in the frame in which the summon upkeep marks it as ending. They
// reach other units, so one job runs every carrier on one worker.
class DestroyActionSystem final : public TargetGridSystem {
public:
    DestroyActionSystem() : TargetGridSystem({.time = StepTime::None}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<AfterCoreSystemGroup>().After<DurativeEffectSystemGroup>();
    }

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    Ecs::Query m_carrierQuery;
};

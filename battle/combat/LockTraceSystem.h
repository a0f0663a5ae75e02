#pragma once

#include "battle/combat/TargetGridSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "platform/ecs/Query.h"

// What homing shots do when they arrive, once per shot: their actions and the two linkage components,
// on one worker since they reach other units; then, in parallel, the time-out of straight shots and the
// removal of shots that arrived or whose target is gone.
class LockTraceSystem final : public TargetGridSystem {
public:
    LockTraceSystem() : TargetGridSystem({}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<AfterCoreSystemGroup>().After<DurativeEffectSystemGroup>();
    }

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    void ScheduleArrivals();
    void ScheduleTimeOuts(float deltaTime);

    Ecs::Query m_arrivalQuery;
    Ecs::Query m_timeOutQuery;
    Ecs::Query m_curveTimeOutQuery;
};

#pragma once

#include "battle/combat/ActionContext.h"
#include "battle/combat/TargetGridSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "platform/ecs/Query.h"

// The durative actions of summons, projectiles and zones: delays, intervals, the targets inside each
// action's shape, hit records, stop modes, the end on a hit and the turn back; then the growth of action
// shapes, and the attract and repel areas with their growth. The action, attract and repel passes
// reach other units and run on one worker, carrier after carrier in query order with one generator
// for the frame; the growth passes touch their own carrier and run in parallel.
class DurativeSystem final : public TargetGridSystem {
public:
    DurativeSystem() : TargetGridSystem({}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<DurativeEffectSystemGroup>(); }

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    void ScheduleActions(ActionContext& context, float deltaTime);
    void ScheduleAttract(ActionContext& context, float deltaTime);
    void ScheduleRepel(ActionContext& context, float deltaTime);
    // The parallel growth of one kind of shape: grow(entity, step) for each carrier whose delay is over.
    template <class Scale, class Grow>
    void ScheduleScale(const char* name, const Ecs::Query& query, float deltaTime, Grow&& grow);

    Ecs::Query m_carrierQuery;
    Ecs::Query m_actionScaleQuery;
    Ecs::Query m_attractQuery;
    Ecs::Query m_attractScaleQuery;
    Ecs::Query m_repelQuery;
    Ecs::Query m_repelScaleQuery;
};

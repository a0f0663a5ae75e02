#pragma once

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/JobHandle.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/Query.h"

// The steering of the end-of-frame upkeep: followers copy their entity's position, orbiters circle
// theirs, homing shots chase their target (moved in place, or by velocity when they have a movement
// component, or turning gradually). Five jobs one after another, each spread over the workers, as each
// member writes only itself; a job whose members read the position of another member it moves (a
// follower of a follower, a shot chasing a shot moved in place) runs on one worker in member order.
// Its owner makes it in its create step and schedules it in every unpaused frame.
class Steering {
public:
    explicit Steering(Ecs::EntityManager& em);

    Ecs::JobHandle Schedule(Ecs::Jobs& jobs, const Ecs::EntityManager& em, float deltaTime,
                            Ecs::JobHandle dependsOn);

private:
    Ecs::Query m_followQuery;
    Ecs::Query m_aroundQuery;
    Ecs::Query m_traceQuery;
    Ecs::Query m_movingTraceQuery;
    Ecs::Query m_curveTraceQuery;
};

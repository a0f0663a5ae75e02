/*
 * Schedules the jobs that make entities follow, orbit or chase another entity. Five jobs run as a
 * chain: followers, orbiters, shots moved in place, shots moved by velocity, and turning shots.
 * The first three write positions, while the last two only set a velocity and leave the position
 * alone. Since the jobs wait for one another, a shot aims at where its target stands after the
 * followers and orbiters have moved. A job whose members target one another runs on one worker;
 * the others are split into ranges.
 */
#include "battle/combat/Steering.h"

#include <algorithm>
#include <cmath>

#include "battle/world/ECSUtility.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/ShapeComp.h"
#include "battle/world/SummonComponents.h"
#include "platform/ecs/EngineTypes.h"

using Ecs::Entity;
using Ecs::Translation;
using Ecs::Math::float2;

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kDegreesToRadians = 0.01745329f;
// Half the square root of 2, which turns the sum and difference of a sine and cosine into a
// rotation by 45 degrees.
constexpr float kHalfSqrt2 = 0.7071067f;
// The smallest arrival distance, used when the target's size is smaller. Because arrival returns
// first, the later divisions by the distance never meet 0.
constexpr float kArrival = 0.1f;

// Within 0.2 of the target a straight shot slows in proportion to the distance.
float Approach(float distance) {
    // Shots within 0.1 have already arrived, so the factor in use runs from 0.5 to 1: at 0.16 it
    // is 0.8.
    return std::min(5.0f * distance, 1.0f);
}

float TargetSize(const Ecs::ComponentLookup<ShapeComp>& shapes, Entity target) {
    ShapeComp shape;
    shapes.TryGetComponent(target, shape);
    return shape.float2Params.x;
}

// The entity needs one of the two components, which the queries of both calling jobs ensure
// through Any. With both present only MovementComp is written.
void SetVelocity(Entity e, float2 velocity, const Ecs::ComponentLookup<MovementComp>& movements,
                 const Ecs::ComponentLookup<SimpleMovementComp>& simpleMovements) {
    if (movements.HasComponent(e))
        movements[e].SetVelocity(velocity.x, velocity.y);
    else
        simpleMovements[e].velocity = velocity;
}

// Whether a member's `targetOf` is itself a member, whose position the job writes while another member
// reads it: then the job keeps its order on one worker, as its results depend on it.
template <class C, class F>
bool TargetsMember(const Ecs::Query& query, F targetOf) {
    bool targets = false;
    // The walk ends before the method returns, as the answer is collected in a local. Once a match
    // is found the remaining members are visited without another lookup.
    query.ForEach<C>([&](Entity, int, C& c) { targets = targets || query.Matches(targetOf(c)); });
    return targets;
}

// A job whose members write only themselves spreads over the workers, one range each as the members
// cost alike and little; one that must keep its order runs on one worker.
template <class... Ts, class F>
Ecs::JobHandle ForEachOwn(Ecs::Jobs& jobs, std::string_view name, const Ecs::Query& query, bool keepsOrder,
                          F&& fn, Ecs::JobHandle dependsOn) {
    if (keepsOrder)
        return jobs.ForEach<Ts...>(name, query, Ecs::EntityJobMode::SingleWorker, fn, dependsOn);
    return jobs.ForEachInRanges<Ts...>(name, query, jobs.RangePerWorker(query.Count()), fn, dependsOn);
}

}  // namespace

Steering::Steering(Ecs::EntityManager& em) {
    m_followQuery = em.CreateQuery(Ecs::QueryDesc().All<FollowComp, Translation>());
    m_aroundQuery = em.CreateQuery(Ecs::QueryDesc().All<Translation, AroundComp>());
    const auto trace = Ecs::QueryDesc().All<SummonData, Translation, EulerAngle2D, LockTraceComp>();
    // None here and Any below split the straight shots into two groups without overlap, so no shot
    // is steered by both jobs.
    m_traceQuery = em.CreateQuery(Ecs::QueryDesc(trace).None<MovementComp, SimpleMovementComp>());
    m_movingTraceQuery = em.CreateQuery(Ecs::QueryDesc(trace).Any<MovementComp, SimpleMovementComp>());
    m_curveTraceQuery = em.CreateQuery(Ecs::QueryDesc()
                                           .All<SummonData, Translation, EulerAngle2D, CurveLockTraceComp>()
                                           .Any<MovementComp, SimpleMovementComp>());
}

Ecs::JobHandle Steering::Schedule(Ecs::Jobs& jobs, const Ecs::EntityManager& em, float deltaTime,
                                  Ecs::JobHandle dependsOn) {
    // Positions and headings are looked up for writing, as the jobs change them; shapes are read
    // only.
    const auto positions = em.GetComponentLookup<Translation>();
    const auto headings = em.GetComponentLookup<EulerAngle2D>();
    const auto shapes = em.GetComponentLookup<ShapeComp>(true);
    const auto movements = em.GetComponentLookup<MovementComp>();
    const auto simpleMovements = em.GetComponentLookup<SimpleMovementComp>();
    const float dt = deltaTime;
    // Followers, orbiters and shots moved in place write their own position and read another's; the
    // shots moved by velocity and the turning ones write no position.
    const bool followsFollower =
        TargetsMember<FollowComp>(m_followQuery, [](const FollowComp& c) { return c.entity; });
    const bool orbitsOrbiter =
        TargetsMember<AroundComp>(m_aroundQuery, [](const AroundComp& c) { return c.entity; });
    const bool chasesShot =
        TargetsMember<LockTraceComp>(m_traceQuery, [](const LockTraceComp& c) { return c.target; });

    Ecs::JobHandle job = ForEachOwn<FollowComp>(
        jobs, "FollowJob", m_followQuery, followsFollower,
        [&](Entity e, int, const FollowComp& follow) {
            Translation followed;
            // When the followed entity has no position, the follower stays where it is.
            if (!positions.TryGetComponent(follow.entity, followed))
                return;
            Translation& pos = positions[e];
            // Only x and y are copied; the follower keeps its own z, as do orbiters and shots.
            pos.Value = {followed.Value.xy(), pos.Value.z};
        },
        dependsOn);

    job = ForEachOwn<AroundComp>(
        jobs, "AroundJob", m_aroundQuery, orbitsOrbiter,
        [&](Entity e, int, AroundComp& around) {
            Translation centre;
            if (!positions.TryGetComponent(around.entity, centre))
                return;
            const float a = around.angle * kDegreesToRadians;
            // The offset works out as the distance at the angle plus 45 degrees. Distance 2 gives
            // (1.41, 1.41) at angle 0 and (0, 2) at angle 45.
            const float reach = around.distance * kHalfSqrt2;
            Translation& pos = positions[e];
            pos.Value = {centre.Value.x + (std::cos(a) - std::sin(a)) * reach,
                         centre.Value.y + (std::cos(a) + std::sin(a)) * reach, pos.Value.z};
            // The angle is in degrees and moves on after the position is set, so the stored
            // starting angle is used first. It is not wrapped at 360, and it stands still while
            // the centre is missing.
            around.angle += dt * around.aroundSpeed;
        },
        job);

    job = ForEachOwn<LockTraceComp, SummonData>(
        jobs, "LockTraceJob", m_traceQuery, chasesShot,
        [&](Entity e, int, LockTraceComp& trace, const SummonData& summon) {
            Translation target;
            if (trace.isCompleted || summon.isDestroy || !positions.TryGetComponent(trace.target, target))
                return;
            Translation& pos = positions[e];
            const float2 p = pos.Value.xy();
            const float2 q = target.Value.xy();
            float2 next;
            if (trace.mode == uint8_t(LockTraceComp::ETraceMode::FixedTime)) {
                // In this mode floatParams holds the start point, and the end is the target's
                // present position, so the path bends with a moving target. From (0, 0) to (10, 0)
                // with timer 0.5 of 2 the shot is at (2.5, 0). A duration of 0 takes the other
                // branch and never divides.
                next = trace.timer < trace.duration
                           ? trace.floatParams + (q - trace.floatParams) * (trace.timer / trace.duration)
                           : q;
                if (trace.lockRotation)
                    headings[e].Value = ECSUtility::VectorToRadians(q - p) * kRadiansToDegrees;
            } else if (trace.mode == uint8_t(LockTraceComp::ETraceMode::Speed)) {
                const float2 d = q - p;
                const float dist = Ecs::Math::Length(d);
                // Arrival is measured against the target's size, so a shot stops at the edge and
                // not at the centre. The completed flag makes later runs skip it.
                if (dist <= std::max(TargetSize(shapes, trace.target), kArrival)) {
                    trace.isCompleted = true;
                    return;
                }
                // In this mode floatParams.x is the speed. Speed 5 over 0.02 seconds moves 0.1,
                // and at a distance of 0.16 the slowdown makes it 0.08.
                next = p + d / dist * (dt * trace.floatParams.x * Approach(dist));
                if (trace.lockRotation)
                    headings[e].Value = ECSUtility::VectorToRadians(d) * kRadiansToDegrees;
            } else {
                return;
            }
            // Holds the position before this step, so it must be stored before the position is
            // overwritten.
            trace.lastPos = p;
            pos.Value = {next, pos.Value.z};
        },
        job);

    job = ForEachOwn<LockTraceComp, SummonData>(
        jobs, "LockTraceMovementJob", m_movingTraceQuery, false,
        [&](Entity e, int, LockTraceComp& trace, const SummonData& summon) {
            Translation target;
            // Only the speed mode is steered here; a shot with another mode keeps its velocity and
            // heading.
            if (trace.isCompleted || summon.isDestroy ||
                trace.mode != uint8_t(LockTraceComp::ETraceMode::Speed) ||
                !positions.TryGetComponent(trace.target, target))
                return;
            const float2 p = positions[e].Value.xy();
            const float2 d = target.Value.xy() - p;
            const float dist = Ecs::Math::Length(d);
            if (dist <= std::max(TargetSize(shapes, trace.target), kArrival)) {
                // Arrival leaves the velocity as last set, since the return comes before
                // SetVelocity.
                trace.isCompleted = true;
                return;
            }
            if (trace.lockRotation)
                headings[e].Value = ECSUtility::VectorToRadians(d) * kRadiansToDegrees;
            trace.lastPos = p;
            // A velocity carries no time step, unlike the direct move in LockTraceJob, so dt is
            // absent here.
            SetVelocity(e, d / dist * (trace.floatParams.x * Approach(dist)), movements, simpleMovements);
        },
        job);

    return ForEachOwn<CurveLockTraceComp, SummonData>(
        jobs, "CurveLockTraceJob", m_curveTraceQuery, false,
        [&](Entity e, int, CurveLockTraceComp& trace, const SummonData& summon) {
            Translation target;
            if (trace.isCompleted || summon.isDestroy || !positions.TryGetComponent(trace.target, target))
                return;
            const float2 p = positions[e].Value.xy();
            const float2 d = target.Value.xy() - p;
            const float dist = Ecs::Math::Length(d);
            // A turning shot counts as arrived at twice the target's size: 1.0 for a size of 0.5,
            // where a straight shot needs 0.5.
            if (dist <= std::max(2.0f * TargetSize(shapes, trace.target), kArrival)) {
                trace.isCompleted = true;
                return;
            }
            // The turn tightens once the flight passes a second, until the shot hits.
            const float desired = ECSUtility::VectorToRadians(d / dist) * kRadiansToDegrees;
            float& heading = headings[e].Value;
            // The timer has a lower limit of 1, so the turn weight is steady at first: with
            // rotateSpeed 2 and dt 0.02 it is 0.04 up to one second and 0.12 at three.
            heading =
                ECSUtility::LerpAngle(heading, desired, dt * trace.rotateSpeed * std::max(trace.timer, 1.0f));
            trace.lastPos = p;
            float2 forward;
            ECSUtility::RadiansToForward(heading * kDegreesToRadians, forward);
            // The shot flies along its new heading and not straight at the target, at full speed
            // without the slowdown near it.
            SetVelocity(e, forward * trace.moveSpeed, movements, simpleMovements);
            trace.timer += dt;
        },
        job);
}

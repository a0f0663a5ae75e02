/*
 * Turns each unit's goal into a velocity and a heading; the position is moved later from that
 * velocity. Units with a collider follow their path cells, in one job on screen and another off
 * screen, and units without one walk straight to the destination. A goal can also be a plain
 * direction, which takes precedence over path and destination. Arriving only sets the completed
 * flag: the velocity is left as it is, and its decay in MovementSystem brings the unit to rest.
 */
#include "battle/world/PathInterpretSystem.h"

#include <cmath>
#include <span>

#include "battle/world/ECSUtility.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PathArea.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Jobs.h"

using Ecs::Entity;
using Ecs::Math::float2;

namespace {

using AngleTable = PathInterpretSystem::AngleTable;

AngleTable MakeTable(bool sine, float sign) {
    AngleTable table{};
    for (int i = 0; i < PathInterpretSystem::CACHE_LENGTH; ++i) {
        // Entry i is a turn of i times 36 degrees, so i = 2 is 72 degrees; a sign of -1 makes the
        // turn clockwise.
        const float a = sign * float(i) * 36.0f * 0.017453292f;
        table[size_t(i)] = sine ? std::sin(a) : std::cos(a);
    }
    return table;
}

constexpr float kRadToDeg = 57.29578f;
constexpr float kArriveDistanceSq = 0.01f;  // within 0.1

// A speed below 0.1, or not a number, walks at 0.1.
float SpeedOf(const PathInterpretState& state) {
    // The explicit test is needed because a comparison with NaN is false and would let it through.
    return (std::isnan(state.speed) || state.speed < 0.1f) ? 0.1f : state.speed;
}

// Turns the velocity toward `desired` by at most twice the speed per frame, whatever the frame time.
void Steer(PathInterpretState& state, MovementComp& movement, EulerAngle2D& angle, float2 desired,
           float speed) {
    float2 velocity;
    // At speed 3, going from (-3, 0) to (3, 0) is a change of 6 and is done in one frame. From
    // (-5, 0) the change would be 8, so the first frame only reaches (1, 0).
    ECSUtility::MoveTowards(movement.velocity, desired, 2.0f * speed, velocity);
    // A result shorter than 0.01 is ignored by SetVelocity, and the unit then keeps its former
    // velocity.
    movement.SetVelocity(velocity.x, velocity.y);
    // The heading follows the desired direction at once, even while the velocity is still turning.
    angle.Value = ECSUtility::VectorToRadians(desired) * kRadToDeg;
    state.moveVelocity = desired;
}

// A unit at a position or with a velocity that is not a number restarts at the origin, at rest.
bool RecoverNaN(Ecs::Translation& pos, MovementComp& movement, SharedStateComp& shared) {
    if (!std::isnan(pos.Value.x) && !std::isnan(movement.velocity.x) && !std::isnan(movement.pushVelocity.x))
        return false;
    pos.Value = {0.0f, 0.0f, 0.0f};
    movement.velocity = {};
    movement.pushVelocity = {};
    // Marking the unit as completed ends its current walk, which was planned from a position that
    // no longer holds.
    shared.completed = true;
    return true;
}

bool FollowDirection(PathInterpretState& state, MovementComp& movement, EulerAngle2D& angle, float speed) {
    if (!state.isDirection)
        return false;
    // Clears the slow-down and the pause, so that a path walked afterwards starts without them.
    state.moveCoef = 1.0f;
    state.stopTime = 0.0f;
    // In this mode dest is a direction, not a point, and its length scales the speed: (0, 1) at
    // speed 4 gives (0, 4). There is no arrival, so completed is not set here.
    Steer(state, movement, angle, state.dest * speed, speed);
    return true;
}

}  // namespace

const AngleTable PathInterpretSystem::s_sinCacheArr = MakeTable(true, 1.0f);
const AngleTable PathInterpretSystem::s_cosCacheArr = MakeTable(false, 1.0f);
// The negative tables hold the same turns clockwise, for passing an obstacle on its other side.
const AngleTable PathInterpretSystem::s_nagSinCacheArr = MakeTable(true, -1.0f);
const AngleTable PathInterpretSystem::s_nagCosCacheArr = MakeTable(false, -1.0f);

void PathInterpretSystem::OnCreate() {
    const auto followers = Ecs::QueryDesc()
                               .All<PathPointBuffer, ColliderComp, PathInterpretState, PathfindingComp,
                                    SharedStateComp, MovementComp, EulerAngle2D, Ecs::Translation>();
    // The two queries differ only in OutOfScreenTag and the third excludes ColliderComp, so a unit
    // is handled by at most one job per step.
    m_onScreenQuery = DeclareQuery(Ecs::QueryDesc(followers).None<OutOfScreenTag>());
    m_offScreenQuery = DeclareQuery(Ecs::QueryDesc(followers).All<OutOfScreenTag>());
    m_noColliderQuery = DeclareQuery(
        Ecs::QueryDesc()
            .All<PathInterpretState, SharedStateComp, MovementComp, EulerAngle2D, Ecs::Translation>()
            .None<ColliderComp>());
}

void PathInterpretSystem::OnEnterGame(EGameMode) {
    // The grid is copied here, so a path area with another layout takes effect only on the next
    // entry into a game.
    if (const PathArea* pathArea = PathArea::Instance())
        m_pathArea = pathArea->m_pathArea;
}

void PathInterpretSystem::OnStep(float deltaTime) {
    // Units off screen or without a collider are seldom there, and a job over none still takes the
    // store's lock and its query's runs every frame.
    ScheduleFollow<true>("PathInterpretJob", m_onScreenQuery, deltaTime);
    if (!m_offScreenQuery.IsEmpty())
        ScheduleFollow<false>("OutOfScreenPathInterpretJob", m_offScreenQuery, deltaTime);
    if (m_noColliderQuery.IsEmpty())
        return;
    Dependency() =
        GetJobs().ForEach<Ecs::Translation, PathInterpretState, SharedStateComp, MovementComp, EulerAngle2D>(
            "StraightPathInterpretJob", m_noColliderQuery, Ecs::EntityJobMode::Parallel,
            [](Ecs::Translation& pos, PathInterpretState& state, SharedStateComp& shared,
               MovementComp& movement, EulerAngle2D& angle) {
                if (RecoverNaN(pos, movement, shared))
                    return;
                const float speed = SpeedOf(state);
                if (FollowDirection(state, movement, angle, speed))
                    return;
                const float2 d = state.dest - pos.Value.xy();
                const float dSq = Ecs::Math::LengthSq(d);
                // Besides detecting arrival, this keeps the division below away from zero.
                if (dSq < kArriveDistanceSq) {
                    shared.completed = true;
                    return;
                }
                // Scales the offset to the walking speed: for d = (3, 4) and speed 2 the factor is
                // 2 / 5, giving (1.2, 1.6), whose length is 2.
                Steer(state, movement, angle, d * (speed / std::sqrt(dSq)), speed);
            },
            Dependency());
}

// Avoid selects the on-screen variant, which steers around an obstacle and keeps the slow-down on
// the last stretch.
template <bool Avoid>
void PathInterpretSystem::ScheduleFollow(const char* name, const Ecs::Query& query, float deltaTime) {
    const Area& area = m_pathArea;
    const auto paths = GetEntityManager().GetBufferLookup<PathPointBuffer>(true);
    Dependency() =
        GetJobs()
            .ForEach<Ecs::Translation, PathInterpretState, PathfindingComp, SharedStateComp, MovementComp,
                     EulerAngle2D, ColliderComp>(
                name, query, Ecs::EntityJobMode::Parallel,
                [&area, &paths, deltaTime](Entity e, int, Ecs::Translation& pos, PathInterpretState& state,
                                           PathfindingComp& pathfinding, SharedStateComp& shared,
                                           MovementComp& movement, EulerAngle2D& angle,
                                           const ColliderComp& collider) {
                    // A completed unit is left untouched until other code clears the flag.
                    if (shared.completed || RecoverNaN(pos, movement, shared))
                        return;
                    const float speed = SpeedOf(state);
                    // With neither a direction nor a path, nothing is steered and the current
                    // velocity just decays.
                    if (FollowDirection(state, movement, angle, speed) || !state.hasPath)
                        return;
                    const float2 p = pos.Value.xy();
                    const float2 d = state.dest - p;
                    const float dSq = Ecs::Math::LengthSq(d);
                    if (dSq < kArriveDistanceSq) {
                        shared.completed = true;
                        return;
                    }
                    // The factor climbs from 0 to 1 over MOVE_COEF_RECOVER_TIME. This stands
                    // before the pause test below, so it also recovers while the unit is paused.
                    if (state.moveCoef < 1.0f) {
                        state.moveCoef += deltaTime / MOVE_COEF_RECOVER_TIME;
                        if (std::isnan(state.moveCoef) || state.moveCoef > 1.0f)
                            state.moveCoef = 1.0f;
                    }
                    // The path starts in the destination's cell, so the unit heads for the exact
                    // point instead of a cell centre. This branch returns before the pause is
                    // looked at, so stopTime does not hold the unit here.
                    if (pathfinding.begin == state.destCoord) {
                        // Off screen the push slow-down is ignored on the last stretch.
                        const float coef = Avoid ? state.moveCoef : 1.0f;
                        Steer(state, movement, angle, d * (speed * coef / std::sqrt(dSq)), speed);
                        return;
                    }
                    // During a pause no new velocity is set; the old one fades out.
                    if (state.stopTime > 0.0f) {
                        state.stopTime -= deltaTime;
                        return;
                    }
                    const std::span<const PathPointBuffer> path = paths[e].AsSpan();
                    const int length = int(path.size());
                    // An empty path, or an index past its end, finishes the walk instead of
                    // reading outside the buffer.
                    if (pathfinding.pathIndex < 0 || pathfinding.pathIndex >= length) {
                        shared.completed = true;
                        return;
                    }
                    // Cells within half the radius are passed; the last one only within 0.1.
                    const float skipSq = 0.25f * collider.radius * collider.radius;
                    float2 q;
                    float m = 0.0f;
                    // One frame can pass several cells. The loop ends because the index grows
                    // until the last cell, which either breaks or returns. With radius 0.4, cells
                    // within 0.2 are passed; at 0.15 from the last cell the unit walks on, and at
                    // 0.05 it is done.
                    for (;;) {
                        area.GetPointByCoord(path[size_t(pathfinding.pathIndex)].point, q);
                        m = Ecs::Math::DistanceSq(p, q);
                        if (m > skipSq)
                            break;
                        if (pathfinding.pathIndex == length - 1) {
                            if (m > kArriveDistanceSq)
                                break;
                            pathfinding.pathIndex = length;
                            shared.completed = true;
                            return;
                        }
                        ++pathfinding.pathIndex;
                    }
                    // Both ways out of the loop leave m above zero, so the division holds.
                    float2 dir = (q - p) / std::sqrt(m);
                    if constexpr (Avoid) {
                        // Needs both time left and a radius above 0. The timer runs only in this
                        // branch, so it stands still while the unit is off screen or paused.
                        if (state.avoidTimer > 0.0f && state.avoidCollision.z > 0.0f) {
                            state.avoidTimer -= deltaTime;
                            const float2 centre = state.avoidCollision.xy();
                            const float2 start = state.avoidStartDelta;
                            // A centre to the right of the heading turns the candidates counter-clockwise.
                            const float side = dir.x * (centre.y - p.y) - dir.y * (centre.x - p.x);
                            const AngleTable& sinT = side < 0.0f ? s_sinCacheArr : s_nagSinCacheArr;
                            const AngleTable& cosT = side < 0.0f ? s_cosCacheArr : s_nagCosCacheArr;
                            // Measures how far the unit has come past the centre along start,
                            // scaled by the length of start. With the centre at the origin, start
                            // (1, 0) and the unit at (-1, 0), it is -1; a turn of 108 degrees
                            // scores -0.31 and so lies ahead.
                            const float ahead = -Ecs::Math::Dot(start, centre - p);
                            // Goes from the largest turn down to 72 degrees. Smaller turns are not
                            // tried, and if no candidate lies ahead the path direction stays.
                            for (int i = CACHE_LENGTH - 1; i >= 2; --i) {
                                const float s = sinT[size_t(i)];
                                const float c = cosT[size_t(i)];
                                const float2 turned(start.x * c - start.y * s, start.x * s + start.y * c);
                                if (!(Ecs::Math::Dot(start, turned) > ahead))
                                    continue;
                                const float2 candidate = centre + turned;
                                const float e2 = Ecs::Math::DistanceSq(candidate, q);
                                const float toCandidate = Ecs::Math::Length(candidate - p);
                                // A candidate on the unit itself gives no direction; the path one stays.
                                if (e2 <= state.avoidLastDisSquare && toCandidate > 0.0f) {
                                    // A candidate is taken only if it is no farther from the next
                                    // path cell than the last one taken, so the unit does not
                                    // circle back. Equality is allowed, so the same candidate can
                                    // be kept over several frames.
                                    state.avoidLastDisSquare = e2;
                                    dir = (candidate - p) / toCandidate;
                                }
                                // Stops at the first candidate ahead of the unit, even if the
                                // distance test turned it down.
                                break;
                            }
                        }
                    }
                    // The slow-down factor applies here in both variants, unlike on the last
                    // stretch.
                    Steer(state, movement, angle, dir * (speed * state.moveCoef), speed);
                },
                Dependency());
}

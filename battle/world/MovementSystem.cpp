/*
 * Moves entities by their stored velocities once per step, after carriers have acted on the units
 * inside their shapes. A carrier with a velocity writes it into its passengers, and the
 * integration later in the same step then moves them; a carrier that traces a target has no
 * velocity component here, so it shifts its passengers' positions directly. The two integration
 * jobs are chained through the system's dependency, since both write Translation. The collider
 * area copied on entering a game is what the carriers' target search runs on.
 */
#include "battle/world/MovementSystem.h"

#include "battle/world/BattleContext.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PathArea.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Jobs.h"

using Ecs::Entity;
using Ecs::Math::float2;

void MovementSystem::OnCreate() {
    m_movementCarrierQuery = DeclareQuery(
        Ecs::QueryDesc().All<MannedEntityComp, Ecs::Translation, EulerAngle2D, ShapeComp, MovementComp>());
    m_simpleCarrierQuery = DeclareQuery(
        Ecs::QueryDesc()
            .All<MannedEntityComp, Ecs::Translation, EulerAngle2D, ShapeComp, SimpleMovementComp>());
    // Excluding both velocity components keeps a tracing carrier that also has a velocity out of
    // this query; otherwise its passengers would be moved twice, once by velocity and once by
    // offset.
    m_traceCarrierQuery = DeclareQuery(Ecs::QueryDesc()
                                           .All<MannedEntityComp, Ecs::Translation, EulerAngle2D, ShapeComp>()
                                           .Any<LockTraceComp, CurveLockTraceComp>()
                                           .None<MovementComp, SimpleMovementComp>());
    m_movementQuery = DeclareQuery(Ecs::QueryDesc().All<MovementComp, Ecs::Translation>());
    m_simpleMovementQuery = DeclareQuery(Ecs::QueryDesc().All<SimpleMovementComp, Ecs::Translation>());
}

void MovementSystem::OnEnterGame(EGameMode) {
    // Without a path area the previous copy stays in use.
    if (const PathArea* pathArea = PathArea::Instance())
        m_colliderArea = pathArea->m_colliderArea;
}

void MovementSystem::OnStep(float deltaTime) {
    // Carriers go first so that a velocity handed to a passenger already counts in this step's
    // integration.
    if (!m_movementCarrierQuery.IsEmpty() || !m_simpleCarrierQuery.IsEmpty() ||
        !m_traceCarrierQuery.IsEmpty())
        UpdateCarriers();
    UpdateMovement(deltaTime);
    // Often there are none, and a job over none still takes the store's lock and its query's runs.
    if (!m_simpleMovementQuery.IsEmpty())
        UpdateSimpleMovement(deltaTime);
}

void MovementSystem::UpdateCarriers() {
    const ValidTargetTables& tables = BattleContext::s_validTargetTables;
    // The target tables may not have been created yet; there is then nothing to search and
    // carriers do nothing.
    if (!tables.friends.targets.IsCreated() || !tables.enemies.targets.IsCreated())
        return;
    Ecs::EntityManager& em = GetEntityManager();
    const auto friendTag = em.GetComponentLookup<FriendForcesTag>(true);
    const auto fixTag = em.GetComponentLookup<FixTag>(true);
    const auto movements = em.GetComponentLookup<MovementComp>();
    const auto simpleMovements = em.GetComponentLookup<SimpleMovementComp>();
    const auto positions = em.GetComponentLookup<Ecs::Translation>();
    const Area area = m_colliderArea;
    // The units of the other side that the carrier's placed shape overlaps, last found first.
    auto carried = [&](Entity carrier, float2 pos, const EulerAngle2D& angle, const ShapeComp& shape,
                       auto&& visit) {
        // The side is decided by the carrier's own tag: a carrier without FriendForcesTag counts
        // as an enemy and so carries friends.
        const ValidTargetTable& other = friendTag.HasComponent(carrier) ? tables.enemies : tables.friends;
        Ecs::NativeList<ValidTargetData> found;
        ECSUtility::GetValidTargets(area, other.gridMap, other.targets.AsReadOnly(), pos, shape, angle.Value,
                                    found);
        // Units with FixTag stay where they are even inside a carrier.
        for (int i = found.Length() - 1; i >= 0; --i)
            if (!fixTag.HasComponent(found[i].entity))
                visit(found[i]);
        found.Dispose();
    };
    // The copy bypasses the SetVelocity guard: a slow carrier still sets its passengers' velocity.
    auto drag = [&](const ValidTargetData& unit, float2 velocity) {
        // The carrier's velocity replaces the unit's own instead of adding to it, so with two
        // overlapping carriers the last one visited wins. Sleep has to be cleared as well, because
        // UpdateMovement ignores the velocity of a sleeping unit.
        if (movements.HasComponent(unit.entity)) {
            MovementComp& movement = movements[unit.entity];
            movement.sleep = false;
            movement.velocity = velocity;
        } else if (simpleMovements.HasComponent(unit.entity)) {
            simpleMovements[unit.entity].velocity = velocity;
        }
    };
    Ecs::Jobs& jobs = GetJobs();
    // The carrier jobs write to entities other than the one being iterated, and two carriers can
    // reach the same unit, hence a single worker.
    if (!m_movementCarrierQuery.IsEmpty())
        jobs.ForEach<Ecs::Translation, EulerAngle2D, ShapeComp, MovementComp>(
            "MovementCarrierJob", m_movementCarrierQuery, Ecs::EntityJobMode::SingleWorker,
            [&](Entity e, int, const Ecs::Translation& pos, const EulerAngle2D& angle, const ShapeComp& shape,
                const MovementComp& movement) {
                // A sleeping carrier leaves its passengers' velocities alone, so they can still
                // move by themselves.
                if (movement.sleep)
                    return;
                const float2 velocity = movement.velocity;
                carried(e, pos.Value.xy(), angle, shape,
                        [&](const ValidTargetData& unit) { drag(unit, velocity); });
            });
    if (!m_simpleCarrierQuery.IsEmpty())
        jobs.ForEach<Ecs::Translation, EulerAngle2D, ShapeComp, SimpleMovementComp>(
            "SimpleMovementCarrierJob", m_simpleCarrierQuery, Ecs::EntityJobMode::SingleWorker,
            [&](Entity e, int, const Ecs::Translation& pos, const EulerAngle2D& angle, const ShapeComp& shape,
                const SimpleMovementComp& movement) {
                // There is no sleep flag to test here, so a carrier at rest hands its zero
                // velocity to its passengers too.
                const float2 velocity = movement.velocity;
                carried(e, pos.Value.xy(), angle, shape,
                        [&](const ValidTargetData& unit) { drag(unit, velocity); });
            });
    if (!m_traceCarrierQuery.IsEmpty()) {
        const auto lockTraces = em.GetComponentLookup<LockTraceComp>(true);
        const auto curveTraces = em.GetComponentLookup<CurveLockTraceComp>(true);
        jobs.ForEach<Ecs::Translation, EulerAngle2D, ShapeComp>(
            "TraceCarrierJob", m_traceCarrierQuery, Ecs::EntityJobMode::SingleWorker,
            [&](Entity e, int, const Ecs::Translation& pos, const EulerAngle2D& angle,
                const ShapeComp& shape) {
                // The query guarantees at least one of the two trace components; LockTraceComp is
                // preferred when both are present.
                const float2 lastPos =
                    lockTraces.HasComponent(e) ? lockTraces[e].lastPos : curveTraces[e].lastPos;
                // A last position of exactly zero counts as not yet recorded. Without this test a
                // carrier first seen at (5, 3) would throw its passengers by (5, 3).
                if (lastPos == float2(0.0f, 0.0f))
                    return;
                // The carrier has already moved, so passengers repeat its displacement: from (2,
                // 1) to (2.5, 1) the offset is (0.5, 0), and a unit at (3, 1) lands on (3.5, 1).
                const float2 offset = pos.Value.xy() - lastPos;
                carried(e, pos.Value.xy(), angle, shape, [&](const ValidTargetData& unit) {
                    // The new position starts from the one recorded in the target table, not from
                    // the current Translation, so the offsets of two tracing carriers do not add
                    // up: the later write wins. It also sets z to 0.
                    if (positions.HasComponent(unit.entity))
                        positions[unit.entity].Value = {unit.pos + offset, 0.0f};
                });
            });
    }
}

void MovementSystem::UpdateMovement(float deltaTime) {
    // The lambda touches only the components of its own entity, which is what allows the ranges to
    // be split among workers.
    Dependency() = GetJobs().ForEachInRanges<MovementComp, Ecs::Translation>(
        "MovementJob", m_movementQuery, GetJobs().RangePerWorker(m_movementQuery.Count()),
        [deltaTime](MovementComp& movement, Ecs::Translation& pos) {
            float2 p = pos.Value.xy();
            if (!movement.sleep) {
                // The step uses the velocity from before the decay: at speed 1 and a frame of 0.02
                // the unit moves 0.02 and keeps 0.9 for the next frame.
                p += movement.velocity * deltaTime;
                const float2 decayed = movement.velocity * kDecay;
                // The unit falls asleep once the decayed speed is below 0.01, and its velocity is
                // cleared so that no remainder is left when it wakes. From speed 1 with no new
                // input this happens on the 44th frame.
                if (decayed.x * decayed.x + decayed.y * decayed.y < SLEEP_THRESHOLD_SQUARE) {
                    movement.sleep = true;
                    movement.velocity = {};
                } else {
                    movement.velocity = decayed;
                }
            }
            // The push is applied outside the sleep test, so a sleeping unit can still be shoved,
            // and the push does not wake it.
            p += movement.pushVelocity * deltaTime;
            movement.pushVelocity *= kDecay;
            pos.Value.x = p.x;
            pos.Value.y = p.y;
        },
        Dependency());
}

void MovementSystem::UpdateSimpleMovement(float deltaTime) {
    Dependency() = GetJobs().ForEachInRanges<SimpleMovementComp, Ecs::Translation>(
        "SimpleMovementJob", m_simpleMovementQuery, GetJobs().RangePerWorker(m_simpleMovementQuery.Count()),
        [deltaTime](SimpleMovementComp& movement, Ecs::Translation& pos) {
            pos.Value.x += movement.velocity.x * deltaTime;
            pos.Value.y += movement.velocity.y * deltaTime;
            // Without canDecay the velocity stays constant until other code changes it.
            if (movement.canDecay)
                movement.velocity *= kDecay;
        },
        Dependency());
}

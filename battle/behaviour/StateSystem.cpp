/*
 * Drives the unit state machine by scheduling one chain of jobs per update. The clock job runs
 * first, then the rules for idle units, moving units, the dead, spell casting and the return to
 * idle, each job depending on the one before. Rules edit SharedStateComp in place and queue new
 * states on a command buffer, so later jobs see the changed flags at once but still match units by
 * their old state. CheckAbility is the separate targeting test that decides whether an ability can
 * be cast and at whom.
 */
#include "battle/behaviour/StateSystem.h"

#include <array>
#include <cmath>

#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/behaviour/Any2Spell.h"
#include "battle/behaviour/Idle2Movement.h"
#include "battle/behaviour/Movement2Idle.h"
#include "battle/behaviour/StateFrame.h"
#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/world/BattleEnums.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/ECSExtensions.h"
#include "battle/world/EventComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PathArea.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/World.h"

using Ecs::Entity;
using Ecs::EntityJobMode;
using Ecs::QueryDesc;
using Ecs::Translation;
using Ecs::Math::float2;

namespace {

// Two factors give the idle and the moving walker steps different seeds in the same frame: at 2
// seconds they yield 1082468 and 704724.
constexpr double kIdleSeedFactor = 541234.345341;
constexpr double kMovingSeedFactor = 352362.234675;

// Units of a behaviour step: position, the behaviour, the control effects, the state and life.
template <class Behaviour, class State>
QueryDesc BehaviourStep() {
    QueryDesc desc;
    // The step jobs do not take LifeStateComp as an argument; it is listed to narrow the query to
    // units that have it.
    desc.All<SharedStateComp, Translation, Behaviour, NegativeEffectComp, State, LifeStateComp>();
    return desc;
}

// Joystick-driven units carry no behaviour.
template <class State>
QueryDesc CommandStep() {
    QueryDesc desc;
    desc.All<SharedStateComp, CommandComp, Translation, NegativeEffectComp, State, LifeStateComp>();
    // Keeps a unit that has both a CommandComp and one of these behaviours out of the command job,
    // so that the two rules do not both steer it.
    desc.None<FollowAndPatrolBehaviour, PatrolBehaviour, GoAndPatrolBehaviour,
              FollowNearestPlayerBehaviour>();
    return desc;
}

}  // namespace

// Turns the elapsed time into a seed by scaling it, dropping the fraction and keeping the low 32
// bits. At 10000 seconds the idle factor gives 5412343453, which wraps to 1117376157.
uint32_t StateSystem::FrameSeed(double elapsedSeconds, double factor) {
    const double product = std::trunc(elapsedSeconds * factor);
    // Outside the 64-bit range (or NaN) the integer part has no defined conversion.
    if (!(std::fabs(product) < 9.2e18))
        return 0;
    // Goes through the signed type first because converting a negative double straight to an
    // unsigned integer is undefined.
    return uint32_t(uint64_t(int64_t(product)));
}

void StateSystem::OnCreate() {
    m_clockQuery = DeclareQuery(QueryDesc().All<SharedStateComp>());
    m_commandIdleQuery = DeclareQuery(CommandStep<IdleState>());
    m_followNearestIdleQuery = DeclareQuery(BehaviourStep<FollowNearestPlayerBehaviour, IdleState>());
    m_patrolIdleQuery = DeclareQuery(BehaviourStep<PatrolBehaviour, IdleState>());
    m_goAndPatrolIdleQuery = DeclareQuery(BehaviourStep<GoAndPatrolBehaviour, IdleState>());
    m_followAndPatrolIdleQuery = DeclareQuery(BehaviourStep<FollowAndPatrolBehaviour, IdleState>());
    // Walkers are matched without NegativeEffectComp or LifeStateComp, so a unit lacking those can
    // still walk.
    m_goIdleQuery = DeclareQuery(QueryDesc().All<SharedStateComp, Translation, IdleState, GoBehaviour>());
    m_commandMovingQuery = DeclareQuery(CommandStep<PathInterpretState>());
    m_followNearestMovingQuery =
        DeclareQuery(BehaviourStep<FollowNearestPlayerBehaviour, PathInterpretState>());
    m_patrolMovingQuery = DeclareQuery(BehaviourStep<PatrolBehaviour, PathInterpretState>());
    m_goAndPatrolMovingQuery = DeclareQuery(BehaviourStep<GoAndPatrolBehaviour, PathInterpretState>());
    m_followAndPatrolMovingQuery =
        DeclareQuery(BehaviourStep<FollowAndPatrolBehaviour, PathInterpretState>());
    m_goMovingQuery =
        DeclareQuery(QueryDesc().All<SharedStateComp, Translation, PathInterpretState, GoBehaviour>());
    m_deadQuery = DeclareQuery(QueryDesc().All<SharedStateComp, DeadState>());
    // The common part of the five casting queries. Each copies it before adding its own terms, so
    // the terms of one do not leak into the next.
    QueryDesc casting;
    casting.All<SharedStateComp, AbilityBuffer, Translation, NegativeEffectComp, LifeStateComp>();
    // SpellState is not excluded here, unlike in the four queries below, so a requested final
    // ability is considered even while the unit is casting.
    m_tryFinalQuery =
        DeclareQuery(QueryDesc(casting).All<FriendForcesTag, TryUseFinalAbilityTag>().None<DeadState>());
    m_friendOnScreenQuery =
        DeclareQuery(QueryDesc(casting).All<FriendForcesTag>().None<SpellState, DeadState, OutOfScreenTag>());
    m_enemyOnScreenQuery =
        DeclareQuery(QueryDesc(casting).All<EnemyForcesTag>().None<SpellState, DeadState, OutOfScreenTag>());
    m_friendOffScreenQuery =
        DeclareQuery(QueryDesc(casting).All<FriendForcesTag, OutOfScreenTag>().None<SpellState, DeadState>());
    m_enemyOffScreenQuery =
        DeclareQuery(QueryDesc(casting).All<EnemyForcesTag, OutOfScreenTag>().None<SpellState, DeadState>());
    // Only SharedStateComp is read by the job; the other two components restrict which units may
    // fall back to idle.
    m_any2IdleQuery =
        DeclareQuery(QueryDesc().All<SharedStateComp, NegativeEffectComp, LifeStateComp>().None<IdleState>());
    m_destroyEventArchetype = Ecs::Archetype::Of<DestroyEntityEvent>();
    // Prepares the empty tables that OnStep passes to the rules while the hub's target arrays do
    // not exist. This system owns them and disposes of them in OnDestroy.
    m_noTargets.Clear();
}

void StateSystem::OnDestroy() {
    m_noTargets.Dispose();
}

// Takes the grids on entering a game. Without a PathArea instance the earlier ones stay in use.
void StateSystem::OnEnterGame(EGameMode) {
    if (const PathArea* pathArea = PathArea::Instance()) {
        m_colliderArea = pathArea->m_colliderArea;
        m_pathArea = pathArea->m_pathArea;
    }
}

void StateSystem::OnStep(float deltaTime) {
    auto* ecbSystem = GetWorld().GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>();
    const Ecs::EntityManager& em = GetEntityManager();
    constexpr bool kReadOnly = true;
    StateFrame frame;
    frame.deltaTime = deltaTime;
    frame.elapsedTime = GetTime().elapsedTime;
    frame.pathArea = m_pathArea;
    frame.colliderArea = m_colliderArea;
    // Both arrays must exist before either is used. If one is missing, both sides get the empty
    // tables, so a rule never sees one side's real targets beside the other's placeholder.
    const bool hasTables = AfterBeginSimulationSystem::s_validFriendTargets.IsCreated() &&
                           AfterBeginSimulationSystem::s_validEnemyTargets.IsCreated();
    frame.friendMap =
        hasTables ? AfterBeginSimulationSystem::s_validFriendTargetWithGridMap : m_noTargets.gridMap;
    frame.friendTargets =
        (hasTables ? AfterBeginSimulationSystem::s_validFriendTargets : m_noTargets.targets).AsReadOnly();
    frame.enemyMap =
        hasTables ? AfterBeginSimulationSystem::s_validEnemyTargetWithGridMap : m_noTargets.gridMap;
    frame.enemyTargets =
        (hasTables ? AfterBeginSimulationSystem::s_validEnemyTargets : m_noTargets.targets).AsReadOnly();
    frame.posFromEntity = em.GetComponentLookup<Translation>(kReadOnly);
    frame.commandFromEntity = em.GetComponentLookup<CommandComp>(kReadOnly);
    frame.captainFromEntity = em.GetComponentLookup<CaptainTag>(kReadOnly);
    frame.propertyFromEntity = em.GetComponentLookup<PropertyComp>(kReadOnly);
    frame.lifeFromEntity = em.GetComponentLookup<LifeStateComp>(kReadOnly);
    frame.friendFromEntity = em.GetComponentLookup<FriendForcesTag>(kReadOnly);
    frame.noSenseFromEntity = em.GetComponentLookup<NoSenseTag>(kReadOnly);
    frame.ecb = ecbSystem->CreateCommandBuffer().AsParallelWriter();

    Ecs::Jobs& jobs = GetJobs();
    // The clock must come first, because the later jobs compare the state's time and read its
    // completed flag in this same update.
    Dependency() = jobs.ForEach<SharedStateComp>(
        "StateClockJob", m_clockQuery, EntityJobMode::Parallel,
        [deltaTime](SharedStateComp& shared) {
            // A state marked waitNext starts its clock here. The delta is still added below, so
            // with a time of 2.4 and a frame of 0.05 the new state reads 0.05 and not 0. Clearing
            // completed keeps the previous state's end from counting for the new one.
            if (shared.waitNext) {
                shared.time = 0.0f;
                shared.waitNext = false;
                shared.completed = false;
            }
            shared.time += deltaTime;
        },
        Dependency());
    ScheduleIdle2Movement(frame);
    ScheduleMovement2Idle(frame);
    ScheduleDead2Destroy(frame);
    ScheduleAny2Spell(frame);
    ScheduleAny2Idle(frame);
    // Registered after the last schedule call, when Dependency() covers the whole chain, so that
    // the buffer is not played back while a job may still write to it.
    ecbSystem->AddProducer(Dependency());
    ++m_logicTick;
}

// Schedules one job per behaviour for the units that are idle now. A unit set off here gets its
// movement state when the buffer is played back, so the moving step of this same update does not
// visit it.
void StateSystem::ScheduleIdle2Movement(StateFrame& frame) {
    Ecs::Jobs& jobs = GetJobs();
    Dependency() = jobs.ForEach<SharedStateComp, Translation, NegativeEffectComp, CommandComp>(
        "CommandIdle2MovementJob", m_commandIdleQuery, EntityJobMode::Parallel,
        [&frame](Entity e, int key, SharedStateComp& shared, const Translation& pos,
                 const NegativeEffectComp& effects, const CommandComp& command) {
            Idle2Movement::Command(frame, e, key, shared, pos, effects, command);
        },
        Dependency());
    // With no friend targets there is nobody to follow, so the job is not scheduled and these
    // units stay idle. The moving counterpart has no such test, so units already under way are
    // still visited.
    if (frame.friendTargets.Length() > 0)
        Dependency() =
            jobs.ForEach<SharedStateComp, Translation, NegativeEffectComp, FollowNearestPlayerBehaviour>(
                "FollowNearestPlayerIdle2MovementJob", m_followNearestIdleQuery, EntityJobMode::Parallel,
                [&frame](Entity e, int key, SharedStateComp& shared, const Translation& pos,
                         const NegativeEffectComp& effects, const FollowNearestPlayerBehaviour& behaviour) {
                    Idle2Movement::FollowNearestPlayer(frame, e, key, shared, pos, effects, behaviour);
                },
                Dependency());
    Dependency() = jobs.ForEach<SharedStateComp, Translation, NegativeEffectComp, PatrolBehaviour>(
        "PatrolIdle2MovementJob", m_patrolIdleQuery, EntityJobMode::Parallel,
        [&frame](Entity e, int key, SharedStateComp& shared, const Translation& pos,
                 const NegativeEffectComp& effects, const PatrolBehaviour& behaviour) {
            Idle2Movement::Patrol(frame, e, key, shared, pos, effects, behaviour);
        },
        Dependency());
    Dependency() = jobs.ForEach<SharedStateComp, Translation, NegativeEffectComp, GoAndPatrolBehaviour>(
        "GoAndPatrolIdle2MovementJob", m_goAndPatrolIdleQuery, EntityJobMode::Parallel,
        [&frame](Entity e, int key, SharedStateComp& shared, const Translation& pos,
                 const NegativeEffectComp& effects, const GoAndPatrolBehaviour& behaviour) {
            Idle2Movement::GoAndPatrol(frame, e, key, shared, pos, effects, behaviour);
        },
        Dependency());
    // The behaviour is passed as mutable here because its rule takes it that way; the other rules
    // with control effects read theirs as const.
    Dependency() = jobs.ForEach<SharedStateComp, Translation, NegativeEffectComp, FollowAndPatrolBehaviour>(
        "FollowAndPatrolIdle2MovementJob", m_followAndPatrolIdleQuery, EntityJobMode::Parallel,
        [&frame](Entity e, int key, SharedStateComp& shared, const Translation& pos,
                 const NegativeEffectComp& effects, FollowAndPatrolBehaviour& behaviour) {
            Idle2Movement::FollowAndPatrol(frame, e, key, shared, pos, effects, behaviour);
        },
        Dependency());
    // Computed once and captured by value, so all walkers of this step share it. AdvanceWalker
    // adds the entity's index and version and the sort key to tell units apart.
    const uint32_t seed = FrameSeed(frame.elapsedTime, kIdleSeedFactor);
    Dependency() = jobs.ForEach<SharedStateComp, Translation, GoBehaviour>(
        "GoIdle2MovementJob", m_goIdleQuery, EntityJobMode::Parallel,
        [&frame, seed](Entity e, int key, SharedStateComp& shared, const Translation& pos,
                       GoBehaviour& behaviour) {
            Idle2Movement::Go(frame, e, key, seed, shared, pos, behaviour);
        },
        Dependency());
}

// Visits the units that already have a PathInterpretState and passes it as mutable, which lets a
// rule turn a unit in place without a state change.
void StateSystem::ScheduleMovement2Idle(StateFrame& frame) {
    Ecs::Jobs& jobs = GetJobs();
    Dependency() =
        jobs.ForEach<SharedStateComp, Translation, NegativeEffectComp, CommandComp, PathInterpretState>(
            "CommandMovement2IdleJob", m_commandMovingQuery, EntityJobMode::Parallel,
            [&frame](Entity e, int key, SharedStateComp& shared, const Translation& pos,
                     const NegativeEffectComp& effects, const CommandComp& command,
                     PathInterpretState& moving) {
                Movement2Idle::Command(frame, e, key, shared, pos, effects, command, moving);
            },
            Dependency());
    Dependency() = jobs.ForEach<SharedStateComp, Translation, NegativeEffectComp,
                                FollowNearestPlayerBehaviour, PathInterpretState>(
        "FollowNearestPlayerMovement2IdleJob", m_followNearestMovingQuery, EntityJobMode::Parallel,
        [&frame](Entity e, int key, SharedStateComp& shared, const Translation& pos,
                 const NegativeEffectComp& effects, const FollowNearestPlayerBehaviour& behaviour,
                 PathInterpretState& moving) {
            Movement2Idle::FollowNearestPlayer(frame, e, key, shared, pos, effects, behaviour, moving);
        },
        Dependency());
    Dependency() =
        jobs.ForEach<SharedStateComp, Translation, NegativeEffectComp, PatrolBehaviour, PathInterpretState>(
            "PatrolMovement2IdleJob", m_patrolMovingQuery, EntityJobMode::Parallel,
            [&frame](Entity e, int key, SharedStateComp& shared, const Translation& pos,
                     const NegativeEffectComp& effects, const PatrolBehaviour& behaviour,
                     PathInterpretState& moving) {
                Movement2Idle::Patrol(frame, e, key, shared, pos, effects, behaviour, moving);
            },
            Dependency());
    Dependency() = jobs.ForEach<SharedStateComp, Translation, NegativeEffectComp, GoAndPatrolBehaviour,
                                PathInterpretState>(
        "GoAndPatrolMovement2IdleJob", m_goAndPatrolMovingQuery, EntityJobMode::Parallel,
        [&frame](Entity e, int key, SharedStateComp& shared, const Translation& pos,
                 const NegativeEffectComp& effects, const GoAndPatrolBehaviour& behaviour,
                 PathInterpretState& moving) {
            Movement2Idle::GoAndPatrol(frame, e, key, shared, pos, effects, behaviour, moving);
        },
        Dependency());
    Dependency() = jobs.ForEach<SharedStateComp, Translation, NegativeEffectComp, FollowAndPatrolBehaviour,
                                PathInterpretState>(
        "FollowAndPatrolMovement2IdleJob", m_followAndPatrolMovingQuery, EntityJobMode::Parallel,
        [&frame](Entity e, int key, SharedStateComp& shared, const Translation& pos,
                 const NegativeEffectComp& effects, FollowAndPatrolBehaviour& behaviour,
                 PathInterpretState& moving) {
            Movement2Idle::FollowAndPatrol(frame, e, key, shared, pos, effects, behaviour, moving);
        },
        Dependency());
    const uint32_t seed = FrameSeed(frame.elapsedTime, kMovingSeedFactor);
    Dependency() = jobs.ForEach<SharedStateComp, Translation, GoBehaviour, PathInterpretState>(
        "GoMovement2IdleJob", m_goMovingQuery, EntityJobMode::Parallel,
        [&frame, seed](Entity e, int key, SharedStateComp& shared, const Translation& pos,
                       GoBehaviour& behaviour, PathInterpretState& moving) {
            Movement2Idle::Go(frame, e, key, seed, shared, pos, behaviour, moving);
        },
        Dependency());
}

// Handles units that have been dead for DESTROY_TOTAL_TIME. Those not on the friend side get a
// destroy request. Friends get none here: they receive a revive wait if reviving is on and they
// are not buildings, and are otherwise left as they are.
void StateSystem::ScheduleDead2Destroy(StateFrame& frame) {
    const bool revive = AfterBeginSimulationSystem::s_reviveWhenFriendHeroDead;
    const auto waitRevive = GetEntityManager().GetComponentLookup<WaitReviveComp>(true);
    const auto building = GetEntityManager().GetComponentLookup<BuildingTag>(true);
    const Ecs::Archetype archetype = m_destroyEventArchetype;
    Dependency() = GetJobs().ForEach<SharedStateComp>(
        "Dead2DestroyJob", m_deadQuery, EntityJobMode::Parallel,
        [&](Entity e, int key, SharedStateComp& shared) {
            // A time that is not a number counts as below.
            if (shared.completed || !(shared.time >= DESTROY_TOTAL_TIME))
                return;
            if (!frame.IsFriend(e)) {
                // The request is a new entity carrying the event, made and filled through the same
                // writer and key, so its creation is played back before its component is set.
                const Entity request = frame.ecb.CreateEntity(key, archetype);
                frame.ecb.SetComponent(key, request, DestroyEntityEvent{e});
                // Prevents a second request in later updates while the unit still exists.
                shared.completed = true;
            } else if (revive && !waitRevive.HasComponent(e) && !building.HasComponent(e)) {
                // The completed flag stays false on this path. What stops a repeat is the
                // WaitReviveComp itself, found by the lookup once the buffer has been played back.
                frame.ecb.AddComponent(key, e, WaitReviveComp{0.0f, REVIVE_TOTAL_TIME});
            }
        },
        Dependency());
}

void StateSystem::ScheduleAny2Spell(StateFrame& frame) {
    const Ecs::EntityManager& em = GetEntityManager();
    Any2Spell::Lookups lookups;
    // Taken without the read-only flag, unlike the four lookups after it, so the casting rules can
    // write to a unit's abilities.
    lookups.abilities = em.GetBufferLookup<AbilityBuffer>();
    lookups.energy = em.GetComponentLookup<EnergyComp>(true);
    lookups.followAndPatrol = em.GetComponentLookup<FollowAndPatrolBehaviour>(true);
    lookups.disableAutoFinal = em.GetComponentLookup<DisableAutoUseFinalAbilityTag>(true);
    lookups.spell = em.GetComponentLookup<SpellState>(true);
    Ecs::Jobs& jobs = GetJobs();
    // Wraps any of the casting rules, which share one signature, in a job over the given query.
    // Each call extends the dependency chain, so the rules run in the order they are scheduled
    // below.
    auto schedule = [&](const char* name, const Ecs::Query& query, auto rule) {
        Dependency() = jobs.ForEach<SharedStateComp, Translation, NegativeEffectComp>(
            name, query, EntityJobMode::Parallel,
            [&](Entity e, int key, SharedStateComp& shared, const Translation& pos,
                const NegativeEffectComp& effects) { rule(frame, lookups, e, key, shared, pos, effects); },
            Dependency());
    };
    // Explicit requests go first, ahead of the automatic casting of either side.
    schedule("TryUseFinalAbilityJob", m_tryFinalQuery, &Any2Spell::TryUseFinalAbility);
    schedule("FriendAny2SpellJob", m_friendOnScreenQuery, &Any2Spell::Friend);
    schedule("EnemyAny2SpellJob", m_enemyOnScreenQuery, &Any2Spell::Enemy);
    // Off screen, one update in ten, counted before this update's increment.
    if (m_logicTick % 10 == 0) {
        schedule("FriendOutOfScreenAny2SpellJob", m_friendOffScreenQuery, &Any2Spell::Friend);
        schedule("EnemyOutOfScreenAny2SpellJob", m_enemyOffScreenQuery, &Any2Spell::Enemy);
    }
}

// Scheduled last so that it sees completed flags set by earlier jobs of this update.
void StateSystem::ScheduleAny2Idle(StateFrame& frame) {
    Dependency() = GetJobs().ForEach<SharedStateComp>(
        "Any2IdleJob", m_any2IdleQuery, EntityJobMode::Parallel,
        [&frame](Entity e, int key, SharedStateComp& shared) {
            // A set waitNext means that another state is already due to start, so the old state's
            // completed flag must not send the unit to idle.
            if (!shared.waitNext && shared.completed)
                ChangeState(e, key, frame.ecb, shared, IdleState{});
        },
        Dependency());
}

namespace {

// Half a sector, a whole sector and the full turn, in radians.
constexpr float kEighthPi = 0.3926991f;
constexpr float kQuarterPi = 0.7853982f;
constexpr float kTwoPi = 6.2831855f;

// The eight-sector choice: the fullest 45° sector (sectors begin 22.5° from +x, counter-clockwise;
// the lowest-numbered of equally full ones), and in it the candidate nearest the sector's centre line.
bool CrowdedTarget(const ECSUtility::TargetArray& candidates, float2 origin, float rangeSq,
                   const Ecs::ComponentLookup<NoSenseTag>& noSense, Entity& target, float2& targetPos) {
    // Measures the angle from the start of sector 0, so that dividing by the sector width gives
    // the sector number. Straight up is 1.5708 - 0.3927 = 1.1781, or 1.5 sectors, hence sector 1.
    // Straight right is -0.3927, which wraps to 5.8905, or 7.5 sectors, hence sector 7. A unit
    // exactly at the origin has no direction and gets angle 0.
    auto angleOf = [&](float2 d) {
        if (d.x == 0.0f && d.y == 0.0f)
            return 0.0f;
        float a = Ecs::Math::Atan2(d.y, d.x) - kEighthPi;
        if (a < 0.0f)
            a += kTwoPi;
        return a;
    };
    // A tiny negative angle can round to the full turn when wrapped, which would give 8; the cap
    // keeps the index inside the array.
    auto sectorOf = [](float a) { return Ecs::Math::Min(Ecs::Math::TruncToInt(a / kQuarterPi), 7); };
    // Both passes must use this same test, or the chosen sector could hold nobody the second pass
    // accepts. A unit exactly at the range still counts.
    auto counts = [&](const ValidTargetData& unit) {
        return !noSense.HasComponent(unit.entity) && Ecs::Math::DistanceSq(origin, unit.pos) <= rangeSq;
    };
    std::array<int, 8> sizes{};
    for (const ValidTargetData& unit : candidates.AsSpan())
        if (counts(unit))
            ++sizes[size_t(sectorOf(angleOf(unit.pos - origin)))];
    int chosen = 0;
    // The strict comparison settles ties: with sizes 0, 3, 3, 1 sector 1 stays chosen.
    for (int k = 1; k < 8; ++k)
        if (sizes[size_t(k)] > sizes[size_t(chosen)])
            chosen = k;
    if (sizes[size_t(chosen)] == 0)
        return false;
    // Expressed in the shifted angles of angleOf: sector 1 has its centre at 0.7854 + 0.3927 =
    // 1.1781, which is straight up.
    const float centre = float(chosen) * kQuarterPi + kEighthPi;
    // A member of the sector is at most half a sector from its centre line, so starting from a
    // whole sector lets the first one seen qualify.
    float best = kQuarterPi;
    bool found = false;
    for (const ValidTargetData& unit : candidates.AsSpan()) {
        if (!counts(unit))
            continue;
        const float a = angleOf(unit.pos - origin);
        if (sectorOf(a) != chosen)
            continue;
        const float off = Ecs::Math::Abs(a - centre);
        if (off < best) {
            best = off;
            target = unit.entity;
            targetPos = unit.pos;
            found = true;
        }
    }
    return found;
}

// The lowest life fraction among injured candidates within range; the earlier of equal ones.
bool InjuredTarget(const ECSUtility::TargetArray& candidates, Entity self, bool ignoreSelf, float2 origin,
                   float rangeSq, const Ecs::ComponentLookup<LifeStateComp>& lifeFromEntity,
                   const Ecs::ComponentLookup<NoSenseTag>& noSense, Entity& target, float2& targetPos) {
    bool found = false;
    float lowest = 0.0f;
    for (const ValidTargetData& unit : candidates.AsSpan()) {
        if (noSense.HasComponent(unit.entity) || (ignoreSelf && unit.entity == self) ||
            Ecs::Math::DistanceSq(origin, unit.pos) > rangeSq)
            continue;
        LifeStateComp life;
        // The negated comparison skips full units and also those whose life is not a number. If
        // current life is not negative, passing it means that the maximum is above zero, so the
        // division below is defined.
        if (!lifeFromEntity.TryGetComponent(unit.entity, life) || !(life.currentLife < life.maxLife))
            continue;
        const float ratio = life.currentLife / life.maxLife;
        // The found flag is needed because lowest starts at 0, which no ordinary ratio could
        // undercut.
        if (!found || ratio < lowest) {
            found = true;
            lowest = ratio;
            target = unit.entity;
            targetPos = unit.pos;
        }
    }
    return found;
}

}  // namespace

// Checks first whether the ability may be cast at all, then tries its priority entries in order;
// the first that yields a target, or needs none, decides. A true result can therefore come with a
// null target, so callers must not take true to mean that there is an entity.
bool StateSystem::CheckAbility(Entity self, const AbilityInstance& instance, float2 origin, bool isTaunt,
                               const EnergyComp& energy, bool isFriend, const Area& colliderArea,
                               const ECSUtility::TargetMap& friendMap,
                               const ECSUtility::TargetArray& friendArr,
                               const ECSUtility::TargetMap& enemyMap, const ECSUtility::TargetArray& enemyArr,
                               const AbilitySetting& setting, const NegativeEffectComp& effects,
                               const Ecs::ComponentLookup<Translation>& posFromEntity,
                               const Ecs::ComponentLookup<LifeStateComp>& lifeFromEntity,
                               const Ecs::ComponentLookup<NoSenseTag>& noSenseFromEntity, Entity& target,
                               float2& targetPos) {
    using Target = EAbilitySpellTarget;
    using Condition = EAbilitySpellCondition;
    target = Entity::Null();
    targetPos = {0.0f, 0.0f};
    if (!AbilityInstanceExtensions::CanSpell(instance, energy))
        return false;
    const EAbilityType type = EAbilityType(setting.abilityType);
    // Silence and taunt both limit the unit to basic attacks. The tie check below applies as well,
    // so a unit under silence and tie can use only a type that passes both.
    if ((effects.silentMask != 0 || isTaunt) && !ECSExtensions::IsBasicAttack(type))
        return false;
    if (effects.tieMask != 0 && !ECSExtensions::IsFinalAbility(type))
        return false;
    if (setting.priorityCheckArr.Length() == 0)
        return false;
    // Squared once so that the distance tests need no root: with a range of 5, a unit at offset
    // (3, 4) has 25 and is just inside.
    const float rangeSq = setting.spellRange * setting.spellRange;
    for (const AbilitySpellData& entry : setting.priorityCheckArr) {
        // Under a taunt the tables and conditions are bypassed. An enemy entry can aim only at the
        // taunt's source, which must have life and a position and be in range. Every other entry
        // is skipped, including those that need no target.
        if (isTaunt) {
            if (entry.target != Target::Enemy)
                continue;
            Translation source;
            if (lifeFromEntity.HasComponent(effects.tauntSrcEntity) &&
                posFromEntity.TryGetComponent(effects.tauntSrcEntity, source) &&
                Ecs::Math::DistanceSq(origin, source.Value.xy()) <= rangeSq) {
                target = effects.tauntSrcEntity;
                targetPos = source.Value.xy();
                return true;
            }
            continue;
        }
        // Success without a target: the outputs keep the null entity and zero position set at the
        // top.
        if (entry.target == Target::None)
            return true;
        if (entry.target != Target::Friend && entry.target != Target::Enemy)
            continue;
        const bool ownSide = entry.target == Target::Friend;
        // Picks the table relative to the caster's side. For a caster that is not a friend, an
        // own-side entry gives true == false and so the enemy table, while an enemy entry gives
        // false == false and so the friend table.
        const bool friendSide = ownSide == isFriend;
        const ECSUtility::TargetMap& map = friendSide ? friendMap : enemyMap;
        const ECSUtility::TargetArray& candidates = friendSide ? friendArr : enemyArr;
        // An empty table passes on to the next entry, before the fallback to the caster itself can
        // apply.
        if (candidates.Length() == 0)
            continue;
        switch (entry.condition) {
            case Condition::NearestTarget: {
                // The caster is excluded only on its own side, where it would otherwise be its own
                // nearest target at distance zero.
                const auto mode = ownSide ? ECSUtility::EFindEntityMode::IgnoreNoSense |
                                                ECSUtility::EFindEntityMode::IgnoreSelf
                                          : ECSUtility::EFindEntityMode::IgnoreNoSense;
                ValidTargetResultData nearest;
                if (ECSUtility::GetFilterNearestTarget(colliderArea, map, candidates, mode, self, origin,
                                                       setting.spellRange, noSenseFromEntity, nearest)) {
                    target = nearest.rawData.entity;
                    targetPos = nearest.rawData.pos;
                    return true;
                }
                // A healer with nobody else in range looks after itself.
                if (ownSide) {
                    // An own-side entry of this kind thus succeeds whenever the table is not
                    // empty, and entries after it are not reached.
                    target = self;
                    targetPos = origin;
                    return true;
                }
                break;
            }
            case Condition::InjuredTarget:
            case Condition::InjuredTarget_IgnoreSelf:
                // The caster is skipped only for own-side entries; for an enemy entry the two
                // conditions behave the same.
                if (InjuredTarget(candidates, self,
                                  ownSide && entry.condition == Condition::InjuredTarget_IgnoreSelf, origin,
                                  rangeSq, lifeFromEntity, noSenseFromEntity, target, targetPos))
                    return true;
                break;
            case Condition::Crowded:
                if (CrowdedTarget(candidates, origin, rangeSq, noSenseFromEntity, target, targetPos))
                    return true;
                break;
            // A condition not handled above yields nothing, and the next entry is tried.
            default:
                break;
        }
    }
    target = Entity::Null();
    targetPos = {0.0f, 0.0f};
    return false;
}

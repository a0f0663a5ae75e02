/*
 * Turns the event entities recorded by earlier work into this frame's results and prepares the
 * data that the rest of the frame reads. On the main thread it drains damage, heal, miss, spell
 * and linkage events in that order, raising callbacks, filling the frame lists and deciding
 * deaths, then handles recycling, revival and picked items. Component removals are queued by type
 * during these passes and done in one batch, so a unit that has just died still has its components
 * while they run. After that it rebuilds the target tables and schedules jobs that copy the lists
 * into buffers, change item lists, regenerate life and energy and pay out heals on hit. The jobs
 * read the member lists, which therefore must not change until the next update clears them.
 */
#include "battle/combat/AfterBeginSimulationSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/combat/BuffUpdateSystem.h"
#include "battle/combat/PropertyEnums.h"
#include "battle/combat/PropertyUtility.h"
#include "battle/world/BattleFlags.h"
#include "battle/world/CoreData.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/EntityData.h"
#include "battle/world/LinkageTriggerArchetypes.h"
#include "battle/world/PathArea.h"
#include "battle/world/PathfindingSystem.h"
#include "battle/world/Property.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "battle/world/UnitState.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/World.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"

using Ecs::Entity;
using Ecs::Math::float2;
using Ecs::Math::float3;

namespace {

// The root of `actor`'s owner chain, climbing while `ownerOf(entity, owner)` gives an owner. Broken
// data may loop: the climb stops before an entity it has seen, and after a bounded number of steps.
template <class OwnerOf>
Entity ClimbOwners(Entity actor, const OwnerOf& ownerOf) {
    constexpr int kMaxOwnerSteps = AfterBeginSimulationSystem::kMaxOwnerSteps;
    // One slot for the actor and one for each step; the count is tested before ownerOf, so the
    // array cannot overflow. With a limit of 2 the count runs 1, 2, 3 and the loop ends with three
    // slots full. A loop of A owned by B owned by A stops when A turns up again and returns B.
    Entity visited[kMaxOwnerSteps + 1] = {actor};
    int count = 1;
    Entity root = actor;
    Entity owner;
    while (count <= kMaxOwnerSteps && ownerOf(root, owner)) {
        if (std::find(visited, visited + count, owner) != visited + count)
            break;
        visited[count++] = owner;
        root = owner;
    }
    return root;
}

}  // namespace

void AfterBeginSimulationSystem::OnCreate() {
    m_deadEnemyCachePosArr = {};
    m_cachePosCacheIndex = 0;
    m_cachePosCacheCount = 0;
    m_teamQuery = DeclareQuery(Ecs::QueryDesc().All<CaptainTag, TeamComp, Ecs::Translation>());
    // DeadState is excluded so that a unit killed earlier in the same update, which still has its
    // LifeStateComp until the batch removal, is not killed a second time by the captain rule.
    m_captainRuleQuery = DeclareQuery(Ecs::QueryDesc()
                                          .All<Ecs::Translation, TeamComp, FriendForcesTag, LifeStateComp>()
                                          .None<BuildingTag, DeadState>());
    m_waitReviveQuery = DeclareQuery(Ecs::QueryDesc().All<TeamComp, WaitReviveComp>());
    m_damageEventQuery = DeclareQuery(Ecs::QueryDesc().All<DamageEvent>());
    m_healEventQuery = DeclareQuery(Ecs::QueryDesc().All<HealEvent>());
    m_missEventQuery = DeclareQuery(Ecs::QueryDesc().All<MissEvent>());
    m_spellEventQuery = DeclareQuery(Ecs::QueryDesc().All<SpellEvent>());
    m_linkageTriggerEventQuery = DeclareQuery(Ecs::QueryDesc().All<LinkageTriggerEvent>());
    m_destroyEntityEventQuery = DeclareQuery(Ecs::QueryDesc().All<DestroyEntityEvent>());
    m_pickItemEventQuery = DeclareQuery(Ecs::QueryDesc().All<PickItemEvent>());
    m_pickResourceEventQuery = DeclareQuery(Ecs::QueryDesc().All<PickResourceEvent>());
    m_eventEntityQuery = DeclareQuery(Ecs::QueryDesc()
                                          .All<DamageEventBuffer, DeadEventBuffer, MissEventBuffer,
                                               HealEventBuffer, SpellEventBuffer, AvoidDieEventBuffer>());
    m_linkageTriggerHolderQuery = DeclareQuery(Ecs::QueryDesc().All<LinkageTriggerEventBuffer>());
    m_friendTargetQuery = DeclareQuery(ValidTargetTable::Query<FriendForcesTag>());
    m_enemyTargetQuery = DeclareQuery(ValidTargetTable::Query<EnemyForcesTag>());
    s_displayEventArchetype = Ecs::Archetype::Of<EventTag>();
    m_displayRequests.OnCreate(GetEntityManager());
    m_equipItemEventQuery = DeclareQuery(Ecs::QueryDesc().All<EquipItemEvent>());
    m_unequipItemEventQuery = DeclareQuery(Ecs::QueryDesc().All<UnequipItemEvent>());
    m_storageQuery = DeclareQuery(Ecs::QueryDesc().All<EntityStorageBuffer>());
    m_lifeRegenQuery =
        DeclareQuery(Ecs::QueryDesc().All<PropertyComp, LifeStateComp>().ReadOnly<PropertyComp>());
    m_energyRegenQuery =
        DeclareQuery(Ecs::QueryDesc().All<PropertyComp, EnergyComp>().ReadOnly<PropertyComp>());
    m_independJobList.reserve(16);
    s_friendSpellList.reserve(16);
    s_friendLinkageTriggerList.reserve(16);
}

void AfterBeginSimulationSystem::OnDestroy() {
    s_friendSpellList = {};
    s_friendLinkageTriggerList = {};
}

// Copies the collider area if there is a path area, makes room in the frame lists and starts the
// statistics from zero. OnExitGame leaves the statistics alone, so it does not wipe the totals of
// the battle that ended.
void AfterBeginSimulationSystem::OnEnterGame(EGameMode) {
    if (const PathArea* pathArea = PathArea::Instance())
        m_colliderArea = pathArea->m_colliderArea;
    m_damageEventCacheList.reserve(128);
    m_deadEventCacheList.reserve(128);
    m_healEventCacheList.reserve(128);
    m_missEventCacheList.reserve(64);
    m_spellEventCacheList.reserve(128);
    m_linkageTriggerEventCacheList.reserve(32);
    m_avoidDieCacheList.reserve(16);
    // Indexing the map creates the four keys. Other types, such as the old state that a dying unit
    // leaves, get their key when they are first queued.
    for (const Ecs::TypeId type : {Ecs::TypeOf<LifeStateComp>(), Ecs::TypeOf<HPBarCarrier>(),
                                   Ecs::TypeOf<MPBarCarrier>(), Ecs::TypeOf<AvoidDieComp>()})
        m_removedCacheMap[type].reserve(type == Ecs::TypeOf<LifeStateComp>() ? 128 : 16);
    m_displayRequests.OnEnterGame(GetWorld());
    s_heroStatisticMap = {};
    s_linkageStatisticMap = {};
}

// The count keeps growing past the capacity, hence the minimum. The span is in slot order, not by
// age: with a capacity of 4, six deaths leave the write index at 2 and all four slots filled, the
// oldest position being in slot 2. It is a view of the member array, so later deaths change what
// it shows.
std::span<const float2> AfterBeginSimulationSystem::GetDeadEnemyCachePos() {
    return std::span<const float2>(m_deadEnemyCachePosArr)
        .first(size_t(std::min(m_cachePosCacheCount, LAST_MONSTER_POS_CACHE_COUNT)));
}

void AfterBeginSimulationSystem::OnExitGame() {
    m_damageEventCacheList = {};
    m_deadEventCacheList = {};
    m_healEventCacheList = {};
    m_missEventCacheList = {};
    m_spellEventCacheList = {};
    m_linkageTriggerEventCacheList = {};
    m_avoidDieCacheList = {};
    m_pickResourceCacheMap.clear();
    m_removedCacheMap.clear();
    m_displayRequests.OnExitGame();
    // The shared data is reset after the tables are disposed, so that it does not go on referring
    // to them. Clearing the spawn manager makes DestroyPass skip its recycling.
    BattleContext::s_validTargetTables.friends.Dispose();
    BattleContext::s_validTargetTables.enemies.Dispose();
    s_baseComponentData = {};
    m_spawnManager = nullptr;
}

// Empties the tables without disposing them and hands them to the shared data again, so that its
// readers do not see the units from before the reset.
void AfterBeginSimulationSystem::OnResetGame() {
    BattleContext::s_validTargetTables.friends.Clear();
    BattleContext::s_validTargetTables.enemies.Clear();
    s_baseComponentData.SetTargetTables(BattleContext::s_validTargetTables);
}

// Runs the main-thread passes first and the scheduling last. OnUpdateEvent comes before the battle
// test, so its subscribers are also called outside a battle, with the unscaled frame time.
void AfterBeginSimulationSystem::OnStep(float deltaTime) {
    OnUpdateEvent.Invoke(deltaTime);
    if (!BattleFlags::InGame())
        return;
    m_random = Ecs::Math::Random(Ecs::Math::Random::GenerateSeed());

    m_damageEventCacheList.clear();
    m_deadEventCacheList.clear();
    m_healEventCacheList.clear();
    m_missEventCacheList.clear();
    m_spellEventCacheList.clear();
    m_linkageTriggerEventCacheList.clear();
    m_avoidDieCacheList.clear();
    // Clears the vectors but keeps the keys, so their capacity is reused by the next update.
    for (auto& [type, entities] : m_removedCacheMap)
        entities.clear();
    s_friendBeHitCount = 0;
    s_enemyBeHitCount = 0;
    s_friendSpellList.clear();
    s_friendLinkageTriggerList.clear();
    m_displayRequests.Begin(s_hideDamageTextMask > 0);

    Ecs::EntityManager& em = GetEntityManager();
    // The damage pass must come before the heal pass, because a prevented death creates a
    // HealEvent that is to be reported in the same update. Each kind's event entities are
    // destroyed after its pass, so that an event is handled once.
    if (!m_damageEventQuery.IsEmpty()) {
        DamagePass();
        em.DestroyEntity(m_damageEventQuery);
    }
    // A death prevention of the damage pass made heal events of its own.
    if (!m_healEventQuery.IsEmpty() || !m_avoidDieCacheList.empty()) {
        HealPass();
        em.DestroyEntity(m_healEventQuery);
    }
    if (!m_missEventQuery.IsEmpty()) {
        MissPass();
        em.DestroyEntity(m_missEventQuery);
    }
    if (!m_spellEventQuery.IsEmpty()) {
        SpellPass();
        em.DestroyEntity(m_spellEventQuery);
    }
    if (!m_linkageTriggerEventQuery.IsEmpty()) {
        LinkagePass();
        em.DestroyEntity(m_linkageTriggerEventQuery);
    }
    // Recycling waits until the event passes are done; before that, the existence tests in them
    // could drop events whose units are still to be reported.
    DestroyPass();
    if (!m_teamQuery.IsEmpty() && !BattleFlags::GamePaused()) {
        if (s_killAllWhenCaptainDead)
            CaptainRule();
        // Revival follows game time: a frame of 0.02 seconds at speed 2 advances the wait by 0.04,
        // and a paused game does not advance it.
        ReviveWait(deltaTime * BattleFlags::GameSpeed());
    }
    m_displayRequests.CreateEntities(em, s_displayEventArchetype);
    // Ends the delay that the passes rely on. From here on the dead units have no LifeStateComp,
    // which is the state the death callbacks below find them in.
    BatchRemoval();
    for (const DamageEvent& dead : m_deadEventCacheList)
        OnEntityDeadEvent.Invoke(dead);
    PickPass();
    m_displayRequests.ServeEffectRequests(em, s_inSuperPowerSaver);

    auto* ecbSystem = GetWorld().GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>();
    const Ecs::CommandBuffer ecb = ecbSystem->CreateCommandBuffer();
    m_independJobList.clear();
    // While paused the tables of the last running update stay in use.
    if (!BattleFlags::GamePaused())
        RebuildTargetTables();
    // Must follow the rebuild, since it publishes the tables as they are at this moment.
    FillBaseComponentData();
    m_independJobList.push_back(m_displayRequests.ScheduleBars(GetJobs(), em, ecb, Dependency()));
    ScheduleItemEvents(ecb);
    if (auto* pathfinding = GetWorld().GetExistingSystem<PathfindingSystem>())
        pathfinding->AddRecordedPaths(ecb);
    ScheduleRefills();
    ScheduleUpkeep(deltaTime * BattleFlags::GameSpeed(), ecb);

    // The main chain joins the independent jobs, so the combined handle covers both. It is given
    // to the command buffer system as a producer so that playback waits for the jobs that still
    // record into `ecb`.
    m_independJobList.push_back(Dependency());
    Dependency() = Ecs::JobHandle::Combine(m_independJobList);
    ecbSystem->AddProducer(Dependency());
}

void AfterBeginSimulationSystem::DamagePass() {
    // Works on a snapshot, because handling an event can create heal events and add components to
    // the victim or its bars.
    Ecs::EntityManager& em = GetEntityManager();
    m_damageEventQuery.ForEachSnapshot([&](Entity eventEntity, int) {
        const DamageEvent event = em.GetComponent<DamageEvent>(eventEntity);
        const Entity victim = event.victim;
        // Drops hits on a unit whose death was already prevented in this update, on one that is
        // gone or already dead, and on a summon that is being destroyed. None of these reaches the
        // callback, the list or the statistics.
        const bool saved =
            std::any_of(m_avoidDieCacheList.begin(), m_avoidDieCacheList.end(),
                        [&](const AvoidDieComp& avoid) { return avoid.victimEntity == victim; });
        if (saved || !em.Exists(victim) || em.HasComponent<DeadState>(victim) ||
            (em.HasComponent<SummonData>(victim) && em.GetComponent<SummonData>(victim).isDestroy))
            return;
        OnEntityDamageEvent.Invoke(event);
        m_damageEventCacheList.push_back(event);
        const bool friendly = em.HasComponent<FriendForcesTag>(victim);
        if (friendly) {
            ++s_friendBeHitCount;
        } else {
            ++s_enemyBeHitCount;
            m_displayRequests.RequestHitEffect(em, event, m_random);
        }
        // Life was already lowered when the hit was recorded, so the first event of a victim may
        // see the result of several hits. If two hits left the life at -3, the first event decides
        // the death, and a unit that got DeadState is skipped for the second.
        if (em.HasComponent<LifeStateComp>(victim)) {
            LifeStateComp life = em.GetComponent<LifeStateComp>(victim);
            // With s_undead set, a friendly unit is put back to life 1 and DecideDeath is not
            // called, so a death prevention it carries is not used up.
            if (friendly && life.currentLife <= 0.0f && s_undead) {
                life.currentLife = 1.0f;
                em.SetComponent(victim, life);
            } else {
                DecideDeath(event, life);
            }
        }
        AddDamageStatistic(event);
        m_displayRequests.AddDamage(em, event);
    });
}

void AfterBeginSimulationSystem::DecideDeath(const DamageEvent& event, LifeStateComp life) {
    Ecs::EntityManager& em = GetEntityManager();
    const Entity victim = event.victim;
    // A prevention that fires leaves the life above 0, so the decision is taken once: one whose heal
    // would not lift the life above 0 (or is no number) is refused and dropped. The damage pass skips a
    // unit saved earlier in the update.
    if (life.currentLife <= 0.0f) {
        bool prevents = em.HasComponent<AvoidDieComp>(victim);
        AvoidDieComp avoid;
        if (prevents) {
            avoid = em.GetComponent<AvoidDieComp>(victim);
            // The negated comparison also catches a value that is not a number, since every
            // comparison with it is false; isfinite then rules out infinity.
            if (!(avoid.healPoint > 0.0f) || !std::isfinite(avoid.healPoint)) {
                Engine::Debug::LogError(
                    Runtime::Format("death prevention of ability {0} refused: heal point {1}",
                                    avoid.abilityId, avoid.healPoint));
                RemoveLater(Ecs::TypeOf<AvoidDieComp>(), victim);
                prevents = false;
            }
        }
        if (!prevents) {
            EntityDead(victim);
            // EntityDead only queues its removals, so the victim can still be read here. The
            // position is kept for a hostile unit killed by a friendly one that still exists;
            // other deaths leave the ring unchanged.
            if (!em.HasComponent<FriendForcesTag>(victim) && em.HasComponent<Ecs::Translation>(victim) &&
                em.Exists(event.murder) && em.HasComponent<FriendForcesTag>(event.murder)) {
                const float3 pos = em.GetComponent<Ecs::Translation>(victim).Value;
                ++m_cachePosCacheCount;
                m_deadEnemyCachePosArr[size_t(m_cachePosCacheIndex)] = pos.xy();
                m_cachePosCacheIndex = (m_cachePosCacheIndex + 1) % LAST_MONSTER_POS_CACHE_COUNT;
            }
            m_deadEventCacheList.push_back(event);
            return;
        }
        m_avoidDieCacheList.push_back(avoid);
        // The event reports the whole way up from the negative life: with life -30 and a heal
        // point of 50 it says raw life -30 and healed 80, and the unit ends at 50. The life is set
        // directly below, so the heal pass just reports this event and does not heal again.
        HealEvent heal;
        heal.doctor = avoid.srcEntity;
        heal.patient = victim;
        heal.rawLife = life.currentLife;
        heal.healPoint = avoid.healPoint + std::abs(life.currentLife);
        heal.elementType = avoid.elementType;
        heal.srcData = SourceData{uint8_t(EFromType::Ability), avoid.abilityId, avoid.index};
        // Created directly through the entity manager and not through a command buffer, so the
        // heal pass of this same update finds it.
        const Entity healEntity = em.CreateEntity(Ecs::Archetype::Of<HealEvent>());
        em.SetComponent(healEntity, heal);
        life.currentLife = avoid.healPoint;
        // `life` is a copy, so the new value has to be written back. Queuing the removal of
        // AvoidDieComp below makes the prevention good for one use.
        em.SetComponent(victim, life);
        RemoveLater(Ecs::TypeOf<AvoidDieComp>(), victim);
    }
}

// Marks a unit as dead: queues the removal of its life, gives its bars back and enters the dead
// state. Called by the damage pass and by the captain rule; it raises no callback and adds nothing
// to the list of deaths.
void AfterBeginSimulationSystem::EntityDead(Entity victim) {
    Ecs::EntityManager& em = GetEntityManager();
    RemoveLater(Ecs::TypeOf<LifeStateComp>(), victim);
    const bool friendly = em.HasComponent<FriendForcesTag>(victim);
    if (em.HasComponent<HPBarCarrier>(victim)) {
        const Entity bar = em.GetComponent<HPBarCarrier>(victim).hpBar;
        if (em.Exists(bar)) {
            // The bar is disabled before it goes back to the recycler of its side; MP bars share a
            // single recycler. The carrier component is removed even if the bar entity is already
            // gone.
            em.AddComponent<Ecs::Disabled>(bar);
            (friendly ? s_playerHpBarRecycler : s_enemyHpBarRecycler).Recycle(bar);
        }
        RemoveLater(Ecs::TypeOf<HPBarCarrier>(), victim);
    }
    if (em.HasComponent<MPBarCarrier>(victim)) {
        const Entity bar = em.GetComponent<MPBarCarrier>(victim).mpBar;
        if (em.Exists(bar)) {
            em.AddComponent<Ecs::Disabled>(bar);
            s_mpBarRecycler.Recycle(bar);
        }
        RemoveLater(Ecs::TypeOf<MPBarCarrier>(), victim);
    }
    // DeadState is added at once, so later passes of this update can see the death, while the old
    // state's type is returned and queued for the batch. A unit without a role or a shared state
    // just loses its life component.
    if (em.HasComponent<RoleData>(victim) && em.HasComponent<SharedStateComp>(victim))
        RemoveLater(UnitState::ChangeState_Manual(victim, em, DeadState{}), victim);
}

// Looks for the captain's LifeStateComp, which goes in the batch removal after this pass. A
// captain killed in this update therefore still counts as alive here, and its team follows in the
// next one. These deaths have no DamageEvent, so the death callbacks are not raised for them.
void AfterBeginSimulationSystem::CaptainRule() {
    Ecs::EntityManager& em = GetEntityManager();
    m_captainRuleQuery.ForEachSnapshot([&](Entity unit, int) {
        if (!em.HasComponent<LifeStateComp>(em.GetComponent<TeamComp>(unit).captain))
            EntityDead(unit);
    });
}

void AfterBeginSimulationSystem::ReviveWait(float deltaTime) {
    Ecs::EntityManager& em = GetEntityManager();
    m_waitReviveQuery.ForEachSnapshot([&](Entity unit, int) {
        WaitReviveComp wait = em.GetComponent<WaitReviveComp>(unit);
        wait.timer += deltaTime;
        em.SetComponent(unit, wait);
        // Strictly greater: with a total of 3, a timer at exactly 3 waits one more update.
        if (!(wait.timer > wait.totalTime))
            return;
        // The tests that hold a friendly unit back come before WaitReviveComp is removed, so the
        // unit stays in the query and is tried again in each update. A teammate under the captain
        // rule returns once its captain has life again, perhaps later in this very loop.
        const bool friendly = em.HasComponent<FriendForcesTag>(unit);
        if (friendly && s_reviveWhenFriendHeroDead)
            return;
        const Entity captain = em.GetComponent<TeamComp>(unit).captain;
        const bool isCaptain = em.HasComponent<CaptainTag>(unit);
        if (friendly && !isCaptain && s_killAllWhenCaptainDead && !em.HasComponent<LifeStateComp>(captain))
            return;
        em.RemoveComponent<WaitReviveComp>(unit);
        UnitState::ChangeState(unit, em, IdleState{});
        // EntityDead took LifeStateComp away, so it is added anew and not set. Both of its values
        // start at the final maximum life, or at 0 for a unit without PropertyComp.
        const float maxLife = em.HasComponent<PropertyComp>(unit)
                                  ? em.GetComponent<PropertyComp>(unit).finalProperty.maxLife
                                  : 0.0f;
        em.AddComponent(unit, LifeStateComp{maxLife, maxLife});
        // A hostile unit comes back where it lay, with no new bars requested here and no revive
        // callback.
        if (!friendly)
            return;
        float3 pos = em.GetComponent<Ecs::Translation>(unit).Value;
        if (isCaptain) {
            pos = float3(0.0f, -2.0f, 0.0f);
        } else if (captain != unit && em.Exists(captain) && em.HasComponent<Ecs::Translation>(captain)) {
            // Beside the captain, on the side the unit lay, just clear of both colliders.
            const float3 c = em.GetComponent<Ecs::Translation>(captain).Value;
            const float2 d = pos.xy() - c.xy();
            const float radius =
                (em.HasComponent<ColliderComp>(captain) ? em.GetComponent<ColliderComp>(captain).radius
                                                        : 0.5f) +
                (em.HasComponent<ColliderComp>(unit) ? em.GetComponent<ColliderComp>(unit).radius : 0.5f);
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            // Example: captain at (0, 0), unit at (3, 4), radii 0.5 and 0.5. The length is 5, the
            // direction (0.6, 0.8), and the unit lands at (0.72, 0.96), which is 1.2 away. If both
            // stand on one point there is no direction, so the captain's position is used and the
            // division by zero is avoided.
            pos = length == 0.0f ? c : float3(c.xy() + d / length * 1.2f * radius, c.z);
        }
        em.SetComponent(unit, Ecs::Translation{pos});
        // The old bars were given back when the unit died, so new ones are requested at the new
        // position.
        m_displayRequests.AddBars(unit, pos);
        OnEntityReviveEvent.Invoke(ReviveEventData{unit, pos});
    });
}

// One call per component type for all the units queued under it. The lists are emptied at the
// start of the next update.
void AfterBeginSimulationSystem::BatchRemoval() {
    Ecs::EntityManager& em = GetEntityManager();
    for (const auto& [type, entities] : m_removedCacheMap)
        if (!entities.empty())
            em.RemoveComponent(entities, type);
}

// Reports heals and does not apply them: the life was raised when the event was recorded. A
// patient that died in the damage pass is skipped, while one that was saved has no DeadState and
// is reported.
void AfterBeginSimulationSystem::HealPass() {
    Ecs::EntityManager& em = GetEntityManager();
    m_healEventQuery.ForEach<HealEvent>([&](const HealEvent& event) {
        const Entity patient = event.patient;
        if (!em.Exists(patient) || em.HasComponent<DeadState>(patient) ||
            (em.HasComponent<SummonData>(patient) && em.GetComponent<SummonData>(patient).isDestroy))
            return;
        OnEntityHealEvent.Invoke(event);
        m_healEventCacheList.push_back(event);
        AddHealStatistic(event);
        m_displayRequests.AddHeal(em, event);
    });
}

void AfterBeginSimulationSystem::MissPass() {
    Ecs::EntityManager& em = GetEntityManager();
    m_missEventQuery.ForEach<MissEvent>([&](const MissEvent& event) {
        if (!em.Exists(event.victim))
            return;
        OnEntityMissEvent.Invoke(event);
        m_missEventCacheList.push_back(event);
        m_displayRequests.AddMiss(em, event);
    });
}

void AfterBeginSimulationSystem::SpellPass() {
    Ecs::EntityManager& em = GetEntityManager();
    m_spellEventQuery.ForEach<SpellEvent>([&](const SpellEvent& event) {
        const Entity caster = event.self;
        if (!em.Exists(caster))
            return;
        OnEntitySpellEvent.Invoke(event);
        m_spellEventCacheList.push_back(event);
        // Callback and frame list get the casts of both sides; the static list below is for
        // friendly casters. An event without a setting is listed with ability id 0.
        if (!em.HasComponent<FriendForcesTag>(caster))
            return;
        SpellCacheData spell;
        spell.abilityId = event.settingRef.IsCreated() ? event.settingRef->id : 0;
        if (em.HasComponent<RoleData>(caster))
            spell.roleId = em.GetComponent<RoleData>(caster).roleId;
        if (em.HasComponent<Ecs::Translation>(caster))
            spell.spellPos = em.GetComponent<Ecs::Translation>(caster).Value;
        s_friendSpellList.push_back(spell);
    });
}

void AfterBeginSimulationSystem::LinkagePass() {
    m_linkageTriggerEventQuery.ForEach<LinkageTriggerEvent>([&](const LinkageTriggerEvent& event) {
        OnLinkageTriggerEvent.Invoke(event);
        m_linkageTriggerEventCacheList.push_back(event);
        s_friendLinkageTriggerList.push_back(
            {event.settingRef.IsCreated() ? event.settingRef->id : 0, event.elementType, event.domainType,
             event.triggerType, event.domain, event.domainPos, event.trigger, event.triggerPos});
    });
}

// Hands the units over to the spawn manager and does not destroy them itself. The request entities
// are destroyed afterwards, so that each request is handled once.
void AfterBeginSimulationSystem::DestroyPass() {
    if (m_destroyEntityEventQuery.IsEmpty())
        return;
    Ecs::EntityManager& em = GetEntityManager();
    m_destroyEntityEventQuery.ForEachSnapshot([&](Entity eventEntity, int) {
        const Entity unit = em.GetComponent<DestroyEntityEvent>(eventEntity).entity;
        if (m_spawnManager && em.Exists(unit))
            m_spawnManager->Recycle(unit);
    });
    em.DestroyEntity(m_destroyEntityEventQuery);
}

void AfterBeginSimulationSystem::PickPass() {
    Ecs::EntityManager& em = GetEntityManager();
    m_pickItemEventQuery.ForEach<PickItemEvent>(
        [&](const PickItemEvent& event) { OnPickItemEvent.Invoke(event); });
    // Resources are added up by type before they are reported: picks of 5 and 7 of one type give
    // one callback with 12. Items are reported one by one.
    m_pickResourceCacheMap.clear();
    m_pickResourceEventQuery.ForEach<PickResourceEvent>(
        [&](const PickResourceEvent& event) { m_pickResourceCacheMap[event.type] += event.value; });
    em.DestroyEntity(m_pickItemEventQuery);
    em.DestroyEntity(m_pickResourceEventQuery);
    for (const auto& [type, value] : m_pickResourceCacheMap)
        OnPickResourceEvent.Invoke(PickResourceEvent{type, value});
}

// Finds the unit that gets the credit, or null if nobody does: the actor must exist and be
// friendly, and the root must have a role and not be a building.
Entity AfterBeginSimulationSystem::StatisticHero(Entity actor) const {
    const Ecs::EntityManager& em = GetEntityManager();
    if (!em.Exists(actor) || !em.HasComponent<FriendForcesTag>(actor))
        return Entity::Null();
    // Summons and projectiles count for the living unit at the root of their owner chain.
    const Entity root = ClimbOwners(actor, [&](Entity e, Entity& owner) {
        if (!em.HasComponent<OwnerComp>(e))
            return false;
        owner = em.GetComponent<OwnerComp>(e).owner;
        // The climb ends below an owner that no longer exists, so a summon whose owner is gone
        // counts for itself if it has a role, and otherwise for nobody.
        return em.Exists(owner);
    });
    if (!em.HasComponent<RoleData>(root) || em.HasComponent<BuildingTag>(root))
        return Entity::Null();
    return root;
}

// Counts damage dealt to hostile victims. Linkage damage goes under the id of its source and
// returns early, so that it is not counted for a hero as well. Heroes are keyed by configId, so
// units with the same one share a total.
void AfterBeginSimulationSystem::AddDamageStatistic(const DamageEvent& event) {
    const Ecs::EntityManager& em = GetEntityManager();
    if (em.HasComponent<FriendForcesTag>(event.victim))
        return;
    if (ECSUtility::IsLinkageEffect(event.srcData)) {
        s_linkageStatisticMap[event.srcData.id].damageValue += event.damage;
        return;
    }
    const Entity hero = StatisticHero(event.murder);
    if (!hero.IsNull())
        s_heroStatisticMap[em.GetComponent<RoleData>(hero).configId].damageValue += event.damage;
}

void AfterBeginSimulationSystem::AddHealStatistic(const HealEvent& event) {
    if (ECSUtility::IsLinkageEffect(event.srcData)) {
        s_linkageStatisticMap[event.srcData.id].healValue += event.healPoint;
        return;
    }
    const Entity hero = StatisticHero(event.doctor);
    if (!hero.IsNull())
        s_heroStatisticMap[GetEntityManager().GetComponent<RoleData>(hero).configId].healValue +=
            event.healPoint;
}

// Schedules the equip job and then the unequip job, chained in that order, so an item that is
// equipped and unequipped in one update is already in the list when the second job looks for it.
void AfterBeginSimulationSystem::ScheduleItemEvents(Ecs::CommandBuffer ecb) {
    const Ecs::EntityManager& em = GetEntityManager();
    const Ecs::BufferLookup<ItemBuffer> items = em.GetBufferLookup<ItemBuffer>();
    const Ecs::ComponentLookup<RoleData> roles = em.GetComponentLookup<RoleData>();
    // The unit's item list, or null after the error line.
    const auto itemsOf = [&](Entity unit, Ecs::DynamicBuffer<ItemBuffer>& buffer) {
        if (roles.HasComponent(unit) && items.TryGetBuffer(unit, buffer))
            return true;
        Engine::Debug::LogError(Runtime::Format("{0}不存在物品栏 或 不是一个有效角色", unit.index));
        return false;
    };
    Dependency() = GetJobs().ForEach<EquipItemEvent>(
        "EquipItemJob", m_equipItemEventQuery, Ecs::EntityJobMode::SingleWorker,
        [&](Entity eventEntity, int, const EquipItemEvent& event) {
            // Recorded before the checks, so that an event for an unsuitable unit is used up too
            // and its error is not logged again in the next update.
            ecb.DestroyEntity(eventEntity);
            Ecs::DynamicBuffer<ItemBuffer> buffer;
            if (!itemsOf(event.entity, buffer))
                return;
            // Without its setting the item still counts, bonuses and uid, so that unequipping finds it.
            ItemInstance item;
            if (!CoreData::ItemSettingMap.IsCreated() ||
                !CoreData::ItemSettingMap.TryGetValue(event.itemId, item.settingRef))
                Engine::Debug::LogError(
                    Runtime::Format("{0}: item {1} has no setting; equipped without its ability",
                                    event.entity.index, event.itemId));
            item.uid = event.uid;
            item.property = event.perperty;
            // The item is just flagged as newly equipped and the role marked dirty; this job does
            // not apply the bonuses itself.
            item.isBeginEquip = true;
            buffer.Add(ItemBuffer{item});
            roles[event.entity].isItemDirty = true;
        },
        Dependency());
    Dependency() = GetJobs().ForEach<UnequipItemEvent>(
        "UnequipItemJob", m_unequipItemEventQuery, Ecs::EntityJobMode::SingleWorker,
        [&](Entity eventEntity, int, const UnequipItemEvent& event) {
            ecb.DestroyEntity(eventEntity);
            Ecs::DynamicBuffer<ItemBuffer> buffer;
            if (!itemsOf(event.entity, buffer))
                return;
            // Searches from the end, so of several items with the same uid the last one added is
            // taken, and only that one. It is flagged and stays in the list.
            for (int i = buffer.Length() - 1; i >= 0; --i) {
                if (buffer[i].itemInstance.uid == event.uid) {
                    buffer[i].itemInstance.isBeginUnequip = true;
                    roles[event.entity].isItemDirty = true;
                    return;
                }
            }
            Engine::Debug::LogError(
                Runtime::Format("{0}找不到对应的物品: {1}", event.entity.index, event.uid));
        },
        Dependency());
}

// Schedules the storage cleanup, the regeneration and the reaction heals as one chain. Each job
// waits for the one before it, which keeps the several writers of LifeStateComp apart. `deltaTime`
// has already been multiplied by the game speed.
void AfterBeginSimulationSystem::ScheduleUpkeep(float deltaTime, Ecs::CommandBuffer ecb) {
    const Ecs::EntityManager& em = GetEntityManager();
    constexpr bool kReadOnly = true;
    const Ecs::ComponentLookup<Ecs::Translation> positions =
        em.GetComponentLookup<Ecs::Translation>(kReadOnly);
    const Ecs::BufferLookup<EntityStorageBuffer> storages = em.GetBufferLookup<EntityStorageBuffer>();
    Dependency() = GetJobs().ForEach(
        "ClearStorageJob", m_storageQuery, Ecs::EntityJobMode::Parallel,
        [&](Entity e, int) {
            const Ecs::DynamicBuffer<EntityStorageBuffer> storage = storages[e];
            // Runs backwards because RemoveAt moves the later elements down, and those have been
            // visited already. Having a Translation serves as the sign that a stored entity is
            // still there.
            for (int i = storage.Length() - 1; i >= 0; --i)
                if (!positions.HasComponent(storage[i].storageData.entity))
                    storage.RemoveAt(i);
        },
        Dependency());
    // The cleanup above also runs in a paused game; regeneration and reaction heals do not.
    if (BattleFlags::GamePaused())
        return;
    // A regeneration of 5 over 0.04 seconds gives 0.2 life. No HealEvent is recorded, so it
    // appears neither in the statistics nor among the heal callbacks. Dead units have lost
    // LifeStateComp and so are not in the query.
    Dependency() = GetJobs().ForEach<PropertyComp, LifeStateComp>(
        "LifeRegenJob", m_lifeRegenQuery, Ecs::EntityJobMode::Parallel,
        [deltaTime](const PropertyComp& property, LifeStateComp& life) {
            PropertyUtility::ApplyHeal(property.finalProperty.lifeRegen * deltaTime, life);
        },
        Dependency());
    Dependency() = GetJobs().ForEach<PropertyComp, EnergyComp>(
        "EnergyRegenJob", m_energyRegenQuery, Ecs::EntityJobMode::Parallel,
        [deltaTime](const PropertyComp& property, EnergyComp& energy) {
            PropertyUtility::ApplyRegenEnergy(property.finalProperty.energyRegen * deltaTime, energy);
        },
        Dependency());

    // Smaller heals are left out and make no event: 0.004 is ignored, 0.005 counts.
    constexpr float kThreshold = 0.005f;
    const Ecs::ComponentLookup<OwnerComp> owners = em.GetComponentLookup<OwnerComp>(kReadOnly);
    const Ecs::ComponentLookup<PropertyComp> properties = em.GetComponentLookup<PropertyComp>(kReadOnly);
    const Ecs::ComponentLookup<LifeStateComp> lives = em.GetComponentLookup<LifeStateComp>();
    const Ecs::Archetype healArchetype = Ecs::Archetype::Of<HealEvent>();
    // Heals `unit` by `amount` and records the heal it reports for property `kind`.
    const auto heal = [&](Entity unit, LifeStateComp& life, float amount, uint8_t element,
                          EPropertyType kind) {
        const Entity healEntity = ecb.CreateEntity(healArchetype);
        // The event is recorded first, because it holds the life before the heal. It becomes an
        // entity when the command buffer is played back, so a later heal pass reports it, while
        // the life rises right here.
        ecb.SetComponent(healEntity, HealEvent{unit, unit, life.currentLife, amount, false, element,
                                               SourceData{uint8_t(EFromType::Property), int32_t(kind), 0}});
        PropertyUtility::ApplyHeal(amount, life);
    };
    // The unit's life and final properties, when it has both.
    const auto fighter = [&](Entity unit, LifeStateComp*& life, const Property*& property) {
        // A unit that died in this update fails this test, so it cannot be healed back above 0 by
        // its own hits.
        if (!lives.HasComponent(unit) || !properties.HasComponent(unit))
            return false;
        life = &lives[unit];
        property = &properties[unit].finalProperty;
        return true;
    };
    Dependency() = GetJobs().Schedule(
        "HealWhenHitJob",
        [&] {
            // Goes through the hits that the damage pass accepted, so ignored ones pay nothing
            // out. The heals go to the root of the murderer's owner chain: a summon's hit heals
            // its owner.
            for (auto it = m_damageEventCacheList.rbegin(); it != m_damageEventCacheList.rend(); ++it) {
                const DamageEvent& event = *it;
                const Entity root = ClimbOwners(event.murder, [&](Entity e, Entity& owner) {
                    OwnerComp link;
                    if (!owners.TryGetComponent(e, link))
                        return false;
                    owner = link.owner;
                    return true;
                });
                LifeStateComp* life = nullptr;
                const Property* property = nullptr;
                if (!fighter(root, life, property))
                    continue;
                // The bonuses add up as separate heals: a crit with 3 for a crit and 2 for a hit
                // gives two events and 5 life in all.
                if (event.isCrit && property->healWhenCrit >= kThreshold)
                    heal(root, *life, property->healWhenCrit, event.elementType, EPropertyType::HealWhenCrit);
                if (event.isPrecise && property->healWhenPrecise >= kThreshold)
                    heal(root, *life, property->healWhenPrecise, event.elementType,
                         EPropertyType::HealWhenPrecise);
                if (property->healWhenHit >= kThreshold)
                    heal(root, *life, property->healWhenHit, event.elementType, EPropertyType::HealWhenHit);
                // Has to stay last, because a successful call turns `life` and `property` from the
                // attacker to the victim. The blocked heal carries the victim's own element, not
                // that of the hit.
                if (event.isBlocked && fighter(event.victim, life, property) &&
                    property->healWhenBlock >= kThreshold)
                    heal(event.victim, *life, property->healWhenBlock, property->elementType,
                         EPropertyType::HealWhenBlock);
            }
        },
        Dependency());
    // Waits for the hit job, since both change life through the same lookup.
    Dependency() = GetJobs().Schedule(
        "HealWhenDodgeJob",
        [&] {
            for (auto it = m_missEventCacheList.rbegin(); it != m_missEventCacheList.rend(); ++it) {
                LifeStateComp* life = nullptr;
                const Property* property = nullptr;
                if (fighter(it->victim, life, property) && property->healWhenDodge >= kThreshold)
                    heal(it->victim, *life, property->healWhenDodge, property->elementType,
                         EPropertyType::HealWhenDodge);
            }
        },
        Dependency());
}

void AfterBeginSimulationSystem::RebuildTargetTables() {
    // Without a path area the grid may have no cells to sort units into, and the tables are then
    // left as they are.
    if (m_colliderArea.gridCount <= 0)
        return;
    BattleContext::s_validTargetTables.Rebuild(m_friendTargetQuery, m_enemyTargetQuery, GetJobs(),
                                               m_colliderArea);
}

// Builds the shared record in a local and assigns it in one go, so that no value of the previous
// update remains. Without a hero manager the ability level map keeps its default.
void AfterBeginSimulationSystem::FillBaseComponentData() {
    BaseComponentData data;
    data.livingProofArchetype = BuffUpdateSystem::s_livingProofArchetype;
    data.burstEffectArchetype = LinkageTriggerArchetypes::s_burstEffectArchetype;
    data.slashEffectArchetype = LinkageTriggerArchetypes::s_slashEffectArchetype;
    data.entityTemplateMap = EntityData::EntityTemplateMap;
    data.buffSettingMap = CoreData::BuffSettingMap;
    data.abilitySettingMap = CoreData::AbilitySettingMap;
    data.blobCurveMap = CoreData::BlobCurveMap;
    if (m_heroManager)
        data.abilityLevelMap = m_heroManager->HeroAbilityLevelMap();
    data.colliderArea = m_colliderArea;
    data.SetTargetTables(BattleContext::s_validTargetTables);
    s_baseComponentData = data;
}

// Clears and refills the buffer on each holder, also when the list is empty, so that last frame's
// records do not stay behind. The job refers to the query and the list by reference, so both must
// be members and not temporaries. It goes into the independent list and does not extend the main
// chain, which lets refills of different buffer types run side by side.
template <class Buffer, class Record>
void AfterBeginSimulationSystem::ScheduleRefill(const char* name, const Ecs::Query& holders,
                                                const std::vector<Record>& records) {
    const Ecs::BufferLookup<Buffer> buffers = GetEntityManager().GetBufferLookup<Buffer>();
    m_independJobList.push_back(GetJobs().Schedule(
        name,
        [&holders, &records, buffers] {
            holders.ForEach([&](Entity holder, int) {
                const Ecs::DynamicBuffer<Buffer> buffer = buffers[holder];
                buffer.Clear();
                for (const Record& record : records)
                    buffer.Add(Buffer{record});
            });
        },
        Dependency()));
}

// Must come after the passes that fill the lists. The linkage records have holders of their own;
// the other six kinds share the entities that carry all six buffers.
void AfterBeginSimulationSystem::ScheduleRefills() {
    ScheduleRefill<HealEventBuffer>("RefillHealEventJob", m_eventEntityQuery, m_healEventCacheList);
    ScheduleRefill<DamageEventBuffer>("RefillDamageEventJob", m_eventEntityQuery, m_damageEventCacheList);
    ScheduleRefill<DeadEventBuffer>("RefillDeadEventJob", m_eventEntityQuery, m_deadEventCacheList);
    ScheduleRefill<MissEventBuffer>("RefillMissEventJob", m_eventEntityQuery, m_missEventCacheList);
    ScheduleRefill<SpellEventBuffer>("RefillSpellEventJob", m_eventEntityQuery, m_spellEventCacheList);
    ScheduleRefill<AvoidDieEventBuffer>("RefillAvoidDieEventJob", m_eventEntityQuery, m_avoidDieCacheList);
    ScheduleRefill<LinkageTriggerEventBuffer>("RefillLinkageTriggerEventJob", m_linkageTriggerHolderQuery,
                                              m_linkageTriggerEventCacheList);
}

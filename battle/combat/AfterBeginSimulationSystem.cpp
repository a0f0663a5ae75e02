#include "battle/combat/AfterBeginSimulationSystem.h"

#include <algorithm>

#include "battle/world/BattleFlags.h"
#include "battle/world/BuffUpdateSystem.h"
#include "battle/world/CoreData.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/EntityData.h"
#include "battle/world/LinkageEffectSystem.h"
#include "battle/world/PathArea.h"
#include "battle/world/PathfindingSystem.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/World.h"

using Ecs::Entity;

void AfterBeginSimulationSystem::OnCreate() {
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
    m_independJobList.reserve(16);
    s_friendSpellList.reserve(16);
    s_friendLinkageTriggerList.reserve(16);
}

void AfterBeginSimulationSystem::OnDestroy() {
    s_friendSpellList = {};
    s_friendLinkageTriggerList = {};
}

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
    s_heroStatisticMap = {};
    s_linkageStatisticMap = {};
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
    BattleContext::s_validTargetTables.friends.Dispose();
    BattleContext::s_validTargetTables.enemies.Dispose();
    s_baseComponentData = {};
    m_spawnManager = nullptr;
}

void AfterBeginSimulationSystem::OnResetGame() {
    BattleContext::s_validTargetTables.friends.Clear();
    BattleContext::s_validTargetTables.enemies.Clear();
    s_baseComponentData.SetTargetTables(BattleContext::s_validTargetTables);
}

void AfterBeginSimulationSystem::OnStep(float deltaTime) {
    OnUpdateEvent.Invoke(deltaTime);
    if (!BattleFlags::InGame())
        return;

    m_damageEventCacheList.clear();
    m_deadEventCacheList.clear();
    m_healEventCacheList.clear();
    m_missEventCacheList.clear();
    m_spellEventCacheList.clear();
    m_linkageTriggerEventCacheList.clear();
    m_avoidDieCacheList.clear();
    s_friendBeHitCount = 0;
    s_enemyBeHitCount = 0;
    s_friendSpellList.clear();
    s_friendLinkageTriggerList.clear();

    Ecs::EntityManager& em = GetEntityManager();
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
    DestroyPass();
    for (const DamageEvent& dead : m_deadEventCacheList)
        OnEntityDeadEvent.Invoke(dead);
    PickPass();

    auto* ecbSystem = GetWorld().GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>();
    const Ecs::CommandBuffer ecb = ecbSystem->CreateCommandBuffer();
    m_independJobList.clear();
    if (!BattleFlags::GamePaused())
        RebuildTargetTables();
    FillBaseComponentData();
    if (auto* pathfinding = GetWorld().GetExistingSystem<PathfindingSystem>())
        pathfinding->AddRecordedPaths(ecb);
    ScheduleRefills();

    m_independJobList.push_back(Dependency());
    Dependency() = Ecs::JobHandle::Combine(m_independJobList);
    ecbSystem->AddProducer(Dependency());
}

void AfterBeginSimulationSystem::DamagePass() {
    Ecs::EntityManager& em = GetEntityManager();
    m_damageEventQuery.ForEachSnapshot([&](Entity eventEntity, int) {
        const DamageEvent event = em.GetComponent<DamageEvent>(eventEntity);
        const Entity victim = event.victim;
        const bool saved =
            std::any_of(m_avoidDieCacheList.begin(), m_avoidDieCacheList.end(),
                        [&](const AvoidDieComp& avoid) { return avoid.victimEntity == victim; });
        if (saved || !em.Exists(victim) || em.HasComponent<DeadState>(victim) ||
            (em.HasComponent<SummonData>(victim) && em.GetComponent<SummonData>(victim).isDestroy))
            return;
        OnEntityDamageEvent.Invoke(event);
        m_damageEventCacheList.push_back(event);
        if (em.HasComponent<FriendForcesTag>(victim))
            ++s_friendBeHitCount;
        else
            ++s_enemyBeHitCount;
        AddDamageStatistic(event);
    });
}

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
    });
}

void AfterBeginSimulationSystem::MissPass() {
    Ecs::EntityManager& em = GetEntityManager();
    m_missEventQuery.ForEach<MissEvent>([&](const MissEvent& event) {
        if (!em.Exists(event.victim))
            return;
        OnEntityMissEvent.Invoke(event);
        m_missEventCacheList.push_back(event);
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
    m_pickResourceCacheMap.clear();
    m_pickResourceEventQuery.ForEach<PickResourceEvent>(
        [&](const PickResourceEvent& event) { m_pickResourceCacheMap[event.type] += event.value; });
    em.DestroyEntity(m_pickItemEventQuery);
    em.DestroyEntity(m_pickResourceEventQuery);
    for (const auto& [type, value] : m_pickResourceCacheMap)
        OnPickResourceEvent.Invoke(PickResourceEvent{type, value});
}

Entity AfterBeginSimulationSystem::StatisticHero(Entity actor) const {
    const Ecs::EntityManager& em = GetEntityManager();
    if (!em.Exists(actor) || !em.HasComponent<FriendForcesTag>(actor))
        return Entity::Null();
    // Summons and projectiles count for the unit at the root of their owner chain. Broken data may
    // loop: the climb stops before an entity it has seen, and after a bounded number of steps.
    Entity visited[kMaxOwnerSteps + 1] = {actor};
    int count = 1;
    Entity root = actor;
    while (count <= kMaxOwnerSteps && em.HasComponent<OwnerComp>(root)) {
        const Entity owner = em.GetComponent<OwnerComp>(root).owner;
        if (!em.Exists(owner) || std::find(visited, visited + count, owner) != visited + count)
            break;
        visited[count++] = owner;
        root = owner;
    }
    if (!em.HasComponent<RoleData>(root) || em.HasComponent<BuildingTag>(root))
        return Entity::Null();
    return root;
}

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

void AfterBeginSimulationSystem::RebuildTargetTables() {
    if (m_colliderArea.gridCount <= 0)
        return;
    BattleContext::s_validTargetTables.friends.Rebuild(m_friendTargetQuery, GetJobs(), m_colliderArea);
    BattleContext::s_validTargetTables.enemies.Rebuild(m_enemyTargetQuery, GetJobs(), m_colliderArea);
}

void AfterBeginSimulationSystem::FillBaseComponentData() {
    BaseComponentData data;
    data.livingProofArchetype = BuffUpdateSystem::s_livingProofArchetype;
    data.burstEffectArchetype = LinkageEffectSystem::s_burstEffectArchetype;
    data.slashEffectArchetype = LinkageEffectSystem::s_slashEffectArchetype;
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

#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "battle/combat/DisplayRequests.h"
#include "battle/combat/HubEvent.h"
#include "battle/combat/IHeroManager.h"
#include "battle/combat/ISpawnManager.h"
#include "battle/world/Area.h"
#include "battle/world/BaseComponentData.h"
#include "battle/world/BattleContext.h"
#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/EventComponents.h"
#include "battle/world/IListenerSystem.h"
#include "battle/world/SimpleEntityRecycler.h"
#include "platform/ecs/JobHandle.h"
#include "platform/ecs/Query.h"
#include "platform/ecs/Random.h"
#include "platform/ecs/TypeRegistry.h"

// The combat event hub: the first game system after the playback of the previous frame's commands.
// In battle it consumes the event entities the jobs of the previous frame wrote, raises the static
// callbacks, keeps the statistics, rebuilds the per-side target tables and the shared bundle, and
// refills the event entity's buffers for the systems after it. Its structural changes are made at
// once on the main thread; its jobs finish before the next playback of the begin-simulation buffer.
class AfterBeginSimulationSystem final : public BattleSystem, public IListenerSystem {
public:
    struct HeroStatistic {
        float damageValue = 0.0f;
        float healValue = 0.0f;
    };
    struct LinkageStatistic {
        float damageValue = 0.0f;
        float healValue = 0.0f;
    };
    struct SpellCacheData {
        int32_t abilityId = 0;
        int32_t roleId = 0;
        Ecs::Math::float3 spellPos;
    };
    struct LinkageTriggerCacheData {
        int32_t linkageId = 0;
        EElementType elementType{};
        EDomainType domainType{};
        ELinkageTriggerType triggerType{};
        Ecs::Entity domain;
        Ecs::Math::float2 domainPos;
        Ecs::Entity trigger;
        Ecs::Math::float2 triggerPos;
    };
    struct ReviveEventData {
        Ecs::Entity entity;
        Ecs::Math::float3 position;
    };

    static constexpr int LAST_MONSTER_POS_CACHE_COUNT = 10;
    // Owner chains longer than this are taken as broken data: the climb stops there.
    static constexpr int kMaxOwnerSteps = 16;

    // The guard lets every frame through: the update event is raised in battle or not.
    AfterBeginSimulationSystem()
        : BattleSystem({.needsInGame = false, .stopsWhilePaused = false, .time = StepTime::Plain}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<Ecs::SimulationGroup>().First().After<Ecs::FixedStepGroup>().AlwaysUpdate();
    }

    // The game manager's spawn and hero managers, handed over before battle entry; either may be null.
    void SetManagers(ISpawnManager* spawnManager, IHeroManager* heroManager) {
        m_spawnManager = spawnManager;
        m_heroManager = heroManager;
    }

    void OnEnterGame(EGameMode mode) override;
    void OnExitGame() override;
    void OnResetGame() override;

    static inline HubEvent<float> OnUpdateEvent;
    static inline HubEvent<DamageEvent> OnEntityDamageEvent;
    static inline HubEvent<HealEvent> OnEntityHealEvent;
    static inline HubEvent<MissEvent> OnEntityMissEvent;
    static inline HubEvent<SpellEvent> OnEntitySpellEvent;
    static inline HubEvent<LinkageTriggerEvent> OnLinkageTriggerEvent;
    static inline HubEvent<DamageEvent> OnEntityDeadEvent;
    static inline HubEvent<ReviveEventData> OnEntityReviveEvent;
    static inline HubEvent<PickItemEvent> OnPickItemEvent;
    static inline HubEvent<PickResourceEvent> OnPickResourceEvent;
    // Offered to the interpreted code; nothing raises them.
    static inline HubEvent<DropItemEventData> OnEntityDropItemEvent;
    static inline HubEvent<DropResourceEventData> OnEntityDropResourceEvent;

    // Game-mode flags.
    static inline bool s_undead = false;
    static inline bool s_killAllWhenCaptainDead = false;
    static inline bool s_reviveWhenFriendHeroDead = false;
    static inline int32_t s_hideDamageTextMask = 0;
    static inline bool& s_inSuperPowerSaver = BattleContext::s_inSuperPowerSaver;

    // Battle statistics, new at every battle entry and readable until the next.
    static inline std::map<int32_t, HeroStatistic> s_heroStatisticMap;        // by RoleData.configId
    static inline std::map<int32_t, LinkageStatistic> s_linkageStatisticMap;  // by SourceData.id
    // This frame's.
    static inline std::vector<SpellCacheData> s_friendSpellList;
    static inline std::vector<LinkageTriggerCacheData> s_friendLinkageTriggerList;
    static inline int32_t s_friendBeHitCount = 0;
    static inline int32_t s_enemyBeHitCount = 0;

    // The target tables and the shared bundle, valid from the hub's update to its next rebuild, reset
    // or battle exit.
    static inline Ecs::NativeArray<ValidTargetData>& s_validFriendTargets =
        BattleContext::s_validTargetTables.friends.targets;
    static inline Ecs::NativeMultiHashMap<Ecs::Math::int2, ValidTargetData>& s_validFriendTargetWithGridMap =
        BattleContext::s_validTargetTables.friends.gridMap;
    static inline Ecs::NativeArray<ValidTargetData>& s_validEnemyTargets =
        BattleContext::s_validTargetTables.enemies.targets;
    static inline Ecs::NativeMultiHashMap<Ecs::Math::int2, ValidTargetData>& s_validEnemyTargetWithGridMap =
        BattleContext::s_validTargetTables.enemies.gridMap;
    static inline BaseComponentData s_baseComponentData;

    // Pools of disabled bars: HP bars of friendly units, of the others, and energy bars; the bar
    // templates.
    static inline SimpleEntityRecycler& s_playerHpBarRecycler = DisplayRequests::s_playerHpBarRecycler;
    static inline SimpleEntityRecycler& s_enemyHpBarRecycler = DisplayRequests::s_enemyHpBarRecycler;
    static inline SimpleEntityRecycler& s_mpBarRecycler = DisplayRequests::s_mpBarRecycler;
    static inline Ecs::Entity& s_playerHpBarTemplate = DisplayRequests::s_playerHpBarTemplate;
    static inline Ecs::Entity& s_monsterHpBarTemplate = DisplayRequests::s_monsterHpBarTemplate;
    static inline Ecs::Entity& s_mpBarTemplate = DisplayRequests::s_mpBarTemplate;
    // The display request entities: an `EventTag` and one request component each.
    static inline Ecs::Archetype s_displayEventArchetype;

    // The positions of the last enemies killed by friendly units, in slot order (not by age).
    static std::span<const Ecs::Math::float2> GetDeadEnemyCachePos();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnStep(float deltaTime) override;

private:
    void DamagePass();
    // While the victim's life is 0 or less: a death prevention saves it once, else it dies.
    void DecideDeath(const DamageEvent& event, LifeStateComp life);
    void EntityDead(Ecs::Entity victim);
    void CaptainRule();
    void ReviveWait(float deltaTime);
    void RemoveLater(Ecs::TypeId type, Ecs::Entity entity) { m_removedCacheMap[type].push_back(entity); }
    void BatchRemoval();
    void HealPass();
    void MissPass();
    void SpellPass();
    void LinkagePass();
    void DestroyPass();
    void PickPass();
    void AddDamageStatistic(const DamageEvent& event);
    void AddHealStatistic(const HealEvent& event);
    // The hero whose statistics an act by `actor` counts for, or null.
    Ecs::Entity StatisticHero(Ecs::Entity actor) const;
    void RebuildTargetTables();
    void FillBaseComponentData();
    void ScheduleRefills();
    // The equip and unequip requests of the frame, into the units' item lists.
    void ScheduleItemEvents(Ecs::CommandBuffer ecb);
    // The clean-up of remembered entities, then, unpaused, regeneration and the heals on hit and dodge.
    void ScheduleUpkeep(float deltaTime, Ecs::CommandBuffer ecb);
    template <class Buffer, class Record>
    void ScheduleRefill(const char* name, const Ecs::Query& holders, const std::vector<Record>& records);

    DisplayRequests m_displayRequests;
    Ecs::Math::Random m_random;
    ISpawnManager* m_spawnManager = nullptr;
    IHeroManager* m_heroManager = nullptr;
    Area m_colliderArea;

    std::vector<DamageEvent> m_damageEventCacheList;
    std::vector<DamageEvent> m_deadEventCacheList;
    std::vector<HealEvent> m_healEventCacheList;
    std::vector<MissEvent> m_missEventCacheList;
    std::vector<SpellEvent> m_spellEventCacheList;
    std::vector<LinkageTriggerEvent> m_linkageTriggerEventCacheList;
    // Units saved by a death prevention this frame, in the order they were saved.
    std::vector<AvoidDieComp> m_avoidDieCacheList;
    // Component type to the entities it is removed from at the end of the event pass.
    std::map<Ecs::TypeId, std::vector<Ecs::Entity>> m_removedCacheMap;
    std::map<uint8_t, int32_t> m_pickResourceCacheMap;
    std::vector<Ecs::JobHandle> m_independJobList;

    // The dead-enemy ring lives as long as the world: battles neither clear nor reset it.
    static inline std::array<Ecs::Math::float2, LAST_MONSTER_POS_CACHE_COUNT> m_deadEnemyCachePosArr{};
    static inline int32_t m_cachePosCacheIndex = 0;
    static inline int32_t m_cachePosCacheCount = 0;

    Ecs::Query m_teamQuery;
    Ecs::Query m_captainRuleQuery;
    Ecs::Query m_waitReviveQuery;
    Ecs::Query m_damageEventQuery;
    Ecs::Query m_healEventQuery;
    Ecs::Query m_missEventQuery;
    Ecs::Query m_spellEventQuery;
    Ecs::Query m_linkageTriggerEventQuery;
    Ecs::Query m_destroyEntityEventQuery;
    Ecs::Query m_pickItemEventQuery;
    Ecs::Query m_pickResourceEventQuery;
    Ecs::Query m_eventEntityQuery;
    Ecs::Query m_linkageTriggerHolderQuery;
    Ecs::Query m_friendTargetQuery;
    Ecs::Query m_enemyTargetQuery;
    Ecs::Query m_equipItemEventQuery;
    Ecs::Query m_unequipItemEventQuery;
    Ecs::Query m_storageQuery;
    Ecs::Query m_lifeRegenQuery;
    Ecs::Query m_energyRegenQuery;
};

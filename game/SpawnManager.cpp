/*
 * Turns role templates into live battle units and takes departing units back into a pool keyed by
 * template id. OnEnterGame binds the world and entity manager that Spawn, Recycle and OnResetGame
 * dereference without a check, so those three belong between OnEnterGame and OnExitGame. Spawn
 * takes a pooled unit or instantiates the template, then overwrites the state of the earlier life.
 * Recycle and OnResetGame both pass through RecycleInternal, which detaches bars and stored
 * entities before the unit enters its pool.
 */
#include "game/SpawnManager.h"

#include <vector>

#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/combat/PropertyCollectSystem.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CoreData.h"
#include "battle/world/EntityData.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/UnitComponents.h"
#include "game/HeroManager.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/World.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"
#include "tables/RoleInfoConfigWrapper.h"
#include "tables/TableEnums.h"

namespace Manager {

namespace {

using Ecs::Entity;

// Present exactly when `present`.
template <class Tag>
void SetTag(Ecs::EntityManager& em, Entity e, bool present) {
    // Both branches are needed: a pooled unit may still carry the tag from its last life.
    if (present)
        em.AddComponent<Tag>(e);
    else
        em.RemoveComponent<Tag>(e);
}

// A unit without the buffer stays without it; clearing does not add one.
template <class T>
void ClearBuffer(Ecs::EntityManager& em, Entity e) {
    if (em.HasComponent<T>(e))
        em.GetBuffer<T>(e).Clear();
}

// The unit's visual part, which carries its own disabled marker in the pool.
Entity FirstChild(const Ecs::EntityManager& em, Entity e) {
    // Gives the null entity for a missing or empty child list, so callers must test the result.
    if (!em.HasComponent<Ecs::Child>(e))
        return Entity::Null();
    const auto children = em.GetBuffer<Ecs::Child>(e);
    return children.Length() > 0 ? children[0].Value : Entity::Null();
}

// Spawn enables the child together with the unit and RecycleInternal disables it; a child that no
// longer exists is skipped.
void SetChildDisabled(Ecs::EntityManager& em, Entity e, bool disabled) {
    const Entity child = FirstChild(em, e);
    if (!child.IsNull() && em.Exists(child))
        SetTag<Ecs::Disabled>(em, child, disabled);
}

// The rank tag of a monster role; other roles and levels change no tag.
void SetRankTags(Ecs::EntityManager& em, Entity e, const Config::RoleInfoConfigWrapper* role) {
    // Without a role row the unit keeps the tags it already has.
    if (!role || role->m_infoConfig->entity_type != int32_t(Config::ERoleEntityType::Monster))
        return;
    switch (role->m_infoConfig->level) {
        // FixTag is added at this level alone. Levels 1 and 2 do not remove it; a reused boss has
        // already lost it in RecycleInternal.
        case 3:
            em.AddComponent<BossTag>(e);
            em.AddComponent<FixTag>(e);
            em.RemoveComponent<NormalMonsterTag>(e);
            em.RemoveComponent<StrongMonsterTag>(e);
            break;
        case 2:
            em.AddComponent<StrongMonsterTag>(e);
            em.RemoveComponent<NormalMonsterTag>(e);
            em.RemoveComponent<BossTag>(e);
            break;
        case 1:
            em.AddComponent<NormalMonsterTag>(e);
            em.RemoveComponent<StrongMonsterTag>(e);
            em.RemoveComponent<BossTag>(e);
            break;
        default:
            break;
    }
}

// A unit leaves its bar in the hub's pool of that bar's kind.
template <class Carrier>
void ReturnBar(Ecs::EntityManager& em, Entity e, Entity Carrier::*bar, SimpleEntityRecycler& pool) {
    if (!em.HasComponent<Carrier>(e))
        return;
    // The handle is copied out first, because removing the carrier drops it.
    const Entity barEntity = em.GetComponent<Carrier>(e).*bar;
    em.RemoveComponent<Carrier>(e);
    if (barEntity.IsNull() || !em.Exists(barEntity))
        return;
    // The bar is disabled even when its pool has not been created; it is then simply not queued.
    em.AddComponent<Ecs::Disabled>(barEntity);
    if (pool.IsCreated())
        pool.Recycle(barEntity);
}

}  // namespace

SpawnManager::~SpawnManager() {
    DisposeRecyclers();
}

// Dispose is given no entity manager, so pooled entities that must be destroyed have to be drained
// beforehand, as OnExitGame does.
void SpawnManager::DisposeRecyclers() {
    for (auto& [prefabId, recycler] : m_roleRecyclers)
        recycler.Dispose();
    m_roleRecyclers.clear();
}

void SpawnManager::OnCreate(GameManager& gameManager) {
    // A filled slot replaces the whole body below it, including the assignment of members. The
    // same gate opens the other hookable methods.
    if (hotfix_OnCreate) {
        return hotfix_OnCreate.Invoke<void>(this, gameManager);
    }
    m_gameManager = &gameManager;
}

void SpawnManager::OnDestroy() {
    if (hotfix_OnDestroy) {
        return hotfix_OnDestroy.Invoke<void>(this);
    }
}

void SpawnManager::OnBeforeEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                                     std::shared_ptr<IGameModeInitArgs> initArgs) {
    if (hotfix_OnBeforeEnterGame) {
        return hotfix_OnBeforeEnterGame.Invoke<void>(this, world, entityManager, mode, initArgs);
    }
}

void SpawnManager::OnEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                               std::shared_ptr<IGameModeInitArgs> initArgs) {
    if (hotfix_OnEnterGame) {
        return hotfix_OnEnterGame.Invoke<void>(this, world, entityManager, mode, initArgs);
    }
    m_world = &world;
    m_entityManager = &entityManager;
    // Entity handles mean something only in the world that made them, so a new battle starts with
    // no pools.
    DisposeRecyclers();
    // Stays null without a game manager, and both systems below are then handed null.
    std::shared_ptr<HeroManager> heroes;
    if (m_gameManager)
        heroes = m_gameManager->Get<HeroManager>();
    // The systems receive raw pointers while the local shared pointer ends with this method, so
    // the hero manager must be kept alive elsewhere until OnExitGame clears them.
    if (auto* hub = world.GetExistingSystem<AfterBeginSimulationSystem>())
        hub->SetManagers(this, heroes.get());
    if (auto* rebuild = world.GetExistingSystem<PropertyCollectSystem>())
        rebuild->SetHeroManager(heroes.get());
}

void SpawnManager::OnExitGame() {
    if (hotfix_OnExitGame) {
        return hotfix_OnExitGame.Invoke<void>(this);
    }
    // The pools are drained before they are disposed, since the handles are still needed to
    // destroy the entities.
    std::vector<Entity> pooled;
    for (auto& [prefabId, recycler] : m_roleRecyclers) {
        Entity e;
        while (recycler.TryGet(e))
            pooled.push_back(e);
    }
    DisposeRecyclers();
    if (m_entityManager) {
        std::vector<Entity> alive;
        for (const Entity e : pooled) {
            // A pooled unit may have been destroyed meanwhile; only those still existing go into
            // the batch.
            if (m_entityManager->Exists(e))
                alive.push_back(e);
        }
        m_entityManager->DestroyEntity(alive);
    }
    // Clears the raw pointers handed out by OnEnterGame, so that neither system keeps them beyond
    // the battle.
    if (m_world) {
        if (auto* hub = m_world->GetExistingSystem<AfterBeginSimulationSystem>())
            hub->SetManagers(nullptr, nullptr);
        if (auto* rebuild = m_world->GetExistingSystem<PropertyCollectSystem>())
            rebuild->SetHeroManager(nullptr);
    }
    m_world = nullptr;
    m_entityManager = nullptr;
}

SimpleEntityRecycler& SpawnManager::RecyclerOf(int32_t prefabId) {
    // The lookup inserts an empty recycler for a new id, which is then created on first use.
    // References to unordered_map elements survive later insertions, so callers may hold the
    // result while other pools are added.
    SimpleEntityRecycler& recycler = m_roleRecyclers[prefabId];
    if (!recycler.IsCreated())
        recycler = SimpleEntityRecycler(Ecs::Allocator::Persistent);
    return recycler;
}

int SpawnManager::PooledCount(int32_t prefabId) const {
    // Uses find so that asking about an unknown template reports 0 without creating a pool.
    const auto found = m_roleRecyclers.find(prefabId);
    return found == m_roleRecyclers.end() ? 0 : found->second.Count();
}

Entity SpawnManager::Spawn(int32_t prefabId, uint32_t roleLevel, uint32_t propLevel, bool isFriend,
                           bool isCaptain, bool hasCommand, bool autoUseFinalAbility) {
    if (hotfix_Spawn) {
        return hotfix_Spawn.Invoke<Entity>(this, prefabId, roleLevel, propLevel, isFriend, isCaptain,
                                           hasCommand, autoUseFinalAbility);
    }
    Ecs::EntityManager& em = *m_entityManager;
    // Everything the unit needs is looked up before a pooled unit is taken, so a failure leaves the pool
    // as it was.
    Entity prefab;
    if (!EntityData::RoleTemplateMap.IsCreated() ||
        !EntityData::RoleTemplateMap.TryGetValue(prefabId, prefab)) {
        Engine::Debug::LogError(Runtime::Format("SpawnManager.Spawn: no role template {0}", prefabId));
        return Entity::Null();
    }
    // Two ids are in play: prefabId keys the template map and the pools, roleId keys the role
    // table.
    const int32_t roleId = em.GetComponent<RoleData>(prefab).roleId;
    const Config::RoleInfoConfigWrapper::Ptr role = Config::RoleInfoConfigWrapper::FindByRoleId(roleId);
    std::vector<AbilityInstance> abilities;
    // A role without a table row still spawns, with no abilities and unchanged rank tags.
    if (role) {
        for (const int32_t abilityId : role->m_roleConfig->ability_id_list) {
            AbilityInstance instance{};
            if (!CoreData::AbilitySettingMap.IsCreated() ||
                !CoreData::AbilitySettingMap.TryGetValue(abilityId, instance.settingRef)) {
                Engine::Debug::LogError(Runtime::Format(
                    "SpawnManager.Spawn: role {0} of template {1} names ability {2}, which the settings lack",
                    roleId, prefabId, abilityId));
                return Entity::Null();
            }
            abilities.push_back(instance);
        }
    }

    Entity e;
    // A pooled unit comes back disabled, as does its child. Its IdentityComp is kept from its
    // first life.
    if (RecyclerOf(prefabId).TryGet(e)) {
        em.RemoveComponent<Ecs::Disabled>(e);
        SetChildDisabled(em, e, false);
        // The behaviour component is known only by the type index stored here; 0 means none is
        // attached. The one from the last life is removed before the index is reset.
        if (em.HasComponent<SharedBehaviourComp>(e)) {
            SharedBehaviourComp behaviour = em.GetComponent<SharedBehaviourComp>(e);
            if (behaviour.behaviourTypeIndex != 0) {
                em.RemoveComponent(e, Ecs::TypeId(behaviour.behaviourTypeIndex));
                behaviour.behaviourTypeIndex = 0;
                em.SetComponent(e, behaviour);
            }
        }
    } else {
        e = em.Instantiate(prefab);
        // Records the template id, by which Recycle and OnResetGame find the right pool later.
        em.AddComponent(e, IdentityComp{prefabId, {}});
    }

    // Both maxima are copied out before components are added, so nothing relies on this reference
    // staying valid afterwards.
    const Property& property = em.GetComponent<PropertyComp>(e).finalProperty;
    const float maxLife = property.maxLife;
    const float maxEnergy = property.maxEnergy;
    // A unit starts with full life and no energy: maxima of 500 and 100 give {500, 500} and {0,
    // 100}.
    em.AddComponent(e, LifeStateComp{maxLife, maxLife});
    em.AddComponent(e, EnergyComp{0.0f, maxEnergy});

    // Setting one side removes the other, so a template can be reused for either side.
    // RecycleInternal later picks the life bar's pool by this tag.
    if (isFriend) {
        em.AddComponent<FriendForcesTag>(e);
        em.RemoveComponent<EnemyForcesTag>(e);
    } else {
        em.AddComponent<EnemyForcesTag>(e);
        em.RemoveComponent<FriendForcesTag>(e);
        // Multiplying by one and adding zero is neutral, which removes any tint left on a reused
        // unit.
        if (em.HasComponent<MaterialMulColor>(e))
            em.SetComponent(e, MaterialMulColor{{1.0f, 1.0f, 1.0f, 1.0f}});
        if (em.HasComponent<MaterialAddColor>(e))
            em.SetComponent(e, MaterialAddColor{{0.0f, 0.0f, 0.0f, 0.0f}});
    }
    SetTag<CaptainTag>(em, e, isCaptain);
    if (hasCommand)
        em.AddComponent(e, CommandComp{});
    else
        em.RemoveComponent<CommandComp>(e);

    // Read, changed and written back whole, so roleId and the remaining fields keep their values.
    RoleData roleData = em.GetComponent<RoleData>(e);
    roleData.propLevel = propLevel;
    roleData.isItemDirty = true;
    roleData.isPropLevelDirty = true;
    roleData.forceInit = true;
    em.SetComponent(e, roleData);
    SetRankTags(em, e, role.get());

    // After this the buffer exists and holds just the abilities looked up above, in the order of
    // the role's list.
    if (!em.HasComponent<AbilityBuffer>(e))
        em.AddBuffer<AbilityBuffer>(e);
    const auto abilityBuffer = em.GetBuffer<AbilityBuffer>(e);
    abilityBuffer.Clear();
    for (const AbilityInstance& instance : abilities)
        abilityBuffer.Add(AbilityBuffer{instance});
    // The tag is the inverse of the parameter: true leaves the unit without it.
    SetTag<DisableAutoUseFinalAbilityTag>(em, e, !autoUseFinalAbility);

    // Effects, items and shields of the last life must not reach the new one; each is reset only
    // where the unit has the component.
    if (em.HasComponent<NegativeEffectComp>(e))
        em.SetComponent(e, NegativeEffectComp{});
    ClearBuffer<BuffBuffer>(em, e);
    ClearBuffer<ItemBuffer>(em, e);
    ClearBuffer<PropertyAddBuffer>(em, e);
    ClearBuffer<PropertyAddSingleBuffer>(em, e);
    ClearBuffer<ShieldBuffer>(em, e);
    if (em.HasComponent<MovementComp>(e)) {
        em.SetComponent(e, MovementComp{});
        ClearBuffer<PathPointBuffer>(em, e);
    }
    // The current state is a component whose type index is kept here. It is swapped for IdleState,
    // and the index is rewritten to match, with the timers and flags at their start values.
    if (em.HasComponent<SharedStateComp>(e)) {
        const SharedStateComp state = em.GetComponent<SharedStateComp>(e);
        if (!em.HasComponent<IdleState>(e) && state.stateTypeIndex != 0) {
            em.RemoveComponent(e, Ecs::TypeId(state.stateTypeIndex));
            em.AddComponent<IdleState>(e);
        }
        em.SetComponent(e, SharedStateComp{0.0f, false, false, int32_t(Ecs::TypeOf<IdleState>())});
    }
    return e;
}

void SpawnManager::Recycle(Entity entity) {
    if (hotfix_Recycle) {
        return hotfix_Recycle.Invoke<void>(this, entity);
    }
    Ecs::EntityManager& em = *m_entityManager;
    // The unit must carry the IdentityComp that Spawn gave it, as its pool is chosen by that.
    SimpleEntityRecycler& recycler = RecyclerOf(em.GetComponent<IdentityComp>(entity).prefabId);
    RecycleInternal(em, entity, true);
    em.AddComponent<Ecs::Disabled>(entity);
    recycler.Recycle(entity);
}

// Undoes the unit's ties to other entities but neither disables nor queues the unit itself; both
// callers do that.
void SpawnManager::RecycleInternal(Ecs::EntityManager& em, Entity entity, bool destroyLivingProof) {
    if (hotfix_RecycleInternal) {
        return hotfix_RecycleInternal.Invoke<void>(em, entity, destroyLivingProof);
    }
    // FriendForcesTag must still be on the unit here, as it decides which pool gets the bar.
    ReturnBar(em, entity, &HPBarCarrier::hpBar,
              em.HasComponent<FriendForcesTag>(entity) ? AfterBeginSimulationSystem::s_playerHpBarRecycler
                                                       : AfterBeginSimulationSystem::s_enemyHpBarRecycler);
    ReturnBar(em, entity, &MPBarCarrier::mpBar, AfterBeginSimulationSystem::s_mpBarRecycler);
    if (em.HasComponent<EntityStorageBuffer>(entity)) {
        const auto storage = em.GetBuffer<EntityStorageBuffer>(entity);
        if (destroyLivingProof) {
            // Handles are collected before anything is destroyed, so the buffer is not read while
            // entities go away. It is fetched again below for the same reason.
            std::vector<Entity> proofs;
            for (int i = storage.Length() - 1; i >= 0; --i) {
                const StorageData& data = storage[i].storageData;
                if (data.useType == uint8_t(EStorageUseType::LivingProof) && em.Exists(data.entity))
                    proofs.push_back(data.entity);
            }
            for (const Entity proof : proofs) {
                // Checked again because the same entity may be listed twice or have gone with an
                // earlier one.
                if (em.Exists(proof))
                    em.DestroyEntity(proof);
            }
        }
        // Cleared in both modes; with destroyLivingProof false the entities live on and just the
        // handles are dropped.
        em.GetBuffer<EntityStorageBuffer>(entity).Clear();
    }
    em.RemoveComponent<CameraCenterTag>(entity);
    em.RemoveComponent<CommandComp>(entity);
    em.RemoveComponent<FixTag>(entity);
    SetChildDisabled(em, entity, true);
}

void SpawnManager::OnResetGame() {
    if (hotfix_OnResetGame) {
        return hotfix_OnResetGame.Invoke<void>(this);
    }
    Ecs::EntityManager& em = *m_entityManager;
    const Ecs::Query roles = em.CreateQuery(Ecs::QueryDesc().All<RoleData>());
    // Copied out first, because the units are changed while the list is walked.
    const std::vector<Entity> units(roles.Entities().begin(), roles.Entities().end());
    em.AddComponent(units, Ecs::TypeOf<Ecs::Disabled>());
    // Walks backwards, so with units A, B, C of one template and an empty pool, C is queued first
    // and is the first to be reused.
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        SimpleEntityRecycler& recycler = RecyclerOf(em.GetComponent<IdentityComp>(*it).prefabId);
        RecycleInternal(em, *it, false);
        recycler.Recycle(*it);
    }
}

}  // namespace Manager

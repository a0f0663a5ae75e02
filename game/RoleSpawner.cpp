/*
 * Turns hero data and prefab ids into battle entities with a position, a team and a behaviour.
 * SpawnCaptain and SpawnTeammate choose the behaviour and share SpawnPlayerPhase2 for the rest;
 * SpawnMonster does its shorter setup alone. The captain has to come first, because teammates
 * store its entity and by default appear beside it. ChangeCaptain later moves the lead to a living
 * teammate's entity. When the spawn manager yields a null entity, it is returned before any
 * component is added.
 */
#include "game/RoleSpawner.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CoreData.h"
#include "battle/world/EventComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/UnitComponents.h"
#include "game/HeroManager.h"
#include "game/SpawnManager.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Random.h"
#include "platform/ecs/TypeRegistry.h"

namespace GameState::NormalMode {

namespace {

using Ecs::Entity;
using Hub = AfterBeginSimulationSystem;

// The role's behaviour distances; none when the settings lack its role config.
RoleConfig RoleConfigOf(const Ecs::EntityManager& em, Entity unit) {
    Ecs::BlobRef<RoleConfig> config;
    // The order of the tests matters: the map must exist before the lookup, and the reference must
    // be found and created before it is read.
    if (em.HasComponent<RoleData>(unit) && CoreData::RoleConfigMap.IsCreated() &&
        CoreData::RoleConfigMap.TryGetValue(em.GetComponent<RoleData>(unit).configId, config) &&
        config.IsCreated())
        return {
            {}, config->fightRadius, config->attackRange, config->FAPMaxDistance, config->FAPBackDistance};
    return {};
}

// Installs a behaviour and names it in the unit's behaviour record.
template <class B>
void SetBehaviour(Ecs::EntityManager& em, Entity unit, const B& behaviour) {
    em.AddComponent(unit, behaviour);
    // ChangeCaptain reads this index to know which behaviour component to remove. A behaviour
    // added without it would stay on the unit beside its successor.
    em.AddComponent(unit, SharedBehaviourComp{int32_t(Ecs::TypeOf<B>())});
}

// The captain does not collide with units of the player's layer.
void StopCollidingWithPlayers(Ecs::EntityManager& em, Entity unit) {
    if (!em.HasComponent<ColliderComp>(unit))
        return;
    ColliderComp collider = em.GetComponent<ColliderComp>(unit);
    // Clears the player bit and keeps the other layers: if that bit were 2, a mask of 7 would
    // become 5.
    collider.collidesWith &= uint8_t(~uint8_t(ColliderComp::EColliderLayer::Player));
    em.SetComponent(unit, collider);
}

void SetPosition(Ecs::EntityManager& em, Entity unit, Ecs::Math::float2 pos) {
    em.AddComponent(unit, Ecs::Translation{{pos.x, pos.y, 0.0f}});
}

}  // namespace

// The hook runs after the members are set and adds to the native setup instead of replacing it.
// The entity manager is kept as a pointer, so it must outlive the spawner.
RoleSpawner::RoleSpawner(Manager::GameManager& gameManager, Ecs::EntityManager& entityManager)
    : m_heroManager(gameManager.Get<Manager::HeroManager>()),
      m_spawnManager(gameManager.Get<Manager::SpawnManager>()),
      m_entityManager(&entityManager) {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this, gameManager, entityManager);
    }
}

void RoleSpawner::OnCreate() {
    if (hotfix_OnCreate) {
        return hotfix_OnCreate.Invoke<void>(this);
    }
}

void RoleSpawner::OnDestroy() {
    if (hotfix_OnDestroy) {
        return hotfix_OnDestroy.Invoke<void>(this);
    }
}

void RoleSpawner::OnReset() {
    if (hotfix_OnReset) {
        return hotfix_OnReset.Invoke<void>(this);
    }
}

// Needs relative data with its hero info set, since the prefab id is read from there.
Entity RoleSpawner::SpawnCaptain(std::shared_ptr<Manager::HeroRelativeData> relativeData, uint8_t teamIndex,
                                 Ecs::Math::float2 pos) {
    if (hotfix_SpawnCaptain) {
        return hotfix_SpawnCaptain.Invoke<Entity>(this, relativeData, teamIndex, pos);
    }
    Ecs::EntityManager& em = *m_entityManager;
    const Entity unit = m_spawnManager->Spawn(relativeData->m_heroInfo->prefabId, relativeData->Level(), 0,
                                              true, true, true, relativeData->IsAutoUseFinalAbility());
    if (unit.IsNull())
        return unit;
    const RoleConfig config = RoleConfigOf(em, unit);
    SetBehaviour(em, unit, PatrolBehaviour{config.fightRadius, config.attackRange});
    em.AddComponent<CameraCenterTag>(unit);
    StopCollidingWithPlayers(em, unit);
    // The unit is passed as its own captain, so its TeamComp points to itself. The relative data
    // is moved away here and must not be used afterwards.
    SpawnPlayerPhase2(em, unit, pos, std::move(relativeData), unit, teamIndex);
    return unit;
}

// The captain must already be spawned: its entity goes into the follow behaviour and the team, and
// its translation is the centre of the default place.
Entity RoleSpawner::SpawnTeammate(std::shared_ptr<Manager::HeroRelativeData> relativeData, Entity captain,
                                  uint8_t teamIndex, bool isAssignPos, Ecs::Math::float2 assignPos) {
    if (hotfix_SpawnTeammate) {
        return hotfix_SpawnTeammate.Invoke<Entity>(this, relativeData, captain, teamIndex, isAssignPos,
                                                   assignPos);
    }
    Ecs::EntityManager& em = *m_entityManager;
    const Entity unit = m_spawnManager->Spawn(relativeData->m_heroInfo->prefabId, relativeData->Level(), 0,
                                              true, false, false, relativeData->IsAutoUseFinalAbility());
    if (unit.IsNull())
        return unit;
    const RoleConfig config = RoleConfigOf(em, unit);
    SetBehaviour(em, unit,
                 FollowAndPatrolBehaviour{captain, uint8_t(FollowAndPatrolBehaviour::State::Warning),
                                          config.FAPMaxDistance, config.FAPBackDistance, config.fightRadius,
                                          config.attackRange});
    Ecs::Math::float2 pos = assignPos;
    if (!isAssignPos) {
        Ecs::Math::Random random(Ecs::Math::Random::GenerateSeed());
        // Without an assigned place the teammate lands at a random angle on a circle of radius 0.5
        // around the captain. A captain at (2, 3) and an angle of 0 give (2.5, 3); a captain
        // without a translation counts as standing at the origin.
        const float angle = random.NextFloat(0.0f, 2.0f * std::numbers::pi_v<float>);
        const Ecs::Math::float3 center = em.HasComponent<Ecs::Translation>(captain)
                                             ? em.GetComponent<Ecs::Translation>(captain).Value
                                             : Ecs::Math::float3{};
        pos = {center.x + 0.5f * std::cos(angle), center.y + 0.5f * std::sin(angle)};
    }
    SpawnPlayerPhase2(em, unit, pos, std::move(relativeData), captain, teamIndex);
    return unit;
}

// The setup shared by captain and teammates: place, team, equipment, artifact, ability levels and
// the two bars. The behaviour is already installed when it runs.
void RoleSpawner::SpawnPlayerPhase2(Ecs::EntityManager& em, Entity unit, Ecs::Math::float2 pos,
                                    std::shared_ptr<Manager::HeroRelativeData> relativeData, Entity captain,
                                    uint8_t teamIndex) {
    if (hotfix_SpawnPlayerPhase2) {
        return hotfix_SpawnPlayerPhase2.Invoke<void>(this, em, unit, pos, relativeData, captain, teamIndex);
    }
    SetPosition(em, unit, pos);
    em.AddComponent(unit, TeamComp{teamIndex, captain});
    // Each item becomes an event on an entity of its own, carrying the unit and the item's total
    // property; the unit's property buffer is not written for equipment here.
    for (const auto& [part, item] : relativeData->m_equippedItemDict) {
        em.AddComponent(em.CreateEntity(),
                        EquipItemEvent{unit, item->rawInfo->uid, item->configItem->id, item->totalProperty});
    }
    // The artifact takes another way than equipment: its total goes straight into the unit's
    // property buffer, and is skipped if the unit has none.
    if (relativeData->m_artifactData && em.HasComponent<PropertyAddBuffer>(unit))
        em.GetBuffer<PropertyAddBuffer>(unit).Add({relativeData->m_artifactData->totalProperty});
    // One pair of levels serves all abilities: x is for the basic attack, y for both the final
    // ability and the extended basic attack.
    const Ecs::Math::int2 levels = m_heroManager->GetHeroAbilityLevels(relativeData->m_heroInfo->id);
    if (em.HasComponent<AbilityBuffer>(unit)) {
        const auto abilities = em.GetBuffer<AbilityBuffer>(unit);
        for (int i = abilities.Length() - 1; i >= 0; --i) {
            // Taken by reference, so the level is written into the buffer itself.
            AbilityInstance& instance = abilities[i].abilityInstance;
            switch (EAbilityType(instance.settingRef->abilityType)) {
                case EAbilityType::BasicAttack:
                    instance.level = uint8_t(levels.x);
                    break;
                case EAbilityType::FinalAbility:
                case EAbilityType::BasicAttackEx:
                    instance.level = uint8_t(levels.y);
                    break;
                // Other ability types keep the level they were spawned with.
                default:
                    break;
            }
        }
    }
    // A unit without this component uses the default offsets.
    const CommonData offsets =
        em.HasComponent<CommonData>(unit) ? em.GetComponent<CommonData>(unit) : CommonData{};
    // The bars are requested through event entities that name the unit. Their position is the
    // spawn place raised by the offset: y 3 with an offset of 1.5 gives 4.5.
    const Entity hp = em.CreateEntity(Hub::s_displayEventArchetype);
    em.AddComponent(hp, HPBarDisplayEvent{{pos.x, pos.y + offsets.hpBarOffset, -7.0f}, 1.0f, unit});
    const Entity mp = em.CreateEntity(Hub::s_displayEventArchetype);
    em.AddComponent(mp, MPBarDisplayEvent{{pos.x, pos.y + offsets.mpBarOffset, -7.0f}, 1.0f, unit});
}

// Moves the captain's tag, command and camera focus from one unit to the other and changes the new
// captain's behaviour. Only the two given entities are touched.
void RoleSpawner::ChangeCaptain(Entity teammate, Entity oldCaptain) {
    if (hotfix_ChangeCaptain) {
        return hotfix_ChangeCaptain.Invoke<void>(this, teammate, oldCaptain);
    }
    Ecs::EntityManager& em = *m_entityManager;
    em.RemoveComponent<CaptainTag>(oldCaptain);
    em.RemoveComponent<CommandComp>(oldCaptain);
    em.RemoveComponent<CameraCenterTag>(oldCaptain);
    em.AddComponent<CaptainTag>(teammate);
    em.AddComponent(teammate, CommandComp{});
    if (em.HasComponent<SharedBehaviourComp>(teammate)) {
        const int32_t behaviour = em.GetComponent<SharedBehaviourComp>(teammate).behaviourTypeIndex;
        // Index 0 means no behaviour is recorded. The old behaviour has to go before SetBehaviour
        // overwrites the record, or its type would be lost and the unit would keep following as
        // well as patrolling.
        if (behaviour != 0)
            em.RemoveComponent(teammate, Ecs::TypeId(behaviour));
    }
    const RoleConfig config = RoleConfigOf(em, teammate);
    SetBehaviour(em, teammate, PatrolBehaviour{config.fightRadius, config.attackRange});
    em.AddComponent<CameraCenterTag>(teammate);
    // Repeats what SpawnCaptain does, as a teammate is spawned without this change to its
    // collider.
    StopCollidingWithPlayers(em, teammate);
}

// Adds no growth of its own: a caller that wants it puts it into the returned unit's property
// buffer, as TestSpawn does.
Entity RoleSpawner::SpawnMonster(int32_t prefabId, Ecs::Math::float2 position) {
    if (hotfix_SpawnMonster) {
        return hotfix_SpawnMonster.Invoke<Entity>(this, prefabId, position);
    }
    Ecs::EntityManager& em = *m_entityManager;
    const Entity unit = m_spawnManager->Spawn(prefabId, 0, 0, false, false, false, true);
    if (unit.IsNull())
        return unit;
    SetPosition(em, unit, position);
    // Monsters share team 255 and have no captain, whereas heroes carry the caller's team index
    // and a captain entity.
    em.AddComponent(unit, TeamComp{255, Entity::Null()});
    SetBehaviour(em, unit, FollowNearestPlayerBehaviour{RoleConfigOf(em, unit).attackRange});
    return unit;
}

}  // namespace GameState::NormalMode

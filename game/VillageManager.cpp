/*
 * Runs the village around a battle: it places the village object once, turns the worker templates
 * into entities at each battle entry, and spawns, removes and adjusts workers at the buildings.
 * OnBeforeEnterGame has to run before Open or Spawn, because it supplies the entity manager, the
 * templates and the building points. Open passes the requested counts to Spawn, which records a
 * worker both in a flat list and in stacks by building and worker id. Trace leads from a world
 * position back to a building id.
 */
#include "game/VillageManager.h"

#include <algorithm>
#include <span>
#include <utility>

#include "game/BuildingData.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/TemplateConversion.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/StringHash.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Format.h"
#include "resources/TavrixResourceMgr.h"

namespace Manager {

using NsLib::ResMgr::ResourceCacheType;

bool VillageManager::IsOpened() const {
    // A filled hotfix slot replaces the whole body, here and in the other methods that begin this
    // way, so a replacement must itself keep the state that the skipped lines would have changed.
    if (hotfix_get_IsOpened) {
        return hotfix_get_IsOpened.Invoke<bool>(this);
    }
    return m_isOpened;
}

Engine::Ptr<Engine::Transform> VillageManager::EnvRoot() const {
    if (hotfix_get_EnvRoot) {
        return hotfix_get_EnvRoot.Invoke<Engine::Ptr<Engine::Transform>>(this);
    }
    return m_envRoot;
}

Engine::Ptr<Engine::Transform> VillageManager::BuildingRoot() const {
    if (hotfix_get_BuildingRoot) {
        return hotfix_get_BuildingRoot.Invoke<Engine::Ptr<Engine::Transform>>(this);
    }
    return m_buildingRoot;
}

// Only prepares the containers; the village object waits for a battle entry. The 256 is a reserve,
// not a limit.
void VillageManager::OnCreate(GameManager& manager) {
    if (hotfix_OnCreate) {
        return hotfix_OnCreate.Invoke<void>(this, manager);
    }
    m_spawnedEntityList.clear();
    m_spawnedEntityList.reserve(256);
    m_spawnedId2EntityListDict.clear();
    m_spawnedId2EntityListDict.reserve(256);
}

// Forgets the workers without destroying their entities.
void VillageManager::OnDestroy() {
    if (hotfix_OnDestroy) {
        return hotfix_OnDestroy.Invoke<void>(this);
    }
    m_spawnedEntityList = {};
    m_spawnedId2EntityListDict.clear();
    if (m_isInit) {
        Engine::Object::Destroy(m_villageObj);
        m_villageObj = nullptr;
        m_envRoot = nullptr;
        m_buildingRoot = nullptr;
        // The references depend on the store, so they are dropped before it releases its data.
        m_gotoLocationRefDict.clear();
        m_locationStore.ReleaseAll();
        m_isInit = false;
    }
    // Outside the check, because LoadWorkers fills the table even when the village object is
    // missing.
    m_villageWorkerPrefabDict.reset();
}

void VillageManager::OnBeforeEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                                       std::shared_ptr<IGameModeInitArgs> initArgs) {
    if (hotfix_OnBeforeEnterGame) {
        return hotfix_OnBeforeEnterGame.Invoke<void>(this, world, entityManager, mode, initArgs);
    }
    // Spawn, Close and the other worker operations go through this member, so it has to be renewed
    // for each battle's world.
    m_entityManager = entityManager;
    // The village object outlasts a battle, while the worker templates are converted again for the
    // world given here.
    if (!m_isInit)
        SetUpVillage();
    LoadWorkers(world);
}

// Checks the template, places one instance and gives each building its id and points. A missing
// template is logged and tolerated, a malformed one throws; either way m_isInit stays false.
void VillageManager::SetUpVillage() {
    const auto prefab =
        TavrixResourceMgr::Load<Engine::WorldObject>(kVillagePath, ResourceCacheType::rctRefAdd);
    if (!prefab) {
        // Without its object the village stays closed; the next entry tries again.
        Engine::Debug::LogError(
            Runtime::Format("VillageManager: the village \"{0}\" is missing", kVillagePath));
        return;
    }
    // Checked before anything is kept, so a broken asset leaves the village not set up.
    const auto broken = [](const char* what) {
        return Runtime::InvalidOperationException(
            Runtime::Format("VillageManager: the village \"{0}\" {1}", kVillagePath, what));
    };
    const Engine::Ptr<Engine::Transform> envTemplate = prefab->GetTransform()->Find("Environment");
    if (!envTemplate)
        throw broken("has no child \"Environment\"");
    const Engine::Ptr<Engine::Transform> buildingTemplate = envTemplate->Find("Building");
    if (!buildingTemplate)
        throw broken("has no child \"Environment/Building\"");
    for (int i = 0; i < buildingTemplate->ChildCount(); ++i) {
        if (!buildingTemplate->GetChild(i)->GetComponent<BuildingData>())
            throw broken(Runtime::Format("has a building without BuildingData at {0}", i).c_str());
    }

    m_villageObj = Engine::WorldObject::Instantiate(Engine::Ptr<Engine::WorldObject>(prefab));
    if (!m_villageObj)
        throw Runtime::InvalidOperationException("VillageManager: no application to place the village in");
    // Set as soon as the instance exists, so that OnDestroy removes it even if a later line
    // throws.
    m_isInit = true;
    // Looked up again, since the transforms found above belong to the template and not to the
    // instance.
    m_envRoot = m_villageObj->GetTransform()->Find("Environment");
    m_buildingRoot = m_envRoot->Find("Building");
    for (int i = m_buildingRoot->ChildCount() - 1; i >= 0; --i) {
        // Ids follow the child order from 1: child 0 becomes building 1, child 4 building 5.
        // Reordering the buildings in the asset therefore changes their ids.
        const int32_t id = i + 1;
        const Engine::Ptr<BuildingData> building = m_buildingRoot->GetChild(i)->GetComponent<BuildingData>();
        building->id = id;
        const std::span<const Ecs::Math::float2> points(building->posList);
        m_gotoLocationRefDict[id] = m_locationStore.Create<GotoLocationData>(
            [points](Ecs::BlobBuilder& builder, GotoLocationData& data) {
                data.posArr = builder.Array(points);
            });
    }
}

void VillageManager::LoadWorkers(Ecs::World& world) {
    const auto templates = TavrixResourceMgr::LoadAllWorldObject(kWorkerFolder, ResourceCacheType::rctRefAdd);
    // Emplaced before the check, so a missing folder leaves an empty table and not the previous
    // one.
    m_villageWorkerPrefabDict.emplace();
    if (!templates) {
        Engine::Debug::LogWarning(
            Runtime::Format("VillageManager: the folder {0} lists no workers", kWorkerFolder));
        return;
    }
    m_villageWorkerPrefabDict->reserve(templates->size());
    for (const auto& object : *templates) {
        if (!object)
            continue;  // the carrier has logged the broken entry
        // The key is the hash of the object's name, which callers pass as workerPrefabId; of two
        // objects with the same name, the later one replaces the earlier.
        const Ecs::Entity entity =
            Ecs::TemplateConversion::ConvertHierarchy(*object, Ecs::ConversionSettings::FromWorld(world));
        (*m_villageWorkerPrefabDict)[Engine::StringHash(object->Name())] = entity;
    }
}

// Acts only through a hotfix; the preparation is done in OnBeforeEnterGame.
void VillageManager::OnEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                                 std::shared_ptr<IGameModeInitArgs> initArgs) {
    if (hotfix_OnEnterGame) {
        return hotfix_OnEnterGame.Invoke<void>(this, world, entityManager, mode, initArgs);
    }
}

// Without a hotfix, a reset leaves the workers and the open state as they are.
void VillageManager::OnResetGame() {
    if (hotfix_OnResetGame) {
        return hotfix_OnResetGame.Invoke<void>(this);
    }
}

void VillageManager::OnExitGame() {
    if (hotfix_OnExitGame) {
        return hotfix_OnExitGame.Invoke<void>(this);
    }
    // From here on Spawn returns early, until the next battle entry loads the table again.
    m_villageWorkerPrefabDict.reset();
}

// Null counts open the village without workers, a null set marks no building as violent, and a
// count of zero or less spawns nobody.
void VillageManager::Open(std::shared_ptr<const VillageSpawnCounts> spawnedId2EntityListDict,
                          std::shared_ptr<const FactoryIdSet> violentFactoryIdSet) {
    if (hotfix_Open) {
        return hotfix_Open.Invoke<void>(this, spawnedId2EntityListDict, violentFactoryIdSet);
    }
    m_spawnedId2EntityListDict.clear();
    m_violentBuildingIdSet.clear();
    if (violentFactoryIdSet) {
        // Building ids are one higher than factory ids: factory 0 is building 1. The set is filled
        // before the spawning below, because Spawn reads it.
        for (const int32_t factoryId : *violentFactoryIdSet)
            m_violentBuildingIdSet.insert(factoryId + 1);
    }
    // One generator serves all the spawns, so the workers take successive draws from one sequence.
    Ecs::Math::Random random(Ecs::Math::Random::GenerateSeed());
    if (spawnedId2EntityListDict) {
        for (const auto& [buildingId, counts] : *spawnedId2EntityListDict) {
            for (const auto& [workerPrefabId, count] : counts) {
                for (int32_t i = 0; i < count; ++i)
                    Spawn(buildingId, workerPrefabId, random);
            }
        }
    }
    m_isOpened = true;
}

// Places one worker at a random point of its building and lists it. Without loaded templates, with
// an unknown id or without points it returns silently and leaves the generator untouched.
void VillageManager::Spawn(int32_t buildingId, int32_t workerPrefabId, Ecs::Math::Random& random) {
    if (hotfix_Spawn) {
        return hotfix_Spawn.Invoke<void>(this, buildingId, workerPrefabId, IL::Ref(random));
    }
    if (!m_villageWorkerPrefabDict)
        return;
    const auto prefab = m_villageWorkerPrefabDict->find(workerPrefabId);
    const auto location = m_gotoLocationRefDict.find(buildingId);
    if (prefab == m_villageWorkerPrefabDict->end() || location == m_gotoLocationRefDict.end())
        return;
    const GotoLocationData& points = location->second.Value();
    if (points.posArr.Length() == 0)
        return;  // nowhere to stand
    const Ecs::Entity worker = m_entityManager.Instantiate(prefab->second);
    const int32_t count = points.posArr.Length();
    // Start and target are drawn separately and can be the same point; with a single point they
    // always are.
    const Ecs::Math::float2 start = points.posArr[random.NextInt(count)];
    m_entityManager.SetComponent(worker, Ecs::Translation{{start.x, start.y, 0.0f}});
    GoBehaviour behaviour;
    behaviour.locationRef = location->second;
    behaviour.target = points.posArr[random.NextInt(count)];
    // A draw of 0.5 gives a wait of 1.5; the random factor keeps workers from all setting off
    // together.
    behaviour.waitTime = random.NextFloat() * 3.0f;
    behaviour.isVolient = m_violentBuildingIdSet.contains(buildingId);
    m_entityManager.AddComponent(worker, behaviour);
    // Has to name the same behaviour type as the component added above.
    m_entityManager.SetComponent(worker, SharedBehaviourComp{int32_t(Ecs::TypeOf<GoBehaviour>())});
    // Both records are needed: Close destroys from the flat list, while Remove and ClearBuilding
    // look workers up by building.
    m_spawnedEntityList.push_back(worker);
    m_spawnedId2EntityListDict[buildingId][workerPrefabId].push_back(worker);
}

// The village object stays in place, and the violent marks are kept until the next Open.
void VillageManager::Close() {
    if (hotfix_Close) {
        return hotfix_Close.Invoke<void>(this);
    }
    if (!m_spawnedEntityList.empty())
        m_entityManager.DestroyEntity(std::span<const Ecs::Entity>(m_spawnedEntityList));
    m_spawnedEntityList.clear();
    m_spawnedId2EntityListDict.clear();
    m_isOpened = false;
}

// Searches the flat list linearly and ignores a worker that is not there. It has to accompany a
// removal from a stack, or Close would destroy the same entity again.
void VillageManager::Unlist(Ecs::Entity worker) {
    const auto found = std::find(m_spawnedEntityList.begin(), m_spawnedEntityList.end(), worker);
    if (found != m_spawnedEntityList.end())
        m_spawnedEntityList.erase(found);
}

// Takes away the worker of this kind that was spawned last at the building; unknown ids are
// ignored.
void VillageManager::Remove(int32_t buildingId, int32_t workerPrefabId) {
    if (hotfix_Remove) {
        return hotfix_Remove.Invoke<void>(this, buildingId, workerPrefabId);
    }
    const auto building = m_spawnedId2EntityListDict.find(buildingId);
    if (building == m_spawnedId2EntityListDict.end())
        return;
    const auto stack = building->second.find(workerPrefabId);
    // An emptied stack has nothing to remove.
    if (stack == building->second.end() || stack->second.empty())
        return;
    const Ecs::Entity worker = stack->second.back();
    stack->second.pop_back();
    Unlist(worker);
    m_entityManager.DestroyEntity(worker);
}

void VillageManager::ClearBuilding(int32_t buildingId) {
    if (hotfix_ClearBuilding) {
        return hotfix_ClearBuilding.Invoke<void>(this, buildingId);
    }
    const auto building = m_spawnedId2EntityListDict.find(buildingId);
    if (building == m_spawnedId2EntityListDict.end())
        return;
    for (auto& [workerPrefabId, stack] : building->second) {
        // Collected first, so that the workers of one kind are destroyed with a single call.
        std::vector<Ecs::Entity> workers;
        workers.reserve(stack.size());
        while (!stack.empty()) {
            workers.push_back(stack.back());
            stack.pop_back();
            Unlist(workers.back());
        }
        m_entityManager.DestroyEntity(std::span<const Ecs::Entity>(workers));
    }
    // Emptied after the loop, since erasing kinds inside it would invalidate the iteration. The
    // building's own entry stays for later spawns.
    building->second.clear();
}

// Takes a factory id, unlike Spawn, Remove and ClearBuilding, which take building ids.
void VillageManager::SetViolent(int32_t factoryId, bool isViolent) {
    if (hotfix_SetViolent) {
        return hotfix_SetViolent.Invoke<void>(this, factoryId, isViolent);
    }
    const int32_t buildingId = factoryId + 1;
    // Changed before the lookup, so that workers spawned later get the mark even if the building
    // has none now.
    if (isViolent)
        m_violentBuildingIdSet.insert(buildingId);
    else
        m_violentBuildingIdSet.erase(buildingId);
    const auto building = m_spawnedId2EntityListDict.find(buildingId);
    if (building == m_spawnedId2EntityListDict.end())
        return;
    for (const auto& [workerPrefabId, stack] : building->second) {
        for (const Ecs::Entity worker : stack) {
            // Workers listed from a battle that has ended are gone with its world.
            if (!m_entityManager.Exists(worker))
                continue;
            // This is a local copy; the changes take effect through SetComponent below.
            GoBehaviour behaviour = m_entityManager.GetComponent<GoBehaviour>(worker);
            // Turning violent cuts the current wait to a fifth, for example from 2.5 to 0.5;
            // turning calm leaves it as it is.
            if (isViolent)
                behaviour.waitTime *= 0.2f;
            behaviour.isVolient = isViolent;
            m_entityManager.SetComponent(worker, behaviour);
        }
    }
}

// Returns the id of the building under the position, ignoring z, or -1 when there is none; ids
// start at 1, so the two cannot be confused.
int32_t VillageManager::Trace(Engine::Vector3 worldPos, bool& isWorkArea) {
    if (hotfix_Trace) {
        return hotfix_Trace.Invoke<int32_t>(this, worldPos, IL::Out(isWorkArea));
    }
    const Engine::ContactFilter2D filter{(1 << kWorkAreaLayer) | (1 << kBuildingLayer), true};
    const int count = Engine::Physics2D::OverlapPoint({worldPos.x, worldPos.y}, filter, s_hits);
    // Goes from the last hit to the first, so where buildings overlap the last one reported wins.
    // A collider counts only if its parent carries BuildingData.
    for (int i = count - 1; i >= 0; --i) {
        const Engine::Ptr<Engine::Transform> parent = s_hits[size_t(i)]->GetTransform()->Parent();
        const Engine::Ptr<BuildingData> building = parent ? parent->GetComponent<BuildingData>() : nullptr;
        if (building) {
            isWorkArea = s_hits[size_t(i)]->GetWorldObject()->Layer() == kWorkAreaLayer;
            return building->id;
        }
    }
    isWorkArea = false;
    return -1;
}

}  // namespace Manager

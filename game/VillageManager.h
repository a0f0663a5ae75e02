/*
 * Declares the manager behind two interfaces: one opens, fills and queries the village, the other
 * follows the game's life cycle. The life-cycle calls provide what the village calls depend on:
 * the scene object, the building points, the worker templates and the entity manager. Each public
 * method has a hotfix slot, while the private helpers have none and run only as part of the
 * methods that call them.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "battle/world/UnitComponents.h"
#include "game/GameManager.h"
#include "game/IECSManager.h"
#include "game/IVillageManager.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/Blob.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/RuntimeNames.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/WorldObject.h"

namespace Manager {

// The player's village: the village object with its buildings, set up at the first battle entry, and
// the small workers that walk between the points of their building.
class VillageManager final : public IVillageManager, public IECSManager {
public:
    static constexpr const char* kVillagePath = "@village/Village001.prefab";
    static constexpr const char* kWorkerFolder = "Role/@worker";
    // Trace shifts 1 by these two numbers, so they must stay within 0 to 31 and agree with the
    // layers of the village's colliders.
    static constexpr int32_t kWorkAreaLayer = 30;
    static constexpr int32_t kBuildingLayer = 31;

    bool IsOpened() const override;
    Engine::Ptr<Engine::Transform> EnvRoot() const override;
    Engine::Ptr<Engine::Transform> BuildingRoot() const override;
    void Open(std::shared_ptr<const VillageSpawnCounts> spawnedId2EntityListDict,
              std::shared_ptr<const FactoryIdSet> violentFactoryIdSet) override;
    void Close() override;
    void Spawn(int32_t buildingId, int32_t workerPrefabId, Ecs::Math::Random& random) override;
    void Remove(int32_t buildingId, int32_t workerPrefabId) override;
    void ClearBuilding(int32_t buildingId) override;
    void SetViolent(int32_t factoryId, bool isViolent) override;
    int32_t Trace(Engine::Vector3 worldPos, bool& isWorkArea) override;

    void OnCreate(GameManager& manager) override;
    void OnDestroy() override;
    void OnBeforeEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                           std::shared_ptr<IGameModeInitArgs> initArgs) override;
    void OnEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                     std::shared_ptr<IGameModeInitArgs> initArgs) override;
    void OnExitGame() override;
    void OnResetGame() override;

private:
    // Worker template id to the workers of that kind at one building, the most recent last.
    using WorkerStacks = std::unordered_map<int32_t, std::vector<Ecs::Entity>>;

    void SetUpVillage();
    void LoadWorkers(Ecs::World& world);
    void Unlist(Ecs::Entity worker);

    TAVRIX_HOOKABLE(VillageManager, "Manager.VillageManager", IVillageManager, IECSManager, IManager);
    TAVRIX_HOTFIX_GET(IsOpened);
    TAVRIX_HOTFIX_GET(EnvRoot);
    TAVRIX_HOTFIX_GET(BuildingRoot);
    TAVRIX_HOTFIX(Open);
    TAVRIX_HOTFIX(Close);
    TAVRIX_HOTFIX(Spawn);
    TAVRIX_HOTFIX(Remove);
    TAVRIX_HOTFIX(ClearBuilding);
    TAVRIX_HOTFIX(SetViolent);
    TAVRIX_HOTFIX(Trace);
    TAVRIX_HOTFIX(OnCreate);
    TAVRIX_HOTFIX(OnDestroy);
    TAVRIX_HOTFIX(OnBeforeEnterGame);
    TAVRIX_HOTFIX(OnEnterGame);
    TAVRIX_HOTFIX(OnExitGame);
    TAVRIX_HOTFIX(OnResetGame);

    bool m_isOpened = false;
    // True from the placing of the village object until OnDestroy; while it is false, a battle
    // entry tries the set-up again.
    bool m_isInit = false;
    // Spawn enters a worker here and in the stacks below, so a removal has to update both.
    std::vector<Ecs::Entity> m_spawnedEntityList;
    std::unordered_map<int32_t, WorkerStacks> m_spawnedId2EntityListDict;
    Engine::Ptr<Engine::WorldObject> m_villageObj;
    Engine::Ptr<Engine::Transform> m_envRoot;
    Engine::Ptr<Engine::Transform> m_buildingRoot;
    Ecs::BlobStore m_locationStore;
    // Building id, counted from 1, to its points. The references rely on m_locationStore and must
    // not outlive its release.
    std::unordered_map<int32_t, Ecs::BlobRef<GotoLocationData>> m_gotoLocationRefDict;
    // From battle entry to exit.
    std::optional<std::unordered_map<int32_t, Ecs::Entity>> m_villageWorkerPrefabDict;
    // Replaced at each battle entry.
    Ecs::EntityManager m_entityManager;
    // Holds building ids, that is factory id + 1.
    std::unordered_set<int32_t> m_violentBuildingIdSet;

    // Result buffer of Trace, shared by all instances: it holds ten colliders at most, and calls
    // must not overlap on different threads.
    static inline std::array<Engine::Ptr<Engine::Collider2D>, 10> s_hits;
};

}  // namespace Manager

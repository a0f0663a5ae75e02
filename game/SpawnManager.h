#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "battle/combat/ISpawnManager.h"
#include "battle/world/SimpleEntityRecycler.h"
#include "game/GameManager.h"
#include "game/IECSManager.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/RuntimeNames.h"

namespace Manager {

// Makes the battle's role units from their templates and pools them again when they leave, one
// first-in first-out pool per template: a dead unit is reused for the next unit of its template.
class SpawnManager final : public IECSManager, public ::ISpawnManager {
public:
    SpawnManager() = default;
    ~SpawnManager() override;
    SpawnManager(const SpawnManager&) = delete;
    SpawnManager& operator=(const SpawnManager&) = delete;

    void OnCreate(GameManager& gameManager) override;
    void OnDestroy() override;
    void OnBeforeEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                           std::shared_ptr<IGameModeInitArgs> initArgs) override;
    // Also hands the battle's hub and property rebuild to the game flow's managers.
    void OnEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                     std::shared_ptr<IGameModeInitArgs> initArgs) override;
    void OnExitGame() override;
    void OnResetGame() override;

    // A live unit of the template, reset for a new life; the null entity, logged, when the template or
    // one of its role's abilities is missing (nothing is taken from the pool then).
    Ecs::Entity Spawn(int32_t prefabId, uint32_t roleLevel, uint32_t propLevel, bool isFriend, bool isCaptain,
                      bool hasCommand, bool autoUseFinalAbility);
    void Recycle(Ecs::Entity entity) override;
    static void RecycleInternal(Ecs::EntityManager& entityManager, Ecs::Entity entity,
                                bool destroyLivingProof);

    // Pooled units of a template, for tests and reports.
    int PooledCount(int32_t prefabId) const;

private:
    SimpleEntityRecycler& RecyclerOf(int32_t prefabId);
    void DisposeRecyclers();

    TAVRIX_HOOKABLE(SpawnManager, "Manager.SpawnManager", IECSManager, IManager);
    TAVRIX_HOTFIX(OnCreate);
    TAVRIX_HOTFIX(OnDestroy);
    TAVRIX_HOTFIX(OnBeforeEnterGame);
    TAVRIX_HOTFIX(OnEnterGame);
    TAVRIX_HOTFIX(OnExitGame);
    TAVRIX_HOTFIX(OnResetGame);
    TAVRIX_HOTFIX(Spawn);
    TAVRIX_HOTFIX(Recycle);
    TAVRIX_HOTFIX(RecycleInternal);

    std::unordered_map<int32_t, SimpleEntityRecycler> m_roleRecyclers;
    Ecs::EntityManager* m_entityManager = nullptr;
    Ecs::World* m_world = nullptr;
    GameManager* m_gameManager = nullptr;
};

}  // namespace Manager

#pragma once

#include <cstdint>
#include <memory>

#include "game/GameManager.h"
#include "game/HeroRelativeData.h"
#include "game/IGameAssetManager.h"
#include "game/IRoleSpawner.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/RuntimeNames.h"

namespace Manager {
class HeroManager;
class IGameState;
class SpawnManager;
}  // namespace Manager

namespace GameState::NormalMode {

// What a mode asks of its spawner: hero units from the player's data, monsters from their templates,
// and the captain's role handed on.
class IRoleSpawner_NM : public Manager::IRoleSpawner {
public:
    virtual Ecs::Entity SpawnCaptain(std::shared_ptr<Manager::HeroRelativeData> relativeData,
                                     uint8_t teamIndex, Ecs::Math::float2 pos) = 0;
    virtual Ecs::Entity SpawnTeammate(std::shared_ptr<Manager::HeroRelativeData> relativeData,
                                      Ecs::Entity captain, uint8_t teamIndex, bool isAssignPos,
                                      Ecs::Math::float2 assignPos) = 0;
    virtual void ChangeCaptain(Ecs::Entity teammate, Ecs::Entity oldCaptain) = 0;
    virtual Ecs::Entity SpawnMonster(int32_t prefabId, Ecs::Math::float2 position) = 0;
};

// Turns a hero's data or a monster's template into a fighting unit through the spawn manager. Both modes
// spawn alike; the defense mode uses this class too. A unit whose template cannot be spawned is the null
// entity and gets nothing more.
class RoleSpawner final : public IRoleSpawner_NM {
public:
    RoleSpawner(Manager::GameManager& gameManager, Ecs::EntityManager& entityManager);

    void OnCreate() override;
    void OnDestroy() override;
    void OnReset() override;
    Ecs::Entity SpawnCaptain(std::shared_ptr<Manager::HeroRelativeData> relativeData, uint8_t teamIndex,
                             Ecs::Math::float2 pos) override;
    Ecs::Entity SpawnTeammate(std::shared_ptr<Manager::HeroRelativeData> relativeData, Ecs::Entity captain,
                              uint8_t teamIndex, bool isAssignPos, Ecs::Math::float2 assignPos) override;
    void ChangeCaptain(Ecs::Entity teammate, Ecs::Entity oldCaptain) override;
    Ecs::Entity SpawnMonster(int32_t prefabId, Ecs::Math::float2 position) override;
    // The part captain and teammate share: position, team, items, artifact, ability levels, bars.
    void SpawnPlayerPhase2(Ecs::EntityManager& entityManager, Ecs::Entity newEntity, Ecs::Math::float2 pos,
                           std::shared_ptr<Manager::HeroRelativeData> relativeData, Ecs::Entity captain,
                           uint8_t teamIndex);

private:
    TAVRIX_HOOKABLE(RoleSpawner, "GameState.NormalMode.RoleSpawner");
    TAVRIX_HOTFIX_CTOR(Manager::GameManager&, Ecs::EntityManager&);
    TAVRIX_HOTFIX(OnCreate);
    TAVRIX_HOTFIX(OnDestroy);
    TAVRIX_HOTFIX(OnReset);
    TAVRIX_HOTFIX(SpawnCaptain);
    TAVRIX_HOTFIX(SpawnTeammate);
    TAVRIX_HOTFIX(ChangeCaptain);
    TAVRIX_HOTFIX(SpawnMonster);
    TAVRIX_HOTFIX(SpawnPlayerPhase2);

    std::shared_ptr<Manager::HeroManager> m_heroManager;
    std::shared_ptr<Manager::SpawnManager> m_spawnManager;
    Ecs::EntityManager* m_entityManager;
};

// A mode's asset holder: keeps its state; nothing to load yet.
class GameAssetManager final : public Manager::IGameAssetManager {
public:
    explicit GameAssetManager(Manager::IGameState& gameState) : m_gameState(&gameState) {}
    void OnCreate() override {}
    void OnDestroy() override {}
    void OnReset() override {}
    Manager::IGameState& State() const { return *m_gameState; }

private:
    Manager::IGameState* m_gameState;
};

}  // namespace GameState::NormalMode

namespace GameState::DefenseMode {
using IRoleSpawner_DM = NormalMode::IRoleSpawner_NM;
using RoleSpawner = NormalMode::RoleSpawner;
using GameAssetManager = NormalMode::GameAssetManager;
}  // namespace GameState::DefenseMode

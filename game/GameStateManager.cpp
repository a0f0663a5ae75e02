/*
 * Keeps the state object of the current battle and passes the battle's calls on to it.
 * OnBeforeEnterGame makes the state from the factory of the mode, OnEnterGame sets it up and
 * raises the created and ready events, Start begins play, and OnExitGame destroys and drops it.
 * OnCreate has to store the manager before any entry, because OnEnterGame dereferences it. Where a
 * method tests a hotfix slot, a filled slot replaces the rest of its body.
 */
#include "game/GameStateManager.h"

#include <utility>

#include "game/DefenseModeState.h"
#include "game/NormalModeState.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"

namespace Manager {

GameStateManager::StateFactory GameStateManager::DefaultStateFactory(EGameMode mode) {
    if (mode == EGameMode::DefenseMode)
        return [] { return std::make_shared<GameState::DefenseMode::GameState>(); };
    return [] { return std::make_shared<GameState::NormalMode::GameState>(); };
}

void GameStateManager::SetStateFactory(EGameMode mode, StateFactory factory) {
    // The array has two entries, so at() throws std::out_of_range for any other mode value. The
    // new factory counts from the next OnBeforeEnterGame; a state already made stays.
    s_stateFactories.at(size_t(mode)) = std::move(factory);
}

std::shared_ptr<IGameState> GameStateManager::GameState() const {
    if (hotfix_get_GameState) {
        return hotfix_get_GameState.Invoke<std::shared_ptr<IGameState>>(this);
    }
    return m_gameState;
}

EGameMode GameStateManager::Mode() const {
    if (hotfix_get_Mode) {
        return hotfix_get_Mode.Invoke<EGameMode>(this);
    }
    return m_mode;
}

void GameStateManager::OnCreate(GameManager& manager) {
    if (hotfix_OnCreate) {
        return hotfix_OnCreate.Invoke<void>(this, manager);
    }
    m_manager = &manager;
}

void GameStateManager::OnDestroy() {
    if (hotfix_OnDestroy) {
        return hotfix_OnDestroy.Invoke<void>(this);
    }
    if (m_gameState)
        m_gameState->OnDestroy();
}

// Used by calls that expect a battle. OnEnterGame and OnExitGame test m_gameState without logging,
// since having no state is a normal case there.
bool GameStateManager::HasState(const char* operation) const {
    if (m_gameState)
        return true;
    Engine::Debug::LogError(
        Runtime::Format("GameStateManager.{0}: no game state; no battle was entered", operation));
    return false;
}

void GameStateManager::OnBeforeEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                                         std::shared_ptr<IGameModeInitArgs> initArgs) {
    if (hotfix_OnBeforeEnterGame) {
        return hotfix_OnBeforeEnterGame.Invoke<void>(this, world, entityManager, mode, initArgs);
    }
    m_mode = mode;
    // With an empty factory or a mode past the array, m_gameState stays as it was, which is null
    // after OnExitGame.
    if (size_t(mode) < s_stateFactories.size() && s_stateFactories[size_t(mode)])
        m_gameState = s_stateFactories[size_t(mode)]();
}

void GameStateManager::OnEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                                   std::shared_ptr<IGameModeInitArgs> initArgs) {
    if (hotfix_OnEnterGame) {
        return hotfix_OnEnterGame.Invoke<void>(this, world, entityManager, mode, initArgs);
    }
    if (!m_gameState)
        return;  // a mode with no state of its own
    m_gameState->OnBeforeCreate(*m_manager, world, mode, std::move(initArgs));
    // Handlers run between the two setup steps, so OnGameCreated sees a state whose OnAfterCreate
    // has not run yet.
    OnGameCreated.Invoke();
    m_gameState->OnAfterCreate();
    OnGameReady.Invoke();
}

void GameStateManager::Start(std::shared_ptr<IGameModeStartArgs> startArgs) {
    if (hotfix_Start) {
        return hotfix_Start.Invoke<void>(this, startArgs);
    }
    if (!HasState("Start"))
        return;
    m_gameState->OnStart(std::move(startArgs));
    OnGameStart.Invoke();
}

void GameStateManager::OnUpdate(float deltaTime) {
    if (hotfix_OnUpdate) {
        return hotfix_OnUpdate.Invoke<void>(this, deltaTime);
    }
    if (HasState("OnUpdate"))
        m_gameState->OnUpdate(deltaTime);
}

void GameStateManager::OnResetGame() {
    if (hotfix_OnResetGame) {
        return hotfix_OnResetGame.Invoke<void>(this);
    }
    if (HasState("OnResetGame"))
        m_gameState->OnReset();
}

void GameStateManager::OnExitGame() {
    if (hotfix_OnExitGame) {
        return hotfix_OnExitGame.Invoke<void>(this);
    }
    if (!m_gameState)
        return;
    m_gameState->OnDestroy();
    // GameState() hands out shared pointers, so the object can outlive the reset below. Clearing
    // the callbacks keeps such a leftover state from reaching its old listeners.
    m_gameState->OnGamePass = nullptr;
    m_gameState->OnGameFail = nullptr;
    m_gameState->OnHeroSpawnEvent = nullptr;
    m_gameState->OnMonstersSpawnEvent = nullptr;
    m_gameState->OnOtherEntitySpawnEvent = nullptr;
    m_gameState->OnCaptainChangeEvent = nullptr;
    m_gameState.reset();
}

}  // namespace Manager

#include "game/GameStateManager.h"

#include <utility>

#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"

namespace Manager {

void GameStateManager::SetStateFactory(EGameMode mode, StateFactory factory) {
    s_stateFactories.at(size_t(mode)) = std::move(factory);
}

void GameStateManager::OnCreate(GameManager& manager) {
    m_manager = &manager;
}

void GameStateManager::OnDestroy() {
    if (m_gameState)
        m_gameState->OnDestroy();
}

bool GameStateManager::HasState(const char* operation) const {
    if (m_gameState)
        return true;
    Engine::Debug::LogError(
        Runtime::Format("GameStateManager.{0}: no game state; no battle was entered", operation));
    return false;
}

void GameStateManager::OnBeforeEnterGame(Ecs::World&, Ecs::EntityManager&, EGameMode mode,
                                         std::shared_ptr<IGameModeInitArgs>) {
    m_mode = mode;
    if (size_t(mode) < s_stateFactories.size() && s_stateFactories[size_t(mode)])
        m_gameState = s_stateFactories[size_t(mode)]();
}

void GameStateManager::OnEnterGame(Ecs::World& world, Ecs::EntityManager&, EGameMode mode,
                                   std::shared_ptr<IGameModeInitArgs> initArgs) {
    if (!m_gameState)
        return;  // a mode with no state of its own
    m_gameState->OnBeforeCreate(*m_manager, world, mode, std::move(initArgs));
    OnGameCreated.Invoke();
    m_gameState->OnAfterCreate();
    OnGameReady.Invoke();
}

void GameStateManager::Start(std::shared_ptr<IGameModeStartArgs> startArgs) {
    if (!HasState("Start"))
        return;
    m_gameState->OnStart(std::move(startArgs));
    OnGameStart.Invoke();
}

void GameStateManager::OnUpdate(float deltaTime) {
    if (HasState("OnUpdate"))
        m_gameState->OnUpdate(deltaTime);
}

void GameStateManager::OnResetGame() {
    if (HasState("OnResetGame"))
        m_gameState->OnReset();
}

void GameStateManager::OnExitGame() {
    if (!m_gameState)
        return;
    m_gameState->OnDestroy();
    m_gameState->OnGamePass = nullptr;
    m_gameState->OnGameFail = nullptr;
    m_gameState->OnHeroSpawnEvent = nullptr;
    m_gameState->OnMonstersSpawnEvent = nullptr;
    m_gameState->OnOtherEntitySpawnEvent = nullptr;
    m_gameState->OnCaptainChangeEvent = nullptr;
    m_gameState.reset();
}

}  // namespace Manager

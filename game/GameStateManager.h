#pragma once

#include <array>
#include <functional>
#include <memory>

#include "game/IDynamicECSManager.h"
#include "game/IGameModeStartArgs.h"
#include "game/IGameState.h"
#include "platform/runtime/Multicast.h"

namespace Manager {

// Owns the state of the mode being played: makes it at battle entry, ticks, resets and starts it, and
// drops it at exit.
class GameStateManager final : public IDynamicECSManager {
public:
    using StateFactory = std::function<std::shared_ptr<IGameState>()>;
    using Event = Runtime::Multicast<void()>;

    // The state a mode plays with; a mode without one creates no state.
    static void SetStateFactory(EGameMode mode, StateFactory factory);

    std::shared_ptr<IGameState> GameState() const { return m_gameState; }
    EGameMode Mode() const { return m_mode; }
    void Start(std::shared_ptr<IGameModeStartArgs> startArgs);

    void OnCreate(GameManager& manager) override;
    void OnDestroy() override;
    void OnBeforeEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                           std::shared_ptr<IGameModeInitArgs> initArgs) override;
    void OnEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                     std::shared_ptr<IGameModeInitArgs> initArgs) override;
    void OnExitGame() override;
    void OnResetGame() override;
    void OnUpdate(float deltaTime) override;

    Event OnGameCreated;
    Event OnGameReady;
    Event OnGameStart;

private:
    // False, with an error logged, when no battle state exists.
    bool HasState(const char* operation) const;

    static inline std::array<StateFactory, 2> s_stateFactories;

    std::shared_ptr<IGameState> m_gameState;
    EGameMode m_mode = EGameMode::NormalMode;
    GameManager* m_manager = nullptr;
};

}  // namespace Manager

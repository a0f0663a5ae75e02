#pragma once

#include <array>
#include <functional>
#include <memory>

#include "game/GameManager.h"
#include "game/IDynamicECSManager.h"
#include "game/IGameModeStartArgs.h"
#include "game/IGameState.h"
#include "hotupdate/hook/HookSlot.h"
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

    std::shared_ptr<IGameState> GameState() const;
    EGameMode Mode() const;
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

    TAVRIX_HOOKABLE(GameStateManager, "Manager.GameStateManager");
    TAVRIX_HOTFIX_GET(GameState);
    TAVRIX_HOTFIX_GET(Mode);
    TAVRIX_HOTFIX(Start);
    TAVRIX_HOTFIX(OnCreate);
    TAVRIX_HOTFIX(OnDestroy);
    TAVRIX_HOTFIX(OnBeforeEnterGame);
    TAVRIX_HOTFIX(OnEnterGame);
    TAVRIX_HOTFIX(OnExitGame);
    TAVRIX_HOTFIX(OnResetGame);
    TAVRIX_HOTFIX(OnUpdate);

    static inline std::array<StateFactory, 2> s_stateFactories;

    std::shared_ptr<IGameState> m_gameState;
    EGameMode m_mode = EGameMode::NormalMode;
    GameManager* m_manager = nullptr;
};

}  // namespace Manager

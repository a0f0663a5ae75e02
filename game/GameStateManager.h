#pragma once

#include <array>
#include <functional>
#include <memory>

#include "game/GameManager.h"
#include "game/IGameStateManager.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/runtime/Multicast.h"

namespace Manager {

// Owns the state of the mode being played: makes it at battle entry, ticks, resets and starts it, and
// drops it at exit.
class GameStateManager final : public IGameStateManager {
public:
    using StateFactory = std::function<std::shared_ptr<IGameState>()>;
    // The state a mode plays with, its own state unless replaced; a mode without one creates no state.
    static void SetStateFactory(EGameMode mode, StateFactory factory);
    // The mode's own state: the normal or the defense mode.
    static StateFactory DefaultStateFactory(EGameMode mode);

    std::shared_ptr<IGameState> GameState() const override;
    EGameMode Mode() const override;
    void Start(std::shared_ptr<IGameModeStartArgs> startArgs) override;

    void OnCreate(GameManager& manager) override;
    void OnDestroy() override;
    void OnBeforeEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                           std::shared_ptr<IGameModeInitArgs> initArgs) override;
    void OnEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                     std::shared_ptr<IGameModeInitArgs> initArgs) override;
    void OnExitGame() override;
    void OnResetGame() override;
    void OnUpdate(float deltaTime) override;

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

    static inline std::array<StateFactory, 2> s_stateFactories = {
        DefaultStateFactory(EGameMode::NormalMode), DefaultStateFactory(EGameMode::DefenseMode)};

    std::shared_ptr<IGameState> m_gameState;
    EGameMode m_mode = EGameMode::NormalMode;
    GameManager* m_manager = nullptr;
};

}  // namespace Manager

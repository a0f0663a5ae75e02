#pragma once

#include <cstdint>
#include <memory>

#include "game/IDynamicECSManager.h"
#include "game/IGameModeStartArgs.h"
#include "game/IGameState.h"
#include "platform/ecs/Entity.h"
#include "platform/runtime/Multicast.h"
#include "platform/runtime/NativeType.h"

namespace Manager {

// What the other managers and the hot-update code reach of the game-state manager: the running mode's
// state, its mode, the events around its creation and start, and the start itself.
class IGameStateManager : public virtual IDynamicECSManager {
public:
    using Event = Runtime::Multicast<void()>;

    virtual std::shared_ptr<IGameState> GameState() const = 0;
    virtual EGameMode Mode() const = 0;
    virtual void Start(std::shared_ptr<IGameModeStartArgs> startArgs) = 0;

    // The unit of a hero role in the running battle; null outside a battle or when the state has none.
    Ecs::Entity FindHeroUnit(int32_t roleId) const;

    Event OnGameCreated;
    Event OnGameReady;
    Event OnGameStart;
};
TAVRIX_NATIVE_CLASS(IGameStateManager, "Manager.IGameStateManager", IDynamicECSManager, IECSManager, IManager,
                    IUpdater);

}  // namespace Manager

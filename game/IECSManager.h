#pragma once

#include "platform/runtime/NativeType.h"

#include <memory>

#include "battle/world/IListenerSystem.h"
#include "game/IGameModeInitArgs.h"
#include "game/IManager.h"

namespace Ecs {
class World;
class EntityManager;
}  // namespace Ecs

namespace Manager {

// A manager told of battle entry, exit and reset. Entry runs in two passes over every ECS manager:
// what one creates in the first, the others may read in the second.
class IECSManager : public virtual IManager {
public:
    virtual void OnBeforeEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                                   std::shared_ptr<IGameModeInitArgs> initArgs) = 0;
    virtual void OnEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                             std::shared_ptr<IGameModeInitArgs> initArgs) = 0;
    virtual void OnExitGame() = 0;
    virtual void OnResetGame() = 0;
};
TAVRIX_NATIVE_CLASS(IECSManager, "Manager.IECSManager", IManager);

}  // namespace Manager

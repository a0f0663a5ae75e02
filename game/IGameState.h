/*
 * Defines what a game mode provides to the rest of the game during a battle: its arguments, its
 * spawner and assets, its hero instances and its lifecycle steps. Outside code reaches a mode
 * through this interface and hears of spawns, captain changes and the outcome through the callback
 * members.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/world/IListenerSystem.h"
#include "game/HeroInstance.h"
#include "game/IGameAssetManager.h"
#include "game/IGameModeInitArgs.h"
#include "game/IGameModeStartArgs.h"
#include "game/IRoleSpawner.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/NativeMultiHashMap.h"
#include "platform/runtime/NativeType.h"

namespace Ecs {
class World;
}

namespace Manager {

class GameManager;

// The state of the game mode being played, owned by the game-state manager for one battle.
class IGameState {
public:
    using Callback = std::function<void()>;
    using EntityCallback = std::function<void(Ecs::Entity)>;
    using EntitiesCallback = std::function<void(const std::vector<Ecs::Entity>&)>;
    // Linkage key to (linkage effect id, level).
    using LinkageInfoMap = Ecs::NativeMultiHashMap<int32_t, Ecs::Math::int2>;

    virtual ~IGameState() = default;

    virtual std::shared_ptr<IGameModeInitArgs> InitArgs() const = 0;
    virtual std::shared_ptr<IRoleSpawner> RoleSpawner() const = 0;
    virtual std::shared_ptr<IGameAssetManager> GameAssetManager() const = 0;
    // Hands out a mutable reference, so a caller's changes land in the state's own map.
    virtual LinkageInfoMap& ValidLinkageInfoMap() = 0;

    // Each of these holds a single callee: assigning another replaces the first, and calling an
    // empty one throws, so test it before the call.
    Callback OnGamePass;
    Callback OnGameFail;
    EntityCallback OnHeroSpawnEvent;
    EntitiesCallback OnMonstersSpawnEvent;
    EntityCallback OnOtherEntitySpawnEvent;
    EntityCallback OnCaptainChangeEvent;

    // Seconds since the start, in scaled time.
    virtual float Time() const = 0;
    virtual void OnBeforeCreate(GameManager& manager, Ecs::World& world, EGameMode mode,
                                std::shared_ptr<IGameModeInitArgs> initArgs) = 0;
    virtual void OnAfterCreate() = 0;
    virtual void OnDestroy() = 0;
    virtual void OnReset() = 0;
    virtual void OnUpdate(float deltaTime) = 0;
    virtual void OnStart(std::shared_ptr<IGameModeStartArgs> startArgs) = 0;
    virtual std::vector<std::shared_ptr<HeroInstance>> GetAllHeroInstance() const = 0;
    // May give null, which IGameStateManager::FindHeroUnit checks before it uses the instance.
    virtual std::shared_ptr<HeroInstance> FindRoleInstance(int32_t roleId) const = 0;
};
TAVRIX_NATIVE_CLASS(IGameState, "Manager.IGameState");

}  // namespace Manager

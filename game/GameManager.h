#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "battle/world/IListenerSystem.h"
#include "foundation/StaticSingleton.h"
#include "game/IECSManager.h"
#include "game/IGameModeInitArgs.h"
#include "game/IManager.h"
#include "game/IUpdater.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/RuntimeNames.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Multicast.h"

namespace Ecs {
class World;
class EntityManager;
}  // namespace Ecs
class SerializableData;

namespace Manager {

// The centre of the game flow: the registry of managers, battle entry, exit and reset in the entity
// world, the per-frame tick, and the battle flags every battle system reads (BattleFlags).
class GameManager : public StaticSingleton<GameManager> {
public:
    using ManagerPtr = std::shared_ptr<IManager>;
    using EnterGameEvent = Runtime::Multicast<void(Ecs::World&, Ecs::EntityManager&, EGameMode,
                                                   std::shared_ptr<IGameModeInitArgs>)>;
    using Event = Runtime::Multicast<void()>;

    GameManager();

    void Initialize();
    void Release();
    void EnterGame(EGameMode mode, std::shared_ptr<IGameModeInitArgs> initArgs);
    void ExitGame();
    void ResetGame();
    void OnUpdate(float deltaTime);

    template <class T>
    std::shared_ptr<T> Get() const;
    // The manager registered under a native type; a missing key throws.
    ManagerPtr Get(std::type_index type) const;
    // The interpreted manager (a proxy) registered under its script type's full name; a missing key
    // throws. The runtime's one plain Get takes both kinds of type, so this stand-in has no slot of
    // its own: one would move the runtime's overload numbers.
    ManagerPtr Get(const std::string& scriptType) const;

    void AddManager(ManagerPtr manager);
    void InsertManager(int index, ManagerPtr manager);
    template <class T>
    void RemoveManager();

    const std::vector<ManagerPtr>& Managers() const { return m_managers; }
    const std::vector<std::shared_ptr<IUpdater>>& DynamicManagers() const { return m_dynamicManagers; }
    const std::vector<std::shared_ptr<IECSManager>>& ECSManagers() const { return m_ecsManagers; }
    const std::vector<std::shared_ptr<IECSManager>>& ECSDynamicManagers() const {
        return m_ecsDynamicManagers;
    }

    static bool InGame();
    // The in-battle flag, not whether Initialize ran.
    static bool IsInitialized();
    static bool GamePaused();
    static void SetGamePaused(bool paused);
    static float GameSpeed();
    static void SetMultiGameSpeed(int id, int speedX100);
    static Ecs::World* World() { return s_world; }
    static Ecs::EntityManager* EntityManager() { return s_entityManager; }
    // The world the world initialiser made; battle entry takes it.
    static void SetDefaultWorld(Ecs::World* world) { s_defaultWorld = world; }

    static inline EnterGameEvent OnEnterGame;
    static inline Event OnExitGame;
    static inline Event OnResetGame;
    static inline Runtime::Multicast<void(int)> OnPreInit;
    static inline Event OnPostInit;
    static inline Event OnPreRelease;
    static inline Event OnPostRelease;

protected:
    // For test fixtures: the class-wide state as at type initialisation.
    static void ResetStatics();

private:
    using Key = std::string;
    static Key KeyOf(const IManager& manager);
    static Key KeyOf(std::type_index type);
    ManagerPtr Find(const Key& key) const;
    void Register(const ManagerPtr& manager);
    // Exit steps 1 to 8 without the test of the flag; also undoes a failed entry.
    void LeaveGame();
    void CompleteFrame();
    static void PublishFlags();
    // The runtime's generic methods hand their replacement the arguments as one list.
    template <class R, class... A>
    static R InvokeListForm(const IL::HookSlot& slot, A&&... args);

    TAVRIX_HOOKABLE(GameManager, "Manager.GameManager");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(Initialize);
    TAVRIX_HOTFIX(Release);
    TAVRIX_HOTFIX(EnterGame);
    TAVRIX_HOTFIX(ExitGame);
    TAVRIX_HOTFIX(ResetGame);
    TAVRIX_HOTFIX(OnUpdate);
    // Generic methods are described by their instantiation over the constraint.
    TAVRIX_HOTFIX_OVERLOAD_OF(Get, 0, &GameManager::Get<IManager>);
    TAVRIX_HOTFIX_OVERLOAD_OF(
        Get, 1, static_cast<ManagerPtr (GameManager::*)(std::type_index) const>(&GameManager::Get));
    TAVRIX_HOTFIX(AddManager);
    TAVRIX_HOTFIX(InsertManager);
    TAVRIX_HOTFIX_NAMED(RemoveManager, "RemoveManager", &GameManager::RemoveManager<IManager>);
    TAVRIX_HOTFIX_GET(InGame);
    TAVRIX_HOTFIX_GET(IsInitialized);
    TAVRIX_HOTFIX_GET(GamePaused);
    TAVRIX_HOTFIX_SET(GamePaused);
    TAVRIX_HOTFIX_GET(GameSpeed);
    TAVRIX_HOTFIX(SetMultiGameSpeed);

    bool m_isInitialized = false;
    std::vector<ManagerPtr> m_managers;
    std::unordered_map<Key, ManagerPtr> m_managerMap;
    std::vector<std::shared_ptr<IUpdater>> m_dynamicManagers;
    std::vector<std::shared_ptr<IECSManager>> m_ecsManagers;
    std::vector<std::shared_ptr<IECSManager>> m_ecsDynamicManagers;
    std::shared_ptr<SerializableData> m_serializableData;

    static inline bool s_inGame = false;
    static inline int s_gamePauseMask = 0;
    static inline std::unordered_map<int, float> m_multiGameSpeedDict;
    static inline bool m_multiGameSpeedDirty = false;
    static inline float m_gameSpeedCache = 1.0f;
    static inline Ecs::World* s_world = nullptr;
    static inline Ecs::EntityManager* s_entityManager = nullptr;
    static inline Ecs::World* s_defaultWorld = nullptr;
};

template <class R, class... A>
R GameManager::InvokeListForm(const IL::HookSlot& slot, A&&... args) {
    const std::shared_ptr<IL::DelegateBridge> bridge = slot.Bridge();
    if (!bridge)
        throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
    bridge->InvokeSessionStart();
    (bridge->InParam(std::forward<A>(args)), ...);
    bridge->Invoke(1);
    if constexpr (std::is_void_v<R>) {
        bridge->InvokeSessionEnd();
    } else {
        R result = bridge->InvokeSessionEndWithResult<R>();
        bridge->InvokeSessionEnd();
        return result;
    }
}

template <class T>
std::shared_ptr<T> GameManager::Get() const {
    const ManagerPtr manager = hotfix_Get_0 ? InvokeListForm<ManagerPtr>(hotfix_Get_0, this)
                                            : Find(KeyOf(std::type_index(typeid(T))));
    if (!manager)
        return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(manager);
    if (!typed)
        throw Runtime::InvalidCastException("Specified cast is not valid.");
    return typed;
}

template <class T>
void GameManager::RemoveManager() {
    if (hotfix_RemoveManager) {
        return InvokeListForm<void>(hotfix_RemoveManager, this);
    }
    for (auto it = m_managers.begin(); it != m_managers.end(); ++it) {
        if (std::dynamic_pointer_cast<T>(*it)) {
            m_managers.erase(it);
            return;
        }
    }
}

}  // namespace Manager

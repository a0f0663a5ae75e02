/*
 * Creates the managers, routes updates to them and takes the game into and out of a battle.
 * Initialize builds and registers them; EnterGame then prepares the world's data and informs
 * managers, systems and listeners in turn. LeaveGame undoes this and serves both a normal exit and
 * a failed entry. Pause, speed and in-battle state are static, and PublishFlags copies them to
 * BattleFlags after a change. Release leaves any running battle before it destroys the managers.
 */
#include "game/GameManager.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "battle/presentation/AnimationData.h"
#include "battle/world/BattleFlags.h"
#include "battle/world/CameraController.h"
#include "battle/world/CoreData.h"
#include "battle/world/EntityData.h"
#include "battle/world/EventComponents.h"
#include "battle/world/SerializableData.h"
#include "game/GameStateManager.h"
#include "game/HeroManager.h"
#include "game/InventoryManager.h"
#include "game/MapEquipmentManager.h"
#include "game/SpawnManager.h"
#include "game/VillageManager.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/World.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/runtime/Format.h"
#include "platform/script/CrossBindingAdaptor.h"
#include "platform/script/Object.h"
#include "resources/TavrixResourceMgr.h"
#include "tables/RoleInfoConfigWrapper.h"

namespace Manager {

namespace {

// Presentation systems that the battle turns off on entry.
constexpr std::array<std::string_view, 3> kDisabledSystems = {
    "ManageSHPropertiesSystem", "LightProbeUpdateSystem", "HybridLightBakingDataSystem"};

// Finds listeners by cast, so a system takes part just by implementing IListenerSystem; the others
// are passed over.
template <class Call>
void TellListeners(Ecs::World& world, Call call) {
    for (Ecs::System* system : world.Systems()) {
        if (auto* listener = dynamic_cast<IListenerSystem*>(system))
            call(*listener);
    }
}

// Disables the system and also takes it out of each group that lists it, so that the group no
// longer holds it as a member.
void TurnOff(Ecs::World& world, Ecs::System& system) {
    system.SetEnabled(false);
    for (Ecs::System* other : world.Systems()) {
        if (auto* group = dynamic_cast<Ecs::SystemGroup*>(other)) {
            const auto& members = group->Members();
            if (std::find(members.begin(), members.end(), &system) != members.end())
                group->Remove(system);
        }
    }
}

// A failing destroy is a warning: exit goes on.
template <class Destroy>
void DestroyLogged(Destroy destroy) {
    // Only exceptions derived from std::exception become warnings; others still reach the caller.
    try {
        destroy();
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(error.what());
    }
}

// One entity carries the buffers for every event kind. It goes with the rest when the battle is
// left, so each entry has to make it anew.
void CreateEventEntity(Ecs::EntityManager& em) {
    const Ecs::Entity e = em.CreateEntity();
    em.AddBuffer<DamageEventBuffer>(e);
    em.AddBuffer<DeadEventBuffer>(e);
    em.AddBuffer<MissEventBuffer>(e);
    em.AddBuffer<HealEventBuffer>(e);
    em.AddBuffer<SpellEventBuffer>(e);
    em.AddBuffer<AvoidDieEventBuffer>(e);
    em.AddBuffer<TimerExpiredEventBuffer>(e);
    em.AddBuffer<SummonDestroyEventBuffer>(e);
    em.AddBuffer<SummonCreateEventBuffer>(e);
}

}  // namespace

GameManager::GameManager() {
    // The phone's screen must not dim or lock while the game runs.
    if (Engine::Application* application = Engine::Application::Current())
        application->GetScreen().SetSleepTimeout(Engine::SleepTimeout::NeverSleep);
    Config::RoleInfoConfigWrapper::Initialize();
    CameraController::Instance();
    // Runs after the native body, unlike the method hooks, which replace it.
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

bool GameManager::InGame() {
    if (hotfix_get_InGame) {
        return hotfix_get_InGame.Invoke<bool>();
    }
    return s_inGame;
}

bool GameManager::IsInitialized() {
    if (hotfix_get_IsInitialized) {
        return hotfix_get_IsInitialized.Invoke<bool>();
    }
    // Answers for the battle, not for Initialize: a manager that is set up but outside a battle
    // gives false.
    return s_inGame;
}

bool GameManager::GamePaused() {
    if (hotfix_get_GamePaused) {
        return hotfix_get_GamePaused.Invoke<bool>();
    }
    // The mask is a count of open pause requests. Outside a battle the answer is false even while
    // requests are open.
    return s_inGame && s_gamePauseMask > 0;
}

GameManager::Key GameManager::KeyOf(std::type_index type) {
    return type.name();
}

GameManager::Key GameManager::KeyOf(const IManager& manager) {
    // A proxy is filed under its managed object's type; a script type name never looks like a
    // mangled native one.
    if (const auto* adapter = dynamic_cast<const Script::IAdapterInstance*>(&manager))
        return "script:" + adapter->ILInstance()->GetType().FullName();
    // typeid on a reference yields the object's real class, so a manager is filed under that class
    // and not under an interface it implements. Lookups must therefore name the exact class.
    return KeyOf(std::type_index(typeid(manager)));
}

void GameManager::Initialize() {
    if (hotfix_Initialize) {
        return hotfix_Initialize.Invoke<void>(this);
    }
    if (m_isInitialized)
        return;
    // Set before any callback runs, so a nested Initialize returns at once.
    m_isInitialized = true;
    s_gamePauseMask = 0;
    PublishFlags();
    m_managers.push_back(std::make_shared<HeroManager>());
    m_managers.push_back(std::make_shared<InventoryManager>());
    // Interpreted managers stand between the inventory and the battle's managers.
    const int insertIndex = int(m_managers.size());
    m_managers.push_back(std::make_shared<SpawnManager>());
    m_managers.push_back(std::make_shared<VillageManager>());
    m_managers.push_back(std::make_shared<GameStateManager>());
    m_managers.push_back(std::make_shared<MapEquipmentManager>());
    // Listeners can still add or insert managers here, and those go through the same registration
    // and creation passes below.
    OnPreInit.Invoke(insertIndex);
    // All managers are registered before the first OnCreate, so a manager can look up any other
    // while it is being created, whatever their order.
    for (size_t i = 0; i < m_managers.size(); ++i)
        Register(m_managers[i]);
    for (size_t i = 0; i < m_managers.size(); ++i)
        m_managers[i]->OnCreate(*this);
    OnPostInit.Invoke();
    CameraController::Instance().OnCreate();
}

// Files a manager by the interfaces it has. With IUpdater alone it updates in and out of battle on
// real time; with IECSManager alone it gets battle callbacks. With both it gets the callbacks and
// is updated on scaled time during a battle only. A duplicate key keeps the first entry.
void GameManager::Register(const ManagerPtr& manager) {
    const Key key = KeyOf(*manager);
    if (m_managerMap.contains(key)) {
        Engine::Debug::LogError(Runtime::Format(
            "GameManager: a manager of the key {0} is already registered; the second is skipped", key));
        return;
    }
    auto updater = std::dynamic_pointer_cast<IUpdater>(manager);
    auto ecs = std::dynamic_pointer_cast<IECSManager>(manager);
    if (updater && ecs) {
        m_ecsDynamicManagers.push_back(ecs);
        m_ecsManagers.push_back(ecs);
    } else if (updater) {
        m_dynamicManagers.push_back(updater);
    } else if (ecs) {
        m_ecsManagers.push_back(ecs);
    }
    m_managerMap.emplace(key, manager);
}

void GameManager::Release() {
    if (hotfix_Release) {
        return hotfix_Release.Invoke<void>(this);
    }
    if (!m_isInitialized)
        return;
    // Cleared first, so a Release called again from one of the callbacks below does nothing.
    m_isInitialized = false;
    OnPreRelease.Invoke();
    // Must come before the lists are cleared, because leaving the battle calls the ECS managers.
    if (s_inGame)
        ExitGame();
    CameraController::Instance().OnDestroy();
    for (size_t i = 0; i < m_managers.size(); ++i)
        m_managers[i]->OnDestroy();
    m_managers.clear();
    m_managerMap.clear();
    m_dynamicManagers.clear();
    m_ecsManagers.clear();
    m_ecsDynamicManagers.clear();
    OnPostRelease.Invoke();
    m_multiGameSpeedDict.clear();
    // Forces the speed to be worked out again from the now empty table, so the flags publish 1.
    m_multiGameSpeedDirty = true;
    PublishFlags();
}

void GameManager::EnterGame(EGameMode mode, std::shared_ptr<IGameModeInitArgs> initArgs) {
    if (hotfix_EnterGame) {
        return hotfix_EnterGame.Invoke<void>(this, mode, initArgs);
    }
    if (s_inGame)
        return;
    // Set before the work starts: a nested EnterGame returns, and code called during entry already
    // sees the battle as running.
    s_inGame = true;
    PublishFlags();
    try {
        if (!s_defaultWorld)
            throw Runtime::InvalidOperationException("GameManager: no default world to enter a battle in");
        s_world = s_defaultWorld;
        s_entityManager = &s_world->GetEntityManager();
        Ecs::World& world = *s_world;
        Ecs::EntityManager& em = *s_entityManager;
        m_serializableData = TavrixResourceMgr::Load<SerializableData>(
            "SerializableData.asset", NsLib::ResMgr::ResourceCacheType::rctRefAdd);
        if (!m_serializableData)
            throw Runtime::InvalidOperationException(
                "GameManager: the settings asset \"SerializableData.asset\" is missing");
        // These three are filled from the settings asset before any manager's entry call, and
        // LeaveGame releases them after the managers' exit calls.
        AnimationData::Initialize(world, m_serializableData);
        CoreData::Initialize(world, m_serializableData);
        EntityData::Initialize(world, m_serializableData);
        // Read once, so both passes cover the same managers. Each manager finishes
        // OnBeforeEnterGame before the first OnEnterGame, which may thus rely on what the others
        // prepared.
        const size_t count = m_ecsManagers.size();
        for (size_t i = 0; i < count; ++i)
            m_ecsManagers[i]->OnBeforeEnterGame(world, em, mode, initArgs);
        for (size_t i = 0; i < count; ++i)
            m_ecsManagers[i]->OnEnterGame(world, em, mode, initArgs);
        for (Ecs::System* system : world.Systems()) {
            if (auto* listener = dynamic_cast<IListenerSystem*>(system))
                listener->OnEnterGame(mode);
            if (std::find(kDisabledSystems.begin(), kDisabledSystems.end(), system->Name()) !=
                kDisabledSystems.end())
                TurnOff(world, *system);
        }
        CameraController::Instance().OnEnterGame(world, em, mode);
        // Turns off received shadows and motion vectors on all mesh entities, with templates
        // included through IncludePrefab.
        Ecs::QueryDesc meshDesc;
        meshDesc.All<Ecs::RenderMeshDesc>().options = Ecs::QueryOptions::IncludePrefab;
        const Ecs::Query meshes = em.CreateQuery(meshDesc);
        // Loops over a copy of the entity list, so writing components does not disturb what is
        // being walked.
        for (const Ecs::Entity e :
             std::vector<Ecs::Entity>(meshes.Entities().begin(), meshes.Entities().end())) {
            Ecs::RenderMeshDesc desc = em.GetComponent<Ecs::RenderMeshDesc>(e);
            desc.receiveShadows = false;
            desc.motionVectors = false;
            em.SetComponent(e, desc);
        }
        CreateEventEntity(em);
        // Raised last, when the managers, systems, camera and event entity are in place.
        OnEnterGame.Invoke(world, em, mode, initArgs);
    } catch (const std::exception& error) {
        // Undo what was built so the battle can be entered again.
        Engine::Debug::LogError(Runtime::Format("GameManager: battle entry failed: {0}", error.what()));
        // LeaveGame uses the world, so it is skipped when none was set. It can run after a partial
        // entry, so a manager may get OnExitGame without having had OnEnterGame.
        if (s_world)
            LeaveGame();
        s_inGame = false;
        PublishFlags();
        // The caller still gets the error once the state has been put back.
        throw;
    }
}

void GameManager::CompleteFrame() {
    // Jobs finish first, as they may still be recording commands; the playback then applies what
    // was recorded, before anything is reset or destroyed. A world without that buffer system
    // skips the playback.
    s_world->CompleteAllJobs();
    if (auto* begin = s_world->GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>())
        begin->Playback();
}

void GameManager::ExitGame() {
    if (hotfix_ExitGame) {
        return hotfix_ExitGame.Invoke<void>(this);
    }
    if (!s_inGame)
        return;
    // The battle flag stays up during the teardown, so exit callbacks still see InGame as true.
    LeaveGame();
    s_inGame = false;
    PublishFlags();
}

void GameManager::LeaveGame() {
    // Pending work is settled first, then managers, shared data and systems let go, and only then
    // are entities destroyed, so the exit callbacks still find their entities.
    CompleteFrame();
    for (const auto& manager : m_ecsManagers)
        manager->OnExitGame();
    CoreData::Release();
    EntityData::Release();
    AnimationData::Release();
    TellListeners(*s_world, [](IListenerSystem& listener) { listener.OnExitGame(); });
    Ecs::EntityManager& em = *s_entityManager;
    Ecs::QueryDesc templates;
    // Both options are needed to reach every template, including disabled ones.
    templates.All<Ecs::Prefab>().options =
        Ecs::QueryOptions::IncludePrefab | Ecs::QueryOptions::IncludeDisabled;
    // Each step in its own guard: templates that refuse to go must not keep the battle's entities alive
    // into the next one.
    DestroyLogged([&] { em.DestroyEntity(em.CreateQuery(templates)); });
    DestroyLogged([&] { em.DestroyAllEntities(); });
    Engine::Resources::UnloadUnusedAssets();
    CameraController::Instance().OnExitGame();
    OnExitGame.Invoke();
}

void GameManager::ResetGame() {
    if (hotfix_ResetGame) {
        return hotfix_ResetGame.Invoke<void>(this);
    }
    if (!s_inGame)
        return;
    // The battle stays entered: the world, shared data and event entity are not torn down here,
    // and managers and systems reset their own parts.
    CompleteFrame();
    for (const auto& manager : m_ecsManagers)
        manager->OnResetGame();
    TellListeners(*s_world, [](IListenerSystem& listener) { listener.OnResetGame(); });
    Engine::Resources::UnloadUnusedAssets();
    OnResetGame.Invoke();
}

void GameManager::OnUpdate(float deltaTime) {
    if (hotfix_OnUpdate) {
        return hotfix_OnUpdate.Invoke<void>(this, deltaTime);
    }
    if (!m_isInitialized)
        return;
    if (!s_inGame) {
        // Outside a battle only the plain updaters run, on unscaled time.
        for (const auto& manager : m_dynamicManagers)
            manager->OnUpdate(deltaTime);
        return;
    }
    CameraController::Instance().Update(false);
    for (const auto& manager : m_dynamicManagers)
        manager->OnUpdate(deltaTime);
    // A dynamic manager may have left the battle: the ECS managers update only in one.
    if (!s_inGame)
        return;
    // Speed 2 turns a step of 0.02 into 0.04 for these managers only. Pause is not applied here,
    // so a manager that should stand still has to check GamePaused itself.
    const float scaled = GameSpeed() * deltaTime;
    // The cast cannot give null, because Register puts a manager in this list only when it is also
    // an IUpdater.
    for (const auto& manager : m_ecsDynamicManagers)
        std::dynamic_pointer_cast<IUpdater>(manager)->OnUpdate(scaled);
}

// Throws on an unknown key, so callers never get an empty result for a type that was not
// registered.
GameManager::ManagerPtr GameManager::Find(const Key& key) const {
    const auto found = m_managerMap.find(key);
    if (found == m_managerMap.end())
        throw Runtime::KeyNotFoundException(
            Runtime::Format("The given key '{0}' was not present in the dictionary.", key));
    return found->second;
}

GameManager::ManagerPtr GameManager::Get(std::type_index type) const {
    if (hotfix_Get_1) {
        return hotfix_Get_1.Invoke<ManagerPtr>(this, type);
    }
    return Find(KeyOf(type));
}

GameManager::ManagerPtr GameManager::Get(const std::string& scriptType) const {
    // Uses the same prefix as KeyOf, and the full type name, or the lookup misses.
    return Find("script:" + scriptType);
}

void GameManager::AddManager(ManagerPtr manager) {
    if (hotfix_AddManager) {
        return InvokeListForm<void>(hotfix_AddManager, this, manager);
    }
    // Only extends the list. Keys and update lists are filled during Initialize, so a manager has
    // to be added by OnPreInit at the latest to be found and updated.
    m_managers.push_back(std::move(manager));
}

void GameManager::InsertManager(int index, ManagerPtr manager) {
    if (hotfix_InsertManager) {
        return InvokeListForm<void>(hotfix_InsertManager, this, index, manager);
    }
    // An index equal to the size is allowed and appends. Two inserts at the same index end up in
    // reverse order, the later one in front.
    if (index < 0 || size_t(index) > m_managers.size())
        throw Runtime::ArgumentOutOfRangeException(
            Runtime::Format("GameManager: insertion index {0} outside 0 to {1}", index, m_managers.size()));
    m_managers.insert(m_managers.begin() + index, std::move(manager));
}

void GameManager::SetGamePaused(bool paused) {
    if (hotfix_set_GamePaused) {
        return hotfix_set_GamePaused.Invoke<void>(paused);
    }
    // Requests are counted, so two pauses need two releases before the game runs on. A release
    // without a request is logged and leaves the count at 0.
    if (paused) {
        ++s_gamePauseMask;
    } else if (s_gamePauseMask > 0) {
        --s_gamePauseMask;
    } else {
        Engine::Debug::LogError("GameManager: GamePaused released without a pause request");
    }
    PublishFlags();
}

float GameManager::GameSpeed() {
    if (hotfix_get_GameSpeed) {
        return hotfix_get_GameSpeed.Invoke<float>();
    }
    // The factors are multiplied together only after a change and cached for later calls; with no
    // factors the speed is 1.
    if (m_multiGameSpeedDirty) {
        m_gameSpeedCache = 1.0f;
        for (const auto& [id, factor] : m_multiGameSpeedDict)
            m_gameSpeedCache *= factor;
        m_multiGameSpeedDirty = false;
    }
    return m_gameSpeedCache;
}

void GameManager::SetMultiGameSpeed(int id, int speedX100) {
    if (hotfix_SetMultiGameSpeed) {
        return hotfix_SetMultiGameSpeed.Invoke<void>(id, speedX100);
    }
    // Each id holds one factor in hundredths, and 100 removes it. Ids set to 150 and 50 give 1.5 *
    // 0.5 = 0.75. Negative values count as 0, which brings the whole product to 0.
    if (speedX100 != 100)
        m_multiGameSpeedDict[id] = float(std::max(0, speedX100)) / 100.0f;
    else
        m_multiGameSpeedDict.erase(id);
    // Must precede PublishFlags, which reads the speed and would otherwise publish the old cached
    // value.
    m_multiGameSpeedDirty = true;
    PublishFlags();
}

// Has to follow each change to the battle flag, pause count or speed table, because BattleFlags
// holds copies. The pause copy tests the count alone, without the in-battle condition of
// GamePaused.
void GameManager::PublishFlags() {
    BattleFlags::SetInGame(s_inGame);
    BattleFlags::SetGamePaused(s_gamePauseMask > 0);
    BattleFlags::SetGameSpeed(GameSpeed());
}

void GameManager::ResetStatics() {
    s_inGame = false;
    s_gamePauseMask = 0;
    m_multiGameSpeedDict.clear();
    // No recomputation is needed, as the cache is set by hand to 1, the product of an empty table.
    m_multiGameSpeedDirty = false;
    m_gameSpeedCache = 1.0f;
    s_world = nullptr;
    s_entityManager = nullptr;
    s_defaultWorld = nullptr;
    PublishFlags();
    ResetInstance();
}

}  // namespace Manager

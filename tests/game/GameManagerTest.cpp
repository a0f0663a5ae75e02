#include "game/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "battle/world/BattleFlags.h"
#include "battle/world/EventComponents.h"
#include "game/GameKinds.h"
#include "game/GameStateManager.h"
#include "game/HeroManager.h"
#include "game/IDynamicECSManager.h"
#include "game/IDynamicManager.h"
#include "game/InventoryManager.h"
#include "game/MapEquipmentManager.h"
#include "game/SpawnManager.h"
#include "game/VillageManager.h"
#include "hotupdate/hook/CallableMethod.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/EngineSystems.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/WorldObject.h"
#include "platform/script/CrossBindingAdaptor.h"
#include "platform/script/Domain.h"
#include "platform/script/Object.h"
#include "tests/battle/world/TemplateTestSupport.h"

namespace {

using Manager::GameManager;

// One list for all recorders, so calls of different managers keep their relative order. It
// outlives a test and is emptied in set-up; tests clear it again to leave out the calls of
// creation.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records each call with its name, and the scaled or unscaled time it was ticked with.
class Recorder : public virtual Manager::IECSManager {
public:
    explicit Recorder(std::string name) : m_name(std::move(name)) {}
    void OnCreate(GameManager&) override { Calls().push_back(m_name + ".create"); }
    void OnDestroy() override { Calls().push_back(m_name + ".destroy"); }
    void OnBeforeEnterGame(Ecs::World&, Ecs::EntityManager&, EGameMode,
                           std::shared_ptr<Manager::IGameModeInitArgs>) override {
        Calls().push_back(m_name + ".before");
    }
    void OnEnterGame(Ecs::World&, Ecs::EntityManager&, EGameMode,
                     std::shared_ptr<Manager::IGameModeInitArgs>) override {
        Calls().push_back(m_name + ".enter");
        // The call is recorded before the throw, so a refused entry still shows up in the expected
        // list.
        if (m_failEntry)
            throw Runtime::InvalidOperationException("entry refused");
    }
    void OnExitGame() override {
        // The suffix appears only if the battle flag is already down when managers are told of the
        // exit. The expected lists contain plain "ecs.exit", which proves that the flag is still
        // up at that point.
        Calls().push_back(m_name + ".exit" + (GameManager::InGame() ? "" : " outside"));
    }
    void OnResetGame() override { Calls().push_back(m_name + ".reset"); }
    bool m_failEntry = false;

protected:
    std::string m_name;
};

// Belongs to both the ECS managers and the ECS managers with updates. It is ticked only in a
// battle, with the time multiplied by the game speed. Recorder's virtual base keeps its conversion
// to IECSManager unambiguous.
class DynamicEcs final : public Recorder, public Manager::IDynamicECSManager {
public:
    using Recorder::Recorder;
    void OnUpdate(float dt) override { Calls().push_back(m_name + ".update " + std::to_string(dt)); }
};

// A manager with updates but no part in the battle: it is ticked in and out of battle with the
// unscaled time.
class Plain final : public Manager::IManager, public Manager::IUpdater {
public:
    void OnCreate(GameManager&) override { Calls().push_back("plain.create"); }
    void OnDestroy() override {}
    void OnUpdate(float dt) override { Calls().push_back("plain.update " + std::to_string(dt)); }
};

// Stands for the proxy of an interpreted manager: filed under its managed object's type.
class ScriptAdapter final : public Manager::IManager, public Script::IAdapterInstance {
public:
    // The type must be one the domain can find, since the result is dereferenced at once.
    ScriptAdapter(const Script::Domain& domain, const char* type)
        : m_instance(Script::Object::New(*domain.FindType(type))) {}
    void OnCreate(GameManager&) override { Calls().push_back(m_instance->GetType().FullName() + ".create"); }
    void OnDestroy() override {}
    // The key is taken from this object's type and not from the C++ class. Two adapters of one
    // managed type therefore share a key, and asking for ScriptAdapter itself finds nothing.
    const std::shared_ptr<Script::Object>& ILInstance() const override { return m_instance; }

private:
    std::shared_ptr<Script::Object> m_instance;
};

// Serves both as the type to instantiate and as the key to look the manager up with.
constexpr const char* kScriptManager = "System.Text.StringBuilder";

// A battle system told of entry, exit and reset; it can refuse the entry.
class ListenerSystem final : public Ecs::System, public IListenerSystem {
public:
    // The listener sits in the simulation group. Tests that use it create it and sort the systems
    // before the battle starts, and it hears of entry, reset and exit after the managers.
    static Ecs::Placement Place() { return Ecs::Placement::In<Ecs::SimulationGroup>(); }
    void OnEnterGame(EGameMode) override {
        Calls().push_back("listener.enter");
        if (m_failEntry)
            throw Runtime::InvalidOperationException("entry refused");
    }
    void OnExitGame() override { Calls().push_back("listener.exit"); }
    void OnResetGame() override { Calls().push_back("listener.reset"); }
    bool m_failEntry = false;
};

// The battle turns off the engine's presentation systems of these names, and only those.
class PresentationStandIn : public Ecs::System {
public:
    static Ecs::Placement Place() { return Ecs::Placement::In<Ecs::PresentationGroup>(); }
};
class ManageSHPropertiesSystem final : public PresentationStandIn {};
class LightProbeUpdateSystem final : public PresentationStandIn {};
class HybridLightBakingDataSystem final : public PresentationStandIn {};
// Begins with the whole name of a system that is turned off, so it stays enabled only if names are
// compared in full and not by their beginning.
class LightProbeUpdateSystemLate final : public PresentationStandIn {};

// Makes the protected reset reachable. It works on statics of the base class, so it affects the
// game manager that all tests use.
class ResettableGameManager : public GameManager {
public:
    using GameManager::ResetStatics;
};

class GameManagerTest : public TemplateTest {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        RegisterGameKinds();
        // Drops what an earlier test left in the statics before the new application and world
        // exist.
        ResettableGameManager::ResetStatics();
        GameManager::OnPreInit.Clear();
        GameManager::OnExitGame.Clear();
        Calls().clear();
        Enter();
        m_app->CreateWorldObject("Main Camera")->AddComponent<Engine::Camera>();
        // The game manager works in the fixture's own world, so tests can inspect through m_world
        // what a battle creates and destroys.
        GameManager::SetDefaultWorld(m_world.get());
        // These battles have no scene spawners: no mode state.
        Manager::GameStateManager::SetStateFactory(EGameMode::NormalMode, nullptr);
    }
    void TearDown() override {
        // Releasing comes before the world and application go. The default state factory is then
        // put back, because the factory is static and the null one would otherwise reach later
        // tests.
        GameManager::Instance().Release();
        Manager::GameStateManager::SetStateFactory(
            EGameMode::NormalMode, Manager::GameStateManager::DefaultStateFactory(EGameMode::NormalMode));
        GameManager::OnPreInit.Clear();
        GameManager::OnExitGame.Clear();
        ResettableGameManager::ResetStatics();
        TemplateTest::TearDown();
    }
    // Managers added before Initialize stand in for the native ones; the interpreted one joins at the
    // index OnPreInit gives.
    GameManager& Initialized(std::shared_ptr<Recorder> ecs, std::shared_ptr<DynamicEcs> dyn) {
        GameManager& gm = GameManager::Instance();
        gm.AddManager(std::make_shared<Plain>());
        gm.AddManager(ecs);
        gm.AddManager(dyn);
        // The handler refers to gm and to the fixture. It runs inside Initialize below, and
        // tear-down clears it.
        GameManager::OnPreInit.Add([&](int index) {
            gm.InsertManager(index, std::make_shared<ScriptAdapter>(m_domain, kScriptManager));
        });
        // With three managers added beforehand, the native hero and inventory managers take places
        // 3 and 4, so the handler is given index 5.
        gm.Initialize();
        return gm;
    }

    // Declared in the fixture, so it outlives the script objects that the managers hold until
    // release in tear-down.
    Script::Domain m_domain{"game"};
};

// Installs a C++ replacement in a hook slot for the scope; empties the slot at the end.
class Replacement {
public:
    Replacement(const char* type, const char* slotName, IL::CallableMethod::Body body)
        : m_slot(IL::HookSlot::Find(type, slotName)) {
        // An unknown slot leaves the object empty instead of failing; tests that depend on it
        // check it through the bool conversion.
        if (m_slot)
            m_slot->SetBridge(
                std::make_shared<IL::DelegateBridge>(std::make_shared<IL::CallableMethod>(std::move(body))));
    }
    // The slot is emptied and an earlier bridge is not put back, so two replacements of one slot
    // must follow each other and not nest.
    ~Replacement() {
        if (m_slot)
            m_slot->SetBridge(nullptr);
    }
    // Explicit, so that a replacement can be tested in a condition or assertion but does not turn
    // into a number by accident.
    explicit operator bool() const { return m_slot != nullptr; }

private:
    IL::HookSlot* m_slot;
};

// A replacement of a generic method of the game manager: keeps the list it is handed.
class ListReplacement : public Replacement {
public:
    ListReplacement(const char* slotName, Runtime::Value result)
        : Replacement("Manager.GameManager", slotName, [this, result](std::span<Runtime::Value> args) {
              // Generic methods pass a single argument, a boxed list with the game manager first
              // and the method's own arguments after it. The list is copied, so it can be read
              // after the call. The base is built before m_seen, so this body may only run once
              // construction is complete.
              m_seen = *args[0].Cast<std::shared_ptr<std::vector<Runtime::Value>>>();
              return result;
          }) {}
    const std::vector<Runtime::Value>& Seen() const { return m_seen; }

private:
    std::vector<Runtime::Value> m_seen;
};

TEST_F(GameManagerTest, InitializeSortsCreatesAndUpdatesByKind) {
    auto ecs = std::make_shared<Recorder>("ecs");
    auto dyn = std::make_shared<DynamicEcs>("dyn");
    GameManager& gm = Initialized(ecs, dyn);
    // The interpreted manager joins before the native ones that follow the inventory.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"plain.create", "ecs.create", "dyn.create",
                                                 "System.Text.StringBuilder.create"}));
    const auto village = gm.Get<Manager::VillageManager>();
    const auto states = gm.Get<Manager::GameStateManager>();
    const auto spawns = gm.Get<Manager::SpawnManager>();
    const auto loot = gm.Get<Manager::MapEquipmentManager>();
    // Three added beforehand, the six native ones and the interpreted one make ten.
    ASSERT_EQ(gm.Managers().size(), 10u);
    EXPECT_EQ(gm.Managers()[3], gm.Get<Manager::HeroManager>());
    EXPECT_EQ(gm.Managers()[4], gm.Get<Manager::InventoryManager>());
    EXPECT_EQ(gm.Managers()[6], spawns);
    EXPECT_EQ(gm.Managers()[7], village);
    EXPECT_EQ(gm.Managers()[8], states);
    EXPECT_EQ(gm.Managers()[9], loot);
    // Only the plain manager counts here: the managers that update in a battle are kept in a list
    // of their own.
    EXPECT_EQ(gm.DynamicManagers().size(), 1u);
    EXPECT_EQ(gm.ECSManagers(),
              (std::vector<std::shared_ptr<Manager::IECSManager>>{ecs, dyn, spawns, village, states, loot}));
    EXPECT_EQ(gm.ECSDynamicManagers(),
              (std::vector<std::shared_ptr<Manager::IECSManager>>{dyn, states, loot}));
    // The adapter is found under the managed type's name at place 5, directly after the inventory
    // manager.
    EXPECT_EQ(gm.Get(kScriptManager), gm.Managers()[5]);
    EXPECT_EQ(gm.Get<DynamicEcs>(), dyn);
    // The C++ class of the adapter is no key, so this lookup throws although such an object is
    // present.
    EXPECT_THROW(gm.Get<ScriptAdapter>(), Runtime::KeyNotFoundException);
    EXPECT_FALSE(GameManager::IsInitialized());

    // The camera follows first, smoothed, and only in a battle.
    const Replacement camera("CameraController", "__Hotfix_Update", [](std::span<Runtime::Value> args) {
        // The second argument tells whether the camera jumps to its target or moves there
        // smoothly. The replacement records it in the same list, which puts the camera in order
        // with the managers.
        Calls().push_back(args[1].Cast<bool>() ? "camera immediate" : "camera smoothed");
        return Runtime::Value();
    });
    ASSERT_TRUE(camera);
    Calls().clear();
    // Outside a battle neither the camera nor the ECS managers are updated; only the plain manager
    // gets its 0.5.
    gm.OnUpdate(0.5f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"plain.update 0.500000"}));
    gm.EnterGame(EGameMode::NormalMode, nullptr);
    // Speed is given in percent: 200 doubles it, so the same step of 0.5 reaches the ECS manager
    // as 1.0 while the plain manager still gets 0.5.
    GameManager::SetMultiGameSpeed(1, 200);
    Calls().clear();
    gm.OnUpdate(0.5f);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"camera smoothed", "plain.update 0.500000", "dyn.update 1.000000"}));
}

TEST_F(GameManagerTest, InterpretedManagersStandBetweenTheInventoryAndTheSpawnManager) {
    GameManager& gm = GameManager::Instance();
    std::vector<int> indices;
    GameManager::OnPreInit.Add([&](int index) {
        indices.push_back(index);
        gm.InsertManager(index, std::make_shared<ScriptAdapter>(m_domain, kScriptManager));
    });
    gm.Initialize();
    // The event fires once. With nothing added beforehand the hero manager is at 0 and the
    // inventory manager at 1, so the index is 2.
    EXPECT_EQ(indices, (std::vector<int>{2}));
    const std::vector<GameManager::ManagerPtr> expected = {gm.Get<Manager::HeroManager>(),
                                                           gm.Get<Manager::InventoryManager>(),
                                                           gm.Get(kScriptManager),
                                                           gm.Get<Manager::SpawnManager>(),
                                                           gm.Get<Manager::VillageManager>(),
                                                           gm.Get<Manager::GameStateManager>(),
                                                           gm.Get<Manager::MapEquipmentManager>()};
    // Comparing the whole list fixes the order, in which managers are also created and told of
    // battles.
    EXPECT_EQ(gm.Managers(), expected);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"System.Text.StringBuilder.create"}));
}

// The hot-update code leaves a decided battle from its manager's update: the ECS managers, which update
// only in a battle, are not ticked after it in that frame.
TEST_F(GameManagerTest, ADynamicManagerLeavingTheBattleEndsTheFramesBattleUpdates) {
    // Has the kind that is ticked outside battles too, and such managers run before the ECS ones.
    // It can therefore end the battle while the same frame's update is still under way.
    class Leaver final : public Manager::IManager, public Manager::IUpdater {
    public:
        void OnCreate(GameManager&) override {}
        void OnDestroy() override {}
        void OnUpdate(float) override {
            Calls().push_back("leaver.update");
            GameManager::Instance().ExitGame();
        }
    };
    auto dyn = std::make_shared<DynamicEcs>("dyn");
    GameManager& gm = GameManager::Instance();
    gm.AddManager(std::make_shared<Leaver>());
    gm.AddManager(dyn);
    gm.Initialize();
    gm.EnterGame(EGameMode::NormalMode, nullptr);
    Calls().clear();
    gm.OnUpdate(0.5f);
    // The exit reaches dyn within the leaver's update, and no "dyn.update" may follow: the battle
    // flag has to be looked at again after the first group of managers has run.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"leaver.update", "dyn.exit"}));
    EXPECT_FALSE(GameManager::InGame());
}

TEST_F(GameManagerTest, NothingUpdatesBeforeInitialize) {
    auto dyn = std::make_shared<DynamicEcs>("dyn");
    // The manager is added but not yet sorted into a list of updated ones, so the tick reaches
    // nobody.
    GameManager::Instance().AddManager(dyn);
    GameManager::Instance().OnUpdate(1.0f);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(GameManagerTest, SpeedFactorsMultiplyAndPauseNests) {
    const struct {
        int id, speed;
        float expected;
    } steps[] = {{1, 200, 2.0f}, {2, 50, 1.0f}, {1, 100, 0.5f}, {3, -20, 0.0f}, {3, 100, 0.5f}};
    for (const auto& step : steps) {
        GameManager::SetMultiGameSpeed(step.id, step.speed);
        EXPECT_FLOAT_EQ(GameManager::GameSpeed(), step.expected) << step.id << " " << step.speed;
        // The battle flags hold a copy that the systems read, so both must agree after each
        // change.
        EXPECT_FLOAT_EQ(BattleFlags::GameSpeed(), step.expected);
    }
    GameManager& gm = GameManager::Instance();
    gm.Initialize();
    // The request is counted even though no battle runs. After the second pause the count is 2, so
    // one release leaves 1 and the game stays paused.
    GameManager::SetGamePaused(true);
    EXPECT_FALSE(GameManager::GamePaused());  // never paused outside a battle
    gm.EnterGame(EGameMode::NormalMode, nullptr);
    GameManager::SetGamePaused(true);
    GameManager::SetGamePaused(false);
    EXPECT_TRUE(GameManager::GamePaused());
    EXPECT_TRUE(BattleFlags::GamePaused());
    gm.ExitGame();
    // Leaving the battle hides the pause but keeps the count, so the next battle starts paused
    // until the remaining request is taken back.
    EXPECT_FALSE(GameManager::GamePaused());
    gm.EnterGame(EGameMode::NormalMode, nullptr);
    EXPECT_TRUE(GameManager::GamePaused());
    GameManager::SetGamePaused(false);
    {
        Engine::LogCapture log;
        GameManager::SetGamePaused(false);  // unpaired: logged, the count stays at 0
        EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    }
    // Had the unpaired call brought the count to -1, this pause would only reach 0 and the game
    // would run on.
    GameManager::SetGamePaused(true);
    EXPECT_TRUE(GameManager::GamePaused());
    gm.Release();
    // The factors left from above still multiplied to 0.5, so a speed of 1 shows that release
    // clears them.
    EXPECT_FLOAT_EQ(GameManager::GameSpeed(), 1.0f);
    EXPECT_FALSE(BattleFlags::InGame());
}

TEST_F(GameManagerTest, EnterResetExitCallInOrder) {
    m_world->CreateSystem<ListenerSystem>();
    // Sorting puts the newly created system into its group before the battle starts.
    m_world->SortSystems();
    auto ecs = std::make_shared<Recorder>("ecs");
    auto dyn = std::make_shared<DynamicEcs>("dyn");
    GameManager& gm = Initialized(ecs, dyn);
    GameManager::OnExitGame.Add(
        [] { Calls().push_back(GameManager::InGame() ? "event.exit in game" : "event.exit"); });
    Calls().clear();
    gm.EnterGame(EGameMode::NormalMode, nullptr);
    // A second entry during a battle does nothing, and neither does the second exit below: the
    // expected list has each call once.
    gm.EnterGame(EGameMode::NormalMode, nullptr);
    EXPECT_TRUE(BattleFlags::InGame());
    Ecs::EntityManager& em = m_world->GetEntityManager();
    // Exactly the nine event buffers, empty.
    const Ecs::Query events =
        em.CreateQuery(Ecs::QueryDesc()
                           .All<DamageEventBuffer, DeadEventBuffer, MissEventBuffer, HealEventBuffer,
                                SpellEventBuffer, AvoidDieEventBuffer, TimerExpiredEventBuffer,
                                SummonDestroyEventBuffer, SummonCreateEventBuffer>());
    // The assertion guards the entity lookup, which needs a match. All nine buffers sit on one
    // entity.
    ASSERT_EQ(events.Count(), 1u);
    const Ecs::Entity holder = events.FirstEntity();
    EXPECT_TRUE(em.GetBuffer<DamageEventBuffer>(holder).IsEmpty());
    EXPECT_TRUE(em.GetBuffer<SummonCreateEventBuffer>(holder).IsEmpty());
    // The holder carries no position, so it does not turn up in queries for placed things.
    EXPECT_EQ(em.CreateQuery(Ecs::QueryDesc().All<DamageEventBuffer, Ecs::Translation>()).Count(), 0u);
    gm.ResetGame();
    gm.ExitGame();
    gm.ExitGame();
    // Each phase goes through all managers before the next begins: "before" for both, then "enter"
    // for both, and the listener after them. Reset and exit keep the same order, and the exit
    // event comes last.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"ecs.before", "dyn.before", "ecs.enter", "dyn.enter",
                                        "listener.enter", "ecs.reset", "dyn.reset", "listener.reset",
                                        "ecs.exit", "dyn.exit", "listener.exit", "event.exit in game"}));
    EXPECT_FALSE(BattleFlags::InGame());
    // The holder of the event buffers goes with the battle, so a new battle does not find two of
    // them.
    EXPECT_EQ(events.Count(), 0u);
}

TEST_F(GameManagerTest, EntryTurnsOffThePresentationSystemsByNameAndShadowsOnMeshes) {
    m_world->CreateSystem<ManageSHPropertiesSystem>();
    m_world->CreateSystem<LightProbeUpdateSystem>();
    m_world->CreateSystem<HybridLightBakingDataSystem>();
    m_world->CreateSystem<LightProbeUpdateSystemLate>();
    m_world->SortSystems();
    Ecs::EntityManager& em = m_world->GetEntityManager();
    // All flags start as true, so each one found false afterwards was cleared by the entry.
    const Ecs::RenderMeshDesc lit{true, true, true};
    const Ecs::Entity shown = em.CreateEntity(Ecs::Archetype::Of<Ecs::RenderMeshDesc>());
    // A template is covered because later copies take over its mesh settings; the disabled entity
    // is there to show what the entry leaves alone.
    const Ecs::Entity templ = em.CreatePrefab(Ecs::Archetype::Of<Ecs::RenderMeshDesc>());
    const Ecs::Entity hidden = em.CreateEntity(Ecs::Archetype::Of<Ecs::RenderMeshDesc, Ecs::Disabled>());
    for (const Ecs::Entity e : {shown, templ, hidden})
        em.SetComponent(e, lit);
    GameManager::Instance().Initialize();
    GameManager::Instance().EnterGame(EGameMode::NormalMode, nullptr);

    // A reference to the group's own list, read after the entry, so it shows which systems were
    // taken out.
    const auto& presentation = m_world->GetExistingSystem<Ecs::PresentationGroup>()->Members();
    const struct {
        Ecs::System* system;
        bool turnedOff;
    } systems[] = {{m_world->GetExistingSystem<ManageSHPropertiesSystem>(), true},
                   {m_world->GetExistingSystem<LightProbeUpdateSystem>(), true},
                   {m_world->GetExistingSystem<HybridLightBakingDataSystem>(), true},
                   {m_world->GetExistingSystem<LightProbeUpdateSystemLate>(), false}};
    for (const auto& [system, turnedOff] : systems) {
        SCOPED_TRACE(system->Name());
        // Turning off means two things: the system is disabled, and it is no longer a member of
        // the group that would update it.
        EXPECT_EQ(system->Enabled(), !turnedOff);
        EXPECT_EQ(std::find(presentation.begin(), presentation.end(), system) != presentation.end(),
                  !turnedOff);
    }
    // Templates too, disabled entities not; shadow casting stays.
    const struct {
        Ecs::Entity entity;
        bool receiveShadows, motionVectors;
    } meshes[] = {{shown, false, false}, {templ, false, false}, {hidden, true, true}};
    for (const auto& [entity, receiveShadows, motionVectors] : meshes) {
        SCOPED_TRACE(entity.index);
        const auto desc = em.GetComponent<Ecs::RenderMeshDesc>(entity);
        EXPECT_EQ(desc.receiveShadows, receiveShadows);
        EXPECT_EQ(desc.motionVectors, motionVectors);
        // Shadow casting holds for all three entities, so only receiving shadows and motion
        // vectors may be changed.
        EXPECT_TRUE(desc.castShadows);
    }
}

TEST_F(GameManagerTest, AFailingDestroyAtExitIsAWarningAndTheRestGoes) {
    GameManager& gm = GameManager::Instance();
    gm.Initialize();
    GameManager::OnExitGame.Add([] { Calls().push_back("event.exit"); });
    gm.EnterGame(EGameMode::NormalMode, nullptr);
    // A template whose group holds an entity that is no template: the template destroy refuses it.
    Ecs::EntityManager& em = m_world->GetEntityManager();
    const Ecs::Entity root = em.CreatePrefab(Ecs::Archetype::Of<Ecs::Translation>());
    const Ecs::Entity member = em.CreateEntity(Ecs::Archetype::Of<Ecs::Translation>());
    // The group names the template itself and a plain entity. Destroying templates as a kind runs
    // into the plain one and is refused, which provokes the failure at exit.
    em.AddBuffer<Ecs::LinkedGroup>(root).CopyFrom(std::vector<Ecs::LinkedGroup>{{root}, {member}});
    Engine::LogCapture log;
    gm.ExitGame();
    // The failure is reported as a single warning and does not leave ExitGame. Both entities are
    // gone all the same, the exit event fires and the battle flag drops.
    EXPECT_EQ(log->Count(Engine::LogType::Warning), 1u);
    EXPECT_EQ(log->Count(Engine::LogType::Error), 0u);
    EXPECT_FALSE(em.Exists(root) || em.Exists(member));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"event.exit"}));
    EXPECT_FALSE(GameManager::InGame());
}

// Entry is refused once by a manager and once by a system. In both cases the exception reaches the
// caller, one error is logged, and what the entry had begun is taken back.
TEST_F(GameManagerTest, AFailedEntryIsUndoneAndCanBeRepeated) {
    auto& listener = m_world->CreateSystem<ListenerSystem>();
    m_world->SortSystems();
    auto ecs = std::make_shared<Recorder>("ecs");
    auto dyn = std::make_shared<DynamicEcs>("dyn");
    GameManager& gm = Initialized(ecs, dyn);
    const Ecs::Query events =
        m_world->GetEntityManager().CreateQuery(Ecs::QueryDesc().All<DamageEventBuffer>());
    const struct {
        const char* failing;
        bool managerFails;
        std::vector<std::string> calls;
    } cases[] = {
        {"manager", true, {"ecs.before", "dyn.before", "ecs.enter", "ecs.exit", "dyn.exit", "listener.exit"}},
        {"listener",
         false,
         {"ecs.before", "dyn.before", "ecs.enter", "dyn.enter", "listener.enter", "ecs.exit", "dyn.exit",
          "listener.exit"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        ecs->m_failEntry = c.managerFails;
        // Exactly one of the two refuses in each case, so the recorded calls can be put down to
        // that one.
        listener.m_failEntry = !c.managerFails;
        Calls().clear();
        {
            Engine::LogCapture log;
            EXPECT_THROW(gm.EnterGame(EGameMode::NormalMode, nullptr), Runtime::InvalidOperationException);
            EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
        }
        EXPECT_FALSE(GameManager::InGame());
        EXPECT_FALSE(BattleFlags::InGame());
        EXPECT_EQ(Calls(), c.calls);
        // The holder of the event buffers was made before the refusal and must not stay behind.
        EXPECT_EQ(events.Count(), 0u);

        ecs->m_failEntry = false;
        listener.m_failEntry = false;
        // Entering again with the refusals off must give a normal battle with exactly one holder;
        // anything left from the failed try would show in the count.
        gm.EnterGame(EGameMode::NormalMode, nullptr);
        EXPECT_TRUE(GameManager::InGame());
        EXPECT_EQ(events.Count(), 1u);
        // Ends the battle so that the next case starts outside one; otherwise its entry would be
        // ignored and would not throw.
        gm.ExitGame();
    }
}

TEST_F(GameManagerTest, ADuplicateKeyIsLoggedAndSkipped) {
    GameManager& gm = GameManager::Instance();
    // Both adapters stand for the same managed type and so ask for the same key. The first keeps
    // it, and the second is reported and passed over.
    gm.AddManager(std::make_shared<ScriptAdapter>(m_domain, kScriptManager));
    gm.AddManager(std::make_shared<ScriptAdapter>(m_domain, kScriptManager));
    gm.AddManager(std::make_shared<Plain>());
    Engine::LogCapture log;
    gm.Initialize();
    EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    EXPECT_EQ(gm.Get(kScriptManager), gm.Managers()[0]);
    // The plain manager comes after the duplicate and is still sorted in, so the duplicate does
    // not break off the initialisation.
    EXPECT_EQ(gm.DynamicManagers().size(), 1u);
}

TEST_F(GameManagerTest, ConstructionKeepsTheScreenAwake) {
    EXPECT_EQ(m_app->GetScreen().SleepTimeout(), Engine::SleepTimeout::SystemSetting);
    // The first call constructs the instance, and the constructor changes the setting; Initialize
    // is not needed for it.
    GameManager::Instance();
    EXPECT_EQ(m_app->GetScreen().SleepTimeout(), Engine::SleepTimeout::NeverSleep);
}

TEST_F(GameManagerTest, GenericMethodsHandTheirReplacementOneList) {
    GameManager& gm = GameManager::Instance();
    const auto dyn = std::make_shared<DynamicEcs>("dyn");
    const GameManager::ManagerPtr plain = std::make_shared<Plain>();
    EXPECT_NE(IL::HookSlot::Find("Manager.GameManager", "__Hotfix_Get_1"), nullptr);
    {
        // The pointer is converted to ManagerPtr before boxing, because a box holds exactly the
        // type it is given and the caller expects a manager pointer.
        ListReplacement get("__Hotfix_Get_0", Runtime::Value::Box(GameManager::ManagerPtr(dyn)));
        ASSERT_TRUE(get);
        EXPECT_EQ(gm.Get<DynamicEcs>(), dyn);
        ASSERT_EQ(get.Seen().size(), 1u);
        // Get takes no arguments, so the list holds the game manager alone.
        EXPECT_EQ(get.Seen()[0].Cast<GameManager*>(), &gm);
    }
    {
        // The replacement's result is cast to the type asked for, as the method's own would be.
        ListReplacement get("__Hotfix_Get_0", Runtime::Value::Box(plain));
        // A plain manager is no DynamicEcs, so the cast fails with an exception and does not give
        // null.
        EXPECT_THROW(gm.Get<DynamicEcs>(), Runtime::InvalidCastException);
    }
    {
        ListReplacement insert("__Hotfix_InsertManager", Runtime::Value());
        ListReplacement add("__Hotfix_AddManager", Runtime::Value());
        ListReplacement remove("__Hotfix_RemoveManager", Runtime::Value());
        ASSERT_TRUE(insert && add && remove);
        gm.InsertManager(7, dyn);
        gm.AddManager(plain);
        gm.RemoveManager<Plain>();
        // The sizes follow the signatures: the game manager, the index and the manager make three;
        // adding has no index and gives two; removal names its target by type alone and gives one.
        ASSERT_EQ(insert.Seen().size(), 3u);
        EXPECT_EQ(insert.Seen()[1].Cast<int>(), 7);
        EXPECT_EQ(insert.Seen()[2].Cast<GameManager::ManagerPtr>(), dyn);
        ASSERT_EQ(add.Seen().size(), 2u);
        EXPECT_EQ(add.Seen()[1].Cast<GameManager::ManagerPtr>(), plain);
        EXPECT_EQ(remove.Seen().size(), 1u);
        EXPECT_TRUE(gm.Managers().empty());  // the replacements stood in for the bodies
    }
    // The slots are empty again after the block, so this call runs the real method and the list
    // grows to one.
    gm.AddManager(plain);
    EXPECT_EQ(gm.Managers().size(), 1u);
}

}  // namespace

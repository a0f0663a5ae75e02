#include "game/GameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/world/BattleFlags.h"
#include "battle/world/EventComponents.h"
#include "game/GameStateManager.h"
#include "game/IDynamicECSManager.h"
#include "game/IDynamicManager.h"
#include "game/IManagerAdapter.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/WorldObject.h"
#include "tests/battle/world/TemplateTestSupport.h"

namespace {

using Manager::GameManager;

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
        if (m_failEntry)
            throw Runtime::InvalidOperationException("entry refused");
    }
    void OnExitGame() override {
        Calls().push_back(m_name + ".exit" + (GameManager::InGame() ? "" : " outside"));
    }
    void OnResetGame() override { Calls().push_back(m_name + ".reset"); }
    bool m_failEntry = false;

protected:
    std::string m_name;
};

class DynamicEcs final : public Recorder, public Manager::IDynamicECSManager {
public:
    using Recorder::Recorder;
    void OnUpdate(float dt) override { Calls().push_back(m_name + ".update " + std::to_string(dt)); }
};

class Plain final : public Manager::IManager, public Manager::IUpdater {
public:
    void OnCreate(GameManager&) override { Calls().push_back("plain.create"); }
    void OnDestroy() override {}
    void OnUpdate(float dt) override { Calls().push_back("plain.update " + std::to_string(dt)); }
};

class ScriptAdapter final : public Manager::IManager, public Manager::IManagerAdapter {
public:
    explicit ScriptAdapter(std::string type) : m_type(std::move(type)) {}
    void OnCreate(GameManager&) override { Calls().push_back(m_type + ".create"); }
    void OnDestroy() override {}
    std::string ScriptTypeName() const override { return m_type; }

private:
    std::string m_type;
};

class TestGameManager : public GameManager {
public:
    using GameManager::ResetStatics;
};

class GameManagerTest : public TemplateTest {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        TestGameManager::ResetStatics();
        GameManager::OnPreInit.Clear();
        GameManager::OnExitGame.Clear();
        Calls().clear();
        Enter();
        m_app->CreateWorldObject("Main Camera")->AddComponent<Engine::Camera>();
        GameManager::SetDefaultWorld(m_world.get());
    }
    void TearDown() override {
        GameManager::Instance().Release();
        GameManager::OnPreInit.Clear();
        GameManager::OnExitGame.Clear();
        TestGameManager::ResetStatics();
        TemplateTest::TearDown();
    }
    // Managers added before Initialize stand in for the native ones; the interpreted one joins at the
    // index OnPreInit gives.
    GameManager& Initialized(std::shared_ptr<Recorder> ecs, std::shared_ptr<DynamicEcs> dyn) {
        GameManager& gm = GameManager::Instance();
        gm.AddManager(std::make_shared<Plain>());
        gm.AddManager(ecs);
        gm.AddManager(dyn);
        GameManager::OnPreInit.Add(
            [&gm](int index) { gm.InsertManager(index, std::make_shared<ScriptAdapter>("Hot.Mgr")); });
        gm.Initialize();
        return gm;
    }
};

TEST_F(GameManagerTest, InitializeSortsCreatesAndUpdatesByKind) {
    auto ecs = std::make_shared<Recorder>("ecs");
    auto dyn = std::make_shared<DynamicEcs>("dyn");
    GameManager& gm = Initialized(ecs, dyn);
    // The interpreted manager joins before the native ones that follow the inventory.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"plain.create", "ecs.create", "dyn.create", "Hot.Mgr.create"}));
    const auto states = gm.Get<Manager::GameStateManager>();
    ASSERT_EQ(gm.Managers().size(), 5u);
    EXPECT_EQ(gm.Managers()[4], states);
    EXPECT_EQ(gm.DynamicManagers().size(), 1u);
    EXPECT_EQ(gm.ECSManagers(), (std::vector<std::shared_ptr<Manager::IECSManager>>{ecs, dyn, states}));
    EXPECT_EQ(gm.ECSDynamicManagers(), (std::vector<std::shared_ptr<Manager::IECSManager>>{dyn, states}));
    EXPECT_EQ(gm.Get("Hot.Mgr"), gm.Managers()[3]);
    EXPECT_EQ(gm.Get<DynamicEcs>(), dyn);
    EXPECT_THROW(gm.Get<ScriptAdapter>(), Runtime::KeyNotFoundException);
    EXPECT_FALSE(GameManager::IsInitialized());

    Calls().clear();
    gm.OnUpdate(0.5f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"plain.update 0.500000"}));
    gm.EnterGame(EGameMode::NormalMode, nullptr);
    GameManager::SetMultiGameSpeed(1, 200);
    Calls().clear();
    gm.OnUpdate(0.5f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"plain.update 0.500000", "dyn.update 1.000000"}));
}

TEST_F(GameManagerTest, NothingUpdatesBeforeInitialize) {
    auto dyn = std::make_shared<DynamicEcs>("dyn");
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
        EXPECT_FLOAT_EQ(BattleFlags::GameSpeed(), step.expected);
    }
    GameManager& gm = GameManager::Instance();
    gm.Initialize();
    GameManager::SetGamePaused(true);
    EXPECT_FALSE(GameManager::GamePaused());  // never paused outside a battle
    gm.EnterGame(EGameMode::NormalMode, nullptr);
    GameManager::SetGamePaused(true);
    GameManager::SetGamePaused(false);
    EXPECT_TRUE(GameManager::GamePaused());
    EXPECT_TRUE(BattleFlags::GamePaused());
    gm.ExitGame();
    EXPECT_FALSE(GameManager::GamePaused());
    gm.EnterGame(EGameMode::NormalMode, nullptr);
    EXPECT_TRUE(GameManager::GamePaused());
    GameManager::SetGamePaused(false);
    {
        Engine::LogCapture log;
        GameManager::SetGamePaused(false);  // unpaired: logged, the count stays at 0
        EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    }
    GameManager::SetGamePaused(true);
    EXPECT_TRUE(GameManager::GamePaused());
    gm.Release();
    EXPECT_FLOAT_EQ(GameManager::GameSpeed(), 1.0f);
    EXPECT_FALSE(BattleFlags::InGame());
}

TEST_F(GameManagerTest, EnterResetExitCallInOrder) {
    auto ecs = std::make_shared<Recorder>("ecs");
    auto dyn = std::make_shared<DynamicEcs>("dyn");
    GameManager& gm = Initialized(ecs, dyn);
    GameManager::OnExitGame.Add(
        [] { Calls().push_back(GameManager::InGame() ? "event.exit in game" : "event.exit"); });
    Calls().clear();
    gm.EnterGame(EGameMode::NormalMode, nullptr);
    gm.EnterGame(EGameMode::NormalMode, nullptr);
    EXPECT_TRUE(BattleFlags::InGame());
    Ecs::EntityManager& em = m_world->GetEntityManager();
    const Ecs::Query events =
        em.CreateQuery(Ecs::QueryDesc().All<DamageEventBuffer, SummonCreateEventBuffer>());
    EXPECT_EQ(events.Count(), 1u);
    gm.ResetGame();
    gm.ExitGame();
    gm.ExitGame();
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"ecs.before", "dyn.before", "ecs.enter", "dyn.enter", "ecs.reset",
                                        "dyn.reset", "ecs.exit", "dyn.exit", "event.exit in game"}));
    EXPECT_FALSE(BattleFlags::InGame());
    EXPECT_EQ(events.Count(), 0u);
}

TEST_F(GameManagerTest, AFailedEntryIsUndoneAndCanBeRepeated) {
    auto ecs = std::make_shared<Recorder>("ecs");
    auto dyn = std::make_shared<DynamicEcs>("dyn");
    GameManager& gm = Initialized(ecs, dyn);
    ecs->m_failEntry = true;
    Calls().clear();
    {
        Engine::LogCapture log;
        EXPECT_THROW(gm.EnterGame(EGameMode::NormalMode, nullptr), Runtime::InvalidOperationException);
        EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    }
    EXPECT_FALSE(GameManager::InGame());
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"ecs.before", "dyn.before", "ecs.enter", "ecs.exit", "dyn.exit"}));
    ecs->m_failEntry = false;
    gm.EnterGame(EGameMode::NormalMode, nullptr);
    EXPECT_TRUE(GameManager::InGame());
}

TEST_F(GameManagerTest, ADuplicateKeyIsLoggedAndSkipped) {
    GameManager& gm = GameManager::Instance();
    gm.AddManager(std::make_shared<ScriptAdapter>("Hot.Mgr"));
    gm.AddManager(std::make_shared<ScriptAdapter>("Hot.Mgr"));
    gm.AddManager(std::make_shared<Plain>());
    Engine::LogCapture log;
    gm.Initialize();
    EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    EXPECT_EQ(gm.Get("Hot.Mgr"), gm.Managers()[0]);
    EXPECT_EQ(gm.DynamicManagers().size(), 1u);
}

}  // namespace

/*
 * Drives a GameStateManager by hand and compares the order of its events and calls with a list.
 * The fixture swaps in a factory that makes a RecordingState, and both that state and the
 * manager's event handlers append to the same m_calls, so one vector shows how the two interleave.
 * The factories and the game manager are static, so they are set before a case and put back after
 * it.
 */
#include "game/GameStateManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameManager.h"
#include "platform/ecs/World.h"
#include "platform/engine/Log.h"

namespace {

using Manager::GameStateManager;

// A state that records what the manager asks of it.
class RecordingState final : public Manager::IGameState {
public:
    // Keeps a reference to the fixture's list, so the entries can still be read after the manager
    // has let the state go.
    explicit RecordingState(std::vector<std::string>& calls) : m_calls(calls) {}
    std::shared_ptr<Manager::IGameModeInitArgs> InitArgs() const override { return m_initArgs; }
    std::shared_ptr<Manager::IRoleSpawner> RoleSpawner() const override { return nullptr; }
    std::shared_ptr<Manager::IGameAssetManager> GameAssetManager() const override { return nullptr; }
    LinkageInfoMap& ValidLinkageInfoMap() override { return m_linkage; }
    float Time() const override { return 0.0f; }
    void OnBeforeCreate(Manager::GameManager&, Ecs::World&, EGameMode,
                        std::shared_ptr<Manager::IGameModeInitArgs> initArgs) override {
        m_initArgs = std::move(initArgs);
        m_calls.push_back("state.beforeCreate");
    }
    void OnAfterCreate() override { m_calls.push_back("state.afterCreate"); }
    void OnDestroy() override { m_calls.push_back("state.destroy"); }
    void OnReset() override { m_calls.push_back("state.reset"); }
    void OnUpdate(float dt) override { m_calls.push_back("state.update " + std::to_string(dt)); }
    void OnStart(std::shared_ptr<Manager::IGameModeStartArgs>) override { m_calls.push_back("state.start"); }
    std::vector<std::shared_ptr<Manager::HeroInstance>> GetAllHeroInstance() const override { return {}; }
    std::shared_ptr<Manager::HeroInstance> FindRoleInstance(int32_t) const override { return nullptr; }

private:
    std::vector<std::string>& m_calls;
    std::shared_ptr<Manager::IGameModeInitArgs> m_initArgs;
    LinkageInfoMap m_linkage;
};

class GameStateManagerTest : public ::testing::Test {
protected:
    struct FreshGameManager : Manager::GameManager {
        using GameManager::ResetStatics;
    };

    // A game manager of its own, not one that an earlier case built over its tables.
    void SetUp() override {
        FreshGameManager::ResetStatics();
        m_manager.OnCreate(Manager::GameManager::Instance());
        GameStateManager::SetStateFactory(EGameMode::NormalMode,
                                          [this] { return std::make_shared<RecordingState>(m_calls); });
        // A null factory leaves this mode without a state, which the second case needs.
        GameStateManager::SetStateFactory(EGameMode::DefenseMode, nullptr);
        m_manager.OnGameCreated.Add([this] { m_calls.push_back("created"); });
        m_manager.OnGameReady.Add([this] { m_calls.push_back("ready"); });
        m_manager.OnGameStart.Add([this] { m_calls.push_back("started"); });
    }
    void TearDown() override {
        // The factories are static: without this, later cases in the same program would get a
        // RecordingState that writes to a list already gone.
        for (const EGameMode mode : {EGameMode::NormalMode, EGameMode::DefenseMode})
            GameStateManager::SetStateFactory(mode, GameStateManager::DefaultStateFactory(mode));
        FreshGameManager::ResetStatics();
    }

    void Enter(EGameMode mode) {
        m_manager.OnBeforeEnterGame(m_world, m_world.GetEntityManager(), mode, nullptr);
        m_manager.OnEnterGame(m_world, m_world.GetEntityManager(), mode, nullptr);
    }

    Ecs::World m_world{"Default World"};
    GameStateManager m_manager;
    std::vector<std::string> m_calls;
};

TEST_F(GameStateManagerTest, OneBattleRunsTheStateThroughItsLife) {
    Enter(EGameMode::NormalMode);
    const std::shared_ptr<Manager::IGameState> state = m_manager.GameState();
    ASSERT_TRUE(state);
    // A non-empty handler, so that the last check can show that the exit clears it. The local
    // shared_ptr keeps the state alive for that check after the manager drops its own.
    state->OnGamePass = [] {};
    m_manager.Start(nullptr);
    m_manager.OnUpdate(0.25f);
    m_manager.OnResetGame();
    m_manager.Start(nullptr);
    m_manager.OnExitGame();
    // Creation is heard before the state's afterCreate, while a start is heard only after the
    // state's own. The reset keeps the same state: no second beforeCreate, created or ready
    // follows it. std::to_string prints a float with six decimals, hence 0.250000.
    EXPECT_EQ(m_calls, (std::vector<std::string>{"state.beforeCreate", "created", "state.afterCreate",
                                                 "ready", "state.start", "started", "state.update 0.250000",
                                                 "state.reset", "state.start", "started", "state.destroy"}));
    EXPECT_FALSE(m_manager.GameState());
    EXPECT_FALSE(state->OnGamePass);
}

TEST_F(GameStateManagerTest, WithoutAStateTheCallsLogAndDoNothing) {
    Enter(EGameMode::DefenseMode);  // no state of that mode here
    EXPECT_EQ(m_manager.Mode(), EGameMode::DefenseMode);
    EXPECT_FALSE(m_manager.GameState());
    // Opened after Enter, so the three errors belong to Start, OnUpdate and OnResetGame. The empty
    // list also shows that entering without a state raised neither created nor ready.
    Engine::LogCapture log;
    m_manager.Start(nullptr);
    m_manager.OnUpdate(0.1f);
    m_manager.OnResetGame();
    EXPECT_EQ(log->Count(Engine::LogType::Error), 3u);
    EXPECT_TRUE(m_calls.empty());
}

}  // namespace

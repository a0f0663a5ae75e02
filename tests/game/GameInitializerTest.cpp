/*
 * Drives the initializer component through a real application: start, pause, scene change and
 * shutdown. It checks what the component passes on to its own events, to the game manager and to
 * the entry callback. The fixture records the events in one list, so their order can be compared.
 * World, events and game manager are static state, which is why set-up and tear-down both reset
 * them.
 */
#include "game/GameInitializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "game/GameStateManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/WorldObject.h"
#include "tests/battle/world/TemplateTestSupport.h"

namespace {

using Manager::GameInitializer;
using Manager::GameManager;

class TestGameManager : public GameManager {
public:
    using GameManager::ResetStatics;
};

// The component on a live object, the default world made through it and the game manager initialised.
class GameInitializerTest : public TemplateTest {
protected:
    // The order matters: statics are reset first, then the application is entered, the default
    // world is made, and the component joins a live object. One step lets the component start
    // before the game manager is initialised.
    void SetUp() override {
        TemplateTest::SetUp();
        TestGameManager::ResetStatics();
        Enter();
        GameInitializer::Initialize(SystemList<>{});
        m_app->CreateWorldObject("Main Camera")->AddComponent<Engine::Camera>();
        m_app->CreateWorldObject("Initializer")->AddComponent<GameInitializer>();
        // These battles have no scene spawners: no mode state.
        Manager::GameStateManager::SetStateFactory(EGameMode::NormalMode, nullptr);
        m_app->Step(1.0f / 60.0f);
        // These handlers capture the fixture, so tear-down must clear them before it goes away.
        GameInitializer::OnApplicationQuitEvent.Add([this] { m_calls.push_back("quit event"); });
        GameManager::OnPreRelease.Add([this] { m_calls.push_back("release"); });
        GameManager::OnExitGame.Add([this] { m_calls.push_back("exit"); });
        GameManager::Instance().Initialize();
    }
    void TearDown() override {
        // Releasing comes first, while the world, the application and m_calls still exist; the
        // release handler is still attached and writes to that list.
        GameManager::Instance().Release();
        Manager::GameStateManager::SetStateFactory(
            EGameMode::NormalMode, Manager::GameStateManager::DefaultStateFactory(EGameMode::NormalMode));
        GameInitializer::OnApplicationQuitEvent.Clear();
        GameInitializer::OnApplicationPauseEvent.Clear();
        GameManager::OnPreRelease.Clear();
        GameManager::OnExitGame.Clear();
        GameInitializer::DisposeWorld();
        TestGameManager::ResetStatics();
        TemplateTest::TearDown();
    }

    std::vector<std::string> m_calls;
};

// Outside a battle only the quit event is heard. In a battle the game manager is released after
// it, which also leaves the battle, hence "release" and then "exit".
TEST_F(GameInitializerTest, QuitReleasesTheGameManagerOnlyInABattle) {
    for (const bool inBattle : {false, true}) {
        SCOPED_TRACE(inBattle);
        m_calls.clear();
        if (inBattle)
            GameManager::Instance().EnterGame(EGameMode::NormalMode, nullptr);
        Engine::LogCapture log;
        m_app->Shutdown();
        const std::vector<std::string> expected =
            inBattle ? std::vector<std::string>{"quit event", "release", "exit"}
                     : std::vector<std::string>{"quit event"};
        EXPECT_EQ(m_calls, expected);
        // The assertion guards back(), which needs at least one entry; the exit message must be
        // the last line logged.
        ASSERT_FALSE(log->Entries().empty());
        EXPECT_NE(log->Entries().back().line.find("ecs exit!"), std::string::npos);
        EXPECT_FALSE(GameManager::InGame());
        // Shutdown has used up the first application. The game manager was not released in this
        // case, so it stays initialised and only the application, world and component are made
        // anew.
        if (!inBattle) {
            // A fresh application for the battle case.
            m_app.reset();
            Enter();
            GameInitializer::Initialize(SystemList<>{});
            m_app->CreateWorldObject("Main Camera")->AddComponent<Engine::Camera>();
            m_app->CreateWorldObject("Initializer")->AddComponent<GameInitializer>();
            m_app->Step(1.0f / 60.0f);
        }
    }
}

TEST_F(GameInitializerTest, PauseAndSceneChangesAreRelayed) {
    std::vector<bool> pauses;
    // The handler refers to a local vector; it is cleared in tear-down and must not be called
    // after this test returns.
    GameInitializer::OnApplicationPauseEvent.Add([&pauses](bool pause) { pauses.push_back(pause); });
    m_app->SetPaused(true);
    m_app->SetPaused(false);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    int starts = 0;
    GameInitializer::s_invokeEntryStart = [&starts] { ++starts; };
    GameManager::Instance().EnterGame(EGameMode::NormalMode, nullptr);
    // The event is raised by hand with an empty previous scene, so no scene has to be loaded for
    // the relay to be seen.
    Engine::SceneManager::ActiveSceneChanged().Invoke(Engine::Scene{},
                                                      Engine::SceneManager::GetActiveScene());
    // The callback refers to the local counter, so it is removed before that goes out of scope.
    GameInitializer::s_invokeEntryStart = nullptr;
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(GameManager::InGame());  // the battle goes on
    EXPECT_EQ(GameInitializer::Camera(), Engine::Camera::Main());
}

// The start-up scene holds the initializer: the single load of "Main" does not destroy it, and it hands
// that change to the entry.
TEST_F(GameInitializerTest, TheStartUpScenesInitializerOutlivesItAndRelaysTheNextScene) {
    const std::filesystem::path resources = m_folder.Path() / "Resources";
    std::filesystem::create_directories(resources / "Scenes");
    // The scene names the component by its type, so that type must be registered before the scene
    // is loaded.
    std::ofstream(resources / "Scenes/Startup.scene")
        << R"({"objects": [{"name": "Initializer", "components": [{"type": "GameInitializer"}]}]})";
    std::ofstream(resources / "Scenes/Main.scene") << R"({"objects": [{"name": "Battlefield"}]})";
    // The application is made again so that it reads the resource folder just written.
    m_app.reset();
    Enter(resources);
    GameInitializer::Register();
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Startup", Engine::LoadSceneMode::Single));
    // The step lets the component from the scene start, so that it is listening when the next
    // scene comes.
    m_app->Step(1.0f / 60.0f);

    int starts = 0;
    // The callback is set only after the first scene is up, so the count of 1 stands for the
    // change to "Main" alone.
    GameInitializer::s_invokeEntryStart = [&starts] { ++starts; };
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Main", Engine::LoadSceneMode::Single));
    GameInitializer::s_invokeEntryStart = nullptr;
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(m_app->FindObjectOfType<GameInitializer>());
}

}  // namespace

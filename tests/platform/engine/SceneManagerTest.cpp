/*
 * Drives scene loading, unloading and activation against the fixture scenes and checks which
 * scenes and objects are left. SetUp registers the test component kinds before an application with
 * the fixture resources is built, since scenes name those kinds. Wake-ups are read from the
 * markers' shared log, and changes of the active scene are collected as from>to strings.
 * Asynchronous operations move on only when a test steps the application.
 */
#include "platform/engine/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/platform/engine/TestKinds.h"

namespace Engine {
namespace {

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::RegisterTestKinds();
        // The log is static and outlives each test, so entries of an earlier test must go first.
        Testing::TestMarker::Log().clear();
        Settings settings = Testing::TestSettings(m_folder.Path());
        settings.resourcesPath = Testing::FixtureResources();
        m_app = std::make_unique<Application>(settings);
        m_subscription = [this](const Scene& from, const Scene& to) {
            m_changes.push_back(from.name + ">" + to.name);
        };
        SceneManager::ActiveSceneChanged().Add(m_subscription);
    }
    // The event is reached through a static call and the handler captures this fixture. Removing
    // it here, before the members go, keeps later scene changes from calling into a dead object.
    void TearDown() override { SceneManager::ActiveSceneChanged().Remove(m_subscription); }

    // Keeps the order that GetRootObjects gives, so comparisons check order as well as names.
    static std::vector<std::string> RootNames(const Scene& scene) {
        std::vector<std::string> names;
        for (const auto& root : SceneManager::GetRootObjects(scene)) {
            names.push_back(root->Name());
        }
        return names;
    }

    // Declared before m_app, so the folder is removed only after the application that uses it is
    // gone.
    Testing::TempFolder m_folder;
    std::unique_ptr<Application> m_app;
    // Kept as a member because Remove needs the same handler that was added.
    SceneManager::ActiveSceneChangedEvent::Handler m_subscription;
    std::vector<std::string> m_changes;
};

TEST_F(SceneManagerTest, SingleLoadsReplaceTheScenesAndAdditiveLoadsJoinThem) {
    // Created before any scene is loaded, so it belongs to none and has to survive the single load
    // below.
    const Ptr<WorldObject> outside = m_app->CreateWorldObject("Outside");
    ASSERT_TRUE(SceneManager::LoadScene("Main", LoadSceneMode::Single));
    const Scene main = SceneManager::GetActiveScene();
    EXPECT_EQ(main.name, "Main");
    EXPECT_EQ(RootNames(main), (std::vector<std::string>{"Camera", "Hud"}));
    ASSERT_TRUE(SceneManager::LoadScene("Battle", LoadSceneMode::Additive));
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene(), main);
    // The marker woke once, when Battle joined, with no children under its object.
    EXPECT_EQ(Testing::TestMarker::Log(), (std::vector<std::string>{"field:0"}));

    ASSERT_TRUE(SceneManager::LoadScene("Battle", LoadSceneMode::Single));
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_FALSE(SceneManager::GetSceneByName("Main").IsValid());
    EXPECT_TRUE(outside);
    EXPECT_EQ(m_app->WorldObjectCount(), 2u);  // "Outside" and the new "Field"
    // The first change starts from a scene with an empty name, as none was active. The additive
    // load adds no entry because Main stays active.
    EXPECT_EQ(m_changes, (std::vector<std::string>{">Main", "Main>Battle"}));
}

TEST_F(SceneManagerTest, AnObjectKeptAcrossLoadsLeavesItsSceneWithItsWholeTree) {
    ASSERT_TRUE(SceneManager::LoadScene("Main", LoadSceneMode::Single));
    const Scene main = SceneManager::GetActiveScene();
    const Ptr<WorldObject> hud = SceneManager::GetRootObjects(main)[1];
    const Ptr<WorldObject> child = m_app->CreateWorldObject("Child");
    child->GetTransform()->SetParent(hud->GetTransform());
    // Called on the child, yet the root Hud leaves the scene too: a tree is kept or destroyed as a
    // whole.
    SceneManager::DontDestroyOnLoad(child);
    EXPECT_EQ(RootNames(main), (std::vector<std::string>{"Camera"}));

    ASSERT_TRUE(SceneManager::LoadScene("Battle", LoadSceneMode::Single));
    EXPECT_TRUE(hud);
    EXPECT_TRUE(child);
}

TEST_F(SceneManagerTest, HeldActivationStopsAtNinetyPercentUntilAllowed) {
    const auto operation = SceneManager::LoadSceneAsync("Main", LoadSceneMode::Single);
    ASSERT_TRUE(operation);
    operation->SetAllowSceneActivation(false);
    EXPECT_EQ(operation->Progress(), 0.0f);
    // Reading is finished after the first step, and further steps change nothing: the operation
    // waits at 0.9 with no scene counted.
    for (int frame = 0; frame < 3; ++frame) {
        m_app->Step(0.016f);
        EXPECT_FLOAT_EQ(operation->Progress(), 0.9f);
        EXPECT_FALSE(operation->IsDone());
        EXPECT_EQ(SceneManager::SceneCount(), 0);
    }
    operation->SetAllowSceneActivation(true);
    m_app->Step(0.016f);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->Progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Main");

    // With activation left allowed, a single step both reads and activates the scene.
    const auto quick = SceneManager::LoadSceneAsync("Battle", LoadSceneMode::Additive);
    m_app->Step(0.016f);
    EXPECT_TRUE(quick->IsDone());
    EXPECT_EQ(SceneManager::SceneCount(), 2);
}

TEST_F(SceneManagerTest, UnloadingTheActiveSceneActivatesTheNextOne) {
    ASSERT_TRUE(SceneManager::LoadScene("Main", LoadSceneMode::Single));
    ASSERT_TRUE(SceneManager::LoadScene("Battle", LoadSceneMode::Additive));
    const size_t objects = m_app->WorldObjectCount();
    const auto operation = SceneManager::UnloadSceneAsync("Main");
    ASSERT_TRUE(operation);
    // Main holds three objects, its two roots and one below them. They are gone when the call
    // returns, while the operation reports done only after the next step.
    EXPECT_EQ(m_app->WorldObjectCount(), objects - 3);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Battle");
    EXPECT_FALSE(operation->IsDone());
    m_app->Step(0.016f);
    EXPECT_TRUE(operation->IsDone());
    // Main is no longer loaded, so there is nothing to unload and no operation is returned.
    EXPECT_FALSE(SceneManager::UnloadSceneAsync("Main"));
    EXPECT_EQ(m_changes.back(), "Main>Battle");
}

TEST_F(SceneManagerTest, MissingRefusedAndBrokenScenesLoadNothing) {
    EXPECT_TRUE(SceneManager::CanStreamedLevelBeLoaded("Main"));
    // An unknown name, an empty one, a path that climbs out of the folder and a scene that exists
    // but cannot be read.
    const char* names[] = {"Nowhere", "", "../Scenes/Main", "Broken"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // A new capture for each name, so every refusal must log an error of its own.
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadScene(name, LoadSceneMode::Single));
        EXPECT_GE(log->Count(LogType::Error), 1u);
    }
    EXPECT_FALSE(SceneManager::CanStreamedLevelBeLoaded("Nowhere"));
    EXPECT_FALSE(SceneManager::LoadSceneAsync("Nowhere", LoadSceneMode::Additive));
    // A broken scene is found but fails to read when its load comes due.
    LogCapture log;
    const auto broken = SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Additive);
    ASSERT_TRUE(broken);
    m_app->Step(0.016f);
    EXPECT_TRUE(broken->IsDone());
    EXPECT_EQ(SceneManager::SceneCount(), 0);
    // The capture above begins after the refused Nowhere request, so the one error counted is
    // Broken's. The operation still ends as done, so code waiting for it does not hang.
    EXPECT_EQ(log->Count(LogType::Error), 1u);
}

}  // namespace
}  // namespace Engine

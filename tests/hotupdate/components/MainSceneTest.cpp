/*
 * Loads the sample game's main scene from its real resources and checks that the hosted banner
 * comes back with its stored fields beside a path area. The fixture swaps the base application for
 * one that reads the game's resource folder, then registers the scene's native component types
 * before the test loads anything.
 */
#include <gtest/gtest.h>

#include "battle/world/PathArea.h"
#include "battle/world/SpawnerData.h"
#include "hotupdate/components/ScriptComponent.h"
#include "platform/engine/SceneManager.h"
#include "tests/TestPaths.h"
#include "tests/hotupdate/components/ComponentsTestSupport.h"

namespace {

// The sample game's assembly beside an application over the sample game's resources.
class MainSceneTest : public ComponentsTest::Fixture {
protected:
    MainSceneTest()
        : Fixture((Testing::SourceFolder() / "data/Resources/@dll/tavrixhotfix.bytes").string(),
                  "tavrixhotfix.dll") {
        // The base fixture has already built an application with plain test settings. Resetting
        // first destroys it before the next one is constructed; a bare assignment would construct
        // the new one while the old still existed.
        m_app.reset();
        Engine::Settings settings = Engine::Testing::TestSettings(m_folder.Path());
        settings.resourcesPath = Testing::SourceFolder() / "data/Resources";
        m_app = std::make_unique<Engine::Application>(settings);
        PathArea::Register();
        SpawnerData::Register();
    }
};

TEST_F(MainSceneTest, LoadingMainRestoresTheBannerBesideTheBattlefield) {
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Main", Engine::LoadSceneMode::Single));
    EXPECT_TRUE(PathArea::Instance());
    const auto banner = m_app->FindObjectOfType<qorm::ScriptComponent>();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->DescribeFields(),
              "Tavrix.BattleBanner title=Dawn over Tavrix waveCount=3 showGrid=True");
    EXPECT_FALSE(banner->refType()->TryGetProperty("scriptObj").IsNull());
    // Loading may succeed and still log problems, so errors and exceptions are counted as well.
    EXPECT_EQ(log->Count(Engine::LogType::Error) + log->Count(Engine::LogType::Exception), 0u);
}

}  // namespace

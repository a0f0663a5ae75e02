#include "platform/engine/Preferences.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/Log.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace Engine {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    Testing::TempFolder m_folder;
    std::filesystem::path m_file = m_folder.Path() / "persistent" / "preferences.json";
};

TEST_F(PreferencesTest, ValuesSurviveAReloadWithTheirTypes) {
    {
        Preferences prefs(m_file);
        prefs.SetInt("LocalCurVersion", 1);
        prefs.SetFloat("Volume", 0.1f);
        prefs.SetString("Name", "英雄 \"one\"");
        prefs.SetInt("Gone", 5);
        prefs.DeleteKey("Gone");
        ASSERT_TRUE(prefs.Save());
    }
    Preferences prefs(m_file);
    EXPECT_EQ(prefs.GetInt("LocalCurVersion"), 1);
    EXPECT_EQ(prefs.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(prefs.GetString("Name"), "英雄 \"one\"");
    EXPECT_FALSE(prefs.HasKey("Gone"));
    EXPECT_EQ(prefs.GetInt("Missing", -3), -3);
    EXPECT_EQ(prefs.GetInt("Name", 9), 9) << "another type reads as the default";
    EXPECT_EQ(prefs.GetString("LocalCurVersion", "none"), "none");
}

TEST_F(PreferencesTest, ApplicationSavesThemAtShutdown) {
    const Settings settings = Testing::TestSettings(m_folder.Path());
    Application(settings).GetPreferences().SetInt("LocalCurVersion", 2);
    Application reloaded(settings);
    EXPECT_EQ(reloaded.GetPreferences().GetInt("LocalCurVersion"), 2);
    EXPECT_EQ(reloaded.GetPreferences().FilePath(), m_file);
}

TEST_F(PreferencesTest, UnreadableFileIsLoggedAndReplacedOnSave) {
    std::filesystem::create_directories(m_file.parent_path());
    std::ofstream(m_file) << "{ not json";
    LogCapture log;
    Preferences prefs(m_file);
    EXPECT_EQ(log->Count(LogType::Error), 1u);
    EXPECT_FALSE(prefs.HasKey("LocalCurVersion"));
    prefs.SetInt("LocalCurVersion", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(m_file).GetInt("LocalCurVersion"), 1);
}

TEST_F(PreferencesTest, EntriesOfOtherKindsAreSkipped) {
    std::filesystem::create_directories(m_file.parent_path());
    std::ofstream(m_file) << R"({"ok": 3, "list": [1], "big": 4294967296, "flag": true})";
    LogCapture log;
    Preferences prefs(m_file);
    EXPECT_EQ(prefs.GetInt("ok"), 3);
    EXPECT_FALSE(prefs.HasKey("list"));
    EXPECT_FALSE(prefs.HasKey("big"));
    EXPECT_FALSE(prefs.HasKey("flag"));
    EXPECT_EQ(log->Count(LogType::Warning), 3u);
}

TEST_F(PreferencesTest, FailedSaveReportsFalseAndKeepsTheOldFile) {
    {
        Preferences prefs(m_file);
        prefs.SetInt("LocalCurVersion", 1);
        ASSERT_TRUE(prefs.Save());
    }
    // A folder in the way of the temporary file makes the write fail.
    std::filesystem::path blocker = m_file;
    blocker += ".tmp";
    std::filesystem::create_directories(blocker / "x");
    LogCapture log;
    Preferences prefs(m_file);
    prefs.SetInt("LocalCurVersion", 2);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(log->Count(LogType::Error), 1u);
    EXPECT_EQ(Preferences(m_file).GetInt("LocalCurVersion"), 1);
}

}  // namespace
}  // namespace Engine

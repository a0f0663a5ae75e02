/*
 * Writes preferences to a file in a scratch folder, opens the file again with a second store and
 * checks what comes back. The reload is the point of most tests: a value read from the store that
 * set it would prove nothing about the file. A LogCapture alive while a store is opened counts the
 * complaints. A damaged entry costs one warning and is skipped, while a file that cannot be parsed
 * as a whole costs one error and leaves the store empty.
 */
#include "platform/engine/Preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <variant>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace Engine {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    Testing::TempFolder m_folder;
    // Built from m_folder, so it has to be declared after it. The "persistent" folder does not
    // exist yet: tests that write the file by hand create it first, while Save has to manage
    // without.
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
        // The block ends the first store before the second one opens the same file.
        ASSERT_TRUE(prefs.Save());
    }
    Preferences prefs(m_file);
    EXPECT_EQ(prefs.GetInt("LocalCurVersion"), 1);
    // Compared exactly: 0.1f has no exact binary form, so the written text must carry enough
    // digits to give the same float back.
    EXPECT_EQ(prefs.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(prefs.GetString("Name"), "英雄 \"one\"");
    EXPECT_FALSE(prefs.HasKey("Gone"));
    EXPECT_EQ(prefs.GetInt("Missing", -3), -3);
    EXPECT_EQ(prefs.GetInt("Name", 9), 9) << "another type reads as the default";
    EXPECT_EQ(prefs.GetString("LocalCurVersion", "none"), "none");
}

TEST_F(PreferencesTest, EveryValueSetReadsBackEqual) {
    using Value = std::variant<int, float, std::string>;
    // Values that plain JSON cannot carry or might blur: infinities and NaN have no JSON number,
    // bytes that are not UTF-8 fit no JSON string, and 3.0f could return as an int. The explicit
    // lengths keep an embedded zero byte, or the end of a key, from being misread.
    const std::vector<std::pair<std::string, Value>> values = {
        {"inf", std::numeric_limits<float>::infinity()},
        {"-inf", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"-nan", -std::numeric_limits<float>::quiet_NaN()},
        {"negative zero", -0.0f},
        {"whole float", 3.0f},
        {"smallest", std::numeric_limits<float>::denorm_min()},
        {"bytes", std::string("\xff\xfe\x00x", 4)},
        {std::string("key \xc3", 5), 7},
        // Its readable member name is the one the key above would take first.
        {"key \xef\xbf\xbd", std::string("\x80")},
        {std::string("\xe9t\xe9", 3), std::numeric_limits<float>::infinity()},
        {"", std::string()},
    };
    {
        Preferences prefs(m_file);
        for (const auto& [key, value] : values) {
            // The setter is picked by the type held, since the stored type decides which getter
            // will later find the value.
            std::visit(
                [&prefs, &key](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int>) {
                        prefs.SetInt(key, v);
                    } else if constexpr (std::is_same_v<T, float>) {
                        prefs.SetFloat(key, v);
                    } else {
                        prefs.SetString(key, v);
                    }
                },
                value);
        }
        ASSERT_TRUE(prefs.Save());
    }
    // Started after the save, so the empty log at the end speaks for the reload alone.
    LogCapture log;
    const Preferences prefs(m_file);
    for (const auto& [key, value] : values) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(prefs.HasKey(key));
        if (const float* number = std::get_if<float>(&value)) {
            // No float in the table equals the default 1.0f, so a value that was not found cannot
            // pass as read.
            const float read = prefs.GetFloat(key, 1.0f);
            // NaN is unequal even to itself, so it is compared by kind and sign. The sign also
            // tells -0.0f from 0.0f, which compare as equal.
            EXPECT_EQ(std::isnan(read), std::isnan(*number));
            EXPECT_EQ(std::signbit(read), std::signbit(*number));
            if (!std::isnan(*number)) {
                EXPECT_EQ(read, *number);
            }
        } else if (const int* integer = std::get_if<int>(&value)) {
            EXPECT_EQ(prefs.GetInt(key), *integer);
        } else {
            EXPECT_EQ(prefs.GetString(key, "default"), std::get<std::string>(value));
        }
    }
    EXPECT_EQ(log->Entries().size(), 0u);
}

TEST_F(PreferencesTest, DamagedEscapesAreSkipped) {
    std::filesystem::create_directories(m_file.parent_path());
    // Five damaged entries: an odd number of hex digits, digits that are not hex, an unknown float
    // name, two value forms at once, and a key that is no string. Each costs one warning, and the
    // sound last entry is still read.
    std::ofstream(m_file) << R"({"odd hex": {"bytes": "f"}, "not hex": {"bytes": "zz"},
        "name": {"float": "infinity"}, "two": {"value": 1, "float": "inf"}, "bad key": {"key": 1, "value": 2},
        "ok": {"key": "6f6b", "value": 2}})";
    LogCapture log;
    Preferences prefs(m_file);
    EXPECT_EQ(log->Count(LogType::Warning), 5u);
    EXPECT_EQ(prefs.GetInt("ok"), 2);
}

TEST_F(PreferencesTest, AFolderInPlaceOfTheFileIsAnUnreadableFile) {
    // Creates a folder at the very path of the file, so the path exists but cannot be read as one.
    std::filesystem::create_directories(m_file);
    LogCapture log;
    Preferences prefs(m_file);
    EXPECT_TRUE(log->Contains("Preferences: cannot read " + m_file.string()));
    EXPECT_FALSE(prefs.HasKey("LocalCurVersion"));
}

TEST_F(PreferencesTest, ApplicationSavesThemAtShutdown) {
    const Settings settings = Testing::TestSettings(m_folder.Path());
    // The temporary Application ends with this statement, and its shutdown writes the file before
    // the next line opens it.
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
    // Read by a fresh store, so the value must come from the replaced file.
    EXPECT_EQ(Preferences(m_file).GetInt("LocalCurVersion"), 1);
}

TEST_F(PreferencesTest, EntriesOfOtherKindsAreSkipped) {
    std::filesystem::create_directories(m_file.parent_path());
    // 4294967296 is 2^32 and too large for an int, and true is not taken as 1. Each unusable entry
    // is left out with a warning instead of being bent into a value.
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
    // The inner folder keeps the blocker from being empty, so a plain remove could not clear it
    // away either.
    std::filesystem::create_directories(blocker / "x");
    LogCapture log;
    Preferences prefs(m_file);
    prefs.SetInt("LocalCurVersion", 2);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(log->Count(LogType::Error), 1u);
    // The failed save held 2, but the file still gives 1: the new content goes to the temporary
    // file first and the old file is not touched before that succeeds.
    EXPECT_EQ(Preferences(m_file).GetInt("LocalCurVersion"), 1);
}

}  // namespace
}  // namespace Engine

/*
 * Checks the small services around the application: string hashing, random draws, platform names,
 * default folders and the clock with its frame phases and fixed steps. The first four are tested
 * without an application. The timing tests step one by hand with chosen frame lengths, so no
 * result depends on how fast the machine runs.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Random.h"
#include "platform/engine/RuntimePlatform.h"
#include "platform/engine/Settings.h"
#include "platform/engine/StringHash.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace Engine {
namespace {

TEST(StringHashTest, IsTheFixedHashOfTheUtf8Bytes) {
    struct Case {
        const char* text;
        uint32_t hash;
    };
    // The hashes are written unsigned because most of them exceed the int32_t range; the cast
    // below gives the signed value with the same bits. The last text is spelled as bytes, so the
    // source encoding cannot change it.
    for (const Case& c : {Case{"", 0x811c9dc5u}, Case{"a", 0xe40c292cu}, Case{"foobar", 0xbf9cf968u},
                          Case{"\xc3\xa9", 0x1e9de8c1u}}) {
        EXPECT_EQ(StringHash(c.text), static_cast<int32_t>(c.hash)) << c.text;
    }
    EXPECT_NE(StringHash("Other/Arrow"), StringHash("Other/arrow"));
}

TEST(RandomTest, SameSeedGivesTheSameDrawsWithinBounds) {
    Random a(42);
    Random b(42);
    // Both generators must make the same calls in the same order, since one draw more on either
    // side would shift all later ones.
    for (int i = 0; i < 1000; ++i) {
        const int value = a.Range(1, INT_MAX);
        EXPECT_EQ(value, b.Range(1, INT_MAX));
        EXPECT_GE(value, 1);
        EXPECT_LT(value, INT_MAX);
        // The width of this range does not fit in an int, so computing it in int would overflow.
        const int wide = a.Range(INT_MIN, INT_MAX);
        EXPECT_EQ(wide, b.Range(INT_MIN, INT_MAX));
        EXPECT_LT(wide, INT_MAX);
        const float unit = a.Value();
        EXPECT_EQ(unit, b.Value());
        EXPECT_GE(unit, 0.0f);
        EXPECT_LT(unit, 1.0f);
        const float ranged = a.Range(-2.0f, 3.0f);
        EXPECT_EQ(ranged, b.Range(-2.0f, 3.0f));
        EXPECT_GE(ranged, -2.0f);
        EXPECT_LT(ranged, 3.0f);
    }
    // An empty or reversed range yields its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
    // Reseeding puts both generators in the same state again, whatever the two calls made on a
    // alone did to it.
    a.SetSeed(7);
    b.SetSeed(7);
    EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(RuntimePlatformTest, NamesParseBackCaseSensitively) {
    for (const RuntimePlatform p :
         {RuntimePlatform::Android, RuntimePlatform::LinuxPlayer, RuntimePlatform::MacEditor}) {
        EXPECT_EQ(ParsePlatform(PlatformName(p)), p);
    }
    EXPECT_EQ(PlatformName(RuntimePlatform::Android), "Android");
    EXPECT_EQ(ParsePlatform("android"), std::nullopt);
    EXPECT_EQ(ParsePlatform(""), std::nullopt);
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // Keeps the name pointer without copying it, so the name must outlive the object; string
    // literals do. A null value unsets the variable.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied, because the text returned by getenv may change or vanish once the variable
            // is set again.
            m_old = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // Puts back the old value, or unsets the variable if there was none.
    ~ScopedEnv() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }

private:
    const char* m_name;
    // Empty when the variable did not exist, which differs from one set to an empty string.
    std::optional<std::string> m_old;
};

TEST(SettingsTest, DefaultFoldersLieUnderTheUserDataDirectory) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
        const Settings settings = Settings::Defaults();
        EXPECT_EQ(settings.dataPath, "/xdg/tavrix/data");
        EXPECT_EQ(settings.streamingAssetsPath, "/xdg/tavrix/data/StreamingAssets");
        EXPECT_EQ(settings.persistentDataPath, "/xdg/tavrix/persistent");
        EXPECT_EQ(settings.temporaryCachePath, "/xdg/tavrix/temp");
        EXPECT_EQ(settings.platform, RuntimePlatform::LinuxPlayer);

        // A given data path moves the data and streaming folders only; the persistent folder stays
        // under the user's directory.
        const Settings given = Settings::Defaults("/game/data");
        EXPECT_EQ(given.dataPath, "/game/data");
        EXPECT_EQ(given.streamingAssetsPath, "/game/data/StreamingAssets");
        EXPECT_EQ(given.persistentDataPath, "/xdg/tavrix/persistent");
    }
    // A relative XDG_DATA_HOME is ignored, and the folder under HOME is used instead.
    ScopedEnv relative("XDG_DATA_HOME", "relative");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(Settings::Defaults().persistentDataPath, "/home/player/.local/share/tavrix/persistent");
}

class TimeTest : public Testing::EngineTest {};

TEST_F(TimeTest, StepsSetTheFrameTimes) {
    double clock = 0.0;
    Settings settings = Testing::TestSettings(m_folder.Path());
    // The test's own variable stands in for the real clock, so real time moves only when the test
    // changes it.
    settings.clock = [&clock] { return clock; };
    Application app(settings);
    Time& time = app.GetTime();
    EXPECT_EQ(time.FrameCount(), 0);
    EXPECT_EQ(time.DeltaTime(), 0.0f);

    app.Step(0.5f);
    time.SetTimeScale(0.5f);
    EXPECT_EQ(time.DeltaTime(), 0.5f) << "a new scale applies from the next frame";
    app.Step(0.25f);
    clock = 12.5;
    EXPECT_EQ(time.FrameCount(), 2);
    EXPECT_EQ(time.UnscaledDeltaTime(), 0.25f);
    EXPECT_EQ(time.DeltaTime(), 0.125f);
    EXPECT_EQ(time.TimeScale(), 0.5f);
    // Scaled time adds up per frame: 0.5 at scale 1 plus 0.25 at scale 0.5 gives 0.625. These
    // fractions are exact in binary, so plain equality holds.
    EXPECT_EQ(time.TimeSinceStart(), 0.625);
    EXPECT_EQ(time.RealtimeSinceStartup(), 12.5);

    // A step of zero length is valid and still counts as a frame.
    app.Step(0.0f);
    EXPECT_EQ(time.FrameCount(), 3);
    EXPECT_THROW(app.Step(-0.1f), Runtime::ArgumentOutOfRangeException);
    EXPECT_THROW(app.Step(std::numeric_limits<float>::quiet_NaN()), Runtime::ArgumentOutOfRangeException);
    EXPECT_THROW(time.SetTimeScale(-1.0f), Runtime::ArgumentOutOfRangeException);
    EXPECT_THROW(time.SetFixedDeltaTime(0.0f), Runtime::ArgumentOutOfRangeException);
    // The refused steps threw before counting a frame, so the count is still 3.
    EXPECT_EQ(time.FrameCount(), 3);
}

TEST_F(TimeTest, FramePhasesRunInTheOrderAddedUntilRemoved) {
    std::string order;
    // The returned id is the only handle for taking the phase out again.
    const int first = m_app->AddFramePhase([&] { order += "simulation "; });
    m_app->AddFramePhase([&] { order += "presentation "; });
    m_app->Step(0.1f);
    m_app->RemoveFramePhase(first);
    m_app->Step(0.1f);
    EXPECT_EQ(order, "simulation presentation presentation ");
}

TEST_F(TimeTest, FixedStepsFollowScaledTime) {
    struct Case {
        float fixedStep;
        float timeScale;
        float frameTime;
        std::vector<int> stepsPerFrame;
    };
    class Counter : public Behaviour {
    public:
        int steps = 0;

    protected:
        void FixedUpdate() override { ++steps; }
    };
    // Scaled time left over from one frame carries into the next. With step 0.25 and 0.375 a
    // frame, the first frame runs one step and keeps 0.125; the second then has 0.5 and runs two.
    // At scale 0 nothing accumulates, however long the frame.
    for (const Case& c : {Case{0.25f, 1.0f, 0.375f, {1, 2, 1, 2}}, Case{0.25f, 2.0f, 0.25f, {2, 2}},
                          Case{0.5f, 1.0f, 0.125f, {0, 0, 0, 1}}, Case{0.25f, 0.0f, 1.0f, {0, 0}}}) {
        // A new application per case, so no leftover time reaches the next one.
        Application app(Testing::TestSettings(m_folder.Path()));
        app.GetTime().SetFixedDeltaTime(c.fixedStep);
        app.GetTime().SetTimeScale(c.timeScale);
        auto counter = app.CreateWorldObject("Physics")->AddComponent<Counter>();
        std::vector<int> steps;
        for (size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
            // Reset before each step, so every entry counts one frame alone.
            counter->steps = 0;
            app.Step(c.frameTime);
            steps.push_back(counter->steps);
        }
        EXPECT_EQ(steps, c.stepsPerFrame) << "fixed step " << c.fixedStep << ", scale " << c.timeScale;
    }
}

}  // namespace
}  // namespace Engine

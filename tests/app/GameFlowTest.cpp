/*
 * Starts the whole client on a private copy of the sample data, with the hot-update assembly kept,
 * swapped or deleted, and checks sections of its printed report. Run prepares the copy and hands
 * back the exit code with the output and error lines; the tests then cut out the game flow, battle
 * and result sections. Where two runs are compared, their battle sections must match line for
 * line, so a change of driver may not move a single figure. Runs of one test share a home folder
 * but no data folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/TestPaths.h"
#include "tests/app/ClientTesting.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace {

namespace fs = std::filesystem;
using ClientTesting::BattleSection;
using ClientTesting::Outcome;
using ClientTesting::RunClient;
using ClientTesting::Section;

using Lines = std::vector<std::string>;

// The sample data with the hot-update assembly replaced: by a variant built beside the tests, by other
// bytes, or by nothing.
struct Assembly {
    enum Kind { Sample, Variant, Bytes, Absent } kind;
    // Stays empty for Sample and Absent, since Run does not read it for them.
    const char* name = "";  // the variant, or the bytes
};

const Lines kMode{"  normal mode: map 1, stage 1, easy difficulty", "  heroes 1001; team slot 0: hero 1001"};
const char* const kNativeDriver = "game flow: native driver; the assembly did not start the battle";

// The head line is passed apart because it changes with the driver while the mode lines after it
// stay the same.
Lines With(std::string first, const Lines& rest) {
    Lines lines{std::move(first)};
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

class GameFlowTest : public ::testing::Test {
protected:
    Outcome Run(const Assembly& assembly, const char* workers = "1") {
        // The counter gives data0, data1 and so on, so an assembly swapped in by one run cannot
        // reach the next, and the recursive copy, which fails on files that already exist, finds
        // an empty place.
        const fs::path data = m_folder.Path() / ("data" + std::to_string(m_runs++));
        fs::copy(::Testing::SourceFolder() / "data", data, fs::copy_options::recursive);
        const fs::path file = data / "Resources/@dll/tavrixhotfix.bytes";
        switch (assembly.kind) {
            case Assembly::Sample:
                break;
            case Assembly::Variant:
                // The copied sample already holds this file, and copy_file would throw without the
                // overwrite option.
                fs::copy_file(fs::path(TAVRIX_APP_FIXTURES) / (std::string(assembly.name) + ".dll"), file,
                              fs::copy_options::overwrite_existing);
                break;
            case Assembly::Bytes:
                // The unnamed stream is closed at the end of the statement, so the bytes are on
                // disk before the client starts.
                std::ofstream(file) << assembly.name;
                break;
            case Assembly::Absent:
                fs::remove(file);
                break;
        }
        const fs::path home = m_folder.Path() / "home";
        fs::create_directories(home);
        return RunClient({"--frames", "2", "--workers", workers, "--data", data.string()}, m_folder.Path(),
                         home);
    }

    // Matches a whole error line, not a part of one, so a prefix such as "Error: " belongs in the
    // argument.
    static bool Logged(const Outcome& outcome, const std::string& line) {
        return std::find(outcome.err.begin(), outcome.err.end(), line) != outcome.err.end();
    }

    Engine::Testing::TempFolder m_folder;
    int m_runs = 0;
};

// The assembly's manager plays the battle the native driver plays, to the same figures, on any worker count;
// only who drove and who left the battle differ.
TEST_F(GameFlowTest, TheManagedRoadEndsAsTheNativeDriverDoes) {
    // The reference run comes first; a failed exit code stops the test, as the managed runs below
    // are measured against it.
    const Outcome native = Run({Assembly::Variant, "NoStart"});
    ASSERT_EQ(native.exitCode, 0);
    EXPECT_EQ(Section(native.out, "game flow"), With(kNativeDriver, kMode));
    EXPECT_EQ(Section(native.out, "result"), (Lines{"result: won", "  result callbacks: OnGamePass",
                                                    "  ExitGame: the client left the battle"}));
    const Lines battle = BattleSection(native.out);
    ASSERT_FALSE(battle.empty());
    EXPECT_TRUE(battle.front().starts_with("battle: the heroes won after ")) << battle.front();

    // One worker and eight must print the same battle, so a result that hangs on the order in
    // which jobs finish fails here.
    for (const char* workers : {"1", "8"}) {
        SCOPED_TRACE(std::string("--workers ") + workers);
        const Outcome managed = Run({Assembly::Sample}, workers);
        EXPECT_EQ(managed.exitCode, 0);
        EXPECT_EQ(Section(managed.out, "game flow"),
                  With("game flow: the managed manager Tavrix.BattleFlow drove the battle", kMode));
        EXPECT_EQ(BattleSection(managed.out), battle);
        EXPECT_EQ(Section(managed.out, "result"), (Lines{"result: won", "  result callbacks: OnGamePass",
                                                         "  ExitGame: called by Tavrix.BattleFlow"}));
        // The battle was left before the frames that follow it.
        EXPECT_TRUE(managed.out.back().starts_with("status: ran 2 frames ")) << managed.out.back();
    }
}

TEST_F(GameFlowTest, WithoutAnAssemblyThatStartsTheBattleTheNativeDriverRunsIt) {
    const struct {
        const char* what;
        Assembly assembly;
        const char* logged;  // a line the run logs, or null
    } cases[] = {
        {"absent", {Assembly::Absent}, "Error: type:Tavrix.Main not find!"},
        {"not an assembly", {Assembly::Bytes, "garbage"}, "Error: type:Tavrix.Main not find!"},
        {"an entry without Start", {Assembly::Variant, "NoStart"}, nullptr},
        // Its Start creates the managers; the native driver enters and starts the battle with them.
        {"a Start that fails before the battle",
         {Assembly::Variant, "FailingStart"},
         "Exception: System.ArgumentException: The game flow reads no table \"map.NoSuchTable\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = Run(c.assembly);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(Section(outcome.out, "game flow"), With(kNativeDriver, kMode));
        const Lines battle = BattleSection(outcome.out);
        // An empty section has no front, so the test stops here, which also skips the cases left.
        ASSERT_FALSE(battle.empty());
        EXPECT_TRUE(battle.front().starts_with("battle: the heroes won after ")) << battle.front();
        EXPECT_EQ(Section(outcome.out, "result").front(), "result: won");
        // A null entry must not reach Logged, whose std::string parameter cannot be built from it.
        if (c.logged) {
            EXPECT_TRUE(Logged(outcome, c.logged));
        }
    }
}

// The result callback runs inside the battle's frame: its error is logged and reported, the result stands and
// the manager, which noted it before failing, still leaves the battle.
TEST_F(GameFlowTest, AFailingResultCallbackIsLoggedAndTheBattleStillEnds) {
    const Outcome sample = Run({Assembly::Sample});
    const Outcome failing = Run({Assembly::Variant, "ThrowingResult"});
    EXPECT_EQ(failing.exitCode, 0);
    // The same text is expected twice: after "Error: game flow: " in the error output and indented
    // by two spaces in the result section.
    const std::string failure =
        "the assembly's OnGamePass failed: System.InvalidOperationException: the pass handler failed";
    EXPECT_TRUE(Logged(failing, "Error: game flow: " + failure)) << ::testing::PrintToString(failing.err);
    EXPECT_EQ(Section(failing.out, "game flow"),
              With("game flow: the managed manager Tavrix.ThrowingFlow drove the battle", kMode));
    EXPECT_EQ(BattleSection(failing.out), BattleSection(sample.out));
    EXPECT_EQ(Section(failing.out, "result"),
              (Lines{"result: won", "  result callbacks: OnGamePass",
                     "  ExitGame: called by Tavrix.ThrowingFlow", "  " + failure}));
}

}  // namespace

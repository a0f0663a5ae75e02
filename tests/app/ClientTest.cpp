#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TestPaths.h"
#include "tests/app/ClientTesting.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace {

namespace fs = std::filesystem;
using ClientTesting::BattleSection;
using ClientTesting::kInstalled;
using ClientTesting::kSource;
using ClientTesting::Outcome;
using ClientTesting::Output;
using ClientTesting::RunClient;
using ClientTesting::Section;

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string First(const std::vector<std::string>& lines) {
    return lines.empty() ? std::string("(nothing)") : lines.front();
}

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Tmp() / "home");
        fs::create_directories(Tmp() / "NoResources");
        std::ofstream(Tmp() / "plain.txt") << "not a folder";
    }

    fs::path Tmp() const { return fs::weakly_canonical(m_folder.Path()); }

    // {tmp} is the test's own folder, {repo} the source tree.
    std::string Expand(const std::string& text) const {
        return Replace(Replace(text, "{tmp}", Tmp().string()), "{repo}", kSource.string());
    }

    Engine::Testing::TempFolder m_folder;
};

struct ArgumentCase {
    std::vector<std::string> arguments;
    const char* runIn;  // "{repo}" or "{tmp}"
    Output output;
    int exitCode;
    const char* first;   // first line of the standard output on success, else of the standard error
    const char* second;  // the hint on the standard error's second line, or null when it has none
};

TEST_F(ClientTest, ArgumentsAndDataFoldersGiveTheirExitCodeAndMessage) {
    const char* const kUsage =
        "usage: tavrix [--frames N] [--workers N] [--data <folder>] [--config-url <url>]";
    const char* const kHelp = "hint: run 'tavrix --help' for the options";
    const char* const kUnwritable = "tavrix: the report could not be written to the standard output";
    const char* const kRange = "is out of range (0 to 2147483647)";  // 2^31 - 1 frames at most
    const char* const kWhole = "tavrix: --frames takes a whole number of 0 or more, not";
    const auto Captured = Output::Captured;
    // clang-format off
    const ArgumentCase cases[] = {
        {{"--help"}, "{tmp}", Captured, 0, kUsage, nullptr},
        {{"--frames", "1", "-h"}, "{tmp}", Captured, 0, kUsage, nullptr},
        {{"--help"}, "{tmp}", Output::Full, 1,
         "tavrix: the help could not be written to the standard output", nullptr},
        {{"-h", "--bogus"}, "{tmp}", Captured, 2, "tavrix: unknown argument '--bogus'", kHelp},
        {{"frames"}, "{tmp}", Captured, 2, "tavrix: unknown argument 'frames'", kHelp},
        {{"--frames"}, "{tmp}", Captured, 2, "tavrix: --frames needs a value", kHelp},
        {{"--data"}, "{tmp}", Captured, 2, "tavrix: --data needs a value", kHelp},
        {{"--data", ""}, "{tmp}", Captured, 2, "tavrix: --data needs a value", kHelp},
        {{"--frames", "99999999999"}, "{tmp}", Captured, 2, "tavrix: --frames 99999999999 {range}", kHelp},
        {{"--frames", "2147483648"}, "{tmp}", Captured, 2, "tavrix: --frames 2147483648 {range}", kHelp},
        {{"--frames", "-1"}, "{tmp}", Captured, 2, "tavrix: --frames -1 {range}", kHelp},
        {{"--frames", "1.5"}, "{tmp}", Captured, 2, "{whole} '1.5'", kHelp},
        {{"--frames", ""}, "{tmp}", Captured, 2, "{whole} ''", kHelp},
        {{"--workers"}, "{tmp}", Captured, 2, "tavrix: --workers needs a value", kHelp},
        {{"--workers", "0"}, "{tmp}", Captured, 2, "tavrix: --workers 0 is out of range (1 to 2147483647)", kHelp},
        {{"--workers", "two"}, "{tmp}", Captured, 2, "tavrix: --workers takes a whole number of 1 or more, not 'two'",
         kHelp},
        // Control characters in what is quoted come back escaped, so each error stays one line.
        {{"--bo\ngus"}, "{tmp}", Captured, 2, "tavrix: unknown argument '--bo\\ngus'", kHelp},
        {{"--frames", "1\r\n2"}, "{tmp}", Captured, 2, "{whole} '1\\r\\n2'", kHelp},
        {{"--config-url"}, "{tmp}", Captured, 2, "tavrix: --config-url needs a value", kHelp},
        {{"--config-url", ""}, "{tmp}", Captured, 2, "tavrix: --config-url needs a value", kHelp},
        {{"--ca-file", ""}, "{tmp}", Captured, 2, "tavrix: --ca-file needs a value", kHelp},
        {{"--persistent"}, "{tmp}", Captured, 2, "tavrix: --persistent needs a value", kHelp},
        // The launcher's requests are verified HTTPS, and its document paths are appended as they are.
        {{"--config-url", "http://127.0.0.1/cfg/"}, "{tmp}", Captured, 2,
         "tavrix: --config-url takes an https:// folder address ending in '/', not 'http://127.0.0.1/cfg/'", kHelp},
        {{"--config-url", "https://127.0.0.1/cfg"}, "{tmp}", Captured, 2,
         "tavrix: --config-url takes an https:// folder address ending in '/', not 'https://127.0.0.1/cfg'", kHelp},
        {{"--ca-file", "{tmp}/missing.pem"}, "{repo}", Captured, 1,
         "tavrix: the certificate authority file '{tmp}/missing.pem' is not a readable file", nullptr},
        {{"--frames", "0", "--config-url", "HTTPS://127.0.0.1:1/cfg/", "--persistent", "{tmp}/w"}, "{repo}", Captured,
         1, "tavrix: the launcher's message box \"网络错误，请稍后再试\" came again after 3 confirmations",
         "hint: 获取游戏配置失败: ..."},
        {{"--data", "{tmp}/new\nline\x1B"}, "{tmp}", Captured, 1,
         "tavrix: data folder '{tmp}/new\\nline\\x1B' does not exist", nullptr},
        {{"--data", "{tmp}/missing"}, "{tmp}", Captured, 1,
         "tavrix: data folder '{tmp}/missing' does not exist", nullptr},
        {{"--data", "plain.txt"}, "{tmp}", Captured, 1,
         "tavrix: data folder '{tmp}/plain.txt' is not a folder", nullptr},
        {{"--data", "NoResources"}, "{tmp}", Captured, 1,
         "tavrix: data folder '{tmp}/NoResources' has no Resources folder", nullptr},
        {{"--data", "data/Resources"}, "{repo}", Captured, 1,
         "tavrix: data folder '{repo}/data/Resources' has no Resources folder",
         "hint: that looks like the resources folder itself; pass the folder above it: --data '{repo}/data'"},
        {{"--frames", "0"}, "{tmp}", Captured, 1,
         "tavrix: no data folder found: looked in '{tmp}/data' and '{tmp}/home/.local/share/tavrix/data'",
         "hint: pass the folder that holds Resources/ with --data <folder>"},
        {{"--frames", "0"}, "{repo}", Captured, 0, "tavrix headless client, " TAVRIX_BUILD_TYPE " build", nullptr},
        {{"--frames", "0"}, "{repo}", Output::Full, 1, kUnwritable, nullptr},
        {{"--frames", "0"}, "{repo}", Output::Closed, 1, kUnwritable, nullptr},
    };
    // clang-format on
    for (const ArgumentCase& c : cases) {
        std::vector<std::string> arguments;
        std::string shown;
        for (const std::string& argument : c.arguments) {
            arguments.push_back(Expand(argument));
            shown += " '" + argument + "'";
        }
        SCOPED_TRACE("tavrix" + shown + " in " + c.runIn);
        Outcome outcome = RunClient(arguments, Expand(c.runIn), Tmp() / "home", c.output);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        // Runs that start the sample assembly log its replacement first; the messages follow.
        std::erase(outcome.err, std::string(kInstalled));
        const std::string first = Replace(Replace(Expand(c.first), "{range}", kRange), "{whole}", kWhole);
        if (c.exitCode == 0) {
            EXPECT_EQ(First(outcome.out), first);
            EXPECT_EQ(outcome.err, std::vector<std::string>{});
            continue;
        }
        std::vector<std::string> expected{first};
        if (c.second) {
            expected.push_back(Expand(c.second));
        }
        // A hint ending in "..." goes on in the transfer library's own words.
        if (expected.back().ends_with("...") && outcome.err.size() == 2 &&
            outcome.err.back().starts_with(expected.back().substr(0, expected.back().size() - 3))) {
            expected.back() = outcome.err.back();
        }
        EXPECT_EQ(outcome.err, expected);
    }
}

TEST_F(ClientTest, ReportNamesTheDataFolderAndEndsWithWhatRan) {
    const Outcome outcome = RunClient({"--frames", "3", "--verbose"}, kSource, Tmp() / "home");
    ASSERT_EQ(outcome.exitCode, 0);
    ASSERT_GE(outcome.out.size(), 4u);
    EXPECT_EQ(outcome.out[1], "data folder: " + (kSource / "data").string());
    // The sample game runs on the bundles this build packed from it, which serve every table.
    EXPECT_TRUE(outcome.out[2].starts_with("resources: bundle loader: ")) << outcome.out[2];
    EXPECT_TRUE(outcome.out[2].ends_with("/data/StreamingAssets/AssetBundles.xml")) << outcome.out[2];
    EXPECT_EQ(outcome.out[3], "  tables: 31 of 31 served by the bundle loader, 0 by the built-in loader");
    const auto tables = std::find_if(outcome.out.begin(), outcome.out.end(), [](const std::string& line) {
        return line.starts_with("tables: 31 tables, ");
    });
    ASSERT_NE(tables, outcome.out.end());
    // --verbose lists the tables in loading order, the first being the artifact breakout table.
    EXPECT_TRUE(tables[1].starts_with("  artifact.ArtifactBreakoutConfig: ")) << tables[1];
    // 3 frames of 1/60 s.
    EXPECT_TRUE(outcome.out.back().starts_with("status: ran 3 frames (0.05 s) of \"Default World\" with "))
        << outcome.out.back();
    EXPECT_TRUE(outcome.out.back().ends_with(" systems after the battle")) << outcome.out.back();
    // The sample battlefield: 2700 path cells less the 74 under its rocks.
    EXPECT_NE(std::find(outcome.out.begin(), outcome.out.end(),
                        "path area: 60 x 45 cells over 60 x 45 units, 2626 walkable"),
              outcome.out.end());
    // "Main" hosts the sample assembly's banner, its fields restored from the scene's bytes.
    EXPECT_NE(std::find(outcome.out.begin(), outcome.out.end(),
                        "scene script component: Tavrix.BattleBanner title=Dawn over Tavrix waveCount=3 "
                        "showGrid=True"),
              outcome.out.end());

    const Outcome quiet = RunClient({"--frames", "0"}, kSource, Tmp() / "home");
    // --verbose adds a line per table and the bundle loader's three: the manifest's path and the
    // times its bundle load and its parse took.
    EXPECT_EQ(quiet.out.size(), outcome.out.size() - 31 - 3);
}

// The sample battle is the normal mode on map 1, stage 1, entered and started through the game flow: the
// dark knight captains the team from the origin (the pillar there pushes it out), and the stage's two
// spawners release a light golem each after the start delay (one timeline half way through a 4 s spawner, one
// at once). It runs the real behaviours of its units' abilities: the dark knight's circle strike (template 1,
// buff 101 on every hit, a tinted effect per cast), its rectangle strike that leaves a slash (template 7),
// its final skill's triangle of Magic domains (template 15) and its zone under a following Ring domain
// (template 86), and the light golem's strike round its aim point
// (template 1008). Units start with the life of their templates' final properties, which the property rebuild
// fills in their first frame. Damage, misses and criticals draw from generators seeded by the engine's
// random source, so the report depends on the settings' seed and on nothing else, the worker count
// included.
TEST_F(ClientTest, TheSampleFightEndsWithTheSameReportOnOneAndEightWorkers) {
    const std::vector<std::string> expected{
        "battle: the heroes won after 698 frames (11.63 s)",
        "  random seed 1",
        "  normal mode: map 1, stage 1, easy difficulty",
        "  waves: loaded, 2 monster batches released",
        "  hero Hero/DarkKnight (1001): life 0.0 -> 1500.0, dealt 1183.8 damage and 16.5 heal, 0 deaths, "
        "0 revivals",
        "  monster Monster/LightGolem (2002): life 0.0 -> -14.8, dealt 27.0 damage and 0.0 heal, 1 deaths, "
        "0 revivals",
        "  monster Monster/LightGolem (2002): life 0.0 -> -19.3, dealt 27.0 damage and 0.0 heal, 1 deaths, "
        "0 revivals",
        // Each slash that meets the Ring domain following the knight fires the dark ring, whose growing
        // ring pulses at its rim.
        "  linkage effect 7: fired 5 times, its events dealt 121.7 damage and 0.0 heal",
        // Each slash that meets a Magic domain of the triangle fires the dark sublimation, whose watcher's
        // pulses strike round the knight.
        "  linkage effect 39: fired 6 times, its events dealt 467.6 damage and 0.0 heal",
        // An effect per cast of either, a number and a hit effect per landed blow, the hero's two bars.
        "  view: 23 effects and 99 hit effects requested, 95 damage, 6 critical, 3 heal and 4 miss numbers, "
        "1 HP and 1 MP bars",
    };
    for (const char* workers : {"1", "8"}) {
        SCOPED_TRACE(std::string("--workers ") + workers);
        const Outcome outcome = RunClient({"--frames", "0", "--workers", workers}, kSource, Tmp() / "home");
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, std::vector<std::string>{kInstalled});
        EXPECT_EQ(BattleSection(outcome.out), expected);
    }
}

TEST_F(ClientTest, AFightThatCannotEndStopsAtTheFrameLimitWithoutAWinner) {
    // Without attack damage a landed blow still takes about 1 life, which regeneration heals within a
    // few frames, so neither side falls within the 7200-frame limit (at the doubled speed the sample
    // assembly sets).
    const fs::path data = Tmp() / "data";
    fs::copy(kSource / "data", data, fs::copy_options::recursive);
    const fs::path properties = data / "Resources/Configs/@static/role.RoleProperty.json";
    std::stringstream text;
    text << std::ifstream(properties).rdbuf();
    std::string table = text.str();
    for (const char* attack : {"\"f_attack_dmg\": 90", "\"f_attack_dmg\": 35"}) {
        const size_t at = table.find(attack);
        ASSERT_NE(at, std::string::npos) << attack;
        table.replace(at, std::string(attack).size(), "\"f_attack_dmg\": 0");
    }
    std::ofstream(properties) << table;

    const Outcome outcome = RunClient({"--frames", "0", "--data", data.string()}, Tmp(), Tmp() / "home");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(BattleSection(outcome.out),
              (std::vector<std::string>{
                  "battle: no winner: the battle did not end within 7200 frames (120.00 s)",
                  "  random seed 1",
                  "  normal mode: map 1, stage 1, easy difficulty",
                  "  waves: loaded, 2 monster batches released",
                  "  hero Hero/DarkKnight (1001): life 0.0 -> 1500.0, dealt 353.9 damage and 3.0 heal, "
                  "0 deaths, 0 revivals",
                  "  monster Monster/LightGolem (2002): life 0.0 -> 800.0, dealt 87.1 damage and 0.0 heal, "
                  "0 deaths, 0 revivals",
                  "  monster Monster/LightGolem (2002): life 0.0 -> 800.0, dealt 89.6 damage and 0.0 heal, "
                  "0 deaths, 0 revivals",
                  "  linkage effect 7: fired 76 times, its events dealt 514.7 damage and 0.0 heal",
                  "  linkage effect 39: fired 87 times, its events dealt 454.1 damage and 0.0 heal",
                  "  view: 380 effects and 1641 hit effects requested, 1623 damage, 85 critical, 0 heal and "
                  "101 miss "
                  "numbers, 1 HP and 1 MP bars",
              }));
    // The assembly's manager waits for a result that never comes: the client leaves the battle.
    EXPECT_EQ(Section(outcome.out, "result"),
              (std::vector<std::string>{"result: unfinished", "  result callbacks: none",
                                        "  ExitGame: the client left the battle"}));
}

struct TableCase {
    const char* fixture;  // a folder of tests/fixtures/client/ laid over the sample data
    const char* error;
};

TEST_F(ClientTest, FailingTableNamesWhereItFailedBeforeTheErrorsOwnMessage) {
    const TableCase cases[] = {
        {"BadValue",
         "tavrix: table role.RoleInfoConfig.json, row index 1 (id 1002), key \"i_quality\" = \"abc\": "
         "Input string was not in a correct format."},
        {"BadId",
         "tavrix: table role.RoleInfoConfig.json, row index 0, key \"i_id\" = \"x\": "
         "Input string was not in a correct format."},
        {"MissingKey",
         "tavrix: table role.RoleInfoConfig.json, row index 2 (id 1003), key \"i_level\": "
         "The given key 'i_level' was not present in the dictionary."},
        {"DuplicateId",
         "tavrix: table role.RoleInfoConfig.json, row index 1 (id 1001): "
         "An item with the same key has already been added. Key: 1001"},
        {"DanglingRole",
         "tavrix: role records: role 1002 names config_id 9999, which table "
         "role.RoleConfig.json does not hold: 表中不存在key: 9999"},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        const fs::path data = Tmp() / c.fixture;
        fs::copy(kSource / "data", data, fs::copy_options::recursive);
        fs::copy(kSource / "tests/fixtures/client" / c.fixture, data,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const Outcome outcome = RunClient({"--data", data.string()}, Tmp(), Tmp() / "home");
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, (std::vector<std::string>{kInstalled, c.error}));
    }
}

TEST_F(ClientTest, AMissingSceneOfTheRoadToTheBattleStopsTheRun) {
    const struct {
        const char* scene;
        std::vector<std::string> err;
    } cases[] = {
        {"Startup",
         {"Error: Scene 'Startup' couldn't be loaded: there is no such scene.",
          "tavrix: the start-up scene \"Startup\" could not be loaded"}},
        {"Main",
         {kInstalled, "Error: Scene 'Main' couldn't be loaded: there is no such scene.",
          "tavrix: the main scene \"Main\" could not be loaded"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const fs::path data = Tmp() / c.scene;
        fs::copy(kSource / "data", data, fs::copy_options::recursive);
        ASSERT_TRUE(fs::remove(data / "Resources/Scenes" / (std::string(c.scene) + ".scene")));
        const Outcome outcome = RunClient({"--frames", "0", "--data", data.string()}, Tmp(), Tmp() / "home");
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_EQ(BattleSection(outcome.out), std::vector<std::string>{});
    }
}

TEST_F(ClientTest, SampleAssemblyLoadsTheTablesAndItsAbsenceFallsBackToTheClient) {
    const std::vector<std::string> kRan{
        "hot-update assembly: Tavrix.Main.Init ran from resources/@dll/tavrixhotfix.bytes",
        "  replaced Manager.GameManager.__Hotfix_get_GameSpeed", "  automatic Init of Tavrix.Startup"};
    const std::vector<std::string> kFallback{"hot-update assembly: not loaded; the client loaded the tables"};
    const char* const kNotFound = "Error: type:Tavrix.Main not find!";
    // The banner of "Main" hosts a type of the assembly.
    const char* const kBannerNotFound = "Error: type:Tavrix.BattleBanner not find!";
    const struct {
        const char* what;
        const char* assembly;  // the file's new content, or null to remove it
        std::vector<std::string> section;
        std::vector<std::string> err;
    } cases[] = {
        {"built", "", kRan, {kInstalled}},
        {"absent",
         nullptr,
         kFallback,
         {"Exception: System.IO.FileNotFoundException: Could not find file "
          "\"resources/@dll/tavrixhotfix.bytes\".",
          kNotFound, kBannerNotFound}},
        {"not an assembly",
         "garbage",
         kFallback,
         {"Exception: System.BadImageFormatException: The image tavrixhotfix.dll is rejected: File does not "
          "contain a valid CIL image",
          kNotFound, kBannerNotFound}},
    };
    std::vector<std::string> reference;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = Tmp() / c.what;
        fs::copy(kSource / "data", data, fs::copy_options::recursive);
        const fs::path assembly = data / "Resources/@dll/tavrixhotfix.bytes";
        ASSERT_TRUE(fs::exists(assembly));
        if (!c.assembly) {
            fs::remove(assembly);
        } else if (*c.assembly) {
            std::ofstream(assembly) << c.assembly;
        }
        const Outcome outcome =
            RunClient({"--frames", "1", "--verbose", "--data", data.string()}, Tmp(), Tmp() / "home");
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, c.err);
        // Every line but the data folder's, this section's, the hosted component's, the battle's, which
        // the replacement speeds up, and those of who drove it and its result is the same whoever loaded
        // the tables.
        std::vector<std::string> battle = BattleSection(outcome.out);
        for (const char* driven : {"game flow", "result"}) {
            const std::vector<std::string> lines = Section(outcome.out, driven);
            battle.insert(battle.end(), lines.begin(), lines.end());
        }
        std::vector<std::string> section;
        std::vector<std::string> lines;
        bool inSection = false;
        for (const std::string& line : outcome.out) {
            inSection = line.starts_with("hot-update assembly: ") || (inSection && line.starts_with("  "));
            if (inSection) {
                section.push_back(line);
            } else if (!line.starts_with("data folder: ") && !line.starts_with("resources: ") &&
                       !line.starts_with("scene script component: ") &&
                       std::find(battle.begin(), battle.end(), line) == battle.end()) {
                lines.push_back(line);
            }
        }
        EXPECT_EQ(section, c.section);
        if (reference.empty()) {
            reference = lines;
            // After the header and the line saying the built-in loader served the copied tables.
            EXPECT_EQ(reference.at(1),
                      "  tables: 0 of 31 served by the bundle loader, 31 by the built-in loader");
            EXPECT_TRUE(reference.at(2).starts_with("tables: 31 tables, ")) << reference.at(2);
        } else {
            EXPECT_EQ(lines, reference);
        }
    }
}

}  // namespace

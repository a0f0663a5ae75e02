/*
 * Runs the client against a local HTTPS server that plays the configuration and update server,
 * then checks the printed report, the files installed and the requests the server saw. Serve has
 * to come first in a test that uses the server, because Publish, ConfigUrl, RunOnServer and
 * Requested all go through m_server. The persistent folder outlives a single run, so a second
 * start in the same test meets what the first one installed. Battle figures show whether an
 * updated table really reached the fight.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "startup/FileMd5.h"
#include "startup/ResListFile.h"
#include "tests/TestPaths.h"
#include "tests/app/ClientTesting.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/startup/TestHttpsServer.h"
#include "tests/startup/UpdateServing.h"
#include "tools/bundle/BundlePacker.h"

namespace {

namespace fs = std::filesystem;

using ClientTesting::BattleSection;
using ClientTesting::kInstalled;
using ClientTesting::kSource;
using ClientTesting::Outcome;
using ClientTesting::RunClient;
using ClientTesting::Section;
using StartupTesting::ReadFile;
using StartupTesting::TestHttpsServer;
using StartupTesting::WriteFile;

// The golems' table row, whose attack damage the update changes.
const char* const kGolemAttack =
    "\"i_id\": 2002, \"i_element_type\": 4, \"f_max_life\": 800, \"f_life_regen\": 8.0, "
    "\"f_max_energy\": 100, \"f_energy_regen\": 5, \"f_attack_dmg\": 35";
// Relative to a Resources folder, so the same path serves the copy that gets packed and the one
// read directly.
const char* const kPropertyTable = "Configs/@static/role.RoleProperty.json";

// Two environments, of which the client is expected to pick Velk2; Velk1 points to other files and
// another server, so a wrong pick shows. Both arguments are spliced in without quotes and must be
// JSON numbers: version "2" makes the build too old, server index "9" names a server that kServers
// lacks.
std::string GameConfig(const std::string& version = "1", const std::string& serverIndex = "7") {
    return R"([{"s_id": "Velk1", "i_version": 1, "s_pool_url": "other.json", "s_resources_url": "other",)"
           R"( "i_server_index": 3, "b_verify": 0},)"
           R"( {"s_id": "Velk2", "i_version": )" +
           version + R"(, "s_pool_url": "servers.json", "s_resources_url": "res", "i_server_index": )" +
           serverIndex + R"(, "b_verify": 1}])";
}

// Server 7 is the one Velk2 names by default; server 3 belongs to Velk1 and should not turn up in
// a report.
const std::string kServers = R"([{"i_id": 3, "s_ip": "10.0.0.3", "i_port": 3000, "i_cb_port": 3001},)"
                             R"( {"i_id": 7, "s_ip": "10.0.0.7", "i_port": 7000, "i_cb_port": 7001}])";

// Every file below `folder` by its "/"-separated relative name.
std::map<std::string, std::string> FilesBelow(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).generic_string()] = ReadFile(entry.path());
        }
    }
    return files;
}

class LauncherRoadTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(Tmp() / "home"); }

    // Links in the temporary path are resolved, so paths built from it have one spelling.
    fs::path Tmp() const { return fs::weakly_canonical(m_folder.Path()); }
    // The fixture only names this folder and does not create it.
    fs::path Persistent() const { return Tmp() / "w"; }

    TestHttpsServer& Serve(const std::string& certificate, const std::string& config,
                           const std::string& servers = kServers) {
        // A new server replaces the last one, so a test that loops over cases gets fresh files and
        // a fresh request log each time. ConfigUrl has to be asked again after this.
        m_server = std::make_unique<TestHttpsServer>(certificate);
        m_server->SetFile("svrlist.game_config.json", config);
        m_server->SetFile("servers.json", servers);
        return *m_server;
    }
    // Names given to SetFile are relative to this prefix, while recorded request paths include it:
    // "servers.json" is counted as "/files/servers.json".
    std::string ConfigUrl() const { return m_server->Url("/files/"); }

    // The client on the sample data against the test server, the test authority trusted.
    Outcome RunOnServer() const {
        // Zero frames still play the battle, because the frames counted here are those that follow
        // it.
        return RunClient({"--frames", "0", "--workers", "1", "--config-url", ConfigUrl(), "--ca-file",
                          StartupTesting::CertPath("ca.pem"), "--persistent", Persistent().string()},
                         kSource, Tmp() / "home");
    }

    // Publishes resource version `res` with `files` as the update serves it, the list written by the
    // update's own list writer.
    void Publish(const std::string& res, const std::map<std::string, std::string>& files) {
        ResListFile list;
        for (const auto& [name, content] : files) {
            // A failed assertion leaves Publish alone, not the calling test, which would go on
            // without a version.txt on the server.
            ASSERT_TRUE(
                list.AddFile(name, AutoUpdate::FileMd5::OfBytes(content), false, int64_t(content.size())));
            // Files are served under the MD5 of their content, not under their name; the list is
            // what ties the two together.
            m_server->SetFile("res/" + res + "/" + AutoUpdate::FileMd5::OfBytes(content), content);
        }
        const fs::path written = Tmp() / "fileList.txt";
        ASSERT_TRUE(list.SaveToFile(written.string()));
        // The list is read back from disk so that the digest covers exactly the bytes served.
        const std::string text = ReadFile(written);
        const std::string digest = AutoUpdate::FileMd5::OfBytes(text);
        m_server->SetFile("res/" + res + "/" + digest + ".txt", text);
        // The entry point of an update: it names the version and the digest of the list, which in
        // turn names the files. For version 2 the first line is "res=2" and the list lies at
        // res/2/<digest>.txt.
        m_server->SetFile("res/version.txt", "res=" + res + "\r\nfileList=" + digest);
    }

    size_t Requested(const std::string& path) const {
        size_t count = 0;
        for (const auto& request : m_server->Requests()) {
            // The comparison adds one for an exact match and nothing otherwise.
            count += request.path == path;
        }
        return count;
    }

    Engine::Testing::TempFolder m_folder;
    std::unique_ptr<TestHttpsServer> m_server;
};

TEST_F(LauncherRoadTest, TheUpdateInstallsTheChangedBundleWhoseTableTheBattleReads) {
    // The sample resources with the golems hitting twice as hard, packed as the build packs the sample.
    const fs::path authored = Tmp() / "Resources";
    fs::copy(kSource / "data/Resources", authored, fs::copy_options::recursive);
    std::string table = ReadFile(authored / kPropertyTable);
    const size_t at = table.find(kGolemAttack);
    ASSERT_NE(at, std::string::npos);
    // The search text ends in the damage value, so stepping back two characters from its end lands
    // on "35", which becomes "70"; the rest of the row and the table's length stay as they were.
    table.replace(at + std::string(kGolemAttack).size() - 2, 2, "70");
    WriteFile(authored / kPropertyTable, table);
    std::string error;
    ASSERT_TRUE(Tools::PackBundles(authored, "resources/", Tmp() / "packed", error)) << error;
    std::map<std::string, std::string> changed;
    const auto built = FilesBelow(::Testing::BuildFolder() / "data/StreamingAssets");
    for (const auto& [name, content] : FilesBelow(Tmp() / "packed")) {
        // A bundle counts as changed when the build has none of that name or when its bytes
        // differ.
        const auto found = built.find(name);
        if (found == built.end() || found->second != content) {
            changed[name] = content;
        }
    }
    // One changed bundle also shows that packing the untouched folders again gives the build's own
    // bytes; otherwise they would be published too. The uses of changed.begin() below rely on it.
    ASSERT_EQ(changed.size(), 1u);
    ASSERT_EQ(changed.begin()->first, "configs/@static.ab");

    // What the battle gives with that table read from a data folder, with no server.
    const fs::path data = Tmp() / "data";
    fs::copy(kSource / "data", data, fs::copy_options::recursive);
    WriteFile(data / "Resources" / kPropertyTable, table);
    const Outcome edited =
        RunClient({"--frames", "0", "--workers", "1", "--data", data.string()}, Tmp(), Tmp() / "home");
    ASSERT_EQ(edited.exitCode, 0);
    const std::vector<std::string> battle = BattleSection(edited.out);
    // The check below reads index 5, so at least six lines are needed.
    ASSERT_GE(battle.size(), 6u);
    // The first golem's blows hit harder than the sample's 27.0 damage.
    EXPECT_EQ(battle[5],
              "  monster Monster/LightGolem (2002): life 0.0 -> -14.8, dealt 94.0 damage and 0.0 heal, "
              "1 deaths, 0 revivals");

    Serve("good", GameConfig());
    Publish("2", changed);
    const Outcome updated = RunOnServer();
    EXPECT_EQ(updated.exitCode, 0);
    // Equality with the whole list means that one further error line fails the test.
    EXPECT_EQ(updated.err, std::vector<std::string>{kInstalled});
    EXPECT_EQ(Section(updated.out, "launcher"),
              (std::vector<std::string>{"launcher: environment Velk2, configuration server " + ConfigUrl(),
                                        "  server 7: 10.0.0.7:7000, callback port 7001"}));
    EXPECT_EQ(Section(updated.out, "update"),
              std::vector<std::string>{
                  "update: installed 1 verified file (resource version 2): configs/@static.ab"});
    // Compared inside EXPECT_TRUE, so a mismatch does not print the binary bundle.
    EXPECT_TRUE(ReadFile(Persistent() / "configs/@static.ab") == changed.begin()->second);
    // The bundles serve every table, the updated one from the persistent folder.
    EXPECT_EQ(Section(updated.out, "resources").at(1),
              "  tables: 31 of 31 served by the bundle loader, 0 by the built-in loader");
    const std::vector<std::string> assembly = Section(updated.out, "hot-update assembly");
    EXPECT_NE(
        std::find(assembly.begin(), assembly.end(), "  replaced Manager.GameManager.__Hotfix_get_GameSpeed"),
        assembly.end());
    // The table delivered by the update must give the very battle that the edited data folder
    // gave.
    EXPECT_EQ(BattleSection(updated.out), battle);

    // The next start finds nothing newer; this time the config names a server the list lacks.
    m_server->SetFile("svrlist.game_config.json", GameConfig("1", "9"));
    const Outcome again = RunOnServer();
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.err, std::vector<std::string>{kInstalled});
    EXPECT_EQ(Section(again.out, "launcher").at(1), "  no server selected: the server list has no server 9");
    EXPECT_EQ(Section(again.out, "update"),
              std::vector<std::string>{"update: up to date (resource version 2)"});
    EXPECT_EQ(BattleSection(again.out), battle);
    // After two starts the bundle was fetched once, by the first, while version.txt was asked for
    // by each.
    EXPECT_EQ(Requested("/files/res/2/" + AutoUpdate::FileMd5::OfBytes(changed.begin()->second)), 1u);
    EXPECT_EQ(Requested("/files/res/version.txt"), 2u);
}

TEST_F(LauncherRoadTest, WithoutAConfigurationServerTheLauncherAsksNothingAndUpdatesNothing) {
    const Outcome outcome =
        RunClient({"--frames", "0", "--persistent", Persistent().string()}, kSource, Tmp() / "home");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err, std::vector<std::string>{kInstalled});
    EXPECT_EQ(Section(outcome.out, "launcher"),
              std::vector<std::string>{"launcher: environment Velk2, no configuration server"});
    EXPECT_EQ(Section(outcome.out, "update"),
              std::vector<std::string>{"update: no configuration server set; update skipped"});
    EXPECT_FALSE(fs::exists(Persistent() / "version.txt"));
    // The sample battle with the unedited table: 698 frames at 60 a second are 11.63 s.
    EXPECT_EQ(BattleSection(outcome.out).at(0), "battle: the heroes won after 698 frames (11.63 s)");
}

TEST_F(LauncherRoadTest, ARoadThatCannotReachMainEndsWithItsBoxAndStatusOne) {
    const std::string networkBox =
        "tavrix: the launcher's message box \"网络错误，请稍后再试\" came again after 3 confirmations";
    const struct {
        const char* what;
        const char* certificate;
        std::string config;
        std::string servers;
        std::string error;
        std::string hint;  // a hint ending in "..." goes on in the transfer library's words
        std::string launcher;
        // A list that cannot be parsed is asked for once and again after each of 3 confirmations,
        // which makes 4. The other two cases end before the list is requested.
        size_t serverLists;  // server-list requests
        // Each confirmation is taken to last at least a second: 3 for the box that keeps coming
        // back, 1 for the box before quitting.
        double seconds;      // at least, for the boxes' confirmations
    } cases[] = {
        {"an expired certificate", "expired", GameConfig(), kServers, networkBox,
         "hint: 获取游戏配置失败: ...", "  no server selected: no game config for Velk2", 0, 3},
        {"a server list that is no JSON", "good", GameConfig(), "<html>busy</html>", networkBox,
         "hint: 获取服务器信息失败: <html>busy</html>",
         "  no server selected: the server list has no server 7", 4, 3},
        {"a build older than the config allows", "good", GameConfig("2"), kServers,
         "tavrix: the launcher quit before \"Main\" after the box \"当前版本过低，请前往Storvane更新版本\"",
         "", "  no server selected: the server list has no server 7", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Serve(c.certificate, c.config, c.servers);
        const auto start = std::chrono::steady_clock::now();
        const Outcome outcome = RunOnServer();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(outcome.exitCode, 1);
        ASSERT_FALSE(outcome.err.empty());
        EXPECT_EQ(outcome.err.front(), c.error);
        if (c.hint.empty()) {
            EXPECT_EQ(outcome.err.size(), 1u);
        } else if (c.hint.ends_with("...")) {
            // The size is asserted first because the next line reads index 1.
            ASSERT_EQ(outcome.err.size(), 2u);
            // Dropping the last three characters removes the "..." and leaves the fixed start of
            // the hint to compare.
            EXPECT_TRUE(outcome.err[1].starts_with(c.hint.substr(0, c.hint.size() - 3))) << outcome.err[1];
        } else {
            EXPECT_EQ(outcome.err, (std::vector<std::string>{c.error, c.hint}));
        }
        EXPECT_EQ(Section(outcome.out, "launcher"),
                  (std::vector<std::string>{
                      "launcher: environment Velk2, configuration server " + ConfigUrl(), c.launcher}));
        EXPECT_EQ(Section(outcome.out, "update"), std::vector<std::string>{"update: not finished"});
        EXPECT_EQ(Section(outcome.out, "resources"),
                  std::vector<std::string>{"resources: bundle manifest not loaded"});
        // The client stops before "Main", so no battle may be reported.
        EXPECT_EQ(BattleSection(outcome.out), std::vector<std::string>{});
        EXPECT_EQ(Requested("/files/servers.json"), c.serverLists);
        // Only a lower bound, so a slow machine cannot fail it.
        EXPECT_GE(took.count(), c.seconds);
    }
}

}  // namespace

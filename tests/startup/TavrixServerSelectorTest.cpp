#include "startup/TavrixServerSelector.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/android/StandInPhone.h"
#include "platform/engine/SceneManager.h"
#include "resources/FilePathMgr.h"
#include "resources/ResourceMgr.h"
#include "startup/AutoUpdateMgr.h"
#include "startup/SDKHandler.h"
#include "tests/foundation/SingletonReset.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/startup/HttpTesting.h"
#include "tests/startup/UpdateServing.h"

namespace TavrixStatic {
namespace {

using StartupTesting::TestHttpsServer;

constexpr const char* cConfigFile = "svrlist.game_config.json";
constexpr const char* cServersFile = "servers.json";
constexpr const char* cNetworkBox = "网络错误，请稍后再试";

// One game-config entry; the values are JSON as written, so 1 and "1" can be told apart.
std::string Entry(const std::string& id, const std::string& version = "1", const std::string& index = "7",
                  const std::string& pool = "\"servers.json\"", const std::string& verify = "1") {
    return "{\"s_id\": " + id + ", \"i_version\": " + version + ", \"s_pool_url\": " + pool +
           ", \"s_resources_url\": \"res\", \"i_server_index\": " + index + ", \"b_verify\": " + verify + "}";
}

std::string Servers(const std::string& port7 = "7000") {
    return R"([{"i_id": 3, "s_ip": "10.0.0.3", "i_port": 3000, "i_cb_port": 3001},)"
           R"( {"i_id": "7", "s_ip": "10.0.0.7", "i_port": )" +
           port7 + R"(, "i_cb_port": 7001}])";
}

const std::string cConfig = "[" + Entry("\"Velk1\"", "1", "3") + ", " + Entry("\"Velk2\"") + "]";

class TavrixServerSelectorTest : public StartupTesting::HttpTest {
protected:
    struct Access : TavrixServerSelector {
        using TavrixServerSelector::ResetStatics;
    };
    struct SdkAccess : SDKHandler {
        using SDKHandler::ResetStatics;
    };

    void SetUp() override {
        HttpTest::SetUp();
        Android::PhoneLayer::Install(m_phone);
        StartupTesting::WriteFile(Resources() / "Scenes" / "Main.scene",
                                  R"({"objects": [{"name": "MainMarker"}]})");
        Serve();
    }
    void TearDown() override {
        EndApplication();
        HttpTest::TearDown();
        Access::ResetStatics();
        SdkAccess::ResetStatics();
        Android::PhoneLayer::Install(nullptr);
    }

    std::filesystem::path Resources() const { return m_folder.Path() / "resources"; }

    void EndApplication() {
        if (m_app) {
            NsLib::ResMgr::ResourceMgr::Instance().OnApplicationQuit();
            m_app.reset();
        }
        Testing::ResetSingleton<AutoUpdate::AutoUpdateMgr>();
        Testing::ResetSingleton<NsLib::ResMgr::ResourceMgr>();
        Testing::ResetSingleton<Utils::FilePathMgr>();
    }

    // A fresh road: a new application, statics as built, the environment on the test server.
    void Begin(bool hot = false) {
        EndApplication();
        Access::ResetStatics();
        SdkAccess::ResetStatics();
        Engine::Settings settings = Engine::Testing::TestSettings(m_folder.Path());
        settings.resourcesPath = Resources();
        m_app = std::make_unique<Engine::Application>(settings);
        std::filesystem::create_directories(m_app->PersistentDataPath());
        m_app->CreateWorldObject("SDKHandler")->AddComponent<SDKHandler>();
        TavrixServerSelector::s_envMap.at(TavrixServerSelector::ENV) =
            TavrixServerSelector::EnvData(hot, m_server->Url("/files/"));
        TavrixServerSelector::s_initHotUpdate = [this] { m_assemblyFrame = m_frame; };
        m_assemblyFrame = -1;
        m_frame = 0;
        m_root = m_app->CreateWorldObject("Launcher");
        const auto child = [this](const Engine::Ptr<Engine::WorldObject>& parent, const char* name) {
            const auto object = m_app->CreateWorldObject(name);
            object->GetTransform()->SetParent(parent->GetTransform());
            return object;
        };
        const auto box = child(m_root, "MessagePanel");
        m_box = box->AddComponent<StaticMessagePanel>();
        m_box->m_contentText = box->AddComponent<Engine::Text>();
        box->SetActive(false);
        m_tip = child(m_root, "TipText")->AddComponent<Engine::Text>();
        m_panel = child(m_root, "HotUpdate");
        child(m_panel, "Slider")->AddComponent<Engine::Slider>();
        child(m_panel, "TotalText")->AddComponent<Engine::Text>();
        m_panel->SetActive(false);
        m_launcher = m_root->AddComponent<TavrixServerSelector>();
    }

    bool InMain() const { return Engine::SceneManager::GetActiveScene().name == "Main"; }
    bool BoxShown() const { return m_box->GetWorldObject()->ActiveSelf() && m_box->m_clickCallback; }
    std::string BoxText() const { return m_box->m_contentText->GetText(); }

    // Frames until "Main" is active or a box is shown; the tips the frames left, repeats dropped.
    std::vector<std::string> Run() {
        std::vector<std::string> tips;
        for (int i = 0; i < 3000 && !InMain() && !BoxShown(); ++i) {
            ++m_frame;
            m_app->Step(0.016f);
            if (tips.empty() || tips.back() != m_tip->GetText()) {
                tips.push_back(m_tip->GetText());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return tips;
    }
    int Frame() const { return m_frame; }

    size_t Requested(const std::string& file) const {
        size_t count = 0;
        for (const auto& request : m_server->Requests()) {
            count += request.path == "/files/" + file;
        }
        return count;
    }
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        for (const auto& entry : m_log->Entries()) {
            if (entry.type == Engine::LogType::Error && entry.line.starts_with("获取")) {
                lines.push_back(entry.line);
            }
        }
        return lines;
    }
    bool Logged(const std::string& line) const {
        for (const auto& entry : m_log->Entries()) {
            if (entry.line == line) {
                return true;
            }
        }
        return false;
    }

    Engine::Testing::TempFolder m_folder;
    std::shared_ptr<Android::StandInPhone> m_phone = std::make_shared<Android::StandInPhone>();
    std::unique_ptr<Engine::Application> m_app;
    Engine::Ptr<Engine::WorldObject> m_root;
    Engine::Ptr<Engine::WorldObject> m_panel;
    Engine::Ptr<StaticMessagePanel> m_box;
    Engine::Ptr<Engine::Text> m_tip;
    Engine::Ptr<TavrixServerSelector> m_launcher;
    int m_frame = 0;
    int m_assemblyFrame = -1;
};

TEST_F(TavrixServerSelectorTest, AcceptedDocumentsLeadToMainWithTheChosenServer) {
    struct Case {
        const char* name;
        std::string config;
        std::string servers;
        std::optional<int> serverId;  // none: no server matched
    };
    const std::string velk2 = Entry("\"Velk2\"");
    const Case cases[] = {
        {"plain documents", cConfig, Servers(), 7},
        {"blanks and line ends before [", " \r\n\t \n" + cConfig, Servers(), 7},
        {"a byte-order mark before [", "\xEF\xBB\xBF" + cConfig, Servers(), 7},
        {"blanks and marks after ]", cConfig + "\r\n\xEF\xBF\xBE \xEF\xBB\xBF", Servers(), 7},
        {"an object of entries", "{\"a\": " + Entry("\"Velk1\"") + ", \"b\": " + velk2 + "}", Servers(), 7},
        {"i_version as text", "[" + Entry("\"Velk2\"", "\"1\"") + "]", Servers(), 7},
        {"i_version 0 and the index as a number", "[" + Entry("\"Velk2\"", "0", "3") + "]", Servers(), 3},
        {"two Velk2 entries: the first counts",
         "[" + velk2 + ", " + Entry("\"Velk2\"", "2", "3", "\"other.json\"") + "]", Servers(), 7},
        {"a server list after blanks and a mark", cConfig, "\xEF\xBB\xBF\r\n " + Servers(), 7},
        {"no matching i_id", "[" + Entry("\"Velk2\"", "1", "9") + "]", Servers(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_server->SetFile(cConfigFile, c.config);
        m_server->SetFile(cServersFile, c.servers);
        m_log->Clear();
        m_phone->ClearCalls();
        Begin();
        EXPECT_EQ(Run(),
                  (std::vector<std::string>{"获取游戏配置中...", "获取服务器配置中...", "加载资源中..."}));
        ASSERT_TRUE(InMain());
        EXPECT_EQ(m_assemblyFrame, Frame() - 1) << "the assembly loads one frame before Main";
        EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
        EXPECT_TRUE(Logged("Start Load"));
        EXPECT_FALSE(m_launcher->m_hotUpdate);
        ASSERT_FALSE(m_phone->Calls().empty());
        EXPECT_EQ(m_phone->Calls().front().method, "sdkInit");
        ASSERT_TRUE(TavrixServerSelector::s_gameConfig);
        EXPECT_EQ((*TavrixServerSelector::s_gameConfig)["s_pool_url"], "servers.json");
        EXPECT_EQ(TavrixServerSelector::GetServerPoolUrl(), m_server->Url("/files/servers.json"));
        const auto& server = TavrixServerSelector::s_serverInfo;
        ASSERT_EQ(server != nullptr, c.serverId.has_value());
        if (server) {
            EXPECT_EQ(server->id, *c.serverId);
            EXPECT_EQ(server->ip, "10.0.0." + std::to_string(*c.serverId));
            EXPECT_EQ(server->port, *c.serverId * 1000);
            EXPECT_EQ(server->cbPort, *c.serverId * 1000 + 1);
        }
    }
}

TEST_F(TavrixServerSelectorTest, FailuresAreLoggedAndBoxedAndTheConfirmationRepeatsTheStep) {
    enum class Step { Config, Servers };
    struct Case {
        const char* name;
        Step step;
        std::optional<std::string> body;  // none: the file is missing
        std::string log;                  // the whole line, or its start when `fragment` is set
        const char* fragment = nullptr;
    };
    const std::string gameFailed = "获取游戏配置失败: ";
    const std::string serversFailed = "获取服务器信息失败: ";
    const Case cases[] = {
        {"a body beginning with <", Step::Config, " \r\n<html>busy</html>\n",
         gameFailed + "<html>busy</html>"},
        {"an empty body", Step::Config, "", gameFailed},
        {"only blanks", Step::Config, " \r\n\xEF\xBB\xBF", gameFailed},
        {"a missing document", Step::Config, std::nullopt, gameFailed},
        {"no entry for the environment", Step::Config, "[" + Entry("\"Velk1\"") + "]",
         gameFailed + "no entry for the environment Velk2"},
        {"an unparsable i_version", Step::Config, "[" + Entry("\"Velk2\"", "\"one\"") + "]", gameFailed,
         "i_version"},
        {"unparsable JSON", Step::Config, "[" + Entry("\"Velk2\"") + ",", gameFailed, "parse"},
        {"a server list beginning with <", Step::Servers, "\r\n<html> ", serversFailed + "<html> "},
        {"an empty server list", Step::Servers, "", serversFailed},
        {"a mark after the server list's ]", Step::Servers, Servers() + "\xEF\xBB\xBF", serversFailed,
         "parse"},
        {"an unparsable i_port", Step::Servers, Servers("\"7k\""), serversFailed, "i_port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool config = c.step == Step::Config;
        const std::string file = config ? cConfigFile : cServersFile;
        m_server->SetFile(cConfigFile, cConfig);
        m_server->SetFile(cServersFile, Servers());
        if (c.body) {
            m_server->SetFile(file, *c.body);
        }
        m_log->Clear();
        Begin();
        if (!c.body) {
            // A folder without the document.
            TavrixServerSelector::s_envMap.at(TavrixServerSelector::ENV).m_baseUrl =
                m_server->Url("/files/none/");
        }
        const size_t before = Requested(c.body ? file : "none/" + file);
        Run();
        ASSERT_TRUE(BoxShown());
        EXPECT_FALSE(InMain());
        EXPECT_EQ(BoxText(), cNetworkBox);
        EXPECT_EQ(Requested(c.body ? file : "none/" + file), before + 1);
        const std::vector<std::string> lines = ErrorLines();
        ASSERT_EQ(lines.size(), 1u);
        if (c.fragment) {
            EXPECT_TRUE(lines[0].starts_with(c.log)) << lines[0];
            EXPECT_NE(lines[0].find(c.fragment), std::string::npos) << lines[0];
        } else {
            EXPECT_EQ(lines[0], c.log);
        }

        // Mended on the server, the confirmation asks again, showing the step's tip.
        TavrixServerSelector::s_envMap.at(TavrixServerSelector::ENV).m_baseUrl = m_server->Url("/files/");
        m_server->SetFile(file, config ? cConfig : Servers());
        const size_t asked = Requested(file);
        m_box->OkCallback();
        EXPECT_EQ(m_tip->GetText(), config ? "获取游戏配置中..." : "获取服务器配置中...");
        Run();
        EXPECT_TRUE(InMain());
        EXPECT_EQ(Requested(file), asked + 1);
        ASSERT_TRUE(TavrixServerSelector::s_serverInfo);
        EXPECT_EQ(TavrixServerSelector::s_serverInfo->port, 7000);
    }
}

TEST_F(TavrixServerSelectorTest, AServerFailingVerificationEndsInTheNetworkBoxEveryTime) {
    Serve("expired").SetFile(cConfigFile, cConfig);
    Begin();
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        m_log->Clear();
        Run();
        ASSERT_TRUE(BoxShown());
        EXPECT_EQ(BoxText(), cNetworkBox);
        EXPECT_EQ(ErrorLines(), std::vector<std::string>{"获取游戏配置失败: request/response is null"});
        EXPECT_EQ(m_log->Count(Engine::LogType::Error), 2u) << "the refusal is logged too";
        EXPECT_EQ(m_server->RequestCount(), 0u);
        m_box->OkCallback();
    }
}

TEST_F(TavrixServerSelectorTest, ABuildOlderThanTheDocumentAllowsIsRefusedAndQuitsOnConfirmation) {
    for (const char* version : {"2", "\"2\"", "15"}) {
        SCOPED_TRACE(version);
        m_server->SetFile(cConfigFile, "[" + Entry("\"Velk2\"", version) + "]");
        m_server->SetFile(cServersFile, Servers());
        Begin();
        Run();
        ASSERT_TRUE(BoxShown());
        EXPECT_EQ(BoxText(), "当前版本过低，请前往Storvane更新版本");
        EXPECT_EQ(Requested(cServersFile), 0u);
        EXPECT_FALSE(m_app->IsQuitRequested());
        m_box->OkCallback();
        EXPECT_TRUE(m_app->IsQuitRequested());
        for (int i = 0; i < 20; ++i) {
            m_app->Step(0.016f);
        }
        EXPECT_FALSE(InMain());
        EXPECT_EQ(Requested(cServersFile), 0u);
    }
}

TEST_F(TavrixServerSelectorTest, IsVerifyIsTrueWhenTheTextBeginsWithOne) {
    EXPECT_THROW(TavrixServerSelector::IsVerify(), Runtime::NullReferenceException);
    const std::pair<const char*, bool> cases[] = {
        {"1", true},      {"\"1\"", true}, {"10", true},     {"\"1x\"", true}, {"0", false},
        {"\"0\"", false}, {"true", false}, {"false", false}, {"\"\"", false},  {"\" 1\"", false},
    };
    for (const auto& [verify, expected] : cases) {
        SCOPED_TRACE(verify);
        TavrixServerSelector::s_gameConfig = std::make_shared<TavrixServerSelector::JsonValue>(
            StaticConfig::ParseJson(Entry("\"Velk2\"", "1", "7", "\"servers.json\"", verify)));
        EXPECT_EQ(TavrixServerSelector::IsVerify(), expected);
    }
}

TEST_F(TavrixServerSelectorTest, OnlyAHotUpdateEnvironmentRunsTheUpdateAndTicksTheTimers) {
    const StartupTesting::PublishedVersion version{"1", {{"a.bundle", "a"}}};
    version.Publish(*m_server);
    m_server->SetFile(cConfigFile, cConfig);
    m_server->SetFile(cServersFile, Servers());
    for (const bool hot : {false, true}) {
        SCOPED_TRACE(hot ? "hot update" : "no hot update");
        m_log->Clear();
        Begin(hot);
        StartupTesting::WriteFile(m_app->StreamingAssetsPath() / "version.txt", version.VersionTxt());
        StartupTesting::WriteFile(m_app->StreamingAssetsPath() / "fileList.txt", version.FileList());
        int ticks = 0;
        const auto scaled = TimerMgr::Instance().CreateTimer(0, true, false);
        const auto unscaled = TimerMgr::Instance().CreateTimer(0, true, true);
        const OnTimerEvent count = [&ticks](Timer&, float) { ++ticks; };
        scaled->AddListener(count);
        unscaled->AddListener(count);
        const std::vector<std::string> tips = Run();
        EXPECT_TRUE(InMain());
        EXPECT_EQ(Logged("version = 1, start hot update"), hot);
        EXPECT_EQ(Requested("res/version.txt"), hot ? 1u : 0u);
        EXPECT_EQ(m_launcher->m_hotUpdate != nullptr, hot);
        EXPECT_EQ(std::find(tips.begin(), tips.end(), "检查版本信息中") != tips.end(), hot);
        EXPECT_FALSE(m_panel->ActiveSelf());
        if (hot) {
            EXPECT_GT(ticks, 0);
        } else {
            EXPECT_EQ(ticks, 0) << "nothing ticks the timer manager";
        }
        scaled->Dispose();
        unscaled->Dispose();
    }
}

TEST_F(TavrixServerSelectorTest, WithoutAConfigurationServerNothingIsAskedAndTheRoadGoesOnToMain) {
    for (const bool hot : {false, true}) {
        SCOPED_TRACE(hot ? "hot update" : "no hot update");
        m_log->Clear();
        Begin(hot);
        TavrixServerSelector::s_envMap.at(TavrixServerSelector::ENV).m_baseUrl.clear();
        EXPECT_EQ(Run(), (std::vector<std::string>{"加载资源中..."}));
        ASSERT_TRUE(InMain());
        EXPECT_EQ(m_assemblyFrame, Frame() - 1);
        EXPECT_EQ(m_server->RequestCount(), 0u);
        EXPECT_TRUE(Logged("no configuration server set; update skipped"));
        EXPECT_FALSE(m_launcher->m_hotUpdate);
        EXPECT_FALSE(TavrixServerSelector::s_gameConfig);
        EXPECT_FALSE(TavrixServerSelector::s_serverInfo);
        ASSERT_FALSE(m_phone->Calls().empty());
        EXPECT_EQ(m_phone->Calls().front().method, "sdkInit");
    }
}

}  // namespace
}  // namespace TavrixStatic

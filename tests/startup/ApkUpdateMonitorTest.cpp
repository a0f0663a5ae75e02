#include "startup/ApkUpdateMonitor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/android/StandInPhone.h"
#include "platform/engine/WorldObject.h"
#include "startup/ApkNative.h"
#include "startup/FileMd5.h"
#include "tests/hotupdate/hook/HookTesting.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/startup/HttpTesting.h"

namespace NsLib::ApkUpdate {
namespace {

namespace fs = std::filesystem;
using StartupTesting::HttpTest;

std::string Md5Of(const std::string& content, const fs::path& scratch) {
    { std::ofstream(scratch, std::ios::binary) << content; }
    return *AutoUpdate::FileMd5::Of(scratch);
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

class Settings final : public IApkUpdateMonitor {
public:
    std::string Get_Https_CurApkVer() override { return version; }
    std::string Get_Https_ApkDiffs() override { return diffs; }
    std::string Get_Http_DiffZipUrl() override { return zips; }
    int GetLocalVersionCode() override { return local; }
    std::string GetNewApkSavePath() override { return apkFolder; }
    std::string GetDiffZipSavePath() override { return zipFolder; }

    std::string version, diffs, zips, apkFolder, zipFolder;
    int local = 105;
};

// Records that the machine moved to a state the system leaves to its host.
class HostState final : public Utils::IState<ApkUpdateState, ApkUpdateMonitor> {
public:
    explicit HostState(std::vector<ApkUpdateState>& entered, ApkUpdateState id)
        : m_entered(entered), m_id(id) {}
    bool CanEnter(ApkUpdateMonitor&) override { return true; }
    bool CanExit(ApkUpdateMonitor&) override { return true; }
    void Enter(ApkUpdateMonitor&) override { m_entered.push_back(m_id); }
    void Exit(ApkUpdateMonitor&) override {}
    void Process(ApkUpdateMonitor&) override {}
    ApkUpdateState Id() const override { return m_id; }
    void SetId(ApkUpdateState id) override { m_id = id; }

private:
    std::vector<ApkUpdateState>& m_entered;
    ApkUpdateState m_id;
};

class ApkUpdateMonitorTest : public HttpTest {
protected:
    static constexpr ApkUpdateState cHostStates[] = {
        ApkUpdateState::InstallNewApk, ApkUpdateState::CombiningNewApk, ApkUpdateState::CheckObbMd5};

    void SetUp() override {
        HttpTest::SetUp();
        fs::create_directories(m_apks);
        fs::create_directories(m_zips);
        for (const ApkUpdateState id : cHostStates) {
            ApkUpdateStateMgr::Register(id, std::make_shared<HostState>(m_entered, id));
        }
        m_monitor = &ApkUpdateMonitor::GetInstance();
        m_settings->apkFolder = m_apks.string();
        m_settings->zipFolder = m_zips.string();
        m_apkMd5 = Md5Of(m_apk, m_folder.Path() / "scratch");
        m_zipMd5 = Md5Of(m_zip, m_folder.Path() / "scratch");
    }

    void TearDown() override {
        m_app.reset();
        for (const ApkUpdateState id : cHostStates) {
            ApkUpdateStateMgr::Register(id, nullptr);
        }
        HttpTest::TearDown();
    }

    // The server's two documents for 105 → 108 and the archive under its digest.
    void ServeUpdate(int serverVersion = 108) {
        StartupTesting::TestHttpsServer& server = Serve();
        server.SetFile("version.json",
                       "{\"VersionCode\": " + std::to_string(serverVersion) + ", \"ObbMd5\": \"\"}");
        server.SetFile("diffs.json", "{\"105-108\": {\"DiffName\": \"p108\", \"DiffZipMd5\": \"" + m_zipMd5 +
                                         "\", \"DiffZipSize\": " + std::to_string(m_zip.size()) +
                                         ", \"NewApkMd5\": \"" + m_apkMd5 + "\"}}");
        server.SetFile("zips/" + m_zipMd5 + ".zip", m_zip);
        m_settings->version = server.Url("/files/version.json");
        m_settings->diffs = server.Url("/files/diffs.json");
        m_settings->zips = server.Url("/files/zips");
    }

    // Runs the dispatcher until the machine has nothing running, or gives up.
    void Settle() {
        for (int i = 0; i < 400 && (NsHttpClient::HttpHelper::RunCount() > 0 || i < 2); ++i) {
            Tick(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    void StartAt(ApkUpdateState state) {
        ASSERT_TRUE(m_monitor->Start(m_settings));
        ASSERT_TRUE(m_monitor->ChangeState(state));
        Settle();
    }

    std::string ArchivePath() const { return (m_zips / (m_zipMd5 + ".zip")).string(); }

    std::vector<std::string> Errors() const { return m_errors; }

    Engine::Testing::TempFolder m_folder;
    std::unique_ptr<Engine::Application> m_app =
        std::make_unique<Engine::Application>(Engine::Testing::TestSettings(m_folder.Path()));
    fs::path m_apks = m_folder.Path() / "apks";
    fs::path m_zips = m_folder.Path() / "zips";
    std::shared_ptr<Settings> m_settings = std::make_shared<Settings>();
    ApkUpdateMonitor* m_monitor = nullptr;
    std::vector<ApkUpdateState> m_entered;
    std::vector<std::string> m_errors;
    const HookTesting::ScopedReplacement m_onError{
        "NsLib.ApkUpdate.ApkUpdateMonitor", "__Hotfix_OnError", [this](std::span<Runtime::Value> args) {
            m_errors.push_back(std::to_string(args[1].EnumNumber()) + ":" +
                               std::to_string(args[2].EnumNumber()));
            return Runtime::Value();
        }};
    std::string m_apk = std::string(1500, 'a');
    std::string m_zip = [] {
        std::string zip;
        for (int i = 0; i < 900; ++i) {
            zip += static_cast<char>('A' + i % 26);
        }
        return zip;
    }();
    std::string m_apkMd5;
    std::string m_zipMd5;
};

TEST_F(ApkUpdateMonitorTest, ANewerVersionDownloadsThePatchArchiveUnderItsDigest) {
    ServeUpdate();
    StartAt(ApkUpdateState::CheckApkVersion);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(m_entered, std::vector<ApkUpdateState>{ApkUpdateState::CombiningNewApk});
    EXPECT_EQ(Read(ArchivePath()), m_zip);
    EXPECT_EQ(Read(m_zips / (m_zipMd5 + ".json")), "{\"Md5\":\"" + m_zipMd5 + "\",\"Name\":\"p108\"}");
    EXPECT_EQ(m_server->Requests().back().path, "/files/zips/" + m_zipMd5 + ".zip");
    EXPECT_EQ(m_server->Requests().back().range, "");
}

TEST_F(ApkUpdateMonitorTest, TheSameVersionRestsWithoutAnError) {
    ServeUpdate(105);
    StartAt(ApkUpdateState::CheckApkVersion);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(m_entered, std::vector<ApkUpdateState>{ApkUpdateState::CheckObbMd5});
    EXPECT_EQ(m_server->RequestCount(), 1u);
}

TEST_F(ApkUpdateMonitorTest, AMatchingInstallerIsKeptAndEveryOtherFileOfBothFoldersGoes) {
    ServeUpdate();
    Write(m_apks / (m_apkMd5 + ".apk"), m_apk);
    Write(m_apks / "old.apk", "x");
    Write(m_apks / "notes.txt", "kept");
    Write(m_zips / "old.zip", "x");
    Write(m_zips / "old.json", "{}");
    fs::create_directories(m_zips / "nested");
    Write(m_zips / "nested" / "deep.zip", "kept");
    StartAt(ApkUpdateState::CheckApkVersion);
    EXPECT_EQ(m_entered, std::vector<ApkUpdateState>{ApkUpdateState::InstallNewApk});
    EXPECT_TRUE(fs::exists(m_apks / (m_apkMd5 + ".apk")));
    EXPECT_FALSE(fs::exists(m_apks / "old.apk"));
    EXPECT_TRUE(fs::exists(m_apks / "notes.txt"));
    EXPECT_FALSE(fs::exists(m_zips / "old.zip"));
    EXPECT_FALSE(fs::exists(m_zips / "old.json"));
    EXPECT_TRUE(fs::exists(m_zips / "nested" / "deep.zip"));
}

TEST_F(ApkUpdateMonitorTest, AnInstallerWithOtherContentGoesToCombining) {
    ServeUpdate();
    Write(m_apks / (m_apkMd5 + ".apk"), "damaged");
    StartAt(ApkUpdateState::CheckApkVersion);
    EXPECT_EQ(m_entered, std::vector<ApkUpdateState>{ApkUpdateState::CombiningNewApk});
}

TEST_F(ApkUpdateMonitorTest, AHalfDownloadedArchiveResumesFromItsSize) {
    ServeUpdate();
    Write(ArchivePath(), m_zip.substr(0, 300));
    Write(m_zips / (m_zipMd5 + ".json"), "{\"Name\": \"p108\", \"Md5\": \"" + m_zipMd5 + "\"}");
    StartAt(ApkUpdateState::CheckApkVersion);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(m_server->Requests().back().range, "bytes=300-");
    EXPECT_EQ(Read(ArchivePath()), m_zip);
    EXPECT_EQ(m_entered, std::vector<ApkUpdateState>{ApkUpdateState::CombiningNewApk});
}

TEST_F(ApkUpdateMonitorTest, ARecordOfAnotherPatchRestartsTheDownloadFromZero) {
    ServeUpdate();
    Write(ArchivePath(), m_zip.substr(0, 300));
    Write(m_zips / (m_zipMd5 + ".json"),
          "{\"Name\": \"p107\", \"Md5\": \"00000000000000000000000000000000\"}");
    StartAt(ApkUpdateState::CheckApkVersion);
    EXPECT_EQ(m_server->Requests().back().range, "");
    EXPECT_EQ(Read(ArchivePath()), m_zip);
    EXPECT_EQ(m_entered, std::vector<ApkUpdateState>{ApkUpdateState::CombiningNewApk});
}

TEST_F(ApkUpdateMonitorTest, AnArchiveWithoutItsDigestIsDeletedWithItsRecord) {
    ServeUpdate();
    m_server->SetFile("zips/" + m_zipMd5 + ".zip", std::string(900, 'z'));
    StartAt(ApkUpdateState::CheckApkVersion);
    EXPECT_EQ(Errors(), std::vector<std::string>{"3:10"});
    EXPECT_TRUE(m_entered.empty());
    EXPECT_FALSE(fs::exists(ArchivePath()));
    EXPECT_FALSE(fs::exists(m_zips / (m_zipMd5 + ".json")));
}

TEST_F(ApkUpdateMonitorTest, AddressesThatAreNotHttpsAreRefused) {
    struct Case {
        std::string Settings::*field;
        ApkUpdateState start;
        const char* error;
    } const cases[] = {
        {&Settings::version, ApkUpdateState::CheckApkVersion, "0:2"},
        {&Settings::diffs, ApkUpdateState::CheckApkDiff, "1:6"},
        {&Settings::zips, ApkUpdateState::CheckApkVersion, "3:9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        ServeUpdate();
        std::string& url = (*m_settings).*c.field;
        url.replace(0, 5, "http");
        m_errors.clear();
        StartAt(c.start);
        EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
        EXPECT_FALSE(fs::exists(ArchivePath()));
    }
}

TEST_F(ApkUpdateMonitorTest, DocumentErrorsAreReportedAndTheMachineStays) {
    struct Case {
        const char* version;
        const char* diffs;
        int local;
        const char* error;
    } const cases[] = {
        {"not json", "{}", 105, "0:1"},
        {"{\"VersionCode\": 108}", "[1]", 105, "1:7"},
        {"{\"VersionCode\": 108}", "{}", 105, "1:7"},
        {"{\"VersionCode\": 108}", "{\"105-108\": {\"NewApkMd5\": \"../../x\", \"DiffZipMd5\": \"../y\"}}",
         105, "1:7"},
        {"{\"VersionCode\": 108}", "{}", -1, "0:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        ServeUpdate();
        m_server->SetFile("version.json", c.version);
        m_server->SetFile("diffs.json", c.diffs);
        m_settings->local = c.local;
        m_errors.clear();
        StartAt(ApkUpdateState::CheckApkVersion);
        EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
        EXPECT_TRUE(m_entered.empty());
    }
}

TEST_F(ApkUpdateMonitorTest, AnEndReportOfADisposedRequestIsIgnored) {
    ServeUpdate();
    m_settings->diffs = m_server->Url("/silent");
    ASSERT_TRUE(m_monitor->Start(m_settings));
    ASSERT_TRUE(m_monitor->ChangeState(ApkUpdateState::CheckApkDiff));
    // Entering again disposes the silent request, whose closing is reported after the new one started.
    m_settings->diffs = m_server->Url("/files/diffs.json");
    m_server->SetFile("version.json", "{\"VersionCode\": 108}");
    ASSERT_TRUE(m_monitor->LoadCurApkVer("{\"VersionCode\": 108}"));
    ASSERT_TRUE(m_monitor->ChangeState(ApkUpdateState::CheckApkDiff));
    Settle();
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(m_entered, std::vector<ApkUpdateState>{ApkUpdateState::CombiningNewApk});
}

TEST_F(ApkUpdateMonitorTest, StartNeedsBothDocumentAddresses) {
    EXPECT_FALSE(m_monitor->Start(nullptr));
    m_settings->version = "https://a/v";
    EXPECT_FALSE(m_monitor->Start(m_settings));
    m_settings->diffs = "https://a/d";
    EXPECT_TRUE(m_monitor->Start(m_settings));
}

TEST_F(ApkUpdateMonitorTest, FileDigestsAreTheStandardOnesInUpperCase) {
    const fs::path file = m_folder.Path() / "abc";
    Write(file, "abc");
    EXPECT_EQ(ApkUpdateMonitor::GetFileMd5(file.string()), "900150983CD24FB0D6963F7D28E17F72");
    // A length that is not a multiple of the 1024-byte block.
    Write(file, std::string(1500, 'a'));
    EXPECT_EQ(ApkUpdateMonitor::GetFileMd5(file.string()), "1F48B79D54A4DF476C771E928BB5E0C7");
    EXPECT_EQ(ApkUpdateMonitor::GetFileSize(file.string()), 1500);
    EXPECT_EQ(ApkUpdateMonitor::GetFileSize((m_folder.Path() / "missing").string()), 0);
    EXPECT_THROW(ApkUpdateMonitor::GetFileMd5((m_folder.Path() / "missing").string()), Runtime::Exception);
}

class ApkNativeTest : public ::testing::Test {
protected:
    struct Access : ApkNative {
        using ApkNative::ResetStatics;
    };
    void SetUp() override {
        Access::ResetStatics();
        Android::PhoneLayer::Install(m_phone);
    }
    void TearDown() override {
        Android::PhoneLayer::Install(nullptr);
        Access::ResetStatics();
    }

    std::shared_ptr<Android::StandInPhone> m_phone = std::make_shared<Android::StandInPhone>();
    Engine::LogCapture m_log;
};

TEST_F(ApkNativeTest, TheVersionCodeIsTheActivitysTextAsANumber) {
    m_phone->SetResult("GetCurrentVersionCode", "108");
    m_phone->SetResult("GetSDCardPath", "/sdcard");
    EXPECT_EQ(ApkNative::GetCurrentVersionCode(), 108);
    EXPECT_EQ(ApkNative::GetSDCardPath(), "/sdcard");
    m_phone->SetResult("GetCurrentVersionCode", "v108");
    EXPECT_EQ(ApkNative::GetCurrentVersionCode(), -1);
    const auto calls = m_phone->Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].className, Android::PhoneLayer::ActivityClassName());
    EXPECT_EQ(calls[0].method, "GetCurrentVersionCode");
}

}  // namespace
}  // namespace NsLib::ApkUpdate

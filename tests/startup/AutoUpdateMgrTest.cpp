#include "startup/AutoUpdateMgr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "resources/FilePathMgr.h"
#include "startup/AutoUpdateCheckVersionState.h"
#include "tests/foundation/SingletonReset.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/startup/HttpTesting.h"
#include "tests/startup/UpdateServing.h"

namespace AutoUpdate {
namespace {

class AutoUpdateMgrTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        Testing::ResetSingleton<Utils::FilePathMgr>();
        std::filesystem::create_directories(m_app->PersistentDataPath());
    }
    void TearDown() override { Testing::ResetSingleton<Utils::FilePathMgr>(); }

    std::filesystem::path VersionFile() const { return m_app->PersistentDataPath() / "version.txt"; }
};

TEST_F(AutoUpdateMgrTest, GetResVerReadsKeysIgnoringCaseButNotWithBlanksBeforeTheEquals) {
    struct Case {
        std::string text;
        bool result;
        std::string res;
        std::string fileList;
        std::string zip;
    };
    const Case cases[] = {
        {"RES=5\nfileList= abc  \n", true, "5", "abc", ""},
        {"res =5\nfileList = abc\nzip=z\n", true, "", "", "z"},
        {"res=1\r\nres=2\r\nother=3\r\nno equals\r\n", true, "2", "", ""},
        {"", false, "", "", ""},
        {"\n\n", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string res = "old", fileList = "old", zip = "old";
        EXPECT_EQ(AutoUpdateMgr::GetResVer(c.text, res, fileList, zip), c.result);
        EXPECT_EQ(res, c.res);
        EXPECT_EQ(fileList, c.fileList);
        EXPECT_EQ(zip, c.zip);
    }
    std::string zip;
    AutoUpdateMgr::GetResZipFileMd5("res=1\n ZIP= z1 \nzip=z2", zip);
    EXPECT_EQ(zip, "z1");
}

TEST_F(AutoUpdateMgrTest, TheWrittenVersionFileIsExactlyResAndFileListAndReadsBack) {
    AutoUpdateMgr mgr;
    ASSERT_TRUE(mgr.ServerResVerToClientResVer("7", "abc"));
    std::ifstream in(VersionFile(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "res=7\r\nfileList=abc");

    AutoUpdateMgr next;
    next.LoadLocalResVersion();
    EXPECT_EQ(next.LocalResVersion(), "7");
    EXPECT_EQ(next.LocalFileListContentMd5(), "abc");
    std::string res, fileList, zip;
    EXPECT_TRUE(AutoUpdateMgr::GetResVerByFileName(VersionFile().string(), res, fileList, zip));
    EXPECT_EQ(res, "7");
}

TEST_F(AutoUpdateMgrTest, WithoutAVersionFileTheLocalValuesAreEmpty) {
    AutoUpdateMgr mgr;
    mgr.LoadLocalResVersion();
    EXPECT_EQ(mgr.LocalResVersion(), "");
    EXPECT_EQ(mgr.LocalFileListContentMd5(), "");
    std::string res, fileList, zip;
    EXPECT_FALSE(AutoUpdateMgr::GetResVerByFileName(VersionFile().string(), res, fileList, zip));
}

}  // namespace
}  // namespace AutoUpdate

namespace AutoUpdate {
namespace {

using StartupTesting::PublishedVersion;
using StartupTesting::ReadFile;
using StartupTesting::WriteFile;

// The update run frame by frame against the test server, the package in the streaming-assets folder.
class AutoUpdateMgrRunTest : public StartupTesting::HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        Fresh();
    }
    void TearDown() override {
        Leave();
        HttpTest::TearDown();
    }

    // A new application with empty folders and a new manager.
    void Fresh() {
        Leave();
        m_folder.emplace();
        m_app = std::make_unique<Engine::Application>(Engine::Testing::TestSettings(m_folder->Path()));
        std::filesystem::create_directories(W());
        m_seen.clear();
        AutoUpdateMgr& manager = AutoUpdateMgr::Instance();
        manager.OnStateChanged = [this](AutoUpdateState state) {
            m_seen.push_back(std::to_string(static_cast<int>(state)));
        };
        manager.OnError = [this](AutoUpdateErrorType type, int status) {
            m_seen.push_back(std::string(AutoUpdateErrorTypeName(type)) + " " + std::to_string(status));
        };
    }
    void Leave() {
        Testing::ResetSingleton<AutoUpdateMgr>();
        m_app.reset();
        m_folder.reset();
        Testing::ResetSingleton<Utils::FilePathMgr>();
    }
    std::filesystem::path W() const { return m_app->PersistentDataPath(); }
    std::filesystem::path Package() const { return m_app->StreamingAssetsPath(); }

    void Ship(const PublishedVersion& version) {
        WriteFile(Package() / "version.txt", version.VersionTxt());
        WriteFile(Package() / "fileList.txt", version.FileList());
    }

    // Frames until the update ends or reports an error.
    void Run(const std::string& address, int threads = 1) {
        AutoUpdateMgr::Instance().StartMultAutoUpdate(address, threads, 5, 65536);
        for (int i = 0; i < 2000; ++i) {
            m_app->Step(0.016f);
            Tick(1);
            AutoUpdateMgr::Instance().Update();
            if (!m_seen.empty() && (m_seen.back() == "8" || m_seen.back().starts_with("auError"))) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "the update did not end";
    }

    std::string Address() const { return m_server->Url("/files/res"); }

    std::optional<Engine::Testing::TempFolder> m_folder;
    std::unique_ptr<Engine::Application> m_app;
    std::vector<std::string> m_seen;
};

PublishedVersion Version(const std::string& res, std::string bundleA) {
    return {res, {{"a.bundle", std::move(bundleA)}, {"b.bundle", "bbbb"}, {"AssetBundles.xml", "<xml/>"}}};
}

TEST_F(AutoUpdateMgrRunTest, AnEqualVersionEndsAfterOneRequestAndWritesNothing) {
    const PublishedVersion version = Version("1", "aaaa");
    Ship(version);
    version.Publish(Serve());
    Run(Address());
    EXPECT_EQ(m_seen, (std::vector<std::string>{"0", "1", "8"}));
    EXPECT_FALSE(std::filesystem::exists(W() / "a.bundle"));
    EXPECT_FALSE(std::filesystem::exists(W() / "update.txt"));
    EXPECT_EQ(m_server->RequestCount(), 1u);
}

TEST_F(AutoUpdateMgrRunTest, ANewVersionDownloadsItsChangedFilesAndInstallsThemUnderTheirNames) {
    Ship(Version("1", "aaaa"));
    const PublishedVersion next = Version("2", std::string(3000, 'n'));
    next.Publish(Serve());
    Run(Address());
    EXPECT_EQ(m_seen, (std::vector<std::string>{"0", "1", "4", "6", "7", "8"}));
    EXPECT_EQ(ReadFile(W() / "a.bundle"), std::string(3000, 'n'));
    EXPECT_FALSE(std::filesystem::exists(W() / "b.bundle"));  // unchanged: the package's serves
    EXPECT_EQ(ReadFile(W() / "version.txt"), "res=2\r\nfileList=" + FileMd5::OfBytes(next.FileList()));
    EXPECT_FALSE(std::filesystem::exists(W() / "update.txt"));
    EXPECT_DOUBLE_EQ(AutoUpdateMgr::Instance().CurDownM(), 3000 * cMiB);
    EXPECT_DOUBLE_EQ(AutoUpdateMgr::Instance().TotalDownM(), 3000 * cMiB);

    // A second run is up to date.
    m_seen.clear();
    Run(Address());
    EXPECT_EQ(m_seen, (std::vector<std::string>{"0", "1", "8"}));
}

TEST_F(AutoUpdateMgrRunTest, FailuresAreReportedWithTheirErrorAndInstallNothing) {
    using Server = StartupTesting::TestHttpsServer;
    struct Case {
        const char* name;
        void (*damage)(Server&, const PublishedVersion&);
        const char* last;
    } const cases[] = {
        {"no version", [](Server& s, const PublishedVersion&) { s.SetFile("res/version.txt", ""); }, "8"},
        {"a list of another digest",
         [](Server& s, const PublishedVersion& v) {
             s.SetFile("res/2/" + FileMd5::OfBytes(v.FileList()) + ".txt",
                       v.FileList() + "c.bundle=" + std::string(32, 'C') + ";1;False\r\n");
         },
         "auError_NoGetFileList -1"},
        {"a list naming a path out of W",
         [](Server& s, const PublishedVersion& v) {
             const std::string list = v.FileList() + "../x=" + std::string(32, 'C') + ";1;False\r\n";
             s.SetFile("res/version.txt", "res=2\r\nfileList=" + FileMd5::OfBytes(list));
             s.SetFile("res/2/" + FileMd5::OfBytes(list) + ".txt", list);
         },
         "auError_NoGetFileList -1"},
        {"wrong bytes",
         [](Server& s, const PublishedVersion&) {
             s.SetFile("res/2/" + FileMd5::OfBytes(std::string(3000, 'n')), std::string(3000, 'x'));
         },
         "auError_FileDown -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Ship(Version("1", "aaaa"));
        const PublishedVersion next = Version("2", std::string(3000, 'n'));
        next.Publish(Serve());
        c.damage(*m_server, next);
        Run(Address());
        EXPECT_EQ(m_seen.back(), c.last);
        EXPECT_FALSE(std::filesystem::exists(W() / "a.bundle"));
        EXPECT_EQ(ReadFile(W() / "version.txt"), Version("1", "aaaa").VersionTxt());
    }
}

TEST_F(AutoUpdateMgrRunTest, OnlyAnHttpsAddressIsAsked) {
    Serve();
    Run("http://127.0.0.1:1/res");
    EXPECT_EQ(m_seen, (std::vector<std::string>{"0", "1", "auError_NoGetVersion -1"}));
    EXPECT_EQ(m_server->RequestCount(), 0u);
    EXPECT_EQ(AutoUpdateCheckVersionState::VersionUrl("HTTPS://a/r"), "HTTPS://a/r/version.txt");
    EXPECT_TRUE(
        AutoUpdateCheckVersionState::VersionUrl("http://a/r").starts_with("http://a/r/version.txt?time="));
}

}  // namespace
}  // namespace AutoUpdate

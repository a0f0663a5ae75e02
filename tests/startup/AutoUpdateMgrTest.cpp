#include "startup/AutoUpdateMgr.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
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

TEST_F(AutoUpdateMgrRunTest, AFileBelowAFolderThePersistentFolderLacksIsInstalledInIt) {
    // Bundles live in folders of their own ("configs/@static.ab"), which a first update creates.
    Ship(Version("1", "aaaa"));
    PublishedVersion next = Version("2", "aaaa");
    next.files["configs/@static.ab"] = "static tables";
    next.Publish(Serve());
    Run(Address());
    EXPECT_EQ(m_seen, (std::vector<std::string>{"0", "1", "4", "6", "7", "8"}));
    EXPECT_EQ(ReadFile(W() / "configs/@static.ab"), "static tables");
    EXPECT_EQ(ReadFile(W() / "version.txt"), "res=2\r\nfileList=" + FileMd5::OfBytes(next.FileList()));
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

// An earlier run of version 1 that left W as it was.
void AutoUpdateMgrRunTest_InstallOne(Engine::Application& app, const PublishedVersion& version) {
    app.GetPreferences().SetInt("LocalCurVersion", 1);
    WriteFile(app.PersistentDataPath() / "version.txt", version.VersionTxt());
    WriteFile(app.PersistentDataPath() / "fileList.txt", version.FileList());
}

TEST_F(AutoUpdateMgrRunTest, AnUnfinishedDownloadResumesFromItsSavedPosition) {
    const PublishedVersion old = Version("1", "aaaa");
    Ship(old);
    AutoUpdateMgrRunTest_InstallOne(*m_app, old);
    std::string content;
    for (int i = 0; i < 5000; ++i) {
        content += static_cast<char>('a' + i % 23);
    }
    const std::string md5 = FileMd5::OfBytes(content);
    WriteFile(W() / md5, content.substr(0, 1000));
    AutoUpdateCfgFile records;
    records.SetSaveFileName((W() / "update.txt").string());
    records.AddOrSet({md5, 1000, false});
    ASSERT_TRUE(records.SaveToLastFile());
    Version("2", content).Publish(Serve());

    Run(Address());
    EXPECT_EQ(m_seen.back(), "8");
    EXPECT_EQ(ReadFile(W() / "a.bundle"), content);
    const auto requests = m_server->Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].path, "/files/res/2/" + md5);
    EXPECT_EQ(requests[2].range, "bytes=1000-");
}

TEST_F(AutoUpdateMgrRunTest, OneSlotFetchesInRecordOrderAndARetryFetchesOnlyWhatIsLeft) {
    const PublishedVersion old = Version("1", "aaaa");
    Ship(old);
    AutoUpdateMgrRunTest_InstallOne(*m_app, old);
    const PublishedVersion next{"2", {{"a.bundle", "A2"}, {"b.bundle", "B2"}, {"c.bundle", "C2"}}};
    StartupTesting::TestHttpsServer& server = Serve();
    next.Publish(server);
    // The second file of the records is missing at first.
    AutoUpdateCfgFile order;
    order.Load(ResListFile());
    ResListFile list;
    ASSERT_TRUE(list.Load(next.FileList()));
    order.Load(list);
    const std::vector<AutoUpdateCfgItem> records = order.ToArray();
    ASSERT_EQ(records.size(), 3u);
    const std::string second = records[1].fileContentMd5;
    server.SetFile("res/2/" + second, "");
    Run(Address());
    EXPECT_EQ(m_seen.back(), "auError_FileDown -1");
    auto requested = [&] {
        std::vector<std::string> paths;
        for (const auto& request : m_server->Requests()) {
            if (request.path.size() == std::string("/files/res/2/").size() + 32) {
                paths.push_back(request.path.substr(13));
            }
        }
        return paths;
    };
    EXPECT_EQ(requested(), (std::vector<std::string>{records[0].fileContentMd5, second}));

    next.Publish(server);
    m_seen.clear();
    Run(Address());
    EXPECT_EQ(m_seen, (std::vector<std::string>{"0", "1", "4", "6", "7", "8"}));
    EXPECT_EQ(requested(), (std::vector<std::string>{records[0].fileContentMd5, second, second,
                                                     records[2].fileContentMd5}));
    EXPECT_EQ(ReadFile(W() / "b.bundle"), "B2");
    EXPECT_EQ(ReadFile(W() / "c.bundle"), "C2");
}

TEST_F(AutoUpdateMgrRunTest, NothingToFetchStillFinishesInOneFrame) {
    const PublishedVersion old = Version("1", "aaaa");
    Ship(old);
    AutoUpdateMgrRunTest_InstallOne(*m_app, old);
    // Another version whose files are the same.
    PublishedVersion same = old;
    same.res = "2";
    same.Publish(Serve());
    Run(Address());
    EXPECT_EQ(m_seen, (std::vector<std::string>{"0", "1", "4", "6", "7", "8"}));
    EXPECT_EQ(ReadFile(W() / "version.txt"), same.VersionTxt());
}

// The update in a child process that is killed at chosen points and at random byte counts, each
// killed run followed by another until one completes.
class AutoUpdateMgrKillTest : public StartupTesting::HttpTest {
protected:
    static constexpr int cKilled = -1;

    std::filesystem::path Root() const { return m_folder.Path(); }
    std::filesystem::path W() const { return Root() / "persistent"; }

    // The driver's exit status, cKilled when SIGKILL ended it; `killAfter` bytes served end it too.
    int Drive(const std::string& point, int count, size_t killAfter = 0) {
        const std::string address = m_server->Url("/files/res");
        const std::string root = Root().string();
        const std::string ca = StartupTesting::CertPath("ca.pem");
        const std::string countText = std::to_string(count);
        const char* argv[] = {
            TAVRIX_UPDATE_KILL_DRIVER, address.c_str(), root.c_str(), ca.c_str(), point.c_str(),
            countText.c_str(),         nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            return -2;
        }
        const size_t start = m_server->Served();
        int status = 0;
        for (;;) {
            const pid_t done = waitpid(child, &status, killAfter > 0 ? WNOHANG : 0);
            if (done == child) {
                break;
            }
            if (m_server->Served() - start >= killAfter) {
                kill(child, SIGKILL);
                killAfter = 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (WIFSIGNALED(status)) {
            return WTERMSIG(status) == SIGKILL ? cKilled : -3;
        }
        return WEXITSTATUS(status);
    }

    // What must hold after any run, killed or not.
    void CheckConsistent(const std::string& when) {
        SCOPED_TRACE(when);
        if (std::filesystem::exists(W() / "update.txt")) {
            AutoUpdateCfgFile records;
            EXPECT_TRUE(records.LoadFromFile((W() / "update.txt").string()));
        }
        for (const auto& [name, content] : m_next.files) {
            const std::filesystem::path file = W() / name;
            if (std::filesystem::exists(file)) {
                EXPECT_NE(ReadFile(file), m_wrong) << name << " stood with bytes that failed their check";
                const std::string now = ReadFile(file);
                EXPECT_TRUE(now == content || now == m_old.files.at(name)) << name << " is half installed";
            }
        }
    }

    Engine::Testing::TempFolder m_folder;
    PublishedVersion m_old{"1",
                           {{"a.bundle", std::string(60000, 'a')},
                            {"b.bundle", std::string(50000, 'b')},
                            {"c.bundle", std::string(40000, 'c')}}};
    PublishedVersion m_next{"2",
                            {{"a.bundle", std::string(60000, 'A')},
                             {"b.bundle", std::string(50000, 'B')},
                             {"c.bundle", std::string(40000, 'C')}}};
    std::string m_wrong = std::string(50000, 'X');
};

TEST_F(AutoUpdateMgrKillTest, AnUpdateKilledAnywhereEndsWithEveryListedFileInstalled) {
    WriteFile(Root() / "package" / "version.txt", m_old.VersionTxt());
    WriteFile(Root() / "package" / "fileList.txt", m_old.FileList());
    for (const auto& [name, content] : m_old.files) {
        WriteFile(W() / name, content);
    }
    StartupTesting::TestHttpsServer& server = Serve();
    m_next.Publish(server);
    server.SetFile("res/2/" + FileMd5::OfBytes(m_next.files.at("b.bundle")), m_wrong);
    server.SetThrottle(4096);

    // Killed while downloading, then at random byte counts.
    EXPECT_EQ(Drive("download", 2), cKilled);
    CheckConsistent("during a download");
    std::mt19937 random(20261229);
    for (int i = 0; i < 3; ++i) {
        const size_t bytes = std::uniform_int_distribution<size_t>(1, 60000)(random);
        Drive("none", 0, bytes);
        CheckConsistent("after " + std::to_string(bytes) + " bytes");
    }
    struct Point {
        const char* name;
        int count;
        int status;
    } const points[] = {
        {"downloaded", 1, cKilled},
        {"save", 3, cKilled},
        // The wrong bytes are refused; from then on the server has the right ones.
        {"none", 0, 3},
        {"install", 2, cKilled},
        {"version", 1, cKilled},
    };
    for (const Point& point : points) {
        EXPECT_EQ(Drive(point.name, point.count), point.status) << point.name;
        CheckConsistent(std::string(point.name) + " " + std::to_string(point.count));
        if (point.status == 3) {
            m_next.Publish(server);
        }
    }
    int status = cKilled;
    for (int run = 0; run < 4 && status != 0; ++run) {
        status = Drive("none", 0);
        CheckConsistent("run " + std::to_string(run));
    }
    ASSERT_EQ(status, 0);
    for (const auto& [name, content] : m_next.files) {
        EXPECT_EQ(FileMd5::Of(W() / name), FileMd5::OfBytes(content)) << name;
    }
    EXPECT_EQ(ReadFile(W() / "version.txt"), "res=2\r\nfileList=" + FileMd5::OfBytes(m_next.FileList()));
    EXPECT_FALSE(std::filesystem::exists(W() / "update.txt"));
}

}  // namespace
}  // namespace AutoUpdate

#include "startup/ResListFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/Log.h"
#include "resources/FilePathMgr.h"
#include "tests/foundation/SingletonReset.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace {

const std::string kA = "0cc175b9c0f1b6a831c399e269772661";
const std::string kB = "92eb5ffee6ae2fec3ad71c777531578f";

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ResListFileTest, LinesReadLooselyAndWriteBackByteExact) {
    struct Case {
        std::string line;
        int64_t size;
        bool flag;
    };
    const Case cases[] = {
        {"a/b.ab=" + kA + ";1024;True", 1024, true},
        {"a/b.ab=" + kA, 0, false},
        {"a/b.ab=" + kA + ";big", 0, false},
        {"a/b.ab=" + kA + ";5", 5, false},
        {"  a/b.ab = " + kA + ";5;false  \r", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ResListFile list;
        ASSERT_TRUE(list.Load(c.line + "\n"));
        const auto info = list.GetResInfo("a/b.ab");
        ASSERT_TRUE(info);
        EXPECT_EQ(info->fileContentMd5, kA);
        EXPECT_EQ(info->fileSize, c.size);
        EXPECT_EQ(info->isFirstDown, c.flag);
    }
    Engine::Testing::TempFolder folder;
    const std::string path = (folder.Path() / "fileList.txt").string();
    ResListFile list;
    ASSERT_TRUE(list.Load("a/b.ab=" + kA + ";1024;True\nz=" + kB + "\n"));
    ASSERT_TRUE(list.SaveToFile(path));
    EXPECT_EQ(ReadFile(path), "a/b.ab=" + kA + ";1024;True\r\nz=" + kB + ";0;False\r\n");
    ResListFile back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.GetFileContentMd5("z"), kB);
}

TEST(ResListFileTest, ARepeatedNameKeepsTheFirstAndSharedContentKeepsBothNames) {
    Engine::LogCapture log;
    ResListFile list;
    ASSERT_TRUE(list.Load("x=" + kA + "\nx=" + kB + "\ny=" + kA + "\n"));
    EXPECT_EQ(list.GetFileContentMd5("x"), kA);
    EXPECT_TRUE(log->Contains("【ResListFile Load】File x is exists!"));
    EXPECT_EQ(list.FindFileNames(kA), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(list.FindFileNameMd5(kA), "x");
}

TEST(ResListFileTest, AHostileLineRefusesTheWholeListAndKeepsTheOldOne) {
    ResListFile list;
    ASSERT_TRUE(list.Load("kept=" + kA + "\n"));
    const std::string hostile[] = {"../x", "/etc/x", "a\\\\b", "C:x", "a//b"};
    for (const std::string& name : hostile) {
        Engine::LogCapture log;
        EXPECT_FALSE(list.Load("fine=" + kB + "\n" + name + "=" + kA + "\n")) << name;
        EXPECT_TRUE(log->Contains(name)) << name;
    }
    EXPECT_FALSE(list.Load("fine=" + kB.substr(1) + "\n"));
    EXPECT_FALSE(list.Load(std::string("a\0b=", 4) + kA + "\n"));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetFileContentMd5("kept"), kA);
}

TEST(ResListFileTest, TheDifferenceHoldsNewAndChangedFilesButNotCaseOnlyChanges) {
    Engine::LogCapture log;
    ResListFile local;
    ResListFile server;
    std::string upper = kA;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    ASSERT_TRUE(local.Load("same=" + kA + "\ncase=" + kA + "\nchanged=" + kA + "\ngone=" + kA + "\n"));
    ASSERT_TRUE(server.Load("same=" + kA + "\ncase=" + upper + "\nchanged=" + kB + ";9\nnew=" + kA + ";3\n"));
    const auto diff = local.GetDiffInfos(&server);
    ASSERT_TRUE(diff);
    ASSERT_EQ(diff->size(), 2u);
    EXPECT_EQ((*diff)[0].fileName, "changed");
    EXPECT_EQ((*diff)[0].fileContentMd5, kB);
    EXPECT_EQ((*diff)[0].fileSize, 9);
    EXPECT_EQ((*diff)[1].fileName, "new");
    EXPECT_TRUE(log->Contains("diffList.Count:2"));
    EXPECT_FALSE(local.GetDiffInfos(nullptr));
    ResListFile empty;
    EXPECT_TRUE(local.GetDiffInfos(&empty)->empty());
}

TEST(ResListFileTest, AFailedSaveLeavesTheOldFileWhole) {
    Engine::Testing::TempFolder folder;
    const std::filesystem::path path = folder.Path() / "fileList.txt";
    ResListFile list;
    ASSERT_TRUE(list.Load("old=" + kA + "\n"));
    ASSERT_TRUE(list.SaveToFile(path.string()));
    const std::string old = ReadFile(path);
    // A folder where the temporary file goes makes the write fail before the old file is touched.
    std::filesystem::create_directory(path.string() + ".tmp");
    ASSERT_TRUE(list.Load("new=" + kB + "\n"));
    Engine::LogCapture log;
    EXPECT_FALSE(list.SaveToFile(path.string()));
    EXPECT_EQ(ReadFile(path), old);
}

}  // namespace

namespace {

class ResListFileInstallTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        Testing::ResetSingleton<Utils::FilePathMgr>();
        std::filesystem::create_directories(W());
    }
    void TearDown() override { Testing::ResetSingleton<Utils::FilePathMgr>(); }

    std::filesystem::path W() const { return m_app->PersistentDataPath(); }
};

TEST_F(ResListFileInstallTest, ADownloadThatNamesShareIsInstalledUnderEveryName) {
    std::ofstream(W() / kA) << "shared";
    std::ofstream(W() / kB) << "own";
    const ResListFile::DiffInfos diff =
        std::vector<ResListFile::ResDiffInfo>{{"one/x.bin", kA, 6}, {"two/y.bin", kA, 6}, {"z.bin", kB, 3}};
    EXPECT_TRUE(ResListFile::WritePathChangeDstDiffFiles(diff));
    EXPECT_EQ(ReadFile(W() / "one/x.bin"), "shared");
    EXPECT_EQ(ReadFile(W() / "two/y.bin"), "shared");
    EXPECT_EQ(ReadFile(W() / "z.bin"), "own");
    EXPECT_FALSE(std::filesystem::exists(W() / kA));

    EXPECT_TRUE(ResListFile::WritePathRemoveSrcDiffFiles(diff));
    EXPECT_FALSE(std::filesystem::exists(W() / "one/x.bin"));
}

TEST_F(ResListFileInstallTest, ANameThatWouldLeaveWIsNeitherInstalledNorDeleted) {
    std::ofstream(W() / kA) << "payload";
    std::ofstream(W().parent_path() / "victim") << "kept";
    Engine::LogCapture log;
    const ResListFile::DiffInfos diff = std::vector<ResListFile::ResDiffInfo>{{"../victim", kA, 7}};
    EXPECT_FALSE(ResListFile::WritePathChangeDstDiffFiles(diff));
    EXPECT_FALSE(ResListFile::WritePathRemoveSrcDiffFiles(diff));
    EXPECT_EQ(ReadFile(W().parent_path() / "victim"), "kept");
    ResListFile list;
    EXPECT_FALSE(list.AddFile("../victim", kA, false, 1));
    EXPECT_TRUE(list.AddFile(" ok ", kA, true, 1));
    EXPECT_EQ(list.GetFileContentMd5("ok"), kA);
}

TEST_F(ResListFileInstallTest, DeletingAllFilesRemovesDownloadsAndInstalledFiles) {
    ResListFile list;
    ASSERT_TRUE(list.Load("dir/f=" + kA + "\ng=" + kA + "\n"));
    std::filesystem::create_directories(W() / "dir");
    for (const std::string& name : {std::string("dir/f"), std::string("g"), kA}) {
        std::ofstream(W() / name) << "x";
    }
    list.RemoveKey("g");
    EXPECT_EQ(list.FindFileNames(kA), std::vector<std::string>{"dir/f"});
    EXPECT_TRUE(list.DeleteAllFiles());
    EXPECT_FALSE(std::filesystem::exists(W() / "dir/f"));
    EXPECT_FALSE(std::filesystem::exists(W() / kA));
    EXPECT_TRUE(std::filesystem::exists(W() / "g"));
    EXPECT_EQ(list.Count(), 0);
}

}  // namespace

#include "startup/ZipTools.h"

#include <gtest/gtest.h>

#include <minizip/unzip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"
#include "resources/FilePathMgr.h"
#include "tests/foundation/SingletonReset.h"
#include "tests/foundation/WaitFor.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/startup/ZipTesting.h"

namespace AutoUpdate {
namespace {

using StartupTesting::WriteZip;
using StartupTesting::ZipEntry;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ZipToolsTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        Testing::ResetSingleton<Utils::FilePathMgr>();
        std::filesystem::create_directories(W());
    }
    void TearDown() override {
        ZipTools::ResetUnCompress();
        Testing::ResetSingleton<Utils::FilePathMgr>();
    }

    std::filesystem::path W() const { return m_app->PersistentDataPath(); }
    std::filesystem::path Archive() const { return m_folder.Path() / "update.zip"; }

    static ZipTools::UnCompressStatus WaitForEnd() {
        EXPECT_TRUE(Testing::WaitFor([] {
            return ZipTools::UnStatus() != ZipTools::UnCompressStatus::unComping;
        })) << "the extraction never ended";
        return ZipTools::UnStatus();
    }

    Engine::LogCapture m_log;
};

TEST_F(ZipToolsTest, AnArchiveWithNestedFoldersExtractsIntoW) {
    WriteZip(Archive(), {{"a/b/c.txt", "nested"}, {"top.txt", "top"}, {"empty/", ""}});
    ZipTools::UnCompress(Archive().string());
    EXPECT_EQ(WaitForEnd(), ZipTools::UnCompressStatus::unCompFinished);
    EXPECT_EQ(ReadFile(W() / "a/b/c.txt"), "nested");
    EXPECT_EQ(ReadFile(W() / "top.txt"), "top");
    EXPECT_TRUE(std::filesystem::is_directory(W() / "empty"));
    EXPECT_EQ(ZipTools::UnCompressProcess(), 1.0f);
}

TEST_F(ZipToolsTest, ABadArchiveEndsInErrorAndNothingLandsOutsideW) {
    struct Case {
        const char* what;
        const char* reason;
        std::vector<ZipEntry> entries;
        bool truncate = false;
    };
    const Case cases[] = {
        {"escaping entry", "refused the entry ../evil.txt", {{"ok.txt", "ok"}, {"../evil.txt", "evil"}}},
        {"absolute entry", "refused the entry /tmp/evil.txt", {{"/tmp/evil.txt", "evil"}}},
        {"link entry", "refused the entry link", {{"link", "../outside", true}}},
        {"corrupt CRC", "checking crc.txt", {{"crc.txt", "some bytes", false, true}}},
        {"entry longer than stated", "checking long.txt", {{"long.txt", "12345", false, false, 4}}},
        {"entry shorter than stated", "checking short.txt", {{"short.txt", "1234", false, false, 5}}},
        {"entry named as a folder", "cannot write", {{"d/", ""}, {"d", ""}}},
        {"truncated archive", "not a readable archive", {{"big.txt", std::string(4000, 'x')}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteZip(Archive(), c.entries);
        if (c.truncate) {
            std::filesystem::resize_file(Archive(), std::filesystem::file_size(Archive()) / 2);
        }
        ZipTools::UnCompress(Archive().string());
        EXPECT_EQ(WaitForEnd(), ZipTools::UnCompressStatus::unCompError);
        EXPECT_TRUE(m_log->Contains(c.reason));
        EXPECT_FALSE(std::filesystem::exists(W().parent_path() / "evil.txt"));
        EXPECT_FALSE(std::filesystem::is_symlink(W() / "link"));
        std::filesystem::remove(Archive());
    }
}

TEST_F(ZipToolsTest, NoNameDoesNothingAndAMissingFileRaisesWithTheStatusUnchanged) {
    // The status is process-wide: whatever an earlier extraction left stays.
    const ZipTools::UnCompressStatus before = ZipTools::UnStatus();
    ZipTools::UnCompress("");
    EXPECT_EQ(ZipTools::UnStatus(), before);
    EXPECT_THROW(ZipTools::UnCompress((m_folder.Path() / "missing.zip").string()),
                 Runtime::FileNotFoundException);
    EXPECT_EQ(ZipTools::UnStatus(), before);
}

TEST_F(ZipToolsTest, TheVersionArchiveHoldsTheChangedFilesAndTheList) {
    EXPECT_EQ(ZipTools::GetZipFileName("1.0.3", "1.0.4"), "1.0.3-1.0.4");
    const std::string a(32, 'a'), b(32, 'b'), c(32, 'c');
    ResListFile oldList;
    ResListFile newList;
    ASSERT_TRUE(oldList.Load("x=" + a + "\ny=" + b + "\n"));
    ASSERT_TRUE(newList.Load("x=" + a + "\ny=" + c + "\nz=" + b + "\n"));
    EXPECT_EQ(ZipTools::CompareDiffList(nullptr, &newList), (std::vector<std::string>{a, c, b}));
    EXPECT_EQ(ZipTools::CompareDiffList(&oldList, &oldList), std::nullopt);
    EXPECT_FALSE(ZipTools::BuildVersionZip(m_folder.Path().string(), "1", "2", &oldList, &oldList, "list"));

    const std::filesystem::path version = m_folder.Path() / "2";
    std::filesystem::create_directories(version);
    for (const std::string& file : {c, b, std::string("list.txt")}) {
        std::ofstream(version / file) << file;
    }
    ASSERT_TRUE(ZipTools::BuildVersionZip(m_folder.Path().string(), "1", "2", &oldList, &newList, "list"));
    unzFile archive = unzOpen64((m_folder.Path() / "1-2.zip").c_str());
    ASSERT_NE(archive, nullptr);
    std::vector<std::string> names;
    for (int result = unzGoToFirstFile(archive); result == UNZ_OK; result = unzGoToNextFile(archive)) {
        char name[64] = {};
        unzGetCurrentFileInfo64(archive, nullptr, name, sizeof name, nullptr, 0, nullptr, 0);
        names.emplace_back(name);
    }
    unzClose(archive);
    EXPECT_EQ(names, (std::vector<std::string>{c, b, "list.txt"}));
}

}  // namespace
}  // namespace AutoUpdate

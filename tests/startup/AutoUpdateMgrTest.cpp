#include "startup/AutoUpdateMgr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "resources/FilePathMgr.h"
#include "tests/foundation/SingletonReset.h"
#include "tests/platform/engine/EngineTestSupport.h"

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

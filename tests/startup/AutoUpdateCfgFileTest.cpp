#include "startup/AutoUpdateCfgFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/engine/Log.h"
#include "resources/FilePathMgr.h"
#include "tests/foundation/SingletonReset.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace AutoUpdate {
namespace {

std::string Md5(char digit) {
    return std::string(32, digit);
}

std::string Bytes(std::initializer_list<int> bytes) {
    std::string text;
    for (const int byte : bytes) {
        text += static_cast<char>(byte);
    }
    return text;
}

class AutoUpdateCfgFileTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        Testing::ResetSingleton<Utils::FilePathMgr>();
        std::filesystem::create_directories(W());
        m_file.SetSaveFileName((W() / "update.txt").string());
    }
    void TearDown() override { Testing::ResetSingleton<Utils::FilePathMgr>(); }

    std::filesystem::path W() const { return m_app->PersistentDataPath(); }

    static std::string Saved(const AutoUpdateCfgFile& file) {
        std::ostringstream out;
        EXPECT_TRUE(file.SaveBinary(out));
        return out.str();
    }

    AutoUpdateCfgFile m_file;
};

TEST_F(AutoUpdateCfgFileTest, RecordsHaveTheirGoldenBytes) {
    EXPECT_EQ(Saved(m_file), Bytes({0, 0, 0, 0}));
    m_file.AddOrSet({"ab", 300, false});
    EXPECT_EQ(Saved(m_file), Bytes({1, 0, 0, 0, 2, 0, 0, 0, 0x61, 0x62, 0x2C, 1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(AutoUpdateCfgFileTest, SavingFlushesAfterEvery51Records) {
    struct CountingBuffer : std::stringbuf {
        int flushes = 0;
        std::vector<size_t> at;
        int sync() override {
            ++flushes;
            at.push_back(str().size());
            return 0;
        }
    };
    for (int i = 0; i < 120; ++i) {
        m_file.AddOrSet({std::to_string(1000 + i), i, false});
    }
    CountingBuffer buffer;
    std::ostream out(&buffer);
    ASSERT_TRUE(m_file.SaveBinary(out));
    // Each record is 4 + 4 + 8 + 1 bytes after the 4-byte count.
    EXPECT_EQ(buffer.at, (std::vector<size_t>{4 + 51 * 17, 4 + 102 * 17}));
}

TEST_F(AutoUpdateCfgFileTest, SavedProgressLoadsBackAndACutFileLosesTheRecordsAfterTheCut) {
    m_file.AddOrSet({Md5('a'), 10, false});
    m_file.AddOrSet({Md5('b'), 20, true});
    m_file.AddOrSet({"", 5, false});
    ASSERT_TRUE(m_file.SaveToLastFile());
    AutoUpdateCfgFile back;
    ASSERT_TRUE(back.LoadFromFile(m_file.SaveFileName()));
    AutoUpdateCfgItem item;
    ASSERT_TRUE(back.FindItem(Md5('b'), item));
    EXPECT_EQ(item.readBytes, 20);
    EXPECT_TRUE(item.isDone);
    EXPECT_EQ(back.Count(), 2);

    const std::string whole = Saved(m_file);
    std::istringstream cut(whole.substr(0, whole.size() - 3));
    ASSERT_TRUE(back.LoadBinary(cut));
    EXPECT_EQ(back.Count(), 1);
    // A huge count over a short file ends with the file.
    std::istringstream huge(Bytes({0xFF, 0xFF, 0xFF, 0x7F}));
    EXPECT_TRUE(back.LoadBinary(huge));
    EXPECT_EQ(back.Count(), 0);
}

TEST_F(AutoUpdateCfgFileTest, AHostileRecordRefusesTheFileAndKeepsTheRecords) {
    m_file.AddOrSet({Md5('a'), 10, false});
    const std::string hostile[] = {"../x", "/etc/passwd", Md5('a').substr(1), Md5('g')};
    for (const std::string& md5 : hostile) {
        SCOPED_TRACE(md5);
        AutoUpdateCfgFile hostile;
        hostile.AddOrSet({md5, 1, false});
        std::istringstream in(Saved(hostile));
        Engine::LogCapture log;
        EXPECT_FALSE(m_file.LoadBinary(in));
        EXPECT_TRUE(log->Contains(md5));
        EXPECT_EQ(m_file.ToArray().front().fileContentMd5, Md5('a'));
    }
}

TEST_F(AutoUpdateCfgFileTest, TheDifferenceKeepsWantedProgressAndDeletesTheRest) {
    m_file.AddOrSet({Md5('a'), 10, false});
    m_file.AddOrSet({Md5('b'), 20, false});
    std::ofstream(W() / Md5('b')) << "partial";
    using Diff = std::vector<ResListFile::ResDiffInfo>;
    const Diff same = {{"x", Md5('a'), 1}, {"y", Md5('b'), 2}};
    EXPECT_FALSE(m_file.UpdateToRemoveFiles(same));

    EXPECT_TRUE(m_file.UpdateToRemoveFiles(Diff{{"x", Md5('a'), 1}, {"z", Md5('c'), 3}}));
    EXPECT_FALSE(std::filesystem::exists(W() / Md5('b')));
    const auto records = m_file.ToArray();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].readBytes, 10);
    // The freed slot of b takes c.
    EXPECT_EQ(records[1].fileContentMd5, Md5('c'));
    EXPECT_FALSE(m_file.UpdateToRemoveFiles(std::nullopt));
    EXPECT_TRUE(m_file.UpdateToRemoveFiles(Diff{}));
    EXPECT_EQ(m_file.Count(), 0);
}

TEST_F(AutoUpdateCfgFileTest, AnInterruptedSaveLeavesTheOldFileWhole) {
    m_file.AddOrSet({Md5('a'), 10, false});
    ASSERT_TRUE(m_file.SaveToLastFile());
    std::ifstream in(m_file.SaveFileName(), std::ios::binary);
    const std::string old{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::create_directory(m_file.SaveFileName() + ".tmp");
    m_file.AddOrSet({Md5('b'), 20, false});
    Engine::LogCapture log;
    EXPECT_FALSE(m_file.SaveToLastFile());
    std::ifstream again(m_file.SaveFileName(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), old);
}

}  // namespace
}  // namespace AutoUpdate

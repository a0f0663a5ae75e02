#include "startup/UnZipThread.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "foundation/TimerMgr.h"
#include "platform/engine/Log.h"
#include "tests/foundation/SingletonReset.h"
#include "tests/foundation/WaitFor.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/startup/ZipTesting.h"

namespace Utils {
namespace {

using StartupTesting::WriteZip;

class UnZipThreadTest : public ::testing::Test {
protected:
    void SetUp() override { Testing::ResetSingleton<TimerMgr>(); }
    void TearDown() override { Testing::ResetSingleton<TimerMgr>(); }

    // Ticks the main thread until the outcome arrives.
    std::optional<bool> Run(bool isUnZipDelete) {
        std::optional<bool> outcome;
        const auto thread = UnZipThread::Create(m_archive.string(), m_out.string(), isUnZipDelete,
                                                [&outcome](bool ok) { outcome = ok; });
        EXPECT_TRUE(Testing::WaitFor([&] {
            TimerMgr::Instance().UnScaleTick(0.033f);
            return outcome.has_value();
        })) << "no outcome arrived";
        return outcome;
    }

    Engine::Testing::TempFolder m_folder;
    std::filesystem::path m_archive = m_folder.Path() / "patch.zip";
    std::filesystem::path m_out = m_folder.Path() / "out";
    Engine::LogCapture m_log;
};

TEST_F(UnZipThreadTest, AMissingArchiveFailsBeforeTheConstructorReturns) {
    std::optional<bool> outcome;
    const auto thread =
        UnZipThread::Create(m_archive.string(), m_out.string(), false, [&outcome](bool ok) { outcome = ok; });
    EXPECT_EQ(outcome, false);
    EXPECT_EQ(thread->Status(), UnZipThread::UnZipStatus::uzFail);
    EXPECT_FALSE(thread->IsThreadRuning());
}

TEST_F(UnZipThreadTest, EntriesInFoldersLandInFoldersBelowTheExportDirectory) {
    WriteZip(m_archive, {{"dir/sub/file.txt", "inside"}, {"file.txt", "top"}});
    EXPECT_EQ(Run(true), true);
    std::ifstream in(m_out / "dir/sub/file.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "inside");
    EXPECT_FALSE(std::filesystem::exists(m_archive));
}

TEST_F(UnZipThreadTest, AnEscapingEntryFailsTheExtractionAndStaysOut) {
    WriteZip(m_archive, {{"../escaped.txt", "evil"}});
    EXPECT_EQ(Run(false), false);
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "escaped.txt"));
    EXPECT_TRUE(std::filesystem::exists(m_archive));
}

}  // namespace
}  // namespace Utils

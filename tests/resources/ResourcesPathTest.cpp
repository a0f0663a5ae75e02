#include "resources/ResourcesPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hotupdate/hook/L.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "resources/FilePathMgr.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace {

class ResourcesPathTest : public ::testing::Test, protected ResourcesPath {
protected:
    void SetUp() override { ResetPaths(); }
    void TearDown() override { ResetPaths(); }

    Engine::Testing::TempFolder m_folder;
};

TEST_F(ResourcesPathTest, FoldersComeFromTheEngineWithATrailingSlashAndAreLoggedOnce) {
    const auto& root = m_folder.Path();
    Engine::Settings settings;
    settings.platform = Engine::RuntimePlatform::LinuxPlayer;
    settings.dataPath = root / "data";
    settings.streamingAssetsPath = root / "data" / "StreamingAssets";
    settings.persistentDataPath = root / "persistent";
    settings.temporaryCachePath = root / "temp";
    Engine::Application app(settings);
    Engine::LogCapture log;
    const std::string base = root.generic_string();

    EXPECT_EQ(ResourcesPath::dataPath(), base + "/data");
    EXPECT_EQ(ResourcesPath::streamingAssetsPath(), base + "/data/StreamingAssets/");
    EXPECT_EQ(ResourcesPath::LocalBasePath(), base + "/persistent/");
    EXPECT_EQ(ResourcesPath::LocalDataPath(), base + "/persistent/Data/");
    EXPECT_EQ(ResourcesPath::LocalTempPath(), base + "/temp/");
    EXPECT_EQ(ResourcesPath::WritePath(), base + "/persistent/");
    // The key names the shipped platform whatever the engine runs on.
    EXPECT_EQ(ResourcesPath::PlatformKey, "Android");
    // The writable directory of the stream primitives has no trailing "/".
    EXPECT_EQ(Utils::FilePathMgr::Instance().WritePath(), base + "/persistent");

    std::vector<std::string> lines;
    for (const auto& entry : log->Entries()) {
        lines.push_back(entry.line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"streamingAssetsPath:" + base + "/data/StreamingAssets/",
                                               "LocalBasePath:" + base + "/persistent/",
                                               "LocalDataPath:" + base + "/persistent/Data/",
                                               "LocalTempPath:" + base + "/temp/"}));
}

}  // namespace

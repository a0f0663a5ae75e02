/*
 * Runs the loader against real files on disk to pin down which paths it reads and how it reports
 * failure. The fixture builds a streaming assets folder before each test. A test then opens a
 * loader, steps the app one frame and reads the result. The step can't be left out, because a
 * freshly opened loader is not done yet and has no text.
 */
#include "platform/engine/WebFileLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/TextAsset.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace Engine {
namespace {

class WebFileLoaderTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        // The folder has to exist first, because an ofstream creates files but not directories.
        std::filesystem::create_directories(Streaming());
        std::ofstream(Streaming() / "version.txt", std::ios::binary) << "1.0.3";
        std::ofstream(Streaming() / "ui.ab", std::ios::binary)
            << AssetBundle::Write({}, {{"notes.txt", "inside"}});
        // The unnamed stream creates the file and closes it at once, leaving zero bytes on disk.
        std::ofstream(Streaming() / "empty.txt", std::ios::binary);
        std::filesystem::create_directories(Streaming() / "folder");
        // This file exists and is readable, so an error for it means a refusal and not a missing
        // file.
        std::ofstream(m_folder.Path() / "outside.txt", std::ios::binary) << "secret";
    }
    std::filesystem::path Streaming() const { return m_app->StreamingAssetsPath(); }
};

TEST_F(WebFileLoaderTest, PackageFilesReadAsBytesAndTextFromTheNextFrame) {
    // The empty prefix stands for a bare absolute path.
    for (const std::string prefix : {"file://", "jar:file:", ""}) {
        SCOPED_TRACE(prefix);
        const auto loader = WebFileLoader::Open(prefix + (Streaming() / "version.txt").string());
        EXPECT_FALSE(loader->IsDone());
        EXPECT_TRUE(loader->Text().empty());
        m_app->Step(0.1f);
        EXPECT_TRUE(loader->IsDone());
        EXPECT_EQ(loader->Progress(), 1.0f);
        EXPECT_EQ(loader->Text(), "1.0.3");
        EXPECT_EQ(loader->Bytes().size(), 5u);
        EXPECT_TRUE(loader->Error().empty());
        // Plain text yields a null bundle and leaves the error empty.
        EXPECT_FALSE(loader->GetAssetBundle());
    }
}

TEST_F(WebFileLoaderTest, ABundleFileYieldsItsBundle) {
    const auto loader =
        WebFileLoader::LoadFromCacheOrDownload("file://" + (Streaming() / "ui.ab").string(), 0);
    m_app->Step(0.1f);
    const auto bundle = loader->GetAssetBundle();
    ASSERT_TRUE(bundle);
    // The asset was written as "notes.txt" but is found without its extension.
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("notes")->Text(), "inside");
    loader->Dispose();
    EXPECT_FALSE(loader->GetAssetBundle());
    EXPECT_TRUE(loader->Bytes().empty());
}

TEST_F(WebFileLoaderTest, AnythingOutsideThePackageReadsNothing) {
    const std::string refused[] = {
        (m_folder.Path() / "outside.txt").string(), (Streaming() / ".." / ".." / "outside.txt").string(),
        "https://example.invalid/version.txt",      "version.txt",
        (Streaming() / "missing.txt").string(),     (Streaming() / "folder").string(),
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        const auto loader = WebFileLoader::Open(url);
        m_app->Step(0.1f);
        EXPECT_TRUE(loader->IsDone());
        EXPECT_TRUE(loader->Bytes().empty());
        EXPECT_FALSE(loader->Error().empty());
    }
    // An empty file is a success: it has no bytes, just like the refused paths, so the error text
    // is what tells them apart.
    const auto empty = WebFileLoader::Open((Streaming() / "empty.txt").string());
    m_app->Step(0.1f);
    EXPECT_TRUE(empty->Bytes().empty());
    EXPECT_TRUE(empty->Error().empty());
}

}  // namespace
}  // namespace Engine

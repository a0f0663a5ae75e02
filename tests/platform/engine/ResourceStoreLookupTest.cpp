/*
 * Adds and removes files between look-ups and checks that the store notices. The store may rely on
 * a folder listing while the folder's time stamp stays the same, so the tests steer that stamp:
 * AgeFolder makes a listing trustworthy, and a later write moves the stamp again. TextOf reduces a
 * look-up to a string, with a marker text for a miss.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/ResourceStore.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TextAsset.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace Engine {
namespace {

// A store over a scratch folder whose files the tests add and remove between look-ups.
class ResourceStoreLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to exist before Write runs, since opening a stream does not create folders.
        std::filesystem::create_directories(Folder());
        Settings settings = Testing::TestSettings(m_folder.Path());
        settings.resourcesPath = m_folder.Path() / "res";
        m_app = std::make_unique<Application>(settings);
        // Resources is used through static calls, so assets loaded by an earlier test are swept
        // out here.
        Resources::UnloadUnusedAssets();
    }
    void TearDown() override { Resources::UnloadUnusedAssets(); }

    std::filesystem::path Folder() const { return m_folder.Path() / "res" / "Configs"; }

    void Write(const std::string& file, const std::string& text) const {
        // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
        // statement, so the file is complete before the next look-up.
        std::ofstream(Folder() / file, std::ios::binary) << text;
    }
    // A folder last changed long ago: its listing is trusted until its stamp moves.
    void AgeFolder() const {
        std::filesystem::last_write_time(
            Folder(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
    static std::string TextOf(const std::string& path) {
        const auto text = Resources::Load<TextAsset>(path);
        return text ? std::string(text->Text()) : "<none>";
    }

    Testing::TempFolder m_folder;
    std::unique_ptr<Application> m_app;
};

TEST_F(ResourceStoreLookupTest, FileAddedAfterAMissIsFound) {
    // The miss below is then answered from a trusted listing, which only the newer stamp of the
    // following write can overturn.
    AgeFolder();
    EXPECT_EQ(TextOf("Configs/late"), "<none>");
    Write("late.txt", "arrived");
    EXPECT_EQ(TextOf("Configs/late"), "arrived");
}

TEST_F(ResourceStoreLookupTest, FileAddedToAFreshFolderIsFound) {
    // The folder changed just now, so a second file may not move its stamp.
    Write("first.txt", "one");
    EXPECT_EQ(TextOf("Configs/first"), "one");
    Write("second.txt", "two");
    EXPECT_EQ(TextOf("Configs/second"), "two");
}

TEST_F(ResourceStoreLookupTest, EarlierExtensionOfTheKindWins) {
    // Text assets try ".txt" before ".json".
    Write("both.json", "json");
    Write("both.txt", "txt");
    EXPECT_EQ(TextOf("Configs/both"), "txt");

    Write("later.json", "json");
    AgeFolder();
    // Kept in a local so that the ".json" asset is still loaded when "later.txt" appears; the
    // earlier extension must win even over an asset in use.
    const auto held = Resources::Load<TextAsset>("Configs/later");
    ASSERT_TRUE(held);
    EXPECT_EQ(held->Text(), "json");
    Write("later.txt", "txt");
    EXPECT_EQ(TextOf("Configs/later"), "txt");
}

TEST_F(ResourceStoreLookupTest, RemovedFileIsMissing) {
    Write("gone.txt", "here");
    AgeFolder();
    EXPECT_EQ(TextOf("Configs/gone"), "here");
    // Lets go of the loaded asset, so the last look-up has to go back to the folder.
    Resources::UnloadUnusedAssets();
    std::filesystem::remove(Folder() / "gone.txt");
    EXPECT_EQ(TextOf("Configs/gone"), "<none>");
}

TEST_F(ResourceStoreLookupTest, LargeFileIsReadWhole) {
    // 3 << 20 is 3145728 bytes, so a read that stopped early would show in the size.
    const std::string text(3 << 20, 'x');
    Write("large.txt", text);
    const auto asset = Resources::Load<TextAsset>("Configs/large");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->Text().size(), text.size());
}

}  // namespace
}  // namespace Engine

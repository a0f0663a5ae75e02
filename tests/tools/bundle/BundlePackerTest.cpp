/*
 * Each test writes a small folder tree into a temporary folder, runs PackBundles over it and
 * checks either what came out or the error text. Results are read back through Engine::AssetBundle
 * and DependBinaryFile, so the packer is held to what the loading side can read and not to a byte
 * layout written down here. The authored tree and the output are siblings in one temporary folder,
 * which keeps the output of one run from becoming input of the next.
 */
#include "tools/bundle/BundlePacker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/TextAsset.h"
#include "resources/DependBinaryFile.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace Tools {
namespace {

using NsLib::ResMgr::DependBinaryFile;

class BundlePackerTest : public ::testing::Test {
protected:
    // Parent folders are created first because an ofstream does not create them. The stream is a
    // temporary, so the file is flushed and closed at the end of the statement, before the packer
    // reads it. Writing the same path again replaces the text.
    void Author(const std::string& relative, const std::string& text) const {
        const auto file = Authored() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::filesystem::path Authored() const { return m_folder.Path() / "authored"; }
    std::filesystem::path Output() const { return m_folder.Path() / "out"; }

    // The manifest is itself a bundle holding one text asset of the same name, so it is opened as
    // a bundle first and its text parsed afterwards. The checks are EXPECT because ASSERT cannot
    // be used in a function that returns a value; on failure the list may come back empty, and the
    // caller's ASSERT on its size stops the test before it indexes.
    std::vector<DependBinaryFile::Block> ReadManifest() const {
        const auto bundle = Engine::AssetBundle::LoadFromFile(Output() / "AssetBundles.xml");
        EXPECT_TRUE(bundle);
        const auto text = bundle ? bundle->LoadAsset<Engine::TextAsset>("AssetBundles.xml") : nullptr;
        std::vector<DependBinaryFile::Block> blocks;
        if (text) {
            std::istringstream in{std::string(text->Text())};
            EXPECT_TRUE(DependBinaryFile::LoadBlocks(in, blocks));
        }
        return blocks;
    }

    // Upper-case letters in folder and file names show the lower-casing, top.txt stands outside
    // any folder, and Empty holds nothing but its settings.
    void AuthorSample() const {
        Author("top.txt", "top");
        Author("Configs/b.txt", "bee");
        Author("Configs/A.json", "[1]");
        Author("Shaders/glow.shader", "Shader \"Tavrix/Glow\" { }");
        Author("Units/hero.txt", "hero");
        Author("Units/_bundle.json",
               R"({"compressType": 1, "dependencies": [{"bundle": "configs.ab", "refCount": 2}]})");
        Author("Empty/_bundle.json", "{}");
    }

    Engine::Testing::TempFolder m_folder;
};

TEST_F(BundlePackerTest, FoldersBecomeBundlesListedInTheManifest) {
    AuthorSample();
    std::string error;
    ASSERT_TRUE(PackBundles(Authored(), "resources/", Output(), error)) << error;

    const auto blocks = ReadManifest();
    // Four bundles come from the sample: one for each folder with content and root.ab for the
    // loose top.txt. Empty gets none, since a settings file alone is no content. The order is by
    // bundle name.
    ASSERT_EQ(blocks.size(), 4u);
    const std::vector<std::string> names = {"configs.ab", "root.ab", "shaders.ab", "units.ab"};
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(blocks[i].header.abFileName, names[i]);
        EXPECT_TRUE(std::filesystem::is_regular_file(Output() / names[i]));
    }
    ASSERT_EQ(blocks[0].subFiles.size(), 2u);
    EXPECT_EQ(blocks[0].subFiles[0].fileName, "resources/configs/a.json");
    EXPECT_EQ(blocks[0].subFiles[1].fileName, "resources/configs/b.txt");
    EXPECT_EQ(blocks[1].subFiles[0].fileName, "resources/top.txt");
    // The shader name comes from the declaration inside the source, not from the file name
    // glow.shader.
    EXPECT_EQ(blocks[2].subFiles[0].shaderName, "Tavrix/Glow");
    EXPECT_EQ(blocks[3].header.compressType, 1);
    ASSERT_EQ(blocks[3].depends.size(), 1u);
    EXPECT_EQ(blocks[3].depends[0].abFileName, "configs.ab");
    EXPECT_EQ(blocks[3].depends[0].refCount, 2);

    const auto configs = Engine::AssetBundle::LoadFromFile(Output() / "configs.ab");
    ASSERT_TRUE(configs);
    // Inside a bundle an asset goes by its bare lower-case file name, without the manifest's
    // prefix and folder.
    EXPECT_EQ(configs->LoadAsset<Engine::TextAsset>("a.json")->Text(), "[1]");
    const auto units = Engine::AssetBundle::LoadFromFile(Output() / "units.ab");
    ASSERT_TRUE(units);
    EXPECT_EQ(units->GetAllDependencies(), (std::vector<std::string>{"configs.ab"}));
    // The settings file steers the packing and is not packed as an asset.
    EXPECT_EQ(units->GetAllAssetNames(), (std::vector<std::string>{"hero.txt"}));
}

TEST_F(BundlePackerTest, TheSameFolderGivesTheSameBytes) {
    AuthorSample();
    std::string error;
    ASSERT_TRUE(PackBundles(Authored(), "resources/", Output(), error));
    const auto read = [&](const char* name) {
        std::ifstream in(Output() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string manifest = read("AssetBundles.xml");
    // The second run writes into the same output folder, so files left by the first must not
    // disturb it.
    ASSERT_TRUE(PackBundles(Authored(), "resources/", Output(), error));
    EXPECT_EQ(read("AssetBundles.xml"), manifest);
}

TEST_F(BundlePackerTest, BadInputIsReported) {
    // In order: broken JSON, a root that is no object, a compressType given as text, a bundle name
    // given as a number, and a dependency without its refCount.
    const char* settings[] = {"[", "[]", R"({"compressType": "1"})",
                              R"({"dependencies": [{"bundle": 1, "refCount": 1}]})",
                              R"({"dependencies": [{"bundle": "a.ab"}]})"};
    for (const char* text : settings) {
        SCOPED_TRACE(text);
        Author("Units/_bundle.json", text);
        Author("Units/hero.txt", "hero");
        std::string error;
        EXPECT_FALSE(PackBundles(Authored(), "resources/", Output(), error));
        EXPECT_NE(error.find("_bundle.json"), std::string::npos);
    }
    std::string error;
    EXPECT_FALSE(PackBundles(m_folder.Path() / "missing", "resources/", Output(), error));
    EXPECT_NE(error.find("cannot read the folder"), std::string::npos);
}

TEST_F(BundlePackerTest, BundlesTheLoaderCouldNotReadAreRefused) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        // Pieces of text that must all occur in the error, so that an author can find every file
        // or name involved.
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"files equal ignoring case",
         {{"Units/Hero.txt", "a"}, {"Units/hero.TXT", "b"}},
         {"\"Units/Hero.txt\"", "\"Units/hero.TXT\""}},
        {"folders equal ignoring case",
         {{"Units/a.txt", "a"}, {"units/b.txt", "b"}},
         {"\"Units\"", "\"units\""}},
        {"a dependency above the bundles",
         {{"Units/a.txt", "a"},
          {"Units/_bundle.json", R"({"dependencies": [{"bundle": "../x.ab", "refCount": 1}]})"}},
         {"\"../x.ab\"", "_bundle.json\""}},
        {"an absolute dependency",
         {{"Units/a.txt", "a"},
          {"Units/_bundle.json", R"({"dependencies": [{"bundle": "/x.ab", "refCount": 1}]})"}},
         {"\"/x.ab\"", "_bundle.json\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left from the previous case would make this one fail for the wrong reason. The
        // first two cases count on a file system that tells letter case apart.
        std::filesystem::remove_all(Authored());
        for (const auto& [file, text] : c.files) {
            Author(file, text);
        }
        std::string error;
        EXPECT_FALSE(PackBundles(Authored(), "resources/", Output(), error));
        for (const std::string& named : c.named) {
            EXPECT_NE(error.find(named), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace Tools

/*
 * Packs a few small assets into a bundle with AssetBundle::Write, reads them back from a file or
 * from memory, and checks lookup, unloading and the messages for damaged input. Loading tests go
 * through files in the test's own folder, while most damage is made by editing bytes in memory and
 * passing them to AssetBundle::Read, which hands its reason back in a string. The edits rely on
 * one layout: magic at 0, version at 4, the table's checksum at 8, the table of contents from 12,
 * then the assets' bytes. A change to that layout must be carried into Resealed and the edited
 * positions.
 */
#include "platform/engine/AssetBundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Crc32.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Texture.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace Engine {
namespace {

const std::vector<AssetBundle::Entry> kAssets = {
    {"notes.txt", "hello bundle"},
    {"icon.texture",
     R"({"width": 64, "height": 32, "sprites": [{"name": "left", "rect": [0, 0, 32, 32]},
                                                {"name": "right", "rect": [32, 0, 32, 32]}]})"},
    {"Glow.mat", R"({"shader": "Tavrix/Glow"})"},
};

class AssetBundleTest : public Testing::EngineTest {
protected:
    // The stream is a temporary that closes at the end of its statement, so the bytes are written
    // out before the path is returned. Binary mode stops newline translation from altering them.
    std::filesystem::path WriteBundle(const std::string& name, const std::string& bytes) const {
        const auto file = m_folder.Path() / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    std::filesystem::path Sample() const {
        return WriteBundle("ui.ab", AssetBundle::Write({"shared.ab"}, kAssets));
    }
};

TEST_F(AssetBundleTest, AssetsLoadByNameAndKind) {
    const auto bundle = AssetBundle::LoadFromFile(Sample());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->GetAllAssetNames(),
              (std::vector<std::string>{"notes.txt", "icon.texture", "Glow.mat"}));
    EXPECT_EQ(bundle->GetAllDependencies(), (std::vector<std::string>{"shared.ab"}));

    const auto text = bundle->LoadAsset<TextAsset>("notes.txt");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "hello bundle");
    EXPECT_EQ(text->Name(), "notes");
    // Case and extension do not matter; the same object comes back while it lives.
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("NOTES"), text);
    EXPECT_EQ(bundle->LoadAsset<Material>("glow.mat")->ShaderName(), "Tavrix/Glow");
    // Another kind, or a name it does not hold, gives nothing.
    EXPECT_FALSE(bundle->LoadAsset<Texture>("notes.txt"));
    EXPECT_FALSE(bundle->LoadAsset<TextAsset>("missing.txt"));
    EXPECT_TRUE(bundle->Contains("icon"));
    // The extension is ignored only when the request leaves it out: "icon" finds icon.texture,
    // "icon.png" does not.
    EXPECT_FALSE(bundle->Contains("icon.png"));
}

// "notes.txt" is both a full name and what is left of "notes.txt.txt" without its extension. The
// outer asset is listed first, so a lookup that took the first match of either sort would return
// "outer"; full names have to win.
TEST_F(AssetBundleTest, AFullNameWinsOverAnotherAssetsNameWithoutExtension) {
    std::string error;
    const auto bundle = AssetBundle::Read(
        "x", AssetBundle::Write({}, {{"notes.txt.txt", "outer"}, {"notes.txt", "inner"}, {"empty.txt", ""}}),
        error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("notes.txt")->Text(), "inner");
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("notes.txt.txt")->Text(), "outer");
    // Empty assets share an offset with their neighbour without overlapping it.
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("empty")->Text(), "");
}

TEST_F(AssetBundleTest, SubAssetsOfATextureAreItsSprites) {
    const auto bundle = AssetBundle::LoadFromFile(Sample());
    ASSERT_TRUE(bundle);
    const auto sprites = bundle->LoadAssetWithSubAssets("icon.texture", typeid(Sprite));
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0]->Name(), "left");
    EXPECT_EQ(sprites[1]->Name(), "right");
    EXPECT_EQ(bundle->LoadAssetWithSubAssets("icon", typeid(Sprite)), sprites);
    // An asset without sub-assets answers for itself when its kind fits, hence one result for
    // TextAsset and none for Sprite.
    const auto texts = bundle->LoadAssetWithSubAssets("notes", typeid(TextAsset));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(bundle->LoadAssetWithSubAssets("notes", typeid(Sprite)).empty());
}

// The requests stay empty until the application steps once, so a caller cannot use a result in the
// frame that asked for it.
TEST_F(AssetBundleTest, AsynchronousLoadsFinishOnTheNextFrame) {
    const auto request = AssetBundle::LoadFromFileAsync(Sample());
    ASSERT_TRUE(request);
    EXPECT_FALSE(request->IsDone());
    EXPECT_FALSE(request->GetAssetBundle());
    EXPECT_EQ(request->Progress(), 0.0f);
    m_app->Step(0.1f);
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Progress(), 1.0f);
    const auto bundle = request->GetAssetBundle();
    ASSERT_TRUE(bundle);

    const auto asset = bundle->LoadAssetAsync("notes", typeid(TextAsset));
    const auto sprites = bundle->LoadAssetWithSubAssetsAsync("icon", typeid(Sprite));
    EXPECT_FALSE(asset->Asset());
    EXPECT_TRUE(sprites->AllAssets().empty());
    m_app->Step(0.1f);
    EXPECT_EQ(asset->Asset(), bundle->LoadAsset<TextAsset>("notes"));
    EXPECT_EQ(sprites->AllAssets().size(), 2u);

    // A missing file finishes too, without a bundle.
    LogCapture log;
    const auto missing = AssetBundle::LoadFromFileAsync(m_folder.Path() / "missing.ab");
    m_app->Step(0.1f);
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->GetAssetBundle());
    EXPECT_EQ(log->Count(LogType::Error), 1u);
}

TEST_F(AssetBundleTest, ALoadedBundleIsNotLoadedTwice) {
    const auto file = Sample();
    auto bundle = AssetBundle::LoadFromFile(file);
    ASSERT_TRUE(bundle);
    {
        LogCapture log;
        EXPECT_FALSE(AssetBundle::LoadFromFile(file));
        EXPECT_TRUE(log->Contains("another AssetBundle with the same files is already loaded"));
    }
    // The handle stays in scope below, so it is Unload, not destruction, that frees the file to be
    // loaded again.
    bundle->Unload(false);
    EXPECT_TRUE(AssetBundle::LoadFromFile(file));  // and released again when it goes
    EXPECT_TRUE(AssetBundle::LoadFromFile(file));
}

// The text and sprites are held across Unload so that their state can still be asked: with false
// they live on, with true they are destroyed although held. The bundle is emptied either way,
// which also lets the second pass load the same path.
TEST_F(AssetBundleTest, UnloadKeepsOrDestroysTheLoadedObjects) {
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all);
        const auto bundle = AssetBundle::LoadFromFile(Sample());
        ASSERT_TRUE(bundle);
        const auto text = bundle->LoadAsset<TextAsset>("notes");
        const auto sprites = bundle->LoadAssetWithSubAssets("icon", typeid(Sprite));
        bundle->Unload(all);
        EXPECT_TRUE(bundle->IsUnloaded());
        EXPECT_EQ(text->IsDestroyed(), all);
        EXPECT_EQ(sprites[0]->IsDestroyed(), all);
        EXPECT_FALSE(bundle->LoadAsset<TextAsset>("notes"));
        EXPECT_TRUE(bundle->GetAllAssetNames().empty());
    }
}

// The bytes with the table of contents' checksum made to fit it again, the table ending `data`
// bytes before the end: damage that only the other checks can find.
std::string Resealed(std::string bytes, size_t data) {
    constexpr size_t kTable = 12;
    // The first 12 bytes are not covered by the checksum. In the overlap case the file has 84
    // bytes, 6 of them data, so the 66 bytes from 12 to 77 are summed.
    const uint32_t checksum = Crc32(std::string_view(bytes).substr(kTable, bytes.size() - data - kTable));
    for (int i = 0; i < 4; ++i) {
        // The checksum is stored low byte first, in bytes 8 to 11.
        bytes[8 + i] = static_cast<char>((checksum >> (8 * i)) & 0xFF);
    }
    return bytes;
}

TEST_F(AssetBundleTest, MalformedFilesAreRefused) {
    const std::string whole = AssetBundle::Write({"a.ab"}, kAssets);
    const auto withVersion = [&](char version) {
        std::string bytes = whole;
        bytes[4] = version;
        return bytes;
    };
    // Once its offset is 1, "b.txt" covers bytes 1 to 3 while "a.txt" covers 0 to 2, so they share
    // two bytes.
    std::string overlap = AssetBundle::Write({}, {{"a.txt", "abc"}, {"b.txt", "def"}});
    // "b.txt"'s offset, 3, becomes 1: header 12 bytes, two counts, the first entry 4 + 5 + 8 + 8 + 4,
    // then 4 + 5.
    overlap[12 + 8 + 29 + 9] = 1;
    std::string name = whole;
    // A change of case keeps every length and position, so only the checksum can show it. The
    // first match lies in the table, which comes before the assets' bytes.
    name[name.find("notes.txt")] = 'N';
    struct Case {
        std::string name;
        std::string bytes;
        const char* error;
    };
    std::vector<Case> cases = {
        {"empty", "", "not an asset bundle"},
        {"magic", "TVXA" + whole.substr(4), "not an asset bundle"},
        {"newer version", withVersion(3), "the bundle version 3 is not 2"},
        {"old version", withVersion(1),
         "the bundle version 1 is not 2: it has no checksums and must be packed again"},
        {"damaged name", name, "the table of contents fails its checksum"},
        {"overlap", Resealed(overlap, 6), "the assets \"a.txt\" and \"b.txt\" overlap"},
        {"one name twice", AssetBundle::Write({}, {{"a.txt", "abc"}, {"A.TXT", "def"}}),
         "the asset \"A.TXT\" is listed twice"},
    };
    // Cut anywhere before the assets' bytes, the table of contents no longer fits.
    const size_t data = kAssets[0].bytes.size() + kAssets[1].bytes.size() + kAssets[2].bytes.size();
    // Starting at 8 keeps magic and version whole, so each cut falls in the checksum or the table.
    // The empty expected message asks only that some reason is given.
    for (size_t length = 4 + 4; length < whole.size() - data; ++length) {
        cases.push_back({"cut at " + std::to_string(length), whole.substr(0, length), ""});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(AssetBundle::Read("x", c.bytes, error));
        EXPECT_FALSE(error.empty());
        if (*c.error) {
            EXPECT_EQ(error, c.error);
        }
    }
    LogCapture log;
    EXPECT_FALSE(AssetBundle::LoadFromFile(WriteBundle("bad.ab", "TVXB")));
    EXPECT_TRUE(log->Contains("Failed to read data for the AssetBundle"));
}

TEST_F(AssetBundleTest, AnAssetMustLieWithinTheData) {
    // One asset of 3 bytes; its offset and size are the table's last 20 bytes but the checksum's 4.
    const std::string bytes = AssetBundle::Write({}, {{"x.txt", "abc"}});
    struct Case {
        const char* name;
        uint8_t offset;
        uint8_t size;
        bool fits;
    };
    // An asset fits when offset + size is at most 3: 1 + 2 passes and 1 + 3 fails. An empty asset
    // obeys the same rule, so 3 + 0 passes and 4 + 0 fails.
    const Case cases[] = {
        {"fits exactly", 1, 2, true}, {"one byte past", 1, 3, false},   {"one byte too long", 0, 4, false},
        {"far outside", 0, 9, false}, {"empty at the end", 3, 0, true}, {"empty past the end", 4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string edited = bytes;
        // The file has 52 bytes, so this is byte 29, the low byte of the 8-byte offset, and the
        // next line sets byte 37, the low byte of the size.
        edited[edited.size() - 3 - 4 - 16] = static_cast<char>(c.offset);
        edited[edited.size() - 3 - 4 - 8] = static_cast<char>(c.size);
        std::string error;
        // Without resealing, the table's checksum would fail first and hide the bounds check.
        const auto bundle = AssetBundle::Read("x", Resealed(edited, 3), error);
        EXPECT_EQ(bool(bundle), c.fits) << error;
        if (!c.fits) {
            EXPECT_EQ(error, "the asset \"x.txt\" lies outside the file");
        }
    }
}

TEST_F(AssetBundleTest, AnAssetThatFailsItsChecksumIsRefusedAlone) {
    std::string bytes = AssetBundle::Write({}, kAssets);
    // Only the asset's bytes change, so the table still passes and Read succeeds; the damage shows
    // when this asset is loaded.
    bytes[bytes.find("hello bundle")] = 'j';
    std::string error;
    const auto bundle = AssetBundle::Read("ui.ab", bytes, error);
    ASSERT_TRUE(bundle) << error;
    LogCapture log;
    EXPECT_FALSE(bundle->LoadAsset<TextAsset>("notes.txt"));
    EXPECT_TRUE(log->Contains("The asset 'notes.txt' of the AssetBundle 'ui.ab' fails its checksum."));
    EXPECT_TRUE(bundle->LoadAsset<Material>("Glow.mat"));
}

TEST_F(AssetBundleTest, AFolderIsRefusedLikeAMissingFile) {
    LogCapture log;
    EXPECT_FALSE(AssetBundle::LoadFromFile(m_folder.Path()));
    EXPECT_TRUE(log->Contains("Unable to open archive file: " + m_folder.Path().string()));
}

}  // namespace
}  // namespace Engine

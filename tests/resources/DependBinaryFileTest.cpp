/*
 * Checks the binary manifest that lists bundles with their sub-files and dependencies, from single
 * records up to whole files. ManifestBytes writes a file header and then, for each bundle, its
 * header, sub-files and dependencies; Load passes bytes to LoadBlocks and shows whether the output
 * was replaced. The tests vary version, counts, length and names. A wrong version or data that
 * ends too early fails the whole load and leaves the output alone, while a refused bundle name
 * drops just the block that holds it.
 */
#include "resources/DependBinaryFile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "resources/FilePathMgr.h"

namespace NsLib::ResMgr {
namespace {

using File = DependBinaryFile;

// A manifest as the bundle tool writes it.
struct Bundle {
    std::string name;
    std::vector<File::SubFileInfo> subFiles;
    std::vector<File::DependInfo> depends;
    int32_t compressType = 0;
};

// The counts are taken from the vectors, so they always match the entries that follow. Tests that
// need wrong counts write the records by hand. Nothing separates the records, so the loader
// depends on this exact order.
std::string ManifestBytes(const std::vector<Bundle>& bundles,
                          const std::string& version = File::_CurrVersion) {
    std::ostringstream out;
    File::FileHeader{version, int32_t(bundles.size()), File::FLAG_UNCOMPRESS}.SaveToStream(out);
    for (const Bundle& bundle : bundles) {
        File::ABFileHeader{int32_t(bundle.subFiles.size()),
                           int32_t(bundle.depends.size()),
                           false,
                           true,
                           bundle.compressType,
                           bundle.name}
            .SaveToStream(out);
        for (const auto& sub : bundle.subFiles) {
            sub.SaveToStream(out);
        }
        for (const auto& depend : bundle.depends) {
            depend.SaveToStream(out);
        }
    }
    return out.str();
}

// The second bundle depends on the first, which lets the tests check file order, entries and
// dependency counts with one sample.
const std::vector<Bundle> kSample = {
    {"ui/icons.ab", {{"resources/ui/icon.texture", ""}, {"resources/ui/glow.mat", "Tavrix/Glow"}}, {}, 0},
    {"units/hero.ab", {{"resources/units/hero.prefab", ""}}, {{"ui/icons.ab", 2}}, 1},
};

struct Loaded {
    bool ok = false;
    std::vector<File::Block> blocks;
};

Loaded Load(const std::string& bytes) {
    std::istringstream in(bytes);
    // A marker block shows whether a failed load left the output alone.
    Loaded loaded{false, {File::Block{}}};
    loaded.blocks[0].header.abFileName = "untouched";
    loaded.ok = File::LoadBlocks(in, loaded.blocks);
    return loaded;
}

// Bytes as the stream primitives lay them out: a string is its length and its bytes, a dec the string
// of its decimal text.
std::string Str(const std::string& text) {
    // Str("12") gives six bytes: the length 2, 0, 0, 0 and then the characters 1 and 2.
    std::ostringstream out;
    Utils::FilePathMgr::Instance().WriteString(&out, text);
    return out.str();
}
std::string I32(int32_t value) {
    std::ostringstream out;
    // This is the plain four-byte form, so I32(1) is 1, 0, 0, 0. The sub-file and dependency
    // counts go through Str instead.
    Utils::FilePathMgr::Instance().WriteInt(&out, value);
    return out.str();
}

TEST(DependBinaryFileTest, RecordsReadBackWhatWasWritten) {
    std::ostringstream out;
    // Negative and very large numbers are used on purpose: the single records store and return
    // them unchecked, and it is LoadBlocks that judges counts against the data.
    const File::FileHeader header{"_D01", -5, File::FLAG_FLATBUFFER};
    const File::ABFileHeader block{-5, 2147483647, true, false, 7, "图标/ui.ab"};
    const File::ABFileHeader empty{0, 0, false, true, 0, ""};
    const File::SubFileInfo sub{"resources/@dll/tavrixhotfix.bytes", ""};
    const File::DependInfo depend{"shared.ab", -5};
    header.SaveToStream(out);
    block.SaveToStream(out);
    empty.SaveToStream(out);
    sub.SaveToStream(out);
    depend.SaveToStream(out);

    // All five records lie back to back in one stream, so a reader that took one byte too many or
    // too few would spoil the record after it.
    std::istringstream in(out.str());
    const auto h = File::LoadFileHeader(in);
    EXPECT_EQ(h.version, "_D01");
    EXPECT_EQ(h.abFileCount, -5);
    EXPECT_EQ(h.Flag, 1);
    for (const File::ABFileHeader* expected : {&block, &empty}) {
        const auto b = File::LoadABFileHeader(in);
        EXPECT_EQ(b.subFileCount, expected->subFileCount);
        EXPECT_EQ(b.dependFileCount, expected->dependFileCount);
        EXPECT_EQ(b.isScene, expected->isScene);
        EXPECT_EQ(b.isMainAsset, expected->isMainAsset);
        EXPECT_EQ(b.compressType, expected->compressType);
        EXPECT_EQ(b.abFileName, expected->abFileName);
    }
    const auto s = File::LoadSubInfo(in);
    EXPECT_EQ(s.fileName, sub.fileName);
    EXPECT_EQ(s.shaderName, "");
    const auto d = File::LoadDependInfo(in);
    EXPECT_EQ(d.abFileName, "shared.ab");
    EXPECT_EQ(d.refCount, -5);
    // This has to come before the peek, because peeking at the end sets the end flag and good()
    // would then be false.
    EXPECT_TRUE(in.good());
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
}

TEST(DependBinaryFileTest, CountsAreDecimalTextsReadTolerantly) {
    struct Case {
        std::string text;
        int32_t count;
    };
    // Blanks around the number and a leading sign are accepted. Text that is not wholly an integer
    // counts as 0, so "1.5" gives 0 and not 1.
    const Case cases[] = {{"3", 3}, {" 12 ", 12}, {"-5", -5}, {"+4", 4}, {"x", 0}, {"", 0}, {"1.5", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A bundle header laid out by hand: the sub-file count under test, a dependency count of
        // 2, one byte each for the scene and main-asset flags, the compress type and the name.
        std::istringstream in(Str(c.text) + Str("2") + std::string(1, '\1') + std::string(1, '\0') + I32(1) +
                              Str("a.ab"));
        EXPECT_EQ(File::LoadABFileHeader(in).subFileCount, c.count);
        // In a dependency record the number comes after the name, and it is parsed just as
        // tolerantly.
        std::istringstream weight(Str("a.ab") + Str(c.text));
        EXPECT_EQ(File::LoadDependInfo(weight).refCount, c.count);
    }
}

TEST(DependBinaryFileTest, OnlyTheCurrentVersionPasses) {
    // Unlike the counts, the version is compared exactly: another case, a trailing blank or a lost
    // underscore is enough to refuse it.
    for (const std::string version : {"_D02", "", "_d01", "_D01 ", "D01"}) {
        SCOPED_TRACE(version);
        File::FileHeader header{version, 0, 0};
        EXPECT_FALSE(File::CheckFileHeader(header));
        Engine::LogCapture log;
        // Everything after the version is well formed here, so the version alone causes the
        // failure.
        const Loaded loaded = Load(ManifestBytes(kSample, version));
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.blocks[0].header.abFileName, "untouched");
        EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    }
    // Only the version decides: a negative block count and a flag of 9 pass this check.
    EXPECT_TRUE(File::CheckFileHeader({"_D01", -3, 9}));
}

TEST(DependBinaryFileTest, BlocksComeInFileOrderWithTheirEntries) {
    const Loaded loaded = Load(ManifestBytes(kSample));
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.blocks.size(), 2u);
    EXPECT_EQ(loaded.blocks[0].header.abFileName, "ui/icons.ab");
    ASSERT_EQ(loaded.blocks[0].subFiles.size(), 2u);
    EXPECT_EQ(loaded.blocks[0].subFiles[1].shaderName, "Tavrix/Glow");
    EXPECT_EQ(loaded.blocks[1].header.compressType, 1);
    ASSERT_EQ(loaded.blocks[1].depends.size(), 1u);
    EXPECT_EQ(loaded.blocks[1].depends[0].abFileName, "ui/icons.ab");
    EXPECT_EQ(loaded.blocks[1].depends[0].refCount, 2);

    // A manifest with no bundles is a success, not a failure, and it does replace the output: the
    // marker block is gone.
    const Loaded none = Load(ManifestBytes({}));
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(none.blocks.empty());
}

TEST(DependBinaryFileTest, UnparsableCountReadsTheNextBytesAsTheNextBlock) {
    // Block 1 says "x" sub-files, so its dependency follows at once; block 2 is read after it.
    std::ostringstream out;
    File::FileHeader{"_D01", 2, 0}.SaveToStream(out);
    // The two zero bytes are the false scene and main-asset flags, and I32(0) is the compress
    // type. With "x" read as 0 and a dependency count of 1, the loader next expects one
    // dependency, which is the "b.ab" and "1" written below.
    const std::string first = Str("x") + Str("1") + std::string(2, '\0') + I32(0) + Str("a.ab");
    out << first << Str("b.ab") << Str("1");
    File::ABFileHeader{0, 0, false, false, 0, "b.ab"}.SaveToStream(out);
    const Loaded loaded = Load(out.str());
    // A count that cannot be parsed is no error by itself. The load passes because the bytes that
    // follow still fit the records it goes on to read.
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.blocks.size(), 2u);
    EXPECT_TRUE(loaded.blocks[0].subFiles.empty());
    ASSERT_EQ(loaded.blocks[0].depends.size(), 1u);
    EXPECT_EQ(loaded.blocks[0].depends[0].abFileName, "b.ab");
    EXPECT_EQ(loaded.blocks[1].header.abFileName, "b.ab");
}

TEST(DependBinaryFileTest, DataEndingBeforeItsCountsFailsAndLoadsNothing) {
    const std::string whole = ManifestBytes(kSample);
    // Tries every cut from no bytes at all to one byte short of the whole. Wherever the cut falls,
    // the load has to fail with exactly one logged error and no partial result.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        Engine::LogCapture log;
        const Loaded loaded = Load(whole.substr(0, length));
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.blocks[0].header.abFileName, "untouched");
        EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    }
    // Counts far beyond the data are refused before anything is reserved for them.
    std::ostringstream huge;
    // Here the number of blocks is the false claim: 2147483647 of them, with no data behind the
    // header.
    File::FileHeader{"_D01", 2147483647, 0}.SaveToStream(huge);
    EXPECT_FALSE(Load(huge.str()).ok);
    std::ostringstream entries;
    File::FileHeader{"_D01", 1, 0}.SaveToStream(entries);
    // Here the block count is right, and the two counts inside the block are far too large for the
    // data.
    File::ABFileHeader{2147483647, 2147483647, false, false, 0, "a.ab"}.SaveToStream(entries);
    EXPECT_FALSE(Load(entries.str()).ok);
}

TEST(DependBinaryFileTest, BundleNamesThatLeaveTheFoldersSkipTheirBlock) {
    // The name with a zero byte is given its length of 6, because a plain literal would end at
    // that byte and leave just "a". The name "a/../../b.ab" starts inside the folder but climbs
    // out of it, so looking at the start of a name would not be enough.
    const std::string refused[] = {
        "../up.ab", "a/../../b.ab", "/etc/x.ab", "C:x.ab", "a\\b.ab", std::string("a\0b.ab", 6), ".."};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        // Each name is tried as the bundle's own and as one of its dependencies. A refused
        // dependency costs the whole block that lists it, not just that entry.
        for (const bool asDependency : {false, true}) {
            std::vector<Bundle> bundles = kSample;
            if (asDependency) {
                bundles[0].depends.push_back({name, 1});
            } else {
                bundles[0].name = name;
            }
            Engine::LogCapture log;
            const Loaded loaded = Load(ManifestBytes(bundles));
            // The load as a whole still succeeds. The hero block stays although it depends on
            // ui/icons.ab, which is no longer among the blocks: dependencies are not followed
            // here.
            ASSERT_TRUE(loaded.ok);
            ASSERT_EQ(loaded.blocks.size(), 1u);
            EXPECT_EQ(loaded.blocks[0].header.abFileName, "units/hero.ab");
            EXPECT_TRUE(log->Contains("is refused"));
        }
    }
    // Names inside the folders, dots included, are kept.
    std::vector<Bundle> kept = kSample;
    // Two dots are refused when they form a whole path segment. In "..b" and "c..ab" they are part
    // of a longer name.
    kept[0].name = "a/..b/c..ab";
    EXPECT_EQ(Load(ManifestBytes(kept)).blocks.size(), 2u);
}

}  // namespace
}  // namespace NsLib::ResMgr

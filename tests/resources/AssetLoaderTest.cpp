/*
 * Drives the bundle loader from manifest to unloading. A manifest, mostly built in memory, is
 * parsed into AssetInfo records that are found by bundle path or by sub-file name; objects are
 * then loaded through the resource manager, which opens the needed bundles first. A load that
 * takes a reference adds one to its own bundle's cache and, when that bundle opens, the listed
 * weight to each dependency; closing the bundle gives the weights back. The manifest has to be
 * parsed before anything is looked up, and asynchronous work moves on only as the tests step
 * frames or drain the queues.
 */
#include "resources/AssetLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/Loom.h"
#include "foundation/ThreadPool.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Log.h"
#include "platform/engine/Shader.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Texture.h"
#include "resources/AssetBundleCache.h"
#include "resources/FilePathMgr.h"
#include "tests/foundation/SingletonReset.h"
#include "tests/foundation/WaitFor.h"
#include "tests/resources/ResourceTestSupport.h"

namespace NsLib::ResMgr {
namespace {

using Engine::Debug;

// One manifest block: the bundle's name, its sub-files (name, shader) and dependencies (name, weight).
struct Block {
    using SubFiles = std::vector<std::pair<std::string, std::string>>;
    using Depends = std::vector<std::pair<std::string, int32_t>>;

    // Lets the tests write a block as a braced list. The compression type is not an argument and
    // stays 0 unless it is set afterwards.
    Block(std::string name, SubFiles subFiles, Depends depends = {})
        : name(std::move(name)), subFiles(std::move(subFiles)), depends(std::move(depends)) {}

    std::string name;
    SubFiles subFiles;
    Depends depends;
    int32_t compressType = 0;
};

// Writes the file header with the bundle count, then for each block its header, its sub-files and
// its dependencies, in that order. No separator is written between blocks, so the counts in a
// block's header are what tells where the next one starts; they are taken from the lists and
// therefore match them. Passing another version yields a manifest that the loader must refuse.
std::string Manifest(const std::vector<Block>& blocks,
                     const std::string& version = DependBinaryFile::_CurrVersion) {
    std::ostringstream out;
    DependBinaryFile::FileHeader{version, int32_t(blocks.size()), 0}.SaveToStream(out);
    for (const Block& block : blocks) {
        DependBinaryFile::ABFileHeader header;
        header.subFileCount = int32_t(block.subFiles.size());
        header.dependFileCount = int32_t(block.depends.size());
        header.compressType = block.compressType;
        header.abFileName = block.name;
        header.SaveToStream(out);
        for (const auto& [file, shader] : block.subFiles) {
            DependBinaryFile::SubFileInfo{file, shader}.SaveToStream(out);
        }
        for (const auto& [file, weight] : block.depends) {
            DependBinaryFile::DependInfo{file, weight}.SaveToStream(out);
        }
    }
    return out.str();
}

// Log lines holding the text.
int Occurrences(const Engine::LogCapture& log, const std::string& text) {
    int count = 0;
    for (const Engine::LogEntry& entry : log->Entries()) {
        // Counts lines and not hits: a line that holds the text twice still adds one.
        count += entry.line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// A routine host for the frame-by-frame manifest parse.
class Host final : public Engine::Behaviour {};

class AssetLoaderTest : public ResourceTesting::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        // The write path is fetched once per manager; each test has its own folders.
        Testing::ResetSingleton<Utils::FilePathMgr>();
        std::filesystem::create_directories(Streaming());
    }
    void TearDown() override {
        ResourceTest::TearDown();
        // Reset once more, so that the write path fetched for this test's folder does not carry
        // over into whichever test runs next.
        Testing::ResetSingleton<Utils::FilePathMgr>();
    }

    std::filesystem::path Streaming() const { return m_folder.Path() / "data" / "StreamingAssets"; }
    // The generic form has forward slashes on every platform, which is how the records spell their
    // paths.
    std::string PathOf(const std::string& bundle) const { return (Streaming() / bundle).generic_string(); }
    // A cast to a reference throws std::bad_cast if the manager holds another kind of loader, so a
    // wrong setup shows at once.
    static AssetLoader& Bundles() { return dynamic_cast<AssetLoader&>(*Mgr().AssetLoader()); }
    // The bundle must be in a manifest that has already been parsed, since the result of the
    // lookup is dereferenced without a check.
    AssetInfo& Record(const std::string& bundle) const { return *Bundles().FindAssetInfo(PathOf(bundle)); }

    void WriteBundle(const std::filesystem::path& file,
                     const std::vector<Engine::AssetBundle::Entry>& assets) const {
        std::ofstream(file, std::ios::binary) << Engine::AssetBundle::Write({}, assets);
    }
    // "a.ab" holds resources/a/x.txt and needs "b.ab" with weight 2; "b.ab" holds resources/b/y.txt.
    void SampleBundles(const std::string& bTo = "") {
        WriteBundle(Streaming() / "a.ab", {{"x.txt", "from a"}});
        WriteBundle(Streaming() / "b.ab", {{"y.txt", "from b"}});
        // A given bTo becomes a dependency of b.ab with weight 1; passing "a.ab" closes the cycle
        // from a.ab to b.ab and back.
        ASSERT_TRUE(Bundles().LoadBinarySync(Manifest({
            {"a.ab", {{"resources/a/x.txt", ""}}, {{"b.ab", 2}}},
            {"b.ab", {{"resources/b/y.txt", ""}}, bTo.empty() ? Block::Depends() : Block::Depends{{bTo, 1}}},
        })));
    }
    // -1 means that the record has no cache at all, while 0 means a cache that nobody references.
    // The unloading tests rely on that difference.
    static int Refs(const AssetInfo& record) { return record.Cache() ? record.Cache()->RefCount() : -1; }

    // Waits until the worker parse's thread is back in the pool, so that none is left running at exit.
    static void SettleWorker() {
        // The two waits go in this order: first no worker may be running, then its thread has to
        // show up as idle in the pool. The second wait ticks the timers itself, with no time
        // passing, as no frame is stepped meanwhile. A failed assertion here leaves only this
        // helper, not the calling test.
        ASSERT_TRUE(Testing::WaitFor([] { return Loom::NumThreads() == 0; }));
        ASSERT_TRUE(Testing::WaitFor([] {
            TimerMgr::Instance().UnScaleTick(0.0f);
            return Utils::ThreadPool::MainThreadPool()->IdleCount() >= 1;
        }));
    }

    // Frames until `done` holds, at most `frames` of them.
    template <class Done>
    bool FramesUntil(const Done& done, int frames = 10) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // it is tested once more after the last.
        for (int i = 0; i < frames && !done(); ++i) {
            Frame();
        }
        return done();
    }
};

TEST_F(AssetLoaderTest, ABundleAndItsSubFilesMapToOneRecord) {
    Engine::LogCapture log;
    // The sub-file with the empty name is dropped together with its shader, so Tavrix/Lost stays
    // unknown. Both resources/ui/a.txt and Tavrix/Glow are claimed twice: the first claim wins and
    // the second is logged.
    ASSERT_TRUE(Bundles().LoadBinarySync(Manifest({
        {"ui.ab", {{"resources/ui/a.txt", "Tavrix/Glow"}, {"resources/ui/b.txt", ""}, {"", "Tavrix/Lost"}}},
        {"other.ab", {{"resources/ui/a.txt", ""}, {"resources/other/c.txt", "Tavrix/Glow"}}},
    })));
    const auto record = Bundles().FindAssetInfo(PathOf("ui.ab"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->FileName(), PathOf("ui.ab"));
    EXPECT_EQ(Bundles().FindAssetInfo("resources/ui/a.txt"), record);
    EXPECT_EQ(Bundles().FindAssetInfo("resources/ui/b.txt"), record);
    // ui.ab: its path and two names; other.ab: its path and c.txt (a.txt stays with ui.ab).
    EXPECT_EQ(Bundles().AssetFileNameCount(), 5u);
    EXPECT_EQ(Occurrences(log, "[AssetBundle: resources/ui/a.txt] not compare!!!"), 1);
    EXPECT_EQ(Occurrences(log, "ShaderName: Tavrix/Glow has exists!!!"), 1);
    EXPECT_EQ(Bundles().GetShaderFileNameByName("Tavrix/Glow"), "resources/ui/a.txt");
    EXPECT_EQ(Bundles().GetShaderFileNameByName("tavrix/glow"), "");
    EXPECT_EQ(Bundles().GetShaderFileNameByName("Tavrix/Lost"), "");
    // Only the facade-style lookup folds case.
    EXPECT_EQ(Bundles().GetAssetBundleFileName("Resources/UI/B.txt"), PathOf("ui.ab"));
    EXPECT_FALSE(Bundles().FindAssetInfo("Resources/UI/B.txt"));
    EXPECT_EQ(Mgr().GetAssetBundleFileName("RESOURCES/OTHER/C.TXT"), PathOf("other.ab"));

    // A second parse adds to the same record.
    ASSERT_TRUE(Bundles().LoadBinarySync(Manifest({{"ui.ab", {{"resources/ui/d.txt", ""}}, {{"x.ab", 3}}}})));
    EXPECT_EQ(Bundles().FindAssetInfo("resources/ui/d.txt"), record);
    // Sub-files a, b and d; the entry with the empty name was never added.
    EXPECT_EQ(record->GetSubFilesIter().size(), 3u);
    // A dependency is resolved to a full path just like a bundle's own name, although x.ab has no
    // block and no file here.
    EXPECT_EQ(record->GetDependFileName(0), PathOf("x.ab"));
    EXPECT_EQ(record->GetDependFileRef(0), 3);

    // Clearing empties the sub-file names, the bundle paths and the shader names together.
    Mgr().AutoUpdateClear();
    EXPECT_FALSE(Bundles().FindAssetInfo("resources/ui/a.txt"));
    EXPECT_FALSE(Bundles().FindAssetInfo(PathOf("ui.ab")));
    EXPECT_EQ(Bundles().GetShaderFileNameByName("Tavrix/Glow"), "");
}

TEST_F(AssetLoaderTest, ACopyInTheWritablePathWins) {
    const std::filesystem::path written = m_folder.Path() / "persistent";
    std::filesystem::create_directories(written);
    // The content is no valid bundle and need not be: the file's existence alone decides which
    // path the record gets.
    std::ofstream(written / "patched.ab") << "x";
    ASSERT_TRUE(
        Bundles().LoadBinarySync(Manifest({{"patched.ab", {{"resources/p.txt", ""}}, {{"plain.ab", 1}}},
                                           {"plain.ab", {{"resources/q.txt", ""}}}})));
    EXPECT_EQ(Bundles().FindAssetInfo("resources/p.txt")->FileName(),
              (written / "patched.ab").generic_string());
    EXPECT_EQ(Bundles().FindAssetInfo("resources/q.txt")->FileName(), PathOf("plain.ab"));
    EXPECT_EQ(Bundles().FindAssetInfo("resources/p.txt")->GetDependFileName(0), PathOf("plain.ab"));
    // With true the path comes back as a file URL. A name that has no copy in the writable path
    // gives an empty string, as plain.ab shows.
    EXPECT_EQ(Bundles().GetCheckWritePathFileName("patched.ab", true),
              "file:///" + (written / "patched.ab").generic_string());
    EXPECT_EQ(Bundles().GetCheckWritePathFileName("plain.ab", false), "");
}

TEST_F(AssetLoaderTest, EveryModeReportsAManifestItCannotRead) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {{"wrong version", Manifest({{"a.ab", {{"resources/a.txt", ""}}}}, "_D02")},
                          {"empty", ""}};
    const auto host = m_app->CreateWorldObject("Host")->AddComponent<Host>();
    for (const Case& c : cases) {
        // Mode 0 passes neither the host nor the flag, mode 1 passes the host and mode 2 the flag.
        // The waiting below suits all three, so the loop needs no branches.
        for (int mode = 0; mode < 3; ++mode) {
            SCOPED_TRACE(std::string(c.name) + " in mode " + std::to_string(mode));
            std::vector<bool> finished;
            // The progress is set back first, so that the 1 expected below must come from this run
            // and not from the one before.
            Bundles().SetLoadConfigProcess(0.0f);
            Bundles().LoadBinary(
                c.bytes, [&](bool ok) { finished.push_back(ok); }, mode == 1 ? host.Get() : nullptr,
                mode == 2, 1000);
            // A worker has to end before the queues are drained, because its completion runs only
            // from there; the other modes pass this wait at once.
            ASSERT_TRUE(Testing::WaitFor([] { return Loom::NumThreads() == 0; }));
            ASSERT_TRUE(FramesUntil(
                [&] {
                    Loom::DrainQueues(m_now);
                    return !finished.empty();
                },
                200))
                << "never completed";
            // Exactly one report, and a failed one: a second call would make the list longer.
            EXPECT_EQ(finished, std::vector<bool>{false});
            EXPECT_FLOAT_EQ(Bundles().LoadConfigProcess(), 1.0f);
            EXPECT_FALSE(Bundles().FindAssetInfo("resources/a.txt"));
        }
    }
    SettleWorker();
}

TEST_F(AssetLoaderTest, TheRoutineParseYieldsEveryFewUnits) {
    const auto host = m_app->CreateWorldObject("Host")->AddComponent<Host>();
    // A success adds 1 and a failure 100, so a final 1 proves one call, and that a success.
    int finished = 0;
    // Units: a record, then three sub-files, per bundle: 8, so with 2 per frame the last lands after
    // three waits and the routine ends in the frame after them.
    host->StartRoutine(Bundles().LoadBinaryAsync(
        Manifest({{"a.ab", {{"resources/a/1", ""}, {"resources/a/2", ""}, {"resources/a/3", ""}}},
                  {"b.ab", {{"resources/b/1", ""}, {"resources/b/2", ""}, {"resources/b/3", ""}}}}),
        [&](bool ok) { finished += ok ? 1 : 100; }, 2));
    // Two units before the first wait: the record of a.ab and its first sub-file.
    EXPECT_TRUE(Bundles().FindAssetInfo("resources/a/1"));
    EXPECT_FALSE(Bundles().FindAssetInfo("resources/a/2"));
    std::vector<size_t> names;
    // Five frames are more than the parse needs, so the list also shows the count holding at 8
    // once the parse has ended.
    for (int i = 0; i < 5; ++i) {
        m_app->Step(0.1f);
        names.push_back(Bundles().AssetFileNameCount());
    }
    // Keys after each frame: 2 (a.ab, a/1) + 2 a frame, the last frame adding b/3 alone.
    EXPECT_EQ(names, (std::vector<size_t>{4, 6, 8, 8, 8}));
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(Bundles().LoadConfigProcess(), 1.0f);
}

TEST_F(AssetLoaderTest, TheWorkerParsePublishesOnTheMainThread) {
    std::vector<bool> finished;
    Bundles().LoadBinaryLoomAsync(
        Manifest({{"a.ab", {{"resources/a.txt", ""}}}, {"b.ab", {{"resources/b.txt", ""}}}}),
        [&](bool ok) { finished.push_back(ok); });
    // Nothing is visible before the completion has run here, however far the worker got.
    ASSERT_TRUE(Testing::WaitFor([] { return Loom::NumThreads() == 0; }));
    EXPECT_FALSE(Bundles().FindAssetInfo("resources/a.txt"));
    EXPECT_TRUE(finished.empty());
    // A single drain both publishes the records and calls back, on this thread.
    Loom::DrainQueues(m_now);
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_TRUE(Bundles().FindAssetInfo("resources/a.txt"));
    EXPECT_TRUE(Bundles().FindAssetInfo("resources/b.txt"));
    EXPECT_FLOAT_EQ(Bundles().LoadConfigProcess(), 1.0f);
    SettleWorker();
}

TEST_F(AssetLoaderTest, TheManifestLoadsFromItsOwnBundle) {
    Engine::LogCapture log;
    std::vector<bool> finished;
    // With no host and no worker the load ends inside the call, so the result can be checked
    // without stepping a frame. There is no manifest bundle yet, which is the first of three
    // stages.
    Mgr().LoadConfigs([&](bool ok) { finished.push_back(ok); }, nullptr, false);
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_TRUE(log->Contains("[LoadConfig]加載 " + PathOf("AssetBundles.xml") + " bundle失敗"));

    // Second stage: the bundle opens but has no asset of the manifest's name. Each write replaces
    // the former file whole, because opening an output stream this way truncates it.
    WriteBundle(Streaming() / "AssetBundles.xml", {{"other.txt", "x"}});
    Mgr().LoadConfigs([&](bool ok) { finished.push_back(ok); }, nullptr, false);
    EXPECT_EQ(finished, (std::vector<bool>{false, false}));
    EXPECT_TRUE(log->Contains("[LoadConfig]读取TextRes AssetBundles.xml 失敗"));

    // Third stage: the bundle file and the text asset inside it share one name, and that asset's
    // text is the binary manifest.
    WriteBundle(Streaming() / "AssetBundles.xml",
                {{"AssetBundles.xml", Manifest({{"a.ab", {{"resources/a/x.txt", ""}}}})}});
    Mgr().LoadConfigs([&](bool ok) { finished.push_back(ok); }, nullptr, false);
    EXPECT_EQ(finished, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Mgr().GetAssetBundleFileName("resources/a/x.txt"), PathOf("a.ab"));
    // The manifest bundle is closed again, so a second load finds it free.
    Mgr().LoadConfigs({}, nullptr, false);
    EXPECT_FALSE(log->Contains("already loaded"));
}

TEST_F(AssetLoaderTest, TheXmlFormFillsTheSameMaps) {
    Engine::LogCapture log;
    // Each block carries a rule. A compressType that is no number reads as astNone, and an empty
    // sub-file name is skipped. A bundle with dependencies but no sub-files gets no record, a name
    // that climbs out with ".." is refused, and a second AssetBundles element is not read.
    Bundles().LoadXml(R"(<AssetBundles>
        <AssetBundle fileName="a.ab" compressType="x">
          <SubFiles><SubFile fileName="resources/a.txt" shaderName="S"/><SubFile fileName=""/></SubFiles>
          <DependFiles><DependFile fileName="b.ab"/><DependFile fileName="c.ab" refCount="4"/></DependFiles>
        </AssetBundle>
        <AssetBundle fileName="lonely.ab"><DependFiles><DependFile fileName="b.ab"/></DependFiles></AssetBundle>
        <AssetBundle fileName="../out.ab"><SubFiles><SubFile fileName="resources/out.txt"/></SubFiles></AssetBundle>
        <AssetBundle fileName="z.ab" compressType="3"><SubFiles><SubFile fileName="resources/z.txt"/></SubFiles></AssetBundle>
      </AssetBundles>
      <AssetBundles><AssetBundle fileName="ignored.ab"><SubFiles><SubFile fileName="resources/i.txt"/></SubFiles></AssetBundle></AssetBundles>)");
    const auto record = Bundles().FindAssetInfo("resources/a.txt");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->FileName(), PathOf("a.ab"));
    EXPECT_EQ(record->CompressType(), AssetCompressType::astNone);
    EXPECT_EQ(record->GetSubFilesIter().size(), 1u);
    // A missing weight counts 1 in this form.
    EXPECT_EQ(record->DependFileCount(), 2);
    EXPECT_EQ(record->GetDependFileRef(0), 1);
    EXPECT_EQ(record->GetDependFileRef(1), 4);
    EXPECT_EQ(Bundles().GetShaderFileNameByName("S"), "resources/a.txt");
    EXPECT_FALSE(Bundles().FindAssetInfo(PathOf("lonely.ab")));
    EXPECT_FALSE(Bundles().FindAssetInfo("resources/out.txt"));
    EXPECT_TRUE(log->Contains("the bundle name \"../out.ab\" is refused"));
    EXPECT_EQ(Bundles().FindAssetInfo("resources/z.txt")->CompressType(), AssetCompressType::astZip);
    EXPECT_FALSE(Bundles().FindAssetInfo("resources/i.txt"));

    const size_t before = Bundles().AssetFileNameCount();
    // Text that is malformed or empty adds no names and leaves the earlier ones in place.
    Bundles().LoadXml("</AssetBundles>");
    Bundles().LoadXml("");
    EXPECT_EQ(Bundles().AssetFileNameCount(), before);
}

TEST_F(AssetLoaderTest, DependenciesLoadFirstAndCountTheirWeight) {
    SampleBundles();
    // Loading from a.ab opens b.ab as well. The load itself counts 1 on a.ab, and the listed
    // weight counts 2 on b.ab. The capital letter in the name is folded on the way.
    const auto text = Mgr().LoadText("resources/a/X.txt", ResourceCacheType::rctRefAdd);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "from a");
    EXPECT_TRUE(Record("a.ab").IsVaild());
    EXPECT_TRUE(Record("b.ab").IsVaild());
    EXPECT_EQ(Refs(Record("a.ab")), 1);
    EXPECT_EQ(Refs(Record("b.ab")), 2);

    // A second load references the bundle itself only.
    Mgr().LoadText("resources/a/x.txt", ResourceCacheType::rctRefAdd);
    EXPECT_EQ(Refs(Record("a.ab")), 2);
    EXPECT_EQ(Refs(Record("b.ab")), 2);
    // Without a reference nothing is counted.
    Mgr().LoadText("resources/a/x.txt", ResourceCacheType::rctTemp);
    EXPECT_EQ(Refs(Record("a.ab")), 2);

    // A record whose bundle never loaded has taken nothing, so it gives nothing back.
    ASSERT_TRUE(Bundles().LoadBinarySync(Manifest({{"c.ab", {{"resources/c/z.txt", ""}}, {{"b.ab", 5}}}})));
    Record("c.ab").UnLoad(true);
    EXPECT_EQ(Refs(Record("b.ab")), 2);
    // Unloading a.ab gives b.ab its weight back.
    Caches()._Unload(Record("a.ab").Cache(), true);
    EXPECT_FALSE(Record("a.ab").IsVaild());
    // 2 minus the weight 2 leaves 0 and not -1: b.ab still has its cache, with no reference on it.
    EXPECT_EQ(Refs(Record("b.ab")), 0);
}

TEST_F(AssetLoaderTest, ACycleLoadsEachBundleOnce) {
    // With b.ab needing a.ab in turn, the loader has to notice bundles already on the way, or it
    // would go round for ever.
    SampleBundles("a.ab");
    ASSERT_TRUE(Mgr().LoadText("resources/a/x.txt", ResourceCacheType::rctRefAdd));
    EXPECT_TRUE(Record("a.ab").IsVaild());
    EXPECT_TRUE(Record("b.ab").IsVaild());
    // The weight 1 that b.ab lists for a.ab is not counted: a.ab, where the load began, has only
    // the load's own reference.
    EXPECT_EQ(Refs(Record("a.ab")), 1);
    EXPECT_EQ(Refs(Record("b.ab")), 2);

    // The asynchronous half has to start with closed bundles. Leaving the app drops the loaded
    // state, after which the same manifest is parsed again.
    Mgr().OnAppExit(true);
    SampleBundles("a.ab");
    std::vector<std::pair<float, bool>> reports;
    std::shared_ptr<Engine::Object> loaded;
    ASSERT_TRUE(Mgr().LoadTextAsync(
        "resources/b/y.txt",
        [&](float progress, bool done, const std::shared_ptr<Engine::Object>& object) {
            reports.emplace_back(progress, done);
            loaded = object;
        },
        ResourceCacheType::rctRefAdd, 0));
    // Both records are marked as in use while the chain is pending, and both marks must be gone
    // once the object has arrived.
    EXPECT_TRUE(Record("a.ab").IsUsing());
    EXPECT_TRUE(Record("b.ab").IsUsing());
    ASSERT_TRUE(FramesUntil([&] { return loaded != nullptr; }));
    EXPECT_EQ(std::dynamic_pointer_cast<Engine::TextAsset>(loaded)->Text(), "from b");
    EXPECT_TRUE(Record("a.ab").IsVaild());
    EXPECT_FALSE(Record("a.ab").IsUsing());
    EXPECT_FALSE(Record("b.ab").IsUsing());
    EXPECT_EQ(reports.back(), std::make_pair(1.0f, true));
    // An object already loaded answers at once.
    reports.clear();
    // No frame is stepped after this call, so the single report of 1 and done has to come from
    // within it.
    ASSERT_TRUE(Mgr().LoadTextAsync(
        "resources/b/y.txt",
        [&](float progress, bool done, const std::shared_ptr<Engine::Object>&) {
            reports.emplace_back(progress, done);
        },
        ResourceCacheType::rctRefAdd, 0));
    EXPECT_EQ(reports, (std::vector<std::pair<float, bool>>{{1.0f, true}}));
}

TEST_F(AssetLoaderTest, RequestsJoiningACreationAllHearTheEnd) {
    SampleBundles();
    int first = 0;
    int second = 0;
    // Only a call that is done and brings an object counts, so progress reports and failed ends
    // leave the counter alone.
    const auto count = [](int& calls) {
        return [&calls](float, bool done, const std::shared_ptr<Engine::Object>& object) {
            calls += done && object ? 1 : 0;
        };
    };
    ASSERT_TRUE(Mgr().LoadTextAsync("resources/a/x.txt", count(first), ResourceCacheType::rctRefAdd, 0));
    ASSERT_TRUE(Mgr().LoadTextAsync("resources/a/x.txt", count(second), ResourceCacheType::rctRefAdd, 0));
    ASSERT_TRUE(FramesUntil([&] { return first == 1 && second == 1; }));
    // Each request takes its own reference on a.ab, which makes 2. The bundle opened only once, so
    // b.ab got its weight of 2 once and not 4.
    EXPECT_EQ(Refs(Record("a.ab")), 2);
    EXPECT_EQ(Refs(Record("b.ab")), 2);
}

TEST_F(AssetLoaderTest, AFailedChainTellsItsRequestersAndARetryStartsAfresh) {
    SampleBundles();
    // The file goes after the parse, so the record still lists b.ab and the failure comes only
    // when the chain tries to open it.
    std::filesystem::remove(Streaming() / "b.ab");
    std::vector<bool> ends;
    ASSERT_TRUE(Mgr().LoadTextAsync(
        "resources/a/x.txt",
        [&](float, bool done, const std::shared_ptr<Engine::Object>& object) {
            if (done) {
                ends.push_back(object != nullptr);
            }
        },
        ResourceCacheType::rctRefAdd, 0));
    std::vector<bool> preloads;
    // The preload asks for a bundle whose loading is already under way, and it must hear of the
    // failure as the object request does.
    ASSERT_TRUE(Mgr().PreLoadAssetBundle(
        PathOf("a.ab"), typeid(Engine::TextAsset), [&](bool ok) { preloads.push_back(ok); }, 0));
    ASSERT_TRUE(FramesUntil([&] { return !ends.empty(); }));
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_EQ(preloads, std::vector<bool>{false});
    EXPECT_FALSE(Record("a.ab").IsUsing());
    EXPECT_FALSE(Record("b.ab").IsUsing());
    // No task may stay on the record, or the retry below would join a chain that has already
    // ended.
    EXPECT_FALSE(Record("a.ab").AsyncTask());

    // Only the file comes back. The records are the same as before, with no new parse, so the
    // retry shows that the failure left them usable.
    WriteBundle(Streaming() / "b.ab", {{"y.txt", "from b"}});
    ends.clear();
    ASSERT_TRUE(Mgr().LoadTextAsync(
        "resources/a/x.txt",
        [&](float, bool done, const std::shared_ptr<Engine::Object>& object) {
            if (done) {
                ends.push_back(object != nullptr);
            }
        },
        ResourceCacheType::rctRefAdd, 0));
    ASSERT_TRUE(FramesUntil([&] { return !ends.empty(); }));
    EXPECT_EQ(ends, std::vector<bool>{true});
    // Just the weight 2 of the successful try: the failed one left nothing counted on b.ab.
    EXPECT_EQ(Refs(Record("b.ab")), 2);
}

// Every loaded shader is warmed up, the bundle's own and one loaded elsewhere, before the caller hears.
TEST_F(AssetLoaderTest, AShaderPreloadWarmsUpEveryLoadedShaderBeforeItEnds) {
    WriteBundle(Streaming() / "shaders.ab", {{"lit.shader", "lit"}, {"note.txt", "not a shader"}});
    ASSERT_TRUE(Bundles().LoadBinarySync(Manifest(
        {{"shaders.ab", {{"resources/shaders/lit.shader", ""}, {"resources/shaders/note.txt", ""}}}})));
    // Made by hand and in no bundle, so it can only be warmed up by a step that covers all loaded
    // shaders.
    const auto elsewhere = std::make_shared<Engine::Shader>("elsewhere", std::vector<uint8_t>{});
    const auto destroyed = std::make_shared<Engine::Shader>("destroyed", std::vector<uint8_t>{});
    // The shared pointer keeps the C++ object alive after it is destroyed for the engine, so the
    // test can check that the warm-up passed it over.
    Engine::Object::DestroyImmediate(Engine::Ptr<Engine::Object>(destroyed));
    std::vector<bool> ends;
    // Taken inside the callback, because a look at the shader afterwards could not tell whether
    // the warm-up came before the caller was told.
    bool warmAtEnd = false;
    Mgr().PreLoadAndBuildAssetBundleShaders(
        PathOf("shaders.ab"),
        [&](bool ok) {
            ends.push_back(ok);
            warmAtEnd = elsewhere->IsWarmedUp();
        },
        0);
    // The call itself warms up nothing; that happens in the frames that follow.
    EXPECT_FALSE(elsewhere->IsWarmedUp());
    ASSERT_TRUE(FramesUntil([&] { return !ends.empty(); }));
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_TRUE(warmAtEnd);
    EXPECT_FALSE(destroyed->IsWarmedUp());
    const auto lit = Mgr().LoadShader("resources/shaders/lit.shader", ResourceCacheType::rctTemp);
    ASSERT_TRUE(lit);
    EXPECT_TRUE(lit->IsWarmedUp());
}

TEST_F(AssetLoaderTest, SpritesReportTheTextureThenTheirOwnPhase) {
    WriteBundle(
        Streaming() / "ui.ab",
        {{"icon.texture", R"({"width": 8, "height": 4, "sprites": [{"name": "a", "rect": [0, 0, 4, 4]},
                                                                            {"name": "b", "rect": [4, 0, 4, 4]}]})"}});
    ASSERT_TRUE(Bundles().LoadBinarySync(Manifest({{"ui.ab", {{"resources/ui/icon.texture", ""}}}})));
    // The reports are collected here and judged after the end, as the number of progress steps is
    // not fixed.
    std::vector<std::pair<float, bool>> reports;
    size_t sprites = 0;
    ASSERT_TRUE(Mgr().LoadSpritesAsync(
        "resources/ui/icon.texture",
        [&](float progress, bool done, const std::optional<IResourceLoader::Sprites>& loaded) {
            reports.emplace_back(progress, done);
            // Each report overwrites the number, so what remains is the size that came with the
            // last one, the one marked done.
            sprites = loaded ? loaded->size() : 0;
        },
        0));
    ASSERT_TRUE(FramesUntil([&] { return !reports.empty() && reports.back().second; }));
    EXPECT_EQ(sprites, 2u);
    // Once a report has passed 0.9 the flag stays up, so a later one that falls below 0.9 again
    // fails the lower bound.
    bool spritePhase = false;
    for (const auto& [progress, done] : reports) {
        SCOPED_TRACE(progress);
        // The texture phase stays at or below 0.9; once above it, the sprites' phase goes on to 1.
        spritePhase = spritePhase || progress > 0.9f;
        EXPECT_LE(progress, spritePhase ? 1.0f : 0.9f);
        EXPECT_GE(progress, spritePhase ? 0.9f : 0.0f);
    }
    EXPECT_TRUE(spritePhase);
    EXPECT_EQ(reports.back(), std::make_pair(1.0f, true));

    const auto again = Mgr().LoadSprites("resources/ui/icon.texture");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->size(), 2u);
}

TEST_F(AssetLoaderTest, ScenesCountOneReferenceUntilClosed) {
    WriteBundle(Streaming() / "scenes.ab", {{"arena.scene", "{}"}});
    // The scene is listed as "arena.scene" while the calls below say "Arena": the loader folds the
    // case and adds the extension itself.
    ASSERT_TRUE(Bundles().LoadBinarySync(Manifest({{"scenes.ab", {{"arena.scene", ""}}}})));
    EXPECT_FALSE(Bundles().OnSceneClose("Arena"));  // never loaded: no cache to release
    EXPECT_FALSE(Bundles().OnSceneLoad("Elsewhere"));
    ASSERT_TRUE(Bundles().OnSceneLoad("Arena"));
    EXPECT_EQ(Refs(Record("scenes.ab")), 1);
    EXPECT_TRUE(Bundles().OnSceneClose("Arena"));
    // Closing gives the one reference back but leaves the cache in place, hence 0 and not -1.
    EXPECT_EQ(Refs(Record("scenes.ab")), 0);
}

TEST_F(AssetLoaderTest, TheFacadeAsksTheBundlesFirst) {
    // The fixture's built-in store has its own copy of this name.
    WriteBundle(Streaming() / "configs.ab", {{"role.roleconfig.json", "bundled"}});
    const std::string name = "resources/Configs/role.RoleConfig.json";
    // No manifest has been parsed yet, so this text comes from the built-in store; it is kept to
    // compare with later.
    const auto builtin = Mgr().LoadText(name, ResourceCacheType::rctNone);
    ASSERT_TRUE(builtin);
    EXPECT_NE(*builtin, "bundled");
    ASSERT_TRUE(Bundles().LoadBinarySync(
        Manifest({{"configs.ab", {{"resources/configs/role.roleconfig.json", ""}}}})));
    EXPECT_EQ(Mgr().LoadText(name, ResourceCacheType::rctNone), std::optional<std::string>("bundled"));
    Mgr().AutoUpdateClear();
    // Without its bundle names the loader no longer knows the file, and the facade falls back to
    // the built-in copy.
    EXPECT_EQ(Mgr().LoadText(name, ResourceCacheType::rctNone), builtin);
}

TEST_F(AssetLoaderTest, ALoadThatFindsNoObjectGivesItsReferenceBack) {
    // The fixture's built-in store has its own copy of the damaged name.
    std::string damaged = Engine::AssetBundle::Write({}, {{"role.roleconfig.json", "bundled"}});
    // Changes one letter after the bundle was written, so the stored checksum no longer fits the
    // content. This works because the asset's text stands unpacked in the bundle's bytes.
    damaged[damaged.find("bundled")] = 'B';
    std::ofstream(Streaming() / "configs.ab", std::ios::binary) << damaged;
    WriteBundle(Streaming() / "a.ab", {{"x.txt", "from a"}});
    ASSERT_TRUE(Bundles().LoadBinarySync(Manifest({
        {"configs.ab", {{"resources/configs/role.roleconfig.json", ""}}},
        {"a.ab", {{"resources/a/x.txt", ""}, {"resources/a/missing.txt", ""}}},
    })));
    const auto builtin = Engine::Testing::FixtureResources() / "Configs" / "role.RoleConfig.json";
    // The expected text is read straight from the file and not through the manager, whose answer
    // is what is being tested.
    std::ifstream in(builtin, std::ios::binary);
    const std::string builtinText{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    struct Case {
        const char* name;
        const char* file;
        const char* bundle;
        std::optional<std::string> served;
    };
    // The first name has no built-in copy, so nothing is served. The second has one, and the
    // facade turns to it when the bundle's copy fails.
    const Case cases[] = {
        {"listed in a bundle that lacks it", "resources/a/missing.txt", "a.ab", std::nullopt},
        {"failing its checksum", "resources/Configs/role.RoleConfig.json", "configs.ab", builtinText},
    };
    Engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Mgr().LoadText(c.file, ResourceCacheType::rctRefAdd), c.served);
        // 0 and not -1: the bundle did open and has a cache, but the reference taken for the
        // failed load was given back.
        EXPECT_EQ(Refs(Record(c.bundle)), 0);
    }
    EXPECT_TRUE(log->Contains("fails its checksum"));
}

// "a.ab" holds a texture and a clip and needs "b.ab" with weight 2, as SampleBundles.
class BundleReleaseTest : public AssetLoaderTest {
protected:
    void SetUp() override {
        AssetLoaderTest::SetUp();
        WriteBundle(Streaming() / "a.ab",
                    {{"face.texture", R"({"width": 2, "height": 2})"}, {"hit.wav", "RIFF"}});
        WriteBundle(Streaming() / "b.ab", {{"y.txt", "from b"}});
        ASSERT_TRUE(Bundles().LoadBinarySync(Manifest({
            {"a.ab", {{"resources/a/face.texture", ""}, {"resources/a/hit.wav", ""}}, {{"b.ab", 2}}},
            {"b.ab", {{"resources/b/y.txt", ""}}},
        })));
        // The starting point of each test below: one reference on a.ab from this load, and the
        // weight 2 on b.ab.
        m_face = Mgr().LoadTexture("resources/a/face.texture", ResourceCacheType::rctRefAdd);
        ASSERT_TRUE(m_face);
        ASSERT_EQ(Refs(Record("a.ab")), 1);
        ASSERT_EQ(Refs(Record("b.ab")), 2);
    }

    Engine::Ptr<Engine::Object> Face() const { return Engine::Ptr<Engine::Object>(m_face); }

    // Owning the texture here keeps the C++ object valid after the engine destroys it, so
    // IsDestroyed() can still be asked.
    std::shared_ptr<Engine::Texture> m_face;
};

TEST_F(BundleReleaseTest, UnloadingTrueTakesTheBundleWithItsObjectsWhateverTheCount) {
    // Raises the count to 2, to show that this form of unloading does not wait for the other
    // reference.
    Mgr().LoadTexture("resources/a/face.texture", ResourceCacheType::rctRefAdd);
    ASSERT_EQ(Refs(Record("a.ab")), 2);
    Mgr().ABUnloadTrue(Face());
    EXPECT_TRUE(m_face->IsDestroyed());
    EXPECT_FALSE(Record("a.ab").IsVaild());
    EXPECT_EQ(Refs(Record("a.ab")), -1);
    EXPECT_EQ(Caches().FindOrgObjCache(m_face.get()), nullptr);
    // The dependency had its weight back.
    EXPECT_EQ(Refs(Record("b.ab")), 0);
}

TEST_F(BundleReleaseTest, UnloadingFalseClosesAnUnusedBundleAndItsUnusedDependencies) {
    // Gives back the single reference, 1 - 1 = 0, so a.ab closes and loses its cache. Its weight
    // then brings b.ab from 2 to 0, which closes that bundle too.
    EXPECT_TRUE(Mgr().ABUnloadFalse(Face(), true));
    EXPECT_FALSE(Record("a.ab").IsVaild());
    EXPECT_EQ(Refs(Record("a.ab")), -1);
    EXPECT_FALSE(Record("b.ab").IsVaild());
    EXPECT_EQ(Refs(Record("b.ab")), -1);
    // The loaded object outlives its bundle.
    EXPECT_FALSE(m_face->IsDestroyed());
    // Nothing is recorded any more.
    EXPECT_FALSE(Mgr().ABUnloadFalse(Face(), true));
    EXPECT_FALSE(Mgr().ABUnloadFalse(Engine::Ptr<Engine::Object>(), true));
}

// Without unMySelf, or with a count left after the one given back.
class StillCountedBundleTest : public BundleReleaseTest, public ::testing::WithParamInterface<bool> {};

// Runs the test once with false and once with true.
INSTANTIATE_TEST_SUITE_P(UnMySelf, StillCountedBundleTest, ::testing::Bool());

TEST_P(StillCountedBundleTest, ClosesKeepingItsCountAndGivesItsDependenciesBackOnce) {
    // Both runs end with a count of 1. With true the second load makes it 2 and one is given back;
    // with false the single reference is left untouched.
    const bool unMySelf = GetParam();
    if (unMySelf) {
        Mgr().LoadTexture("resources/a/face.texture", ResourceCacheType::rctRefAdd);
    }
    EXPECT_TRUE(Mgr().ABUnloadFalse(Face(), unMySelf));
    const auto cache = std::dynamic_pointer_cast<AssetBundleCache>(Record("a.ab").Cache());
    // The cache outlives its closed bundle because a reference is still counted on it.
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->RefCount(), 1);
    EXPECT_FALSE(cache->IsloadDecDepend());
    EXPECT_EQ(Record("a.ab").Bundle(), nullptr);
    EXPECT_FALSE(Record("b.ab").IsVaild());
    EXPECT_EQ(Refs(Record("b.ab")), -1);
    EXPECT_FALSE(m_face->IsDestroyed());
    // A second call finds the bundle closed and the weights already given back, so it changes
    // nothing and the count stays at 1.
    EXPECT_TRUE(Mgr().ABUnloadFalse(Face(), false));
    EXPECT_EQ(cache->RefCount(), 1);
}

TEST_F(BundleReleaseTest, TheDeferredFormsWaitForTheFrameEndAndForTheClip) {
    const auto host = m_app->CreateWorldObject("Host")->AddComponent<Host>();
    // Of these three calls only the first can act: the second has no object, and the third has no
    // host to run the wait.
    Mgr().RoutineEndFrameABUnloadFalse(Face(), host.Get(), true);
    Mgr().RoutineEndFrameABUnloadFalse(Engine::Ptr<Engine::Object>(), host.Get(), true);
    Mgr().RoutineEndFrameABUnloadFalse(Face(), nullptr, true);
    // Nothing has been given back yet; the frame stepped next does it.
    EXPECT_EQ(Refs(Record("a.ab")), 1);
    Frame();
    EXPECT_EQ(Refs(Record("a.ab")), -1);
    EXPECT_EQ(Refs(Record("b.ab")), -1);

    // The bundle was closed above, so this load opens it again from its file and counts afresh
    // from 1.
    const auto clip = Mgr().LoadAudioClip("resources/a/hit.wav", ResourceCacheType::rctRefAdd);
    ASSERT_TRUE(clip);
    ASSERT_EQ(Refs(Record("a.ab")), 1);
    // Here the count is gone when the call returns, with no frame stepped, and the clip outlives
    // its bundle.
    Mgr().RoutineAudioClipABUnloadFalse(Engine::Ptr<Engine::AudioClip>(clip), host.Get());
    EXPECT_EQ(Refs(Record("a.ab")), -1);
    EXPECT_FALSE(clip->IsDestroyed());
}

}  // namespace
}  // namespace NsLib::ResMgr

/*
 * Exercises AssetInfo, the record of one bundle: its sub-files and dependencies, its using count,
 * opening the bundle, and loading objects from it either at once or through requests. The fixture
 * writes a real bundle into the test's folder; a name must be listed on the record, and the bundle
 * opened with Load(), before an object can be had from it. Asynchronous loads are carried forward
 * by stepping Frame(). The last test looks at the hook slots filed for the class instead.
 */
#include "resources/AssetInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Texture.h"
#include "tests/hotupdate/hook/HookTesting.h"
#include "tests/resources/ResourceTestSupport.h"

namespace NsLib::ResMgr {
namespace {

class AssetInfoTest : public ResourceTesting::ResourceTest {
protected:
    // A bundle holding a text and a texture of two sprites, listed as two sub-files.
    std::string BundleFile() const {
        // The bundle stores bare names while the record lists them with their directory, so
        // "resources/ui/notes.txt" has to find "notes.txt".
        const auto file = m_folder.Path() / "ui.ab";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(file, std::ios::binary) << Engine::AssetBundle::Write(
            {},
            {{"notes.txt", "hello"},
             {"icon.texture", R"({"width": 8, "height": 4, "sprites": [{"name": "a", "rect": [0, 0, 4, 4]},
                                                                             {"name": "b", "rect": [4, 0, 4, 4]}]})"}});
        return file.string();
    }
    static void ListSubFiles(AssetInfo& info) {
        info._AddSubFile("resources/ui/notes.txt");
        info._AddSubFile("resources/ui/icon.texture");
    }
};

TEST_F(AssetInfoTest, SubFilesDependenciesAndCountsStayInRange) {
    AssetInfo info("ui.ab");
    EXPECT_FALSE(info.HasChildFiles());
    EXPECT_FALSE(info.ContainFileNameHash("resources/ui/notes.txt"));
    // The empty name and the repeated one are both dropped, which leaves one sub-file from three
    // calls.
    info._AddSubFile("");
    info._AddSubFile("resources/ui/notes.txt");
    info._AddSubFile("resources/ui/notes.txt");
    EXPECT_EQ(info.GetSubFilesIter().size(), 1u);
    EXPECT_FALSE(info.ContainFileNameHash("Resources/UI/notes.txt"));  // callers lower-case first

    info._InitDependFileCapity(-3);
    // Dependencies may repeat, unlike sub-files: the empty name is dropped, but "shared.ab" is
    // kept twice, with weights 2 and 0.
    info._AddDependFile("", 4);
    info._AddDependFile("shared.ab", 2);
    info._AddDependFile("shared.ab", 0);
    EXPECT_EQ(info.DependFileCount(), 2);
    struct Case {
        int32_t index;
        const char* name;
        int32_t refCount;
    };
    // Indices -1 and 2 lie just outside the two entries and answer with an empty name and a weight
    // of 0.
    for (const Case& c :
         {Case{-1, "", 0}, Case{0, "shared.ab", 2}, Case{1, "shared.ab", 0}, Case{2, "", 0}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(info.GetDependFileName(c.index), c.name);
        EXPECT_EQ(info.GetDependFileRef(c.index), c.refCount);
    }

    // The count must stop at 0. Were it to reach -1 here, two additions and one removal would
    // bring it back to 0, and the record would wrongly count as unused below.
    info.DecUsingCnt();
    EXPECT_FALSE(info.IsUsing());
    info.AddUsingCnt();
    info.AddUsingCnt();
    info.DecUsingCnt();
    EXPECT_TRUE(info.IsUsing());
    info.ClearUsingCnt();
    EXPECT_FALSE(info.IsUsing());
}

TEST_F(AssetInfoTest, OnlyTheEngineKindsLoad) {
    struct Case {
        AssetCompressType type;
        bool loads;
    };
    const Case cases[] = {{AssetCompressType::astNone, true},
                          {AssetCompressType::astEngineZip, true},
                          {AssetCompressType::astEngineLzo, true},
                          {AssetCompressType::astZip, false},
                          {AssetCompressType(7), false}};
    const std::string file = BundleFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        AssetInfo info(file);
        info._SetCompressType(c.type);
        EXPECT_EQ(info.Load(), c.loads);
        EXPECT_EQ(info.IsVaild(), c.loads);
        EXPECT_EQ(info.Load(), c.loads);  // a loaded bundle is kept
    }
    EXPECT_FALSE(AssetInfo("").Load());
}

TEST_F(AssetInfoTest, ObjectsLoadBySubFileNameAndAreKept) {
    AssetInfo info(BundleFile());
    ListSubFiles(info);
    EXPECT_FALSE(info.LoadObject("resources/ui/notes.txt", typeid(Engine::TextAsset)));  // no bundle yet
    ASSERT_TRUE(info.Load());
    // Two sub-files are listed. The next test shows that a record with a single one becomes a main
    // asset, and only once its bundle is open.
    EXPECT_FALSE(info.IsMainAsset());

    // LoadObject folds case itself, whereas ContainFileNameHash expects a name already in lower
    // case.
    const auto text = info.LoadObject("Resources/UI/Notes.txt", typeid(Engine::TextAsset));
    ASSERT_TRUE(text);
    EXPECT_EQ(std::dynamic_pointer_cast<Engine::TextAsset>(text)->Text(), "hello");
    // Equal pointers: the second call answers with the object kept from the first.
    EXPECT_EQ(info.LoadObject("resources/ui/notes.txt", typeid(Engine::TextAsset)), text);
    EXPECT_EQ(info.GetOrgAssetFileName(text.get()), "resources/ui/notes.txt");
    EXPECT_TRUE(info.ContainsOrgAsset(text->GetInstanceID()));
    EXPECT_FALSE(info.LoadObject("resources/ui/other.txt", typeid(Engine::TextAsset)));
    EXPECT_FALSE(info.LoadObject("", typeid(Engine::TextAsset)));

    const auto sprites = info.LoadSubs("resources/ui/icon.texture", typeid(Engine::Sprite));
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[1]->Name(), "b");
    EXPECT_TRUE(info.LoadSubs("resources/ui/missing.texture", typeid(Engine::Sprite)).empty());

    std::vector<std::string> loaded;
    // The object is already filed under its sub-file when the callback runs, so its name can be
    // looked up there. The texture is not of the wanted type and is not reported.
    info.PreLoadAll(typeid(Engine::TextAsset), [&](AssetInfo& record, const AssetInfo::ObjectPtr& object) {
        loaded.push_back(record.GetOrgAssetFileName(object.get()));
    });
    EXPECT_EQ(loaded, (std::vector<std::string>{"resources/ui/notes.txt"}));
}

TEST_F(AssetInfoTest, ARecordWithoutSubFilesLoadsNothing) {
    AssetInfo info(BundleFile());
    ASSERT_TRUE(info.Load());
    // The bundle does hold notes.txt, but the record lists no sub-file, and the listing decides.
    EXPECT_FALSE(info.LoadObject("resources/ui/notes.txt", typeid(Engine::TextAsset)));
    int calls = 0;
    info.PreLoadAll(typeid(Engine::TextAsset), [&](AssetInfo&, const AssetInfo::ObjectPtr&) { ++calls; });
    EXPECT_EQ(calls, 0);

    AssetInfo single(m_folder.Path().string() + "/single.ab");
    // The file is written after the record was made: it has to exist only by the time Load() runs.
    std::ofstream(m_folder.Path() / "single.ab", std::ios::binary)
        << Engine::AssetBundle::Write({}, {{"one.txt", "1"}});
    single._AddSubFile("resources/one.txt");
    EXPECT_FALSE(single.IsMainAsset());
    ASSERT_TRUE(single.Load());
    EXPECT_TRUE(single.IsMainAsset());
}

TEST_F(AssetInfoTest, PendingLoadsOfOneNameAndTypeShareOneRequest) {
    AssetInfo info(BundleFile());
    ListSubFiles(info);
    EXPECT_FALSE(
        info.LoadObjectAsync("resources/ui/notes.txt", typeid(Engine::TextAsset), 0, {}));  // no bundle
    ASSERT_TRUE(info.Load());
    // Requests are compared by address only: the registry drops them once done.
    struct Report {
        const Engine::AssetBundleRequest* request;
        bool done;
        size_t assets;
    };
    std::vector<Report> first;
    std::vector<Report> second;
    // The number of assets is read inside the callback, because the request must not be kept
    // beyond it.
    const auto recorder = [](std::vector<Report>& into) {
        return AssetInfo::OnProcess([&into](const AssetInfo::RequestPtr& request, bool done) {
            into.push_back({request.get(), done, request->AllAssets().size()});
        });
    };
    ASSERT_TRUE(
        info.LoadObjectAsync("resources/ui/notes.txt", typeid(Engine::TextAsset), 2, recorder(first)));
    const auto pending = info.FindAsyncLoadDict({"resources/ui/notes.txt", typeid(Engine::TextAsset)});
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->Operation()->Priority(), 2);
    // The registry recycles its item once the request is done.
    const Engine::AssetBundleRequest* request = pending->Operation().get();
    // Other letter case and another priority still join the pending request, since the folded name
    // and the type identify it.
    ASSERT_TRUE(
        info.LoadObjectAsync("Resources/UI/notes.txt", typeid(Engine::TextAsset), 0, recorder(second)));
    EXPECT_FALSE(info.LoadObjectAsync("resources/ui/other.txt", typeid(Engine::TextAsset), 0, {}));
    // The frame limit makes a request that never ends fail the test instead of hanging it.
    for (int frame = 0; frame < 3 && (first.empty() || !first.back().done); ++frame) {
        Frame();
    }
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first.back().done);
    ASSERT_EQ(second.size(), first.size());
    // Both callbacks hear each report of the one request, in step with each other.
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].request, request);
        EXPECT_EQ(second[i].request, request);
        EXPECT_EQ(second[i].done, first[i].done);
    }
    EXPECT_FALSE(info.FindAsyncLoadDict({"resources/ui/notes.txt", typeid(Engine::TextAsset)}));

    std::vector<Report> sprites;
    ASSERT_TRUE(
        info.LoadSubsAsync("resources/ui/icon.texture", typeid(Engine::Sprite), 0, recorder(sprites)));
    for (int frame = 0; frame < 3 && (sprites.empty() || !sprites.back().done); ++frame) {
        Frame();
    }
    ASSERT_FALSE(sprites.empty());
    EXPECT_EQ(sprites.back().assets, 2u);
}

TEST(AssetInfoHooksTest, SlotsAreFiledUnderTheRuntimeNames) {
    constexpr const char* kType = "NsLib.ResMgr.AssetInfo";
    // Overloads are told apart by a number at the end of the slot name, so each of the two
    // GetOrgAssetFileName forms has its own entry and signature.
    const HookTesting::SlotCase cases[] = {
        {kType, "_c__Hotfix_ctor", nullptr, "System.Void(System.String)"},
        {kType, "__Hotfix_get_IsVaild", nullptr, "System.Boolean()"},
        {kType, "__Hotfix_GetOrgAssetFileName_0", nullptr, "System.String(Engine.Object)"},
        {kType, "__Hotfix_GetOrgAssetFileName_1", nullptr, "System.String(System.Int32)"},
        {kType, "__Hotfix_ContainsOrgAsset_0", nullptr, "System.Boolean(Engine.Object)"},
        {kType, "__Hotfix__AddDependFile", nullptr, "System.Void(System.String,System.Int32)"},
        {kType, "__Hotfix_Load", nullptr, "System.Boolean()"},
    };
    HookTesting::ExpectSlotsFiled(cases);
}

}  // namespace
}  // namespace NsLib::ResMgr

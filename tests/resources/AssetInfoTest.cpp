#include "resources/AssetInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Log.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Texture.h"
#include "resources/AssetBundleCache.h"
#include "tests/hotupdate/hook/HookTesting.h"
#include "tests/resources/ResourceTestSupport.h"

namespace NsLib::ResMgr {
namespace {

class AssetInfoTest : public ResourceTesting::ResourceTest {
protected:
    // A bundle holding a text and a texture of two sprites, listed as two sub-files.
    std::string BundleFile() const {
        const auto file = m_folder.Path() / "ui.ab";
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
    info._AddSubFile("");
    info._AddSubFile("resources/ui/notes.txt");
    info._AddSubFile("resources/ui/notes.txt");
    EXPECT_EQ(info.GetSubFilesIter().size(), 1u);
    EXPECT_FALSE(info.ContainFileNameHash("Resources/UI/notes.txt"));  // callers lower-case first

    info._InitDependFileCapity(-3);
    info._AddDependFile("", 4);
    info._AddDependFile("shared.ab", 2);
    info._AddDependFile("shared.ab", 0);
    EXPECT_EQ(info.DependFileCount(), 2);
    struct Case {
        int32_t index;
        const char* name;
        int32_t refCount;
    };
    for (const Case& c :
         {Case{-1, "", 0}, Case{0, "shared.ab", 2}, Case{1, "shared.ab", 0}, Case{2, "", 0}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(info.GetDependFileName(c.index), c.name);
        EXPECT_EQ(info.GetDependFileRef(c.index), c.refCount);
    }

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
    EXPECT_FALSE(info.IsMainAsset());

    const auto text = info.LoadObject("Resources/UI/Notes.txt", typeid(Engine::TextAsset));
    ASSERT_TRUE(text);
    EXPECT_EQ(std::dynamic_pointer_cast<Engine::TextAsset>(text)->Text(), "hello");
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
    info.PreLoadAll(typeid(Engine::TextAsset), [&](AssetInfo& record, const AssetInfo::ObjectPtr& object) {
        loaded.push_back(record.GetOrgAssetFileName(object.get()));
    });
    EXPECT_EQ(loaded, (std::vector<std::string>{"resources/ui/notes.txt"}));
}

TEST_F(AssetInfoTest, ARecordWithoutSubFilesLoadsNothing) {
    AssetInfo info(BundleFile());
    ASSERT_TRUE(info.Load());
    EXPECT_FALSE(info.LoadObject("resources/ui/notes.txt", typeid(Engine::TextAsset)));
    int calls = 0;
    info.PreLoadAll(typeid(Engine::TextAsset), [&](AssetInfo&, const AssetInfo::ObjectPtr&) { ++calls; });
    EXPECT_EQ(calls, 0);

    AssetInfo single(m_folder.Path().string() + "/single.ab");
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
    ASSERT_TRUE(
        info.LoadObjectAsync("Resources/UI/notes.txt", typeid(Engine::TextAsset), 0, recorder(second)));
    EXPECT_FALSE(info.LoadObjectAsync("resources/ui/other.txt", typeid(Engine::TextAsset), 0, {}));
    for (int frame = 0; frame < 3 && (first.empty() || !first.back().done); ++frame) {
        Frame();
    }
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first.back().done);
    ASSERT_EQ(second.size(), first.size());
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

// Bundle creation chains stepped frame by frame: the engine finishes a creation at the next frame and
// the root's timer polls its list on every scaled tick.
class AssetInfoChainTest : public AssetInfoTest {
protected:
    std::string File(const std::string& name) const {
        const auto file = m_folder.Path() / name;
        std::ofstream(file, std::ios::binary) << Engine::AssetBundle::Write({}, {{name + ".txt", name}});
        return file.string();
    }
    std::string Missing() const { return (m_folder.Path() / "missing.ab").string(); }
    // Makes `root` the root of a chain and records the outcomes of its end callback.
    std::shared_ptr<TaskList> Chain(AssetInfo& root, std::vector<bool>& ends) {
        return root.CreateTaskList([&ends](bool ok) { ends.push_back(ok); });
    }
};

TEST_F(AssetInfoChainTest, SynchronousAndAsynchronousCreationStepFrameByFrame) {
    AssetInfo sync(File("a"));
    EXPECT_TRUE(sync.Load());  // at once, no chain
    EXPECT_TRUE(sync.IsVaild());
    EXPECT_FALSE(sync.GetTaskList());

    AssetInfo dependency(File("b"));
    AssetInfo root(File("c"));
    std::vector<bool> ends;
    const auto list = Chain(root, ends);
    ASSERT_TRUE(dependency.LoadAsync(list, 0));
    ASSERT_TRUE(root.LoadAsync(list, 0));
    EXPECT_TRUE(dependency.AsyncTask());
    EXPECT_EQ(list->Count(), 2);

    Tick();  // the engine has not had a frame: both creations still run
    EXPECT_FALSE(dependency.IsVaild());
    EXPECT_FALSE(root.IsVaild());
    EXPECT_EQ(list->Count(), 2);
    EXPECT_TRUE(ends.empty());

    Frame();  // both finish in the frame; one poll takes both bundles and ends the chain
    EXPECT_TRUE(dependency.IsVaild());
    EXPECT_TRUE(root.IsVaild());
    EXPECT_FALSE(dependency.AsyncTask());
    EXPECT_FALSE(root.AsyncTask());
    EXPECT_FALSE(root.GetTaskList());
    EXPECT_EQ(ends, std::vector<bool>{true});

    Frame();  // the chain's timer is gone
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_TRUE(root.LoadAsync(std::make_shared<TaskList>(), 0));  // loaded: nothing to create
}

TEST_F(AssetInfoChainTest, AChainWaitsForACreationAnotherChainDrives) {
    AssetInfo shared(File("shared"));
    AssetInfo first(File("first"));
    AssetInfo second(File("second"));
    std::vector<bool> firstEnds;
    std::vector<bool> secondEnds;
    const auto firstList = Chain(first, firstEnds);
    ASSERT_TRUE(shared.LoadAsync(firstList, 0));
    const auto secondList = Chain(second, secondEnds);
    ASSERT_TRUE(shared.LoadAsync(secondList, 0));  // joins the creation in flight
    ASSERT_TRUE(second.Load());
    EXPECT_TRUE(secondList->Contains(shared.AsyncTask().get()));

    Tick();  // the second list does not advance a task it does not own
    EXPECT_TRUE(secondEnds.empty());
    Frame();
    EXPECT_TRUE(shared.IsVaild());
    EXPECT_EQ(firstEnds, std::vector<bool>{true});
    Tick();  // the finished creation left the second list too
    EXPECT_EQ(secondEnds, std::vector<bool>{true});
    EXPECT_FALSE(second.GetTaskList());
}

TEST_F(AssetInfoChainTest, AFailedCreationEndsTheWholeChainAndCanBeRetried) {
    Engine::LogCapture log;
    AssetInfo missing(Missing());
    AssetInfo root(File("root"));
    std::vector<bool> ends;
    const auto list = Chain(root, ends);
    ASSERT_TRUE(missing.LoadAsync(list, 0));
    ASSERT_TRUE(root.LoadAsync(list, 0));
    Frame();
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_FALSE(root.GetTaskList());
    EXPECT_FALSE(root.AsyncTask());  // released with the list, before it could finish
    EXPECT_FALSE(root.IsVaild());
    EXPECT_FALSE(missing.IsVaild());
    Frame();
    EXPECT_EQ(ends, std::vector<bool>{false});

    // The dependency's released task is not taken for one in flight: a new chain starts afresh.
    std::vector<bool> again;
    const auto retry = Chain(root, again);
    ASSERT_TRUE(root.LoadAsync(retry, 0));
    EXPECT_EQ(retry->Count(), 1);
    Frame();
    EXPECT_TRUE(root.IsVaild());
    EXPECT_EQ(again, std::vector<bool>{true});
    ASSERT_TRUE(missing.LoadAsync(std::make_shared<TaskList>(), 0));
    EXPECT_TRUE(missing.AsyncTask());
}

TEST_F(AssetInfoChainTest, CreationIsRefusedWithoutAFileOrAList) {
    EXPECT_FALSE(AssetInfo("").LoadAsync(std::make_shared<TaskList>(), 0));
    AssetInfo info(File("a"));
    EXPECT_FALSE(info.LoadAsync(nullptr, 0));
    EXPECT_FALSE(info.AsyncTask());
}

TEST_F(AssetInfoChainTest, AThrowingEndCallbackStillEndsTheChain) {
    AssetInfo root(File("root"));
    ASSERT_TRUE(root.LoadAsync(root.CreateTaskList([](bool) { throw std::runtime_error("end"); }), 0));
    m_app->Step(0.1f);
    // Polled by hand, so the exception reaches the test rather than the timer manager.
    const auto timer = TimerMgr::Instance().CreateTimer(true, 0.0f, false, false);
    EXPECT_THROW(root.OnTimerEvt(*timer, 0.0f), std::runtime_error);
    timer->Dispose();
    EXPECT_FALSE(root.GetTaskList());
    EXPECT_TRUE(root.IsVaild());
}

TEST_F(AssetInfoTest, UnloadingClearsTheRunTimeStateAndKeepsObjectsOnlyWhenUnused) {
    struct Case {
        const char* name;
        void (AssetInfo::*unload)(bool);
        bool objectsDestroyed;
    };
    const Case cases[] = {{"UnLoad", &AssetInfo::UnLoad, true}, {"UnUsed", &AssetInfo::UnUsed, false}};
    const std::string file = BundleFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssetInfo info(file);
        ListSubFiles(info);
        ASSERT_TRUE(info.Load());
        const std::shared_ptr<Engine::AssetBundle> bundle = info.Bundle();
        const auto text = info.LoadObject("resources/ui/notes.txt", typeid(Engine::TextAsset));
        ASSERT_TRUE(text);
        ASSERT_TRUE(info.LoadObjectAsync("resources/ui/icon.texture", typeid(Engine::Texture), 0, {}));
        info.AddUsingCnt();
        info.CreateTaskList({});
        info.SetCache(AssetBundleCache::Create(&info));

        (info.*c.unload)(true);
        EXPECT_FALSE(info.IsVaild());
        EXPECT_TRUE(bundle->IsUnloaded());
        EXPECT_EQ(text->IsDestroyed(), c.objectsDestroyed);
        EXPECT_FALSE(info.ContainsOrgAsset(text.get()));
        EXPECT_FALSE(info.FindAsyncLoadDict({"resources/ui/icon.texture", typeid(Engine::Texture)}));
        EXPECT_FALSE(info.IsUsing());
        EXPECT_FALSE(info.GetTaskList());
        EXPECT_FALSE(info.Cache());
        Frame();  // the pending request finishes with the registry

        // Loaded again from the start.
        ASSERT_TRUE(info.Load());
        EXPECT_NE(info.Bundle(), bundle);
        EXPECT_TRUE(info.LoadObject("resources/ui/notes.txt", typeid(Engine::TextAsset)));
    }
}

TEST_F(AssetInfoTest, AnUnloadedSpriteTakesItsTexturesEntryWithIt) {
    AssetInfo info(BundleFile());
    ListSubFiles(info);
    ASSERT_TRUE(info.Load());
    const auto sprites = info.LoadSubs("resources/ui/icon.texture", typeid(Engine::Sprite));
    ASSERT_EQ(sprites.size(), 2u);
    const auto texture = std::dynamic_pointer_cast<Engine::Sprite>(sprites[0])->GetTexture();
    info.AddOrgResMap("sprite", sprites[0]);
    info.AddOrgResMap("texture", texture);
    info.AddOrgResMap("other", sprites[1]);

    info.OnUnloadAsset(*sprites[0]);
    EXPECT_FALSE(info.GetOrgAsset("sprite"));
    EXPECT_FALSE(info.GetOrgAsset("texture"));
    EXPECT_TRUE(info.GetOrgAsset("other"));
}

TEST_F(AssetInfoTest, ABundleCacheIsUsedWhileReferencedOrWhileItsRecordIsInUse) {
    struct Case {
        int32_t refs;
        bool recordInUse;
        bool notUsed;
    };
    const Case cases[] = {{0, false, true}, {1, false, false}, {0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.refs << " " << c.recordInUse);
        AssetInfo info("a.ab");
        const auto cache = AssetBundleCache::Create(&info);
        cache->_AddRefCount(c.refs);
        if (c.recordInUse) {
            info.AddUsingCnt();
        }
        EXPECT_EQ(cache->IsNotUsed(), c.notUsed);
        cache->_DecRefCount(c.refs);
        AssetBundleCache::InPool(cache);
    }
}

TEST_F(AssetInfoTest, UnloadingABundleCacheUnloadsItsRecordAndPoolsTheCache) {
    AssetInfo info(BundleFile());
    ASSERT_TRUE(info.Load());
    const std::shared_ptr<Engine::AssetBundle> bundle = info.Bundle();
    info.SetCache(AssetBundleCache::Create(&info));
    const std::shared_ptr<AssetBundleCache> cache = info.Cache();
    const int pooled = AssetBundleCache::GetPoolCount();
    cache->UnLoad();
    EXPECT_TRUE(bundle->IsUnloaded());
    EXPECT_FALSE(info.Cache());
    EXPECT_FALSE(cache->Target());
    EXPECT_TRUE(cache->IsloadDecDepend());
    EXPECT_EQ(AssetBundleCache::GetPoolCount(), pooled + 1);
}

TEST(AssetInfoHooksTest, SlotsAreFiledUnderTheRuntimeNames) {
    constexpr const char* kType = "NsLib.ResMgr.AssetInfo";
    const HookTesting::SlotCase cases[] = {
        {kType, "_c__Hotfix_ctor", nullptr, "System.Void(System.String)"},
        {kType, "__Hotfix_get_IsVaild", nullptr, "System.Boolean()"},
        {kType, "__Hotfix_GetOrgAssetFileName_0", nullptr, "System.String(Engine.Object)"},
        {kType, "__Hotfix_GetOrgAssetFileName_1", nullptr, "System.String(System.Int32)"},
        {kType, "__Hotfix_ContainsOrgAsset_0", nullptr, "System.Boolean(Engine.Object)"},
        {kType, "__Hotfix__AddDependFile", nullptr, "System.Void(System.String,System.Int32)"},
        {kType, "__Hotfix_Load", nullptr, "System.Boolean()"},
        {kType, "__Hotfix_LoadAsync", nullptr, "System.Boolean(NsLib.ResMgr.TaskList,System.Int32)"},
        {kType, "__Hotfix_OnLocalAsyncResult", nullptr, "System.Void(NsLib.ResMgr.ITask)"},
        {kType, "__Hotfix_UnUsed", nullptr, "System.Void(System.Boolean)"},
        {"NsLib.ResMgr.AssetBundleCache", "__Hotfix_Create", nullptr,
         "NsLib.ResMgr.AssetBundleCache(NsLib.ResMgr.AssetInfo)"},
    };
    HookTesting::ExpectSlotsFiled(cases);
}

}  // namespace
}  // namespace NsLib::ResMgr

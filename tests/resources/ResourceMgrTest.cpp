/*
 * Tests the resource manager against a fake bundle loader and the resources provided by the shared
 * fixture. They follow a request from the manager to a loader, and an instance from its creation
 * to the moment its reference on the template is given back. Time moves only when a test calls
 * Tick, Frame or the application's Step, so the tests can look at the state between a request and
 * its effect. Scene loading, the sweep of unused assets, quitting and the level tasks are covered
 * in the same way. The manager is a singleton that is reset after each test.
 */
#include "resources/ResourceMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/LogMgr.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TextAsset.h"
#include "resources/LevelLoadTask.h"
#include "resources/ResInstDelayDestroy.h"
#include "resources/ResInstDestroy.h"
#include "tests/foundation/SingletonReset.h"
#include "tests/resources/ResourceTestSupport.h"

namespace {

using Engine::Ptr;
using Engine::WorldObject;
using NsLib::ResMgr::IResourceLoader;
using NsLib::ResMgr::LevelLoadTask;
using NsLib::ResMgr::ResInstDelayDestroy;
using NsLib::ResMgr::ResInstDestroy;
using ResourceTesting::ResourceCacheType;

// The prefab that most instance tests share; TemplateRefs() reads the reference count of this
// template.
constexpr const char* cHero = "resources/Units/Hero.prefab";

// A bundle loader that knows a few texts and hands out a destroyed template; nothing else.
class FakeBundleLoader final : public IResourceLoader {
public:
    // The shared pointer keeps owning the object after Destroy, so LoadPrefab below returns
    // something that is not null and still unusable. A manager that tested only for null would
    // take it as a hit.
    std::shared_ptr<WorldObject> destroyed = [] {
        auto object = WorldObject::CreateTemplate("Gone");
        Engine::Object::Destroy(Ptr<Engine::Object>(object.get()));
        return object;
    }();

    // From here on the overrides refuse in the way their return type allows: false, null or
    // nullopt. The exceptions are LoadPrefab and LoadText, the two calls that the bundle test
    // makes.
    bool OnSceneLoad(const std::string&) override { return false; }
    bool OnSceneLoadAsync(const std::string&, const OnSceneEnd&, int32_t) override { return false; }
    bool OnSceneClose(const std::string&) override { return false; }
    std::shared_ptr<Engine::Font> LoadFont(const std::string&, ResourceCacheType) override { return nullptr; }
    bool LoadFontAsync(const std::string&, ResourceCacheType, const OnProgress&, int32_t) override {
        return false;
    }
    std::shared_ptr<WorldObject> LoadPrefab(const std::string&, ResourceCacheType) override {
        return destroyed;
    }
    bool LoadPrefabAsync(const std::string&, ResourceCacheType, const OnProgress&, int32_t) override {
        return false;
    }
    std::shared_ptr<Engine::Material> LoadMaterial(const std::string&, ResourceCacheType) override {
        return nullptr;
    }
    bool LoadMaterialAsync(const std::string&, ResourceCacheType, const OnProgress&, int32_t) override {
        return false;
    }
    std::shared_ptr<Engine::Texture> LoadTexture(const std::string&, ResourceCacheType) override {
        return nullptr;
    }
    bool LoadTextureAsync(const std::string&, ResourceCacheType, const OnProgress&, int32_t) override {
        return false;
    }
    std::shared_ptr<Engine::AudioClip> LoadAudioClip(const std::string&, ResourceCacheType) override {
        return nullptr;
    }
    bool LoadAudioClipAsync(const std::string&, ResourceCacheType, const OnProgress&, int32_t) override {
        return false;
    }
    std::optional<std::string> LoadText(const std::string& fileName, ResourceCacheType) override {
        if (fileName == "resources/Configs/role.RoleConfig.json") {
            return "from the bundle";
        }
        // An engaged optional counts as an answer whatever the text is, whereas the nullopt below
        // means that this loader does not have the file.
        if (fileName == "resources/Configs/blank.txt") {
            return "";
        }
        return std::nullopt;
    }
    std::optional<Bytes> LoadBytes(const std::string&, ResourceCacheType) override { return std::nullopt; }
    bool LoadTextAsync(const std::string&, ResourceCacheType, const OnProgress&, int32_t) override {
        return false;
    }
    std::shared_ptr<Engine::RuntimeAnimatorController> LoadAniController(const std::string&,
                                                                         ResourceCacheType) override {
        return nullptr;
    }
    bool LoadAniControllerAsync(const std::string&, ResourceCacheType, const OnProgress&, int32_t) override {
        return false;
    }
    std::shared_ptr<Engine::AnimationClip> LoadAnimationClip(const std::string&, ResourceCacheType) override {
        return nullptr;
    }
    bool LoadAnimationClipAsync(const std::string&, ResourceCacheType, const OnProgress&, int32_t) override {
        return false;
    }
    std::shared_ptr<Engine::Shader> LoadShader(const std::string&, ResourceCacheType) override {
        return nullptr;
    }
    bool LoadShaderAsync(const std::string&, ResourceCacheType, const OnProgress&, int32_t) override {
        return false;
    }
    std::optional<Sprites> LoadSprites(const std::string&) override { return std::nullopt; }
    bool LoadSpritesAsync(const std::string&, const OnSpritesProgress&, int32_t) override { return false; }
    std::shared_ptr<Engine::DataAsset> LoadDataAsset(const std::string&, ResourceCacheType) override {
        return nullptr;
    }
    bool LoadDataAssetAsync(const std::string&, ResourceCacheType, const OnProgress&, int32_t) override {
        return false;
    }
    std::shared_ptr<Engine::SpriteAtlas> LoadSpriteAtlas(const std::string&, ResourceCacheType) override {
        return nullptr;
    }
    std::shared_ptr<Engine::ShaderVariantCollection> LoadShaderVarCollection(const std::string&,
                                                                             ResourceCacheType) override {
        return nullptr;
    }
    bool LoadShaderVarCollectionAsync(const std::string&, ResourceCacheType, const OnProgress&,
                                      int32_t) override {
        return false;
    }
    std::shared_ptr<NsLib::ResMgr::AssetCache> CreateCache(const std::shared_ptr<Engine::Object>&,
                                                           const std::string&, std::type_index) override {
        return nullptr;
    }
};

// Adds to the shared fixture the clean-up that the manager needs, and a short way to read the
// template's count.
class ResourceMgrTest : public ResourceTesting::ResourceTest {
protected:
    // The order matters: the loader goes first, then the base fixture is taken down, and the
    // manager is reset last.
    void TearDown() override {
        Mgr().SetAssetLoader(nullptr);
        ResourceTest::TearDown();
        // A sweep started under this test's application never ends once it is gone.
        Testing::ResetSingleton<NsLib::ResMgr::ResourceMgr>();
    }

    // Asks the loader's cache and not the manager, so the count is seen independently of the code
    // under test. The temporary shared pointer lives until RefCount has returned, so the raw
    // pointer stays valid during the call.
    int TemplateRefs() const { return RefCount(Loader().FindCache<WorldObject>(cHero).get()); }
};

// The rule is that the bundle loader is asked first and the built-in resources step in only when
// it has nothing to offer.
TEST_F(ResourceMgrTest, TheBundleLoaderAnswersFirstAndOnlyMissingResultsFallBack) {
    Mgr().SetAssetLoader(std::make_unique<FakeBundleLoader>());
    EXPECT_EQ(Mgr().LoadText("resources/Configs/role.RoleConfig.json", ResourceCacheType::rctTemp),
              "from the bundle");
    EXPECT_EQ(Mgr().LoadText("resources/Configs/blank.txt", ResourceCacheType::rctTemp), "");
    // The fake knows no such file, so this text comes from the fallback. The next line asks for
    // one that neither side has.
    EXPECT_EQ(Mgr().LoadText("resources/Configs/empty.txt", ResourceCacheType::rctTemp), "");
    EXPECT_EQ(Mgr().LoadText("resources/Configs/none.txt", ResourceCacheType::rctTemp), std::nullopt);
    // A destroyed object from the bundle counts as none.
    const auto hero = Mgr().LoadPrefab(cHero, ResourceCacheType::rctTemp);
    ASSERT_TRUE(hero);
    // The fake's template is called Gone, so the name tells which of the two loaders supplied the
    // object.
    EXPECT_EQ(hero->Name(), "Hero");
}

// Follows one template's count through 2, 1, 2, 1 and 0. Creating an instance adds one; its
// destruction takes one away, whether the manager or the engine was asked to destroy it.
TEST_F(ResourceMgrTest, InstancesCountOnTheirTemplateUntilTheirDestructionIsReported) {
    const Ptr<WorldObject> first = Mgr().CreateWorldObject(cHero);
    const Ptr<WorldObject> second = Mgr().CreateWorldObject(cHero, {3, 0, 0}, Engine::Quaternion{});
    ASSERT_TRUE(first && second);
    // The watcher component is what ties the instance to its template's count.
    EXPECT_TRUE(first->GetComponent<ResInstDestroy>());
    EXPECT_EQ(second->GetTransform()->Position(), (Engine::Vector3{3, 0, 0}));
    EXPECT_EQ(first->GetComponent<Engine::Testing::TestMarker>()->tag, "hero");
    EXPECT_EQ(TemplateRefs(), 2);

    // Destroyed through the engine, behind the manager's back. The count stays at 2 until the
    // frame ends and the object really goes, and then the watcher reports it.
    Engine::Object::Destroy(first);
    EXPECT_EQ(TemplateRefs(), 2);
    Frame();
    EXPECT_FALSE(first);
    EXPECT_EQ(TemplateRefs(), 1);

    const Ptr<WorldObject> third = Mgr().CreateWorldObject(cHero);
    EXPECT_EQ(TemplateRefs(), 2);
    // Reported by the call and again by the watcher: counted down once.
    Mgr().DestroyInstWorldObj(third, true);
    // Gone without a frame in between, so true asks for immediate destruction here.
    EXPECT_FALSE(third);
    EXPECT_EQ(TemplateRefs(), 1);
    // The instances' references are what keeps the template: with none left, idle unloading takes it.
    Mgr().DestroyObject(Ptr<Engine::Object>(second), false);
    Frame();
    EXPECT_EQ(TemplateRefs(), 0);
    // Lets ten seconds pass for the idle template; the cache is looked up after one more tick.
    Tick(10.0f);
    Tick();
    EXPECT_FALSE(Loader().FindCache<WorldObject>(cHero));
}

// This prefab is inactive when instantiated and stays so. Its reference must come back all the
// same, or the template could never be unloaded.
TEST_F(ResourceMgrTest, AnInstanceNeverShownStillGivesItsReferenceBack) {
    const Ptr<WorldObject> sleeper = Mgr().CreateWorldObject("resources/Units/Sleeper.prefab");
    ASSERT_TRUE(sleeper);
    EXPECT_FALSE(sleeper->ActiveSelf());
    // Found through the instance and held here, so that the count can still be read when the
    // instance is gone.
    const auto cache = Caches().FindInstWorldObjectCache(sleeper.Get());
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->RefCount(), 1);
    Engine::Object::DestroyImmediate(sleeper);
    EXPECT_EQ(cache->RefCount(), 0);
}

// The float argument is the lifetime in seconds, counted from the watcher's start and not from the
// creation.
TEST_F(ResourceMgrTest, DelayedWatchersDestroyTheirInstanceInTime) {
    const Ptr<WorldObject> inst = Mgr().CreateWorldObject(cHero, 1.0f);
    ASSERT_TRUE(inst->GetComponent<ResInstDelayDestroy>());
    EXPECT_EQ(TemplateRefs(), 1);
    // It starts in the first frame, at 0.5 s; due at 1.5 s.
    Frame(0.5f);
    // Now at 1.4 s, still short of 1.5 s. The next frame leads to 1.6 s and destroys the instance.
    Frame(0.9f);
    EXPECT_TRUE(inst);
    Frame(0.2f);
    EXPECT_FALSE(inst);
    EXPECT_EQ(TemplateRefs(), 0);
}

// A template that the manager did not load has no record to count on. It can still be
// instantiated, but the copy gets no watcher.
TEST_F(ResourceMgrTest, InstancesOfHeldTemplatesAreCountedOnlyWhenTheTemplateIsRecorded) {
    const auto plain = WorldObject::CreateTemplate("Plain");
    const Ptr<WorldObject> free =
        Mgr().InstantiateWorldObj(Ptr<WorldObject>(plain), {1, 1, 0}, Engine::Quaternion{});
    ASSERT_TRUE(free);
    EXPECT_FALSE(free->GetComponent<ResInstDestroy>());
    EXPECT_EQ(free->GetTransform()->Position(), (Engine::Vector3{1, 1, 0}));
    {
        // The capture is limited to this block. CreateWorldObject does return an instance for an
        // unrecorded template, but unlike InstantiateWorldObj it is expected to log a message.
        Engine::LogCapture log;
        EXPECT_TRUE(Mgr().CreateWorldObject(Ptr<WorldObject>(plain)));
        EXPECT_TRUE(log->Contains("_OnCreateWorldObject: not call Load WorldObject"));
    }

    const auto hero = Mgr().LoadPrefab(cHero, ResourceCacheType::rctTemp);
    const Ptr<WorldObject> counted = Mgr().InstantiateWorldObj(Ptr<WorldObject>(hero));
    EXPECT_TRUE(counted->GetComponent<ResInstDestroy>());
    // Exactly 1: the instance is counted, while loading the template as rctTemp left no reference
    // of its own.
    EXPECT_EQ(TemplateRefs(), 1);
    // A null template gives a null instance.
    EXPECT_FALSE(Mgr().InstantiateWorldObj(Ptr<WorldObject>()));
}

// The count must end at 1 and not at 2: the reference taken by the load passes to the instance and
// is not added to another one.
TEST_F(ResourceMgrTest, AsyncCreationHandsOverTheLoadsReferenceToTheInstance) {
    std::vector<Ptr<WorldObject>> finished;
    int running = 0;
    ASSERT_TRUE(Mgr().CreateWorldObjectAsync(
        cHero,
        [&](float, bool done, const Ptr<WorldObject>& inst) {
            if (done) {
                finished.push_back(inst);
            } else {
                ++running;
            }
        },
        0));
    // One tick yields one progress report without an instance. The frame after it completes the
    // load.
    Tick();
    EXPECT_EQ(running, 1);
    EXPECT_TRUE(finished.empty());
    Frame();
    ASSERT_EQ(finished.size(), 1u);
    ASSERT_TRUE(finished[0]);
    EXPECT_TRUE(finished[0]->GetComponent<ResInstDestroy>());
    EXPECT_EQ(TemplateRefs(), 1);
    // The path is cHero without its leading folder, and it is refused at the call itself, so no
    // callback is needed.
    EXPECT_FALSE(Mgr().CreatePrefabAsync("Units/Hero.prefab", {}, 0));
}

TEST_F(ResourceMgrTest, ReleasingInstancesAndUnrecordedObjects) {
    const Ptr<WorldObject> inst = Mgr().CreateWorldObject(cHero);
    // With true, an instance is left alone: it stays alive and its count stays at 1.
    Mgr().DestroyObject(Ptr<Engine::Object>(inst), true);
    EXPECT_TRUE(inst);
    EXPECT_EQ(TemplateRefs(), 1);
    // Handing over the transform releases the whole object. Here the count drops within the call,
    // but the object lives until the end of the frame, whereas after a plain engine Destroy both
    // wait for the frame.
    Mgr().DestroyObject(Ptr<Engine::Object>(inst->GetTransform()), false);
    EXPECT_EQ(TemplateRefs(), 0);
    EXPECT_TRUE(inst);
    Frame();
    EXPECT_FALSE(inst);

    // Not recorded: only unloading with the asset does anything.
    auto loose = std::make_shared<Engine::TextAsset>("loose");
    EXPECT_FALSE(Mgr().UnLoadOrgObject(Ptr<Engine::Object>(loose), false));
    // The flag decides: false reports that nothing was done, true unloads the data and reports
    // success. The asset object itself is not destroyed by this.
    EXPECT_TRUE(Mgr().UnLoadOrgObject(Ptr<Engine::Object>(loose), true));
    EXPECT_FALSE(loose->IsDataLoaded());
    Mgr().DestroyObject(Ptr<Engine::Object>(loose), false);
    EXPECT_FALSE(loose->IsDestroyed());
    Frame();
    EXPECT_TRUE(loose->IsDestroyed());
}

// The first flag tells whether the scene is added to the open ones, the second whether it may
// activate by itself.
TEST_F(ResourceMgrTest, HeldSceneActivationStopsTheCallbacksAtNinetyPercent) {
    std::vector<float> progress;
    std::shared_ptr<Engine::SceneLoadOperation> operation;
    Engine::LogCapture log;
    ASSERT_TRUE(Mgr().LoadSceneAsync(
        "Main", false,
        [&](const std::shared_ptr<Engine::SceneLoadOperation>& opr, bool) {
            operation = opr;
            progress.push_back(opr->Progress());
        },
        false, 0));
    EXPECT_TRUE(log->Contains("Loading Resources Scene: Main"));
    // Three rounds, yet only two reports are expected below: progress stops at 0.9 while
    // activation is held, and the callback is not repeated for it.
    for (int i = 0; i < 3; ++i) {
        Tick();
        Frame();
    }
    ASSERT_TRUE(operation);
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.9f}));
    EXPECT_EQ(Engine::SceneManager::SceneCount(), 0);
    // Releasing the hold completes the operation in the next frame, but the callback is not called
    // again. The caller has to watch the operation it was given.
    operation->SetAllowSceneActivation(true);
    Frame();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(progress.size(), 2u);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name, "Main");

    std::vector<bool> finished;
    // Added to Main with activation allowed: one frame is enough, the callback comes once with
    // done set, and two scenes are open.
    ASSERT_TRUE(Mgr().LoadSceneAsync(
        "Battle", true, [&](const auto&, bool done) { finished.push_back(done); }, true, 0));
    Frame();
    EXPECT_EQ(finished, (std::vector<bool>{true}));
    EXPECT_EQ(Engine::SceneManager::SceneCount(), 2);
    Mgr().CloseScene("Battle");
    EXPECT_EQ(Engine::SceneManager::SceneCount(), 1);

    // An unknown scene is refused at the call, by the asynchronous and the synchronous path alike.
    EXPECT_FALSE(Mgr().LoadSceneAsync("Nowhere", true, {}, true, 0));
    EXPECT_FALSE(Mgr().LoadScene("Nowhere", true));
    EXPECT_TRUE(Mgr().LoadScene("Battle", true));
}

// The first call starts a sweep that lasts until the next frame. The stray asset is tracked only
// after that, so the second call would free it if it began a sweep of its own.
TEST_F(ResourceMgrTest, OneSweepOfUnusedAssetsRunsAtATime) {
    Mgr().UnloadUnUsed();
    auto stray = std::make_shared<Engine::TextAsset>("stray");
    Engine::Resources::Track(stray);
    const Engine::TextAsset* address = stray.get();
    // Watches the asset without keeping it alive. After the reset below, only the engine's
    // tracking still holds it.
    const std::weak_ptr<Engine::TextAsset> weak = stray;
    stray.reset();
    Mgr().UnloadUnUsed();
    EXPECT_FALSE(weak.expired());
    EXPECT_TRUE(Engine::Resources::IsTracked(*address));
    Frame();
    // The earlier sweep ended with the frame, so this call starts a new one, and the stray is
    // freed before the call returns.
    Mgr().UnloadUnUsed();
    EXPECT_TRUE(weak.expired());
}

TEST_F(ResourceMgrTest, AfterQuitLoadsStillLoadButNothingIsDestroyedAtTheEndOfTheFrame) {
    // Quitting is for good, so it runs in a child process: a fresh one, as worker threads of earlier
    // tests (the manifest's worker parse) would not survive a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The checks are folded into the exit code, since failed expectations in the child would not
    // reach this process. After quitting, an instance can still be created and its count goes back
    // to 0, but the object is still there after a further step.
    EXPECT_EXIT(
        {
            Mgr().OnApplicationQuit();
            const Ptr<WorldObject> inst = Mgr().CreateWorldObject(cHero);
            Mgr().DestroyObject(Ptr<Engine::Object>(inst), false);
            m_app->Step(0.1f);
            const bool ok = Mgr().IsQuitApp() && inst && TemplateRefs() == 0;
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A task signals its outcome twice: through its own state and through the callback, as a progress
// and a code of 1 for success, 0 for still loading and -1 for failure.
TEST_F(ResourceMgrTest, LevelLoadTasksReportThroughTheirResultAndCallback) {
    std::vector<std::pair<float, int>> reports;
    const LevelLoadTask::OnProgress record = [&](float progress, int32_t state) {
        reports.emplace_back(progress, state);
    };

    // Fails in its constructor, before Process is called, and leaves no entry in the reports.
    LevelLoadTask empty("", false, false, record);
    EXPECT_TRUE(empty.IsFail());

    LevelLoadTask sync("Main", false, false, record);
    sync.Process();
    EXPECT_TRUE(sync.IsOk());
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name, "Main");
    LevelLoadTask missing("Nowhere", true, false, record);
    missing.Process();
    EXPECT_TRUE(missing.IsFail());

    // An asynchronous task is polled: the first Process starts the load and reports 0, and the one
    // after the frame finds it finished and reports 1.
    LevelLoadTask async("Battle", true, true, record);
    async.Process();
    EXPECT_TRUE(async.IsDoing());
    Frame();
    async.Process();
    EXPECT_TRUE(async.IsOk());
    LevelLoadTask asyncMissing("Nowhere", true, true, record);
    asyncMissing.Process();
    EXPECT_TRUE(asyncMissing.IsFail());
    // In order: Main, the missing scene, Battle twice, and the missing scene loaded
    // asynchronously.
    EXPECT_EQ(reports,
              (std::vector<std::pair<float, int>>{{1.0f, 1}, {0.0f, -1}, {0.0f, 0}, {1.0f, 1}, {0.0f, -1}}));
}

}  // namespace

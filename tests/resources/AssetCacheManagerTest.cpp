/*
 * Exercises the cache manager with a simulated clock and a simulated memory reading, so that idle
 * times and memory limits are exact. Caches move between a temporary, a used and an unused list as
 * references come and go, and each tick of the timer walks these lists and unloads what is due.
 * Test caches write every release into a shared log, and its order is what most tests compare. The
 * manager is a singleton that outlives the tests, so SetUp and TearDown empty it and put back the
 * global hooks.
 */
#include "resources/AssetCacheManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/EventDispatch.h"
#include "foundation/TimerMgr.h"
#include "platform/engine/Application.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Log.h"
#include "platform/engine/Profiler.h"
#include "resources/ResourceAssetCache.h"

namespace {

using NsLib::ResMgr::AssetCache;
using NsLib::ResMgr::AssetCacheManager;
using CachePtr = AssetCacheManager::CachePtr;

// Records its unloads; releasing it gives back the references it holds on its dependency, as a
// bundle's cache does.
class TestCache : public AssetCache {
public:
    TestCache(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    std::shared_ptr<AssetCache> dependency;
    // Number of references on the dependency that are given back in one step when this cache is
    // released.
    int dependencyWeight = 0;

protected:
    void OnUnLoad() override { Release("unload"); }
    void OnUnUsed() override { Release("unused"); }
    void OnUnloadAsset(Engine::Object&) override { m_log.push_back("asset " + m_name); }

private:
    // Logs first and releases the dependency second, so the log shows the owner before whatever
    // its release sets free. The call goes back into the manager while the manager is still busy
    // unloading this cache.
    void Release(const std::string& how) {
        m_log.push_back(how + " " + m_name);
        if (dependency) {
            AssetCacheManager::Instance().CacheDecRefCount(dependency, dependencyWeight, true);
        }
    }

    std::string m_name;
    std::vector<std::string>& m_log;
};

class AssetCacheManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // The probe reads the member on each call, so a test changes the reported memory by
        // assigning to it. The earlier probe is kept for TearDown.
        previousProbe = Engine::Profiler::SetReservedMemoryProbe([this] { return memory; });
        Start(Engine::RuntimePlatform::Android);
    }

    void Start(Engine::RuntimePlatform platform) {
        // Destroyed first, because the assignment further down would otherwise build the new
        // application while the old one still exists.
        app.reset();
        Engine::Settings settings;
        const auto root = std::filesystem::temp_directory_path() / "tavrix-asset-cache-test";
        settings.dataPath = root / "data";
        settings.persistentDataPath = root / "persistent";
        settings.streamingAssetsPath = root / "streaming";
        settings.temporaryCachePath = root / "temp";
        settings.platform = platform;
        settings.clock = [this] { return now; };
        app = std::make_unique<Engine::Application>(settings);
        // Drops what an earlier Start in the same test left behind, including caches that still
        // have references. The entries this writes are removed by the clear() at the end.
        Mgr().AutoUpdateClear(false);
        // Let the memory-clear pause of earlier tests run out.
        Tick(20.0);
        log.clear();
    }

    void TearDown() override {
        // Has to happen while the fixture is alive: caches still registered write to its log when
        // they are released. The probe and the clock also point into the fixture and go away with
        // the next two steps.
        Mgr().AutoUpdateClear(false);
        Engine::Profiler::SetReservedMemoryProbe(previousProbe);
        app.reset();
    }

    static AssetCacheManager& Mgr() { return AssetCacheManager::Instance(); }

    // Moves the clock and the timers by the same amount. Idle time is measured on the clock, while
    // ScaleTick is what runs the walks, so moving just one of them has a different effect, which
    // one test uses on purpose.
    void Tick(double seconds) {
        now += seconds;
        TimerMgr::Instance().ScaleTick(static_cast<float>(seconds));
    }

    CachePtr MakeCache(const std::string& name) { return std::make_shared<TestCache>(name, log); }

    // A cache recorded with one loaded object, without references.
    CachePtr Loaded(const std::string& name) {
        auto cache = MakeCache(name);
        auto object = std::make_shared<Engine::Asset>(name);
        // The manager is handed a raw pointer, so the fixture owns the object for the rest of the
        // test. Tests also use back() to look up the latest one.
        objects.push_back(object);
        Mgr()._OnLoadObject(object.get(), cache);
        return cache;
    }

    std::vector<std::string> log;
    std::vector<std::shared_ptr<Engine::Object>> objects;
    double now = 100.0;
    uint64_t memory = 0;
    Engine::Profiler::MemoryProbe previousProbe;
    std::unique_ptr<Engine::Application> app;
};

TEST_F(AssetCacheManagerTest, ReleasedCacheUnloadsTenSecondsAfterItsLastUse) {
    auto cache = MakeCache("tex");
    auto texture = std::make_shared<Engine::Asset>("tex");
    Mgr()._AddOrUpdateUsedList(cache, 1);
    Mgr()._OnLoadObject(texture.get(), cache);
    EXPECT_EQ(Mgr().UsedCacheCount(), 1);

    Tick(1.0);
    Mgr().CacheDecRefCount(cache, 1, true);
    // Unreferenced, it waits on the used list until a walk moves it.
    EXPECT_EQ(Mgr().UsedCacheCount(), 1);
    Tick(0.5);
    EXPECT_EQ(Mgr().NotUsedCacheCount(), 1);
    // Idle time counts from the release and not from the move between the lists: 0.5 + 9.4 = 9.9
    // seconds leave the cache in place, and the next 0.1 completes the ten.
    Tick(9.4);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Mgr().FindOrgObjCache(texture.get()), cache);
    Tick(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"unload tex"}));
    EXPECT_EQ(Mgr().FindOrgObjCache(texture.get()), nullptr);
    EXPECT_FALSE(Mgr().IsRegistered(cache.get()));
    EXPECT_EQ(Mgr().AllBunldeCnt(), 0);
}

TEST_F(AssetCacheManagerTest, WalksExamineFiveCachesPerListPerTick) {
    for (int i = 0; i < 12; ++i) {
        Loaded("c" + std::to_string(i));
    }
    // Moves the clock alone, so no walk runs yet and all twelve caches become due at the same
    // moment.
    now += 10.0;
    std::vector<int> left;
    for (int i = 0; i < 3; ++i) {
        // A step of zero seconds still runs one walk. Five caches go each time: 12 - 5 = 7, 7 - 5
        // = 2, and the last walk takes the remaining two.
        TimerMgr::Instance().ScaleTick(0.0f);
        left.push_back(Mgr().NotUsedCacheCount());
    }
    EXPECT_EQ(left, (std::vector<int>{7, 2, 0}));
    // Oldest first.
    EXPECT_EQ(log.front(), "unload c0");
    EXPECT_EQ(log.back(), "unload c11");

    std::vector<CachePtr> used;
    for (int i = 0; i < 7; ++i) {
        used.push_back(MakeCache("u" + std::to_string(i)));
        Mgr()._AddOrUpdateUsedList(used.back(), 1);
        // Seven caches without references now stand on the used list, since giving back a
        // reference does not move them by itself.
        Mgr().CacheDecRefCount(used.back(), 1, true);
    }
    // One walk moves five of the seven. They stay on the unused list, because no time has passed
    // since their last use.
    Tick(0.0);
    EXPECT_EQ(Mgr().UsedCacheCount(), 2);
    EXPECT_EQ(Mgr().NotUsedCacheCount(), 5);
}

TEST_F(AssetCacheManagerTest, TouchingALoadedObjectRestartsItsIdleTime) {
    auto cache = MakeCache("a");
    auto object = std::make_shared<Engine::Asset>("a");
    Mgr()._OnLoadObject(object.get(), cache);
    Tick(6.0);
    // The object is already recorded with cache "a", so the cache passed here is not adopted; the
    // call just renews the time of last use.
    Mgr()._OnLoadObject(object.get(), MakeCache("ignored"));
    Tick(6.0);
    EXPECT_TRUE(log.empty());
    // Sixteen seconds after the load but ten after the touch, 6 + 4, which is when the cache goes.
    Tick(4.0);
    EXPECT_EQ(log, (std::vector<std::string>{"unload a"}));
}

TEST_F(AssetCacheManagerTest, MemoryLimitClearsEveryUnreferencedCache) {
    struct Case {
        Engine::RuntimePlatform platform;
        uint64_t memory;
        bool cleared;
    };
    const Case cases[] = {
        {Engine::RuntimePlatform::Android, AssetCacheManager::cCacheMemoryLimit, true},
        {Engine::RuntimePlatform::Android, AssetCacheManager::cCacheMemoryLimit - 1, false},
        // The editor counts half of what it holds.
        {Engine::RuntimePlatform::WindowsEditor, AssetCacheManager::cCacheMemoryLimit, false},
        {Engine::RuntimePlatform::WindowsEditor, 2ull * AssetCacheManager::cCacheMemoryLimit, true},
    };
    // The limit itself already clears, while one byte less does not. In the editor the reported
    // memory is halved first, so it takes twice the limit to reach the same point.
    for (const Case& c : cases) {
        Start(c.platform);
        auto held = MakeCache("held");
        Mgr()._AddOrUpdateUsedList(held, 1);
        Loaded("a");
        Loaded("b");
        memory = c.memory;
        // Far too short for the ten-second idle rule, so a cache that is gone after this was
        // removed because of the memory reading.
        Tick(0.1);
        EXPECT_EQ(Mgr().NotUsedCacheCount(), c.cleared ? 0 : 2) << c.memory;
        EXPECT_TRUE(Mgr().IsRegistered(held.get()));
        // Set back before the next Start, whose Tick(20.0) would otherwise run with this case's
        // reading still in place.
        memory = 0;
    }
}

TEST_F(AssetCacheManagerTest, MemoryClearWaitsTenSecondsBeforeTheNextCheck) {
    memory = AssetCacheManager::cCacheMemoryLimit;
    Loaded("first");
    // The first clear happens here and begins the pause. The reading stays at the limit for the
    // whole test, so the pause alone holds back the second clear.
    Tick(0.1);
    ASSERT_EQ(log, (std::vector<std::string>{"unload first"}));
    auto cache = MakeCache("second");
    auto object = std::make_shared<Engine::Asset>("second");
    Mgr()._OnLoadObject(object.get(), cache);
    for (int i = 0; i < 9; ++i) {
        Tick(1.0);
        // Keeps the idle rule away; only the memory check may remove it.
        Mgr()._OnLoadObject(object.get(), cache);
    }
    EXPECT_EQ(log.size(), 1u);
    // Completes the ten seconds after the first clear. The cache was touched one second ago, so
    // the idle rule cannot be what removes it.
    Tick(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"unload first", "unload second"}));
}

TEST_F(AssetCacheManagerTest, InstancesCountOnTheirTemplateOnce) {
    auto cache = MakeCache("prefab");
    auto prefab = std::make_shared<Engine::Asset>("prefab");
    Mgr()._OnLoadObject(prefab.get(), cache);
    auto instance = std::make_shared<Engine::Object>("instance");
    // Must exist before the refused calls below, as their error messages are looked up in it.
    Engine::LogCapture capture;

    EXPECT_TRUE(Mgr()._OnCreateWorldObject(instance.get(), prefab.get()));
    EXPECT_EQ(cache->RefCount(), 1);
    EXPECT_EQ(Mgr().FindInstWorldObjectCache(instance.get()), cache);
    // A second registration of the same instance is refused and must not add a reference; the
    // count is checked again after all the refused calls.
    EXPECT_FALSE(Mgr()._OnCreateWorldObject(instance.get(), prefab.get()));
    EXPECT_TRUE(capture->Contains("[Error]_OnCreateWorldObject: instObj's Id is exist"));
    auto stranger = std::make_shared<Engine::Asset>("stranger");
    auto other = std::make_shared<Engine::Object>("other");
    // The template was never passed to _OnLoadObject, so there is no cache on which the instance
    // could be counted.
    EXPECT_FALSE(Mgr()._OnCreateWorldObject(other.get(), stranger.get()));
    EXPECT_TRUE(capture->Contains("[Error]_OnCreateWorldObject: not call Load WorldObject"));
    EXPECT_FALSE(Mgr()._OnCreateWorldObject(nullptr, prefab.get()));
    EXPECT_EQ(cache->RefCount(), 1);

    auto second = std::make_shared<Engine::Object>("second");
    Mgr()._OnCreateWorldObject(second.get(), prefab.get());
    Mgr()._OnDestroyWorldObject(instance->GetInstanceID());
    // Repeated on purpose. The first call took the instance off the record, so this one changes
    // nothing: two instances less one leave a count of 1.
    Mgr()._OnDestroyWorldObject(instance->GetInstanceID());
    EXPECT_EQ(cache->RefCount(), 1);
    Mgr()._OnDestroyWorldObject(second->GetInstanceID());
    EXPECT_EQ(cache->RefCount(), 0);
    // Giving back more references than there are stops at zero and does not go negative.
    Mgr().CacheDecRefCount(cache, 5, true);
    EXPECT_EQ(cache->RefCount(), 0);
}

TEST_F(AssetCacheManagerTest, TemporaryCacheLivesOneTickUnlessReferenced) {
    auto dropped = MakeCache("dropped");
    auto kept = MakeCache("kept");
    Mgr()._AddTempAsset(dropped);
    Mgr()._AddTempAsset(kept);
    // Adding the same cache twice has no further effect: the single reference taken below is
    // enough to end its temporary state.
    Mgr()._AddTempAsset(kept);
    // Taking a reference moves the cache from the temporary list to the used one. A cache the
    // manager does not know is refused with false, as the second call shows.
    EXPECT_TRUE(Mgr().CacheAddRefCount(kept, 1, true));
    EXPECT_FALSE(Mgr().IsTempAsset(kept.get()));
    EXPECT_FALSE(Mgr().CacheAddRefCount(MakeCache("unknown"), 1, true));
    Tick(0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"unload dropped"}));
    EXPECT_FALSE(Mgr().IsTempAsset(dropped.get()));
    EXPECT_TRUE(Mgr().IsRegistered(kept.get()));
    EXPECT_EQ(Mgr().UsedCacheCount(), 1);
}

TEST_F(AssetCacheManagerTest, ClearUnUsedFollowsReleasedDependencies) {
    auto shared = MakeCache("shared");
    // The cast is valid because MakeCache creates nothing but TestCache objects; the derived type
    // is needed to set the dependency.
    auto top = std::static_pointer_cast<TestCache>(MakeCache("top"));
    Mgr()._AddOrUpdateUsedList(shared, 2);
    Mgr()._AddOrUpdateUsedList(top, 1);
    top->dependency = shared;
    top->dependencyWeight = 2;
    auto keeper = MakeCache("keeper");
    Mgr()._AddOrUpdateUsedList(keeper, 1);

    Mgr().CacheDecRefCount(top, 1, true);
    // One call has to follow the chain. Unloading top gives back 2 references on shared, whose
    // count falls from 2 to 0, and shared must then go in the same pass without waiting for a
    // tick.
    Mgr().ClearUnUsed(false);
    EXPECT_EQ(log, (std::vector<std::string>{"unload top", "unload shared"}));
    EXPECT_EQ(Mgr().AllBunldeCnt(), 1);
    EXPECT_TRUE(Mgr().IsRegistered(keeper.get()));
}

TEST_F(AssetCacheManagerTest, RemoveCacheRaisesStartAndEndAroundTheUnload) {
    auto cache = Loaded("evt");
    // A wrong argument is logged as "?", so the one comparison of the log checks both the order of
    // the events and the cache they carry. The handlers are kept in variables because RemoveEvent
    // needs them again.
    const EventDispatch::Handler<CachePtr> start = [&](CachePtr c) {
        log.push_back(c == cache ? "start" : "?");
    };
    const EventDispatch::Handler<CachePtr> end = [&](CachePtr c) { log.push_back(c == cache ? "end" : "?"); };
    EventDispatch::Instance().AddEvent(AssetCacheManager::_Event_CACHEDESTROY_START, start);
    EventDispatch::Instance().AddEvent(AssetCacheManager::_EVENT_CACHEDESTROY_END, end);
    Mgr()._Unload(cache, false);
    // The handlers refer to locals of this test by reference and must be gone before it returns.
    EventDispatch::Instance().RemoveEvent(AssetCacheManager::_Event_CACHEDESTROY_START, start);
    EventDispatch::Instance().RemoveEvent(AssetCacheManager::_EVENT_CACHEDESTROY_END, end);
    // With false as its second argument, _Unload ends in OnUnUsed; the timed unloads in the other
    // tests end in OnUnLoad.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "unused evt", "end"}));
    EXPECT_EQ(Mgr().AllBunldeCnt(), 0);
    EXPECT_EQ(Mgr().FindOrgObjCache(objects.back().get()), nullptr);
}

TEST_F(AssetCacheManagerTest, AutoUpdateClearEmptiesEverythingInListOrder) {
    auto temp = MakeCache("temp");
    Mgr()._AddTempAsset(temp);
    Loaded("idle");
    auto used = MakeCache("used");
    Mgr()._AddOrUpdateUsedList(used, 3);
    Mgr().AutoUpdateClear(false);
    // References do not protect a cache here: "used" held three and is released like the others,
    // with its count set to 0.
    EXPECT_EQ(log, (std::vector<std::string>{"unused temp", "unused idle", "unused used"}));
    EXPECT_EQ(Mgr().AllBunldeCnt(), 0);
    EXPECT_EQ(used->RefCount(), 0);
    EXPECT_FALSE(Mgr().IsTempAsset(temp.get()));
    EXPECT_EQ(Mgr().FindOrgObjCache(objects.back().get()), nullptr);
}

TEST_F(AssetCacheManagerTest, UnloadingABuiltInAssetRemovesItsCache) {
    using NsLib::ResMgr::ResourceAssetCache;
    auto texture = std::make_shared<Engine::Asset>("tex");
    auto cache = ResourceAssetCache::Create(texture, "resources/ui/tex.png", typeid(Engine::Asset));
    Mgr()._AddOrUpdateUsedList(cache, 2);
    Mgr()._OnLoadObject(texture.get(), cache);
    // Remembered so that the check can be on the difference, as the pool may already hold caches
    // from earlier use.
    const int pooled = ResourceAssetCache::GetPoolCount();

    // The asset is unloaded although the cache still has two references, and its cache leaves the
    // manager with it.
    Mgr()._OnUnloadAsset(cache, texture.get());
    EXPECT_FALSE(texture->IsDataLoaded());
    EXPECT_FALSE(Mgr().IsRegistered(cache.get()));
    EXPECT_EQ(Mgr().FindOrgObjCache(texture.get()), nullptr);
    // The cache went back to the pool and was reset on the way. The local pointer still refers to
    // it, which is how the empty target and the zero count can be seen.
    EXPECT_EQ(ResourceAssetCache::GetPoolCount(), pooled + 1);
    EXPECT_EQ(cache->Target(), nullptr);
    EXPECT_EQ(cache->RefCount(), 0);
}

}  // namespace

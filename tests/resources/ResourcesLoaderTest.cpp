#include "resources/ResourcesLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "foundation/LogMgr.h"
#include "platform/engine/Log.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/TextAsset.h"
#include "tests/resources/ResourceTestSupport.h"

namespace {

using NsLib::ResMgr::ResourcesLoader;
using ResourceTesting::ResourceCacheType;

struct NameCase {
    std::string name;
    bool accepted;
    std::string path;
};

TEST(ResourcesLoaderNameRuleTest, CutsTheNameDownToTheStorePath) {
    const NameCase cases[] = {
        {"resources/@dll/tavrixhotfix.bytes", true, "@dll/tavrixhotfix"},
        {"resources/UI/a.b/Icon", true, "UI/a"},
        {"resources/UI/Icon", true, "resources/UI/Icon"},
        {"x/Resources/UI/Icon.png", true, "UI/Icon"},
        {"RESOURCES/ui.png", true, "ui"},
        {"a.b/resources/x", true, "x"},
        {"a.b/resources/x.y", true, "x"},
        {"resources/", true, "resources/"},
        {"UI/Icon.png", false, "UI/Icon.png"},
        {"", false, ""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        EXPECT_EQ(ResourcesLoader::IsResLoaderFileName(name), c.accepted);
        EXPECT_EQ(name, c.path);
    }
}

class ResourcesLoaderTest : public ResourceTesting::ResourceTest {};

TEST_F(ResourcesLoaderTest, TempLoadsComeFromTheCacheMapAndRefreshTheIdleTime) {
    const std::string name = "resources/Configs/role.RoleConfig.json";
    const auto first = Loader().LoadText(name, ResourceCacheType::rctTemp);
    ASSERT_EQ(first, "hello table");
    const auto asset = Loader().FindCache<Engine::TextAsset>(name);
    ASSERT_TRUE(asset);
    EXPECT_EQ(RefCount(asset.get()), 0);
    // The store would now hand out a fresh object; the loader must not ask it.
    Engine::Resources::UnloadAsset(Engine::Ptr<Engine::Object>(asset));
    Tick(5.0f);
    Loader().LoadBytes(name, ResourceCacheType::rctTemp);
    EXPECT_EQ(Loader().FindCache<Engine::TextAsset>(name), asset);
    EXPECT_FLOAT_EQ(Caches().FindOrgObjCache(asset.get())->LastUsedTime(), static_cast<float>(m_now));
}

// Two loads count two references on one cache; a release counts one down, and a release that unloads
// the data drops the cache although a reference remains.
TEST_F(ResourcesLoaderTest, CallerHeldLoadsCountEachReferenceUntilReleased) {
    const struct {
        const char* what;
        bool secondReleaseUnloads;
        int refsAtTheEnd;  // -1: no cache records the texture any more
        bool dataLoaded;
    } cases[] = {
        {"two plain releases", false, 0, true},
        {"a release, then one that unloads", true, -1, false},
    };
    const std::string name = "resources/UI/Icons.png";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto texture = Mgr().LoadTexture(name, ResourceCacheType::rctRefAdd);
        ASSERT_TRUE(texture);
        EXPECT_EQ(Mgr().LoadTexture(name, ResourceCacheType::rctRefAdd), texture);
        EXPECT_EQ(RefCount(texture.get()), 2);
        Mgr().DestroyObject(Engine::Ptr<Engine::Object>(texture), false);
        EXPECT_EQ(RefCount(texture.get()), 1);
        Mgr().DestroyObject(Engine::Ptr<Engine::Object>(texture), c.secondReleaseUnloads);
        EXPECT_EQ(RefCount(texture.get()), c.refsAtTheEnd);
        EXPECT_EQ(texture->IsDataLoaded(), c.dataLoaded);
        EXPECT_EQ(static_cast<bool>(Loader().FindCache(name, typeid(Engine::Texture))), c.refsAtTheEnd >= 0);
        Mgr().OnAppExit(true);
        Engine::Resources::UnloadUnusedAssets();
    }
}

TEST_F(ResourcesLoaderTest, UnreferencedLoadsLastOneTickAndThenLeaveTheMap) {
    const std::string name = "resources/Units/Hero.prefab";
    const auto hero = Loader().LoadPrefab(name, ResourceCacheType::rctNone);
    ASSERT_TRUE(hero);
    ASSERT_TRUE(Loader().FindCache(name, typeid(Engine::WorldObject)));
    Tick();
    EXPECT_FALSE(Loader().FindCache(name, typeid(Engine::WorldObject)));
    EXPECT_EQ(Loader().CacheMapCount(), 0);
    // Gone from the map, the name is asked of the store again.
    Engine::Object::Destroy(Engine::Ptr<Engine::Object>(hero.get()));
    const auto again = Loader().LoadPrefab(name, ResourceCacheType::rctNone);
    ASSERT_TRUE(again);
    EXPECT_NE(again, hero);
}

TEST_F(ResourcesLoaderTest, EachSpriteHoldsOneReferenceOnItsTexture) {
    const auto sprites = Loader().LoadSprites("resources/UI/Icons.png");
    ASSERT_TRUE(sprites);
    ASSERT_EQ(sprites->size(), 3u);
    const auto& texture = sprites->front()->GetTexture();
    EXPECT_EQ(RefCount(texture.get()), 3);
    EXPECT_EQ(Caches().FindOrgObjCache(sprites->back().get()), Caches().FindOrgObjCache(texture.get()));
    Mgr().DestroySprites(*sprites, false);
    EXPECT_EQ(RefCount(texture.get()), 0);
    EXPECT_FALSE(Loader().LoadSprites("resources/UI/Plain.png"));
    EXPECT_FALSE(Loader().LoadSprites("resources/UI/Missing.png"));
    EXPECT_FALSE(Loader().LoadSprites(""));
}

TEST_F(ResourcesLoaderTest, AsyncLoadsFinishOnLaterFramesAndCachedOnesAtOnce) {
    using Call = std::tuple<float, bool, std::shared_ptr<Engine::Object>>;
    std::vector<Call> calls;
    const ResourcesLoader::OnProgress record = [&calls](float progress, bool done, const auto& object) {
        calls.emplace_back(progress, done, object);
    };
    const std::string name = "resources/UI/Icons.png";
    ASSERT_TRUE(Loader().LoadTextureAsync(name, ResourceCacheType::rctRefAdd, record, 3));
    EXPECT_TRUE(calls.empty());
    Tick();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (Call{0.0f, false, nullptr}));
    Frame();
    ASSERT_EQ(calls.size(), 2u);
    const auto texture = std::get<2>(calls[1]);
    ASSERT_TRUE(texture);
    EXPECT_EQ((Call{1.0f, true, texture}), calls[1]);
    EXPECT_EQ(RefCount(texture.get()), 1);
    Frame();
    EXPECT_EQ(calls.size(), 2u);

    ASSERT_TRUE(Loader().LoadTextureAsync(name, ResourceCacheType::rctRefAdd, record, 0));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2], (Call{1.0f, true, texture}));
    EXPECT_EQ(RefCount(texture.get()), 2);
}

TEST_F(ResourcesLoaderTest, ALoadOfANamePendingAsynchronouslySharesItsObjectWithAReferencePerRequest) {
    const std::string name = "resources/UI/Icons.png";
    for (const bool secondIsAsync : {true, false}) {
        SCOPED_TRACE(secondIsAsync ? "async then async" : "async then sync");
        std::vector<std::shared_ptr<Engine::Object>> done;
        const ResourcesLoader::OnProgress record = [&done](float, bool finished, const auto& object) {
            if (finished) {
                done.push_back(object);
            }
        };
        ASSERT_TRUE(Loader().LoadTextureAsync(name, ResourceCacheType::rctRefAdd, record, 0));
        std::shared_ptr<Engine::Object> sync;
        if (secondIsAsync) {
            ASSERT_TRUE(Loader().LoadTextureAsync(name, ResourceCacheType::rctRefAdd, record, 0));
        } else {
            sync = Loader().LoadTexture(name, ResourceCacheType::rctRefAdd);
            ASSERT_TRUE(sync);
        }
        for (int i = 0; i < 3; ++i) {
            Frame();
        }
        ASSERT_EQ(done.size(), secondIsAsync ? 2u : 1u);
        for (const auto& object : done) {
            EXPECT_EQ(object, done[0]);
        }
        if (sync) {
            EXPECT_EQ(done[0], sync);
        }
        EXPECT_EQ(RefCount(done[0].get()), 2);  // one reference per counted request
        Mgr().OnAppExit(true);
    }
}

// An exit forgets a pending request: nobody is called back and nothing is counted. A release that
// unloads the object a synchronous load got meanwhile drops its cache; the request then completes with
// that object under a new cache holding the request's one reference.
TEST_F(ResourcesLoaderTest, AnExitOrAReleaseBeforeALoadCompletes) {
    const std::string name = "resources/UI/Icons.png";
    for (const bool exit : {true, false}) {
        SCOPED_TRACE(exit ? "exit" : "release with unload");
        std::vector<std::shared_ptr<Engine::Object>> done;
        int running = 0;
        const ResourcesLoader::OnProgress record = [&](float, bool finished, const auto& object) {
            if (finished) {
                done.push_back(object);
            } else {
                ++running;
            }
        };
        ASSERT_TRUE(Loader().LoadTextureAsync(name, ResourceCacheType::rctRefAdd, record, 0));
        std::shared_ptr<Engine::Texture> sync;
        if (exit) {
            Mgr().OnAppExit(true);
        } else {
            sync = Loader().LoadTexture(name, ResourceCacheType::rctRefAdd);
            ASSERT_TRUE(sync);
            Mgr().DestroyObject(Engine::Ptr<Engine::Object>(sync), true);
            EXPECT_EQ(RefCount(sync.get()), -1);
        }
        for (int i = 0; i < 3; ++i) {
            Frame();
        }
        if (exit) {
            EXPECT_EQ(running, 0);
            EXPECT_TRUE(done.empty());
            EXPECT_FALSE(Loader().FindCache(name, typeid(Engine::Texture)));
            EXPECT_EQ(Caches().AllBunldeCnt(), 0);
        } else {
            ASSERT_EQ(done.size(), 1u);
            EXPECT_EQ(done[0], sync);
            EXPECT_EQ(RefCount(sync.get()), 1);
            EXPECT_EQ(Loader().FindCache<Engine::Texture>(name), sync);
        }
        Mgr().OnAppExit(true);
        Engine::Resources::UnloadUnusedAssets();
    }
}

TEST_F(ResourcesLoaderTest, AsyncLoadsOfMissingOrForeignNames) {
    int calls = 0;
    const ResourcesLoader::OnProgress count = [&calls](float, bool, const auto&) { ++calls; };
    EXPECT_FALSE(Loader().LoadTextureAsync("UI/Icons.png", ResourceCacheType::rctRefAdd, count, 0));
    EXPECT_FALSE(Loader().LoadTextureAsync("", ResourceCacheType::rctRefAdd, count, 0));
    ASSERT_TRUE(
        Loader().LoadTextureAsync("resources/UI/Missing.png", ResourceCacheType::rctRefAdd, count, 0));
    Engine::LogCapture log;
    Frame();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log->Contains("LoadObjectAsync: (UI/Missing) error!"));
}

TEST_F(ResourcesLoaderTest, TextsTellAMissingFileFromAnEmptyOne) {
    EXPECT_EQ(Loader().LoadText("resources/Configs/empty.txt", ResourceCacheType::rctTemp), std::string());
    EXPECT_EQ(Loader().LoadText("resources/Configs/missing.txt", ResourceCacheType::rctTemp), std::nullopt);
    EXPECT_EQ(Loader().LoadBytes("resources/Configs/missing.txt", ResourceCacheType::rctTemp), std::nullopt);
    const auto bytes =
        Loader().LoadBytes("resources/Configs/role.RoleConfig.json", ResourceCacheType::rctTemp);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 11u);
}

TEST_F(ResourcesLoaderTest, ADestroyedRememberedObjectIsLoadedAgainUnderANewCache) {
    const std::string name = "resources/Units/Hero.prefab";
    const auto hero = Loader().LoadPrefab(name, ResourceCacheType::rctTemp);
    ASSERT_TRUE(hero);
    Engine::Object::Destroy(Engine::Ptr<Engine::Object>(hero.get()));
    Engine::LogCapture log;
    const auto again = Loader().LoadPrefab(name, ResourceCacheType::rctTemp);
    ASSERT_TRUE(again);
    EXPECT_NE(again, hero);
    EXPECT_TRUE(log->Contains("[AddCacheMap] CacheMap resources/Units/Hero.prefab exists!"));
    EXPECT_EQ(Loader().FindCache<Engine::WorldObject>(name), again);
}

TEST_F(ResourcesLoaderTest, NamesThatLeaveTheStoreFolderLoadNothing) {
    const char* names[] = {"resources/../Configs/role.RoleConfig.json", "resources//etc/passwd.txt",
                           "resources/C:/boot.ini", "resources/Configs\\role.RoleConfig.json"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Engine::LogCapture log;
        EXPECT_FALSE(Loader().LoadText(name, ResourceCacheType::rctRefAdd));
        EXPECT_FALSE(Loader().LoadTextAsync(name, ResourceCacheType::rctRefAdd, {}, 0));
        EXPECT_EQ(log->Count(Engine::LogType::Error), 2u);
    }
    EXPECT_EQ(Caches().AllBunldeCnt(), 0);
}

}  // namespace

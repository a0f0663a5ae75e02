#include "resources/TavrixResourceMgr.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Shader.h"
#include "tests/resources/ResourceTestSupport.h"

namespace {

using Engine::Testing::SpecialTuning;
using Engine::Testing::Tuning;
using ResourceTesting::ResourceCacheType;

class TavrixResourceMgrTest : public ResourceTesting::ResourceTest {};

TEST_F(TavrixResourceMgrTest, TextAssetsAreNewWrappersWhileTheLoadedOneHoldsTheReference) {
    const auto text = TavrixResourceMgr::Load<Engine::TextAsset>("Configs/role.RoleConfig.json",
                                                                 ResourceCacheType::rctRefAdd);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "hello table");
    const auto loaded = Loader().FindCache<Engine::TextAsset>("resources/Configs/role.RoleConfig.json");
    ASSERT_TRUE(loaded);
    EXPECT_NE(loaded, text);
    EXPECT_EQ(RefCount(loaded.get()), 1);
    EXPECT_EQ(RefCount(text.get()), -1);
    EXPECT_FALSE(
        TavrixResourceMgr::Load<Engine::TextAsset>("Configs/missing.json", ResourceCacheType::rctRefAdd));
}

TEST_F(TavrixResourceMgrTest, EachSupportedTypeGoesToItsOwnLoad) {
    const auto hero =
        TavrixResourceMgr::Load<Engine::WorldObject>("Units/Hero.prefab", ResourceCacheType::rctTemp);
    ASSERT_TRUE(hero);
    EXPECT_TRUE(hero->IsTemplate());
    EXPECT_TRUE(TavrixResourceMgr::Load<Engine::AudioClip>("Units/Roar.wav", ResourceCacheType::rctTemp));
    EXPECT_TRUE(TavrixResourceMgr::Load<Engine::Material>("Materials/Glow.mat", ResourceCacheType::rctTemp));
    EXPECT_TRUE(TavrixResourceMgr::Load<Engine::Texture>("UI/Icons.png", ResourceCacheType::rctTemp));

    const auto sprite = TavrixResourceMgr::Load<Engine::Sprite>("UI/Icons.png", ResourceCacheType::rctNone);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Name(), "icon_0");
    EXPECT_FALSE(TavrixResourceMgr::Load<Engine::Sprite>("UI/Plain.png", ResourceCacheType::rctNone));

    const auto tuning = TavrixResourceMgr::Load<Tuning>("Data/Tuning.asset", ResourceCacheType::rctTemp);
    ASSERT_TRUE(tuning);
    EXPECT_EQ(tuning->speed, 3);
    // An asset of a derived kind is still a Tuning.
    EXPECT_EQ(TavrixResourceMgr::Load<Tuning>("Data/Derived.asset", ResourceCacheType::rctTemp)->speed, 5);
}

TEST_F(TavrixResourceMgrTest, TypesItCannotLoadAreLoggedByFullName) {
    struct Case {
        std::shared_ptr<Engine::Object> (*load)();
        const char* message;
    };
    const Case cases[] = {
        {[] {
             return std::shared_ptr<Engine::Object>(
                 TavrixResourceMgr::Load<SpecialTuning>("Data/Derived.asset", ResourceCacheType::rctTemp));
         },
         "Cannt Load Resource:Test.SpecialTuningPath:Data/Derived.asset"},
        {[] {
             return std::shared_ptr<Engine::Object>(
                 TavrixResourceMgr::Load<Engine::Shader>("Shaders/Glow.shader", ResourceCacheType::rctTemp));
         },
         "Cannt Load Resource:Engine.ShaderPath:Shaders/Glow.shader"},
        {[] {
             return std::shared_ptr<Engine::Object>(
                 TavrixResourceMgr::Load<Engine::DataAsset>("Data/Tuning.asset", ResourceCacheType::rctTemp));
         },
         "Cannt Load Resource:Engine.DataAssetPath:Data/Tuning.asset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Engine::LogCapture log;
        EXPECT_FALSE(c.load());
        EXPECT_TRUE(log->Contains(c.message));
    }
}

TEST_F(TavrixResourceMgrTest, AFolderLoadsAsTheTemplatesItsCarrierLists) {
    const auto prefabs =
        TavrixResourceMgr::LoadAllWorldObject("OtherEntity/@summon", ResourceCacheType::rctRefAdd);
    ASSERT_TRUE(prefabs);
    ASSERT_EQ(prefabs->size(), 2u);
    EXPECT_EQ((*prefabs)[0]->Name(), "Wolf");
    EXPECT_EQ((*prefabs)[1]->Name(), "Bear");
    EXPECT_EQ(TavrixResourceMgr::LoadAllWorldObject("OtherEntity/@summon", ResourceCacheType::rctRefAdd),
              prefabs);
    const auto carrier =
        Loader().FindCache<Engine::DataAsset>("resources/OtherEntity/@summon/PrefabCarrier.asset");
    EXPECT_EQ(RefCount(carrier.get()), 2);
    EXPECT_EQ(RefCount((*prefabs)[0].get()), -1);
    EXPECT_FALSE(TavrixResourceMgr::LoadAllWorldObject("Units", ResourceCacheType::rctRefAdd));
}

TEST_F(TavrixResourceMgrTest, ScenesAreAlwaysAddedAndUnloadedByName) {
    ASSERT_TRUE(TavrixResourceMgr::LoadScene("Main"));
    ASSERT_TRUE(TavrixResourceMgr::LoadScene("Battle"));
    EXPECT_EQ(Engine::SceneManager::SceneCount(), 2);
    TavrixResourceMgr::UnLoadScene("Main");
    EXPECT_EQ(Engine::SceneManager::SceneCount(), 1);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name, "Battle");
}

}  // namespace

/*
 * Loads assets of each kind from the fixture folder and checks how they are shared, freed and
 * refused. Loads go through the static Resources calls, served by the store of the application
 * that SetUp creates. A path loaded twice gives the same object while it is loaded, so many checks
 * compare pointers rather than contents. Background requests need a stepped frame to finish.
 * Refused paths and malformed files give null and a logged error, while a file that is simply
 * absent gives null alone.
 */
#include "platform/engine/ResourceStore.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Transform.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/platform/engine/TestKinds.h"

namespace Engine {
namespace {

using Testing::TestMarker;

class ResourceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Done before any load, so that the fixtures can name the test component and the test data
        // types.
        Testing::RegisterTestKinds();
        Settings settings = Testing::TestSettings(m_folder.Path());
        settings.resourcesPath = Testing::FixtureResources();
        m_app = std::make_unique<Application>(settings);
        Resources::UnloadUnusedAssets();
    }

    Testing::TempFolder m_folder;
    std::unique_ptr<Application> m_app;
};

TEST_F(ResourceStoreTest, ReadsEachKindFromItsAuthoredForm) {
    const auto text = Resources::Load<TextAsset>("Configs/role.RoleConfig");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "hello table");
    // The dot belongs to the name: what follows it is not cut off as an extension.
    EXPECT_EQ(text->Name(), "role.RoleConfig");
    EXPECT_EQ(Resources::Load<TextAsset>("Configs/empty")->Text(), "");

    const auto hero = Resources::Load<WorldObject>("Units/Hero");
    ASSERT_TRUE(hero);
    EXPECT_TRUE(hero->IsTemplate());
    EXPECT_EQ(hero->GetTransform()->LocalPosition(), (Vector3{1, 2, 0}));
    EXPECT_EQ(hero->GetComponent<TestMarker>()->tag, "hero");
    EXPECT_TRUE(hero->GetTransform()->Find("Body")->GetWorldObject()->GetComponent<TestMarker>());
    EXPECT_FALSE(hero->GetTransform()->Find("Shadow")->GetWorldObject()->ActiveSelf());

    const auto material = Resources::Load<Material>("Materials/Glow");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->ShaderName(), "Sprites/Default");
    // The material refers to the same texture object that a direct load returns, not to a second
    // copy.
    EXPECT_EQ(material->GetTexture("_MainTex"), Resources::Load<Texture>("UI/Icons"));
    // A property can be declared without a texture, so HasProperty and GetTexture answer different
    // questions.
    EXPECT_TRUE(material->HasProperty("_MaskTex"));
    EXPECT_FALSE(material->GetTexture("_MaskTex"));

    // Asked for by its base kind, the asset still arrives as the type its file describes, which
    // the cast confirms.
    const auto tuning =
        std::dynamic_pointer_cast<Testing::Tuning>(Resources::Load<DataAsset>("Data/Derived"));
    ASSERT_TRUE(tuning);
    EXPECT_EQ(tuning->speed, 5);
    EXPECT_TRUE(Resources::Load<Testing::Tuning>("Data/Derived"));
    // The asset must really be of the type asked for; otherwise the load gives nothing.
    EXPECT_FALSE(Resources::Load<Testing::SpecialTuning>("Data/Tuning"));
    EXPECT_TRUE(Resources::Load<AudioClip>("Units/Roar"));
    // The kind decides the file: a template path is no text, a text path no template.
    EXPECT_FALSE(Resources::Load<TextAsset>("Units/Hero"));
    EXPECT_FALSE(Resources::Load<WorldObject>("Configs/empty"));
}

TEST_F(ResourceStoreTest, KeepsOneObjectWhileHeldAndReadsAgainOnceFreedOrUnloaded) {
    // The counter keeps running across tests, so only the difference from here is compared.
    const int reads = ResourceStore::ReadCount();
    auto first = Resources::Load<TextAsset>("Configs/role.RoleConfig");
    EXPECT_EQ(Resources::Load<TextAsset>("Configs/role.RoleConfig"), first);
    // Two loads but one read: the second was answered with the object already held.
    EXPECT_EQ(ResourceStore::ReadCount(), reads + 1);
    EXPECT_TRUE(Resources::IsTracked(*first));

    // Makes the store forget the asset although the test still holds it. Because the old object
    // stays alive, the new one cannot share its address, and the comparison of pointers below
    // means something.
    Resources::UnloadAsset(Ptr<Object>(first));
    auto reloaded = Resources::Load<TextAsset>("Configs/role.RoleConfig");
    EXPECT_NE(reloaded, first);
    EXPECT_EQ(reloaded->Text(), "hello table");

    // Held here, the sweep keeps it; once only the store holds it, it goes.
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::Load<TextAsset>("Configs/role.RoleConfig"), reloaded);
    // The id is kept because the object is about to be freed. A later object may land at the same
    // address, so ids are compared instead of pointers.
    const int id = reloaded->GetInstanceID();
    // A weak_ptr watches the object without keeping it alive; a further shared_ptr would stop the
    // sweep from freeing it.
    const std::weak_ptr<TextAsset> weak = reloaded;
    reloaded.reset();
    first.reset();
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(weak.expired());
    EXPECT_NE(Resources::Load<TextAsset>("Configs/role.RoleConfig")->GetInstanceID(), id);
}

TEST_F(ResourceStoreTest, SpritesAreCutFromTheirTextureAndHoldIt) {
    const auto sprites = Resources::LoadAllSprites("UI/Icons");
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[1]->Name(), "icon_1");
    EXPECT_EQ(sprites[1]->Frame().x, 32.0f);
    EXPECT_EQ(sprites[0]->GetTexture(), Resources::Load<Texture>("UI/Icons"));
    // A second load returns the same sprite objects in the same order.
    EXPECT_EQ(Resources::LoadAllSprites("UI/Icons"), sprites);
    EXPECT_TRUE(Resources::LoadAllSprites("UI/Plain").empty());
    EXPECT_TRUE(Resources::LoadAllSprites("UI/Missing").empty());
}

TEST_F(ResourceStoreTest, AnAtlasFindsItsTexturesSpritesByName) {
    const auto atlas = Resources::Load<SpriteAtlas>("Atlases/Icons");
    ASSERT_TRUE(atlas);
    const auto sprites = Resources::LoadAllSprites("UI/Icons");
    ASSERT_EQ(sprites.size(), 3u);
    // The atlas hands out the very sprite that was cut from the texture, so both ways lead to one
    // object.
    EXPECT_EQ(atlas->GetSprite("icon_1"), sprites[1]);
    EXPECT_FALSE(atlas->GetSprite("icon_9"));
    LogCapture log;
    // An atlas file that lacks what it needs gives null and logs the reason.
    EXPECT_FALSE(Resources::Load<SpriteAtlas>("Broken/Atlas"));
    EXPECT_TRUE(log->Contains("a sprite atlas needs"));
}

TEST_F(ResourceStoreTest, BackgroundLoadsFinishOnTheNextFrame) {
    const auto request = Resources::LoadAsync("Units/Hero", typeid(WorldObject));
    ASSERT_TRUE(request);
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Progress(), 0.0f);
    EXPECT_FALSE(request->Asset());
    m_app->Step(0.016f);
    EXPECT_TRUE(request->IsDone());
    // The background load and the direct one end in the same object.
    EXPECT_EQ(request->Asset(), Resources::Load<WorldObject>("Units/Hero"));

    const auto missing = Resources::LoadAsync("Units/Nobody", typeid(WorldObject));
    ASSERT_TRUE(missing);
    m_app->Step(0.016f);
    // A request for a missing file finishes too, so IsDone alone does not mean success: the asset
    // has to be checked as well.
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Asset());
}

TEST_F(ResourceStoreTest, RefusesPathsThatCouldLeaveTheFolder) {
    // Covers absolute paths, a drive letter, a backslash, an embedded zero byte and parent
    // segments. The length of 24 is given because the string would otherwise end at the zero byte
    // as "Configs/role". "UI/../Configs/role.RoleConfig" would end up inside the folder, yet it is
    // refused like the others.
    const std::string refused[] = {"/etc/passwd",
                                   "C:/Windows/win",
                                   "Configs\\role.RoleConfig",
                                   std::string("Configs/role\0.RoleConfig", 24),
                                   "..",
                                   "../resources/Configs/role.RoleConfig",
                                   "UI/../Configs/role.RoleConfig",
                                   "Configs/.."};
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        // A new capture for each path, so the two errors are one from Load and one from LoadAsync.
        LogCapture log;
        EXPECT_FALSE(Resources::Load<TextAsset>(path));
        // Here the request itself is null, unlike for a missing file, where a request is returned
        // and finishes without an asset.
        EXPECT_FALSE(Resources::LoadAsync(path, typeid(TextAsset)));
        EXPECT_EQ(log->Count(LogType::Error), 2u);
        EXPECT_TRUE(log->Contains("must stay inside the resources folder"));
    }
    // Dots inside names are no parent segments.
    LogCapture log;
    EXPECT_TRUE(Resources::Load<TextAsset>("Configs/role.RoleConfig"));
    // A well-formed path without a file is an ordinary miss and logs no error.
    EXPECT_FALSE(Resources::Load<TextAsset>("Configs/..hidden"));
    EXPECT_FALSE(Resources::Load<TextAsset>(""));
    EXPECT_EQ(log->Count(LogType::Error), 0u);
}

TEST_F(ResourceStoreTest, MalformedFilesAreLoggedAndLoadNothing) {
    const char* broken[] = {"Broken/Half", "Broken/Unknown"};
    for (const char* path : broken) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(Resources::Load<WorldObject>(path));
        // Exactly one error for each failed load, so a single broken file does not flood the log.
        EXPECT_EQ(log->Count(LogType::Error), 1u);
    }
}

}  // namespace
}  // namespace Engine

/*
 * Checks that the loader component takes a reference for what it binds to a target and gives it
 * back exactly once, whether the binding is replaced, cleared or lost with the loader's world
 * object. A load shows the object on the target and records it under a key of target, type and
 * optional slot name; the tests compare what the target shows, what the loader lists and the
 * reference count. Destruction waits for the end of a frame, so tests step the app by zero time
 * before asking whether an object is gone. The last tests cover walks, which ask a provider for
 * one item at a time.
 */
#include "resources/BaseResLoader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/resources/ResourceTestSupport.h"

namespace {

using Engine::Ptr;
using NsLib::ResMgr::BaseResLoader;
using ResourceTesting::ResourceCacheType;

using ResourceTesting::cRed, ResourceTesting::cBlue, ResourceTesting::cFace, ResourceTesting::cFaces,
    ResourceTesting::cFont;
constexpr const char* cIcons = "resources/UI/Icons.texture";
constexpr const char* cController = "resources/Binding/Hero.controller";
constexpr const char* cMissing = "resources/Binding/Missing.mat";

class BaseResLoaderTest : public ResourceTesting::ResourceTest {
protected:
    // The base fixture has to be set up first, because m_app is used right after it.
    void SetUp() override {
        ResourceTest::SetUp();
        m_object = m_app->CreateWorldObject("Panel");
        m_loader = m_object->AddComponent<BaseResLoader>();
    }

    // A component on a world object of its own.
    template <class T>
    Ptr<T> Add(const std::string& name) {
        // With the target on another object than the loader, either can be destroyed without
        // taking the other along.
        return m_app->CreateWorldObject(name)->AddComponent<T>();
    }
    // A reference-free look at a file's object, to find its cache.
    std::shared_ptr<Engine::Texture> Peek(const std::string& fileName) {
        return Mgr().LoadTexture(fileName, ResourceCacheType::rctNone);
    }

    Ptr<Engine::WorldObject> m_object;
    Ptr<BaseResLoader> m_loader;
};

// Built anew for each slot case, so a material or texture left by one case cannot show up in the
// next.
struct Views {
    Ptr<Engine::MeshRenderer> mesh;
    Ptr<Engine::SpriteRenderer> sprite;
    Ptr<Engine::TextMesh> text;
    Ptr<Engine::Animator> animator;
};

TEST_F(BaseResLoaderTest, EachComponentSlotHoldsOneReferenceUntilCleared) {
    // One row per kind of slot. shown reads the object off the target and not off the loader, so a
    // row checks the assignment as well as the reference.
    struct Case {
        const char* slot;
        std::function<bool(BaseResLoader&, const Views&)> load;
        std::function<Engine::Object*(const Views&)> shown;
        std::function<void(BaseResLoader&, const Views&)> clear;
    };
    const std::vector<Case> cases = {
        {"mesh material", [](BaseResLoader& l, const Views& v) { return l.LoadMaterial(v.mesh, cRed); },
         [](const Views& v) { return v.mesh->SharedMaterial().get(); },
         [](BaseResLoader& l, const Views& v) { l.ClearMaterials(v.mesh); }},
        {"sprite material", [](BaseResLoader& l, const Views& v) { return l.LoadMaterial(v.sprite, cRed); },
         [](const Views& v) { return v.sprite->SharedMaterial().get(); },
         [](BaseResLoader& l, const Views& v) { l.ClearMaterial(v.sprite); }},
        {"main texture", [](BaseResLoader& l, const Views& v) { return l.LoadMainTexture(v.mesh, cFace); },
         [](const Views& v) { return v.mesh->GetMaterial()->GetTexture("_MainTex").get(); },
         [](BaseResLoader& l, const Views& v) { l.ClearMainTexture(v.mesh); }},
        {"named texture",
         [](BaseResLoader& l, const Views& v) { return l.LoadTexture(v.mesh, cFace, "_MaskTex"); },
         [](const Views& v) { return v.mesh->GetMaterial()->GetTexture("_MaskTex").get(); },
         [](BaseResLoader& l, const Views& v) { l.ClearTexture(v.mesh, "_MaskTex"); }},
        {"font", [](BaseResLoader& l, const Views& v) { return l.LoadFont(v.text, cFont); },
         [](const Views& v) { return v.text->Font().get(); },
         [](BaseResLoader& l, const Views& v) { l.ClearFont(v.text); }},
        {"controller",
         [](BaseResLoader& l, const Views& v) { return l.LoadAniController(v.animator, cController); },
         [](const Views& v) { return v.animator->Controller().get(); },
         [](BaseResLoader& l, const Views& v) { l.ClearAniController(v.animator); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const Views views{Add<Engine::MeshRenderer>("Mesh"), Add<Engine::SpriteRenderer>("Sprite"),
                          Add<Engine::TextMesh>("Text"), Add<Engine::Animator>("Animator")};
        // The texture slots need a material to put the texture on.
        views.mesh->SetSharedMaterial(std::make_shared<Engine::Material>("Hand", "Unlit/Texture"));

        ASSERT_TRUE(c.load(*m_loader, views));
        Engine::Object* shown = c.shown(views);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(RefCount(shown), 1);
        // Loading the same slot again gives the first reference back before taking the next.
        ASSERT_TRUE(c.load(*m_loader, views));
        EXPECT_EQ(RefCount(shown), 1);
        // Still one entry: the repeated load replaced the binding under the same key and did not
        // add a second.
        EXPECT_EQ(m_loader->GetResList()->size(), 1u);

        c.clear(*m_loader, views);
        EXPECT_EQ(RefCount(shown), 0);
        EXPECT_TRUE(m_loader->GetResList()->empty());
        // The key is gone by now, so a second clear must find nothing and leave the count at 0
        // instead of giving back again.
        c.clear(*m_loader, views);
        EXPECT_EQ(RefCount(shown), 0);
    }
}

TEST_F(BaseResLoaderTest, MaterialsLoadOnceAndANewFileReplacesTheOldOneAndTheMaterialList) {
    const auto mesh = Add<Engine::MeshRenderer>("Mesh");
    ASSERT_TRUE(m_loader->LoadMaterial(mesh, cRed));
    const auto red = mesh->SharedMaterial();

    // The same file again is the bound material: it only comes back when the renderer lost it.
    const auto hand = std::make_shared<Engine::Material>("Hand", "Unlit/Texture");
    // Changes the renderer without telling the loader, which still has red bound.
    mesh->SetSharedMaterial(hand);
    EXPECT_TRUE(m_loader->LoadMaterial(mesh, cRed));
    EXPECT_EQ(mesh->SharedMaterial(), hand);
    mesh->SetSharedMaterial(nullptr);
    EXPECT_TRUE(m_loader->LoadMaterial(mesh, cRed));
    EXPECT_EQ(mesh->SharedMaterial(), red);
    // Neither repeated load took a further reference, not even the one that put red back on the
    // renderer.
    EXPECT_EQ(RefCount(red.get()), 1);

    // The reference taken here passes to the list binding: SetResources adds none of its own, so
    // the count is 1 afterwards.
    const auto listed = Mgr().LoadMaterial(cBlue, ResourceCacheType::rctRefAdd);
    // Bound under the list type, which makes it a different key from the single material slot of
    // the same renderer.
    m_loader->SetResources(mesh, BaseResLoader::Objects{listed}, typeid(BaseResLoader::Materials));
    ASSERT_EQ(RefCount(listed.get()), 1);

    // Replaces both bindings of the renderer. Blue gains the single slot's reference and loses the
    // list's, 1 + 1 - 1 = 1, while red loses its only one and drops to 0.
    ASSERT_TRUE(m_loader->LoadMaterial(mesh, cBlue));
    EXPECT_EQ(RefCount(red.get()), 0);
    // 1: the new material binding; the list binding's reference went back.
    EXPECT_EQ(RefCount(listed.get()), 1);
    EXPECT_EQ(mesh->SharedMaterial(), listed);
    EXPECT_EQ(*m_loader->GetResList(), BaseResLoader::Objects{listed});
}

TEST_F(BaseResLoaderTest, AMaterialThatDoesNotLoadEmptiesTheRendererButKeepsTheBinding) {
    const auto mesh = Add<Engine::MeshRenderer>("Mesh");
    ASSERT_TRUE(m_loader->LoadMaterial(mesh, cRed));
    const auto red = mesh->SharedMaterial();

    EXPECT_FALSE(m_loader->LoadMaterial(mesh, cMissing));
    EXPECT_EQ(mesh->SharedMaterial(), nullptr);
    // The renderer shows nothing, yet the loader goes on holding red, so its reference is still
    // owed.
    EXPECT_EQ(RefCount(red.get()), 1);
    // An empty name and a null renderer are refused without touching the existing binding.
    EXPECT_FALSE(m_loader->LoadMaterial(mesh, ""));
    EXPECT_FALSE(m_loader->LoadMaterial(Ptr<Engine::Renderer>(), cRed));
    EXPECT_EQ(RefCount(red.get()), 1);
}

TEST_F(BaseResLoaderTest, CallerKeptReferencesAreBoundUnderTheLoadedObject) {
    // Runs one load and clear pair on a plain shared pointer. There is no target component here,
    // so the loaded object itself serves as the key of its binding.
    const auto kept = [this]<class T>(bool (BaseResLoader::*load)(std::shared_ptr<T>&, const std::string&),
                                      void (BaseResLoader::*clear)(std::shared_ptr<T>&),
                                      const char* fileName) {
        SCOPED_TRACE(fileName);
        BaseResLoader& loader = *m_loader;
        std::shared_ptr<T> target;
        EXPECT_FALSE((loader.*load)(target, ""));
        ASSERT_TRUE((loader.*load)(target, fileName));
        // A second pointer to the object, so that its count can still be read once the clear has
        // emptied target.
        const std::shared_ptr<T> first = target;
        EXPECT_EQ(RefCount(first.get()), 1);
        // Loading into a filled reference clears it first.
        ASSERT_TRUE((loader.*load)(target, fileName));
        EXPECT_EQ(RefCount(first.get()), 1);
        // The empty name is refused before the old content is cleared; otherwise target would be
        // null here.
        EXPECT_FALSE((loader.*load)(target, ""));
        EXPECT_EQ(target, first);

        (loader.*clear)(target);
        EXPECT_EQ(target, nullptr);
        EXPECT_EQ(RefCount(first.get()), 0);
        (loader.*clear)(target);
        EXPECT_TRUE(loader.GetResList()->empty());
    };
    kept(&BaseResLoader::LoadWorldObject, &BaseResLoader::ClearWorldObject, "resources/Units/Hero.prefab");
    // LoadMaterial, LoadTexture and ClearTexture are overloaded names, so T is spelled out to pick
    // the overload that takes a shared pointer.
    kept.operator()<Engine::Material>(&BaseResLoader::LoadMaterial, &BaseResLoader::ClearMaterail, cRed);
    kept.operator()<Engine::Texture>(&BaseResLoader::LoadTexture, &BaseResLoader::ClearTexture, cFace);
    kept(&BaseResLoader::LoadShader, &BaseResLoader::ClearShader, "resources/Binding/Unlit.shader");
    kept(&BaseResLoader::LoadAudioClip, &BaseResLoader::ClearAudioClip, "resources/Binding/Hit.wav");
    kept(&BaseResLoader::LoadAnimationClip, &BaseResLoader::ClearAnimationClip,
         "resources/Binding/Idle.anim");
}

TEST_F(BaseResLoaderTest, AResourceForADestroyedTargetGoesBackAtOnce) {
    const auto material = Mgr().LoadMaterial(cRed, ResourceCacheType::rctRefAdd);
    const auto mesh = Add<Engine::MeshRenderer>("Mesh");
    // Immediate destruction, so the target is already dead on the next line without a frame step.
    Engine::Object::DestroyImmediate(mesh);

    // SetResource takes over the caller's reference. With no live target to bind it to, it gives
    // that reference back at once, from 1 to 0, and the caller must not release it again.
    m_loader->SetResource<Engine::Material>(mesh, material);
    EXPECT_EQ(RefCount(material.get()), 0);
    // No list at all, as opposed to an empty one: nothing has ever been bound.
    EXPECT_FALSE(m_loader->GetResList());
    EXPECT_FALSE(m_loader->LoadMaterial(mesh, cRed));
    EXPECT_EQ(RefCount(material.get()), 0);
}

TEST_F(BaseResLoaderTest, ClearingEverythingGivesEachObjectBackOnce) {
    // The list comes into being with the first binding and then stays, so after a clear it is
    // empty and not null.
    EXPECT_FALSE(m_loader->GetResList());
    const auto mesh = Add<Engine::MeshRenderer>("Mesh");
    const auto text = Add<Engine::TextMesh>("Text");
    ASSERT_TRUE(m_loader->LoadMaterial(mesh, cRed));
    ASSERT_TRUE(m_loader->LoadFont(text, cFont));

    m_loader->ClearAllResources();
    m_loader->ClearAllResources();
    // Clearing gives back the reference but leaves the material on the renderer, which is why it
    // can still be read from there.
    EXPECT_EQ(RefCount(mesh->SharedMaterial().get()), 0);
    EXPECT_EQ(RefCount(text->Font().get()), 0);
    // A second give-back of a reference nobody holds would destroy the asset.
    m_app->Step(0.0f);
    EXPECT_FALSE(mesh->SharedMaterial()->IsDestroyed());
    ASSERT_TRUE(m_loader->GetResList());
    EXPECT_TRUE(m_loader->GetResList()->empty());

    // A cleared loader can be used again, and the count starts from 1.
    ASSERT_TRUE(m_loader->LoadFont(text, cFont));
    EXPECT_EQ(RefCount(text->Font().get()), 1);
}

// Answers false from the hook that is asked before an object is given back. The base class then
// drops the binding but leaves the reference alone, so a subclass doing this has to release the
// object itself.
class KeepingLoader final : public BaseResLoader {
public:
    int asked = 0;

protected:
    bool InternalDestroyResource(const ResKey& /*key*/, const ResValue& /*value*/) override {
        ++asked;
        return false;
    }
};

TEST_F(BaseResLoaderTest, ADerivedBinderThatKeepsItsObjectsDropsTheBindingsOnly) {
    const auto loader = m_object->AddComponent<KeepingLoader>();
    const auto text = Add<Engine::TextMesh>("Text");
    ASSERT_TRUE(loader->LoadFont(text, cFont));

    loader->ClearAllResources();
    EXPECT_EQ(loader->asked, 1);
    // Still 1 although the binding is gone, because the hook refused the give-back.
    EXPECT_EQ(RefCount(text->Font().get()), 1);
    EXPECT_TRUE(loader->GetResList()->empty());
}

TEST_F(BaseResLoaderTest, AMissingSlotNameIsAnotherSlotThanAnEmptyOne) {
    const auto unnamed = Mgr().LoadMaterial(cRed, ResourceCacheType::rctRefAdd);
    const auto empty = Mgr().LoadMaterial(cBlue, ResourceCacheType::rctRefAdd);
    // The key can be built from a bare number instead of an object; 7 is arbitrary. Both calls
    // share number and type and differ only in the slot name, none against empty.
    m_loader->SetResource(7, unnamed, typeid(Engine::Material), std::nullopt);
    m_loader->SetResource(7, empty, typeid(Engine::Material), std::string());
    EXPECT_EQ(m_loader->GetResList()->size(), 2u);
    EXPECT_TRUE(m_loader->Contains(BaseResLoader::CreateKey(7, typeid(Engine::Material), std::nullopt)));
    // Same number and no name, but another type, which is enough to make another key.
    EXPECT_FALSE(m_loader->Contains(BaseResLoader::CreateKey(7, typeid(Engine::Texture), std::nullopt)));

    // Removes the unnamed slot alone: red goes to 0 while blue, under the empty name, stays at 1.
    m_loader->DestroyResource(7, typeid(Engine::Material), std::nullopt);
    EXPECT_EQ(RefCount(unnamed.get()), 0);
    EXPECT_EQ(RefCount(empty.get()), 1);
    std::shared_ptr<BaseResLoader::ResValue> value;
    ASSERT_TRUE(m_loader->FindResValue(7, typeid(Engine::Material), value, std::string()));
    EXPECT_EQ(value->obj, empty);
    // A failed lookup also resets the output, which still held blue's entry from the call before.
    EXPECT_FALSE(m_loader->FindResValue(Ptr<Engine::Object>(), typeid(Engine::Material), value));
    EXPECT_EQ(value, nullptr);
}

TEST_F(BaseResLoaderTest, MaterialSlotNames) {
    // Index 0 is a real slot and gets a name; a negative index gives an empty name, not "_Mat_-1".
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {0, "_Mat_0"}, {3, "_Mat_3"}, {12, "_Mat_12"}, {-1, ""}, {-7, ""}};
    for (const auto& [index, name] : cases) {
        EXPECT_EQ(BaseResLoader::GetMatResName(index), name) << index;
    }
}

TEST_F(BaseResLoaderTest, InstanceMaterialCopiesAreOwnedUntilReplacedOrCleared) {
    // Made by hand and not loaded from a file, so no reference counts are involved: the map owns
    // the copies and destroys them.
    const auto first = std::make_shared<Engine::Material>("First (Instance)", "Unlit/Texture");
    const auto second = std::make_shared<Engine::Material>("Second (Instance)", "Unlit/Texture");
    const auto third = std::make_shared<Engine::Material>("Third (Instance)", "Unlit/Texture");

    m_loader->AddOrSetInstanceMaterialMap(1, nullptr);
    EXPECT_EQ(m_loader->GetInstanceMaterialMap(1), nullptr);
    m_loader->AddOrSetInstanceMaterialMap(1, first);
    // The stored copy handed in again stays stored and alive.
    m_loader->AddOrSetInstanceMaterialMap(1, first);
    // Destruction takes effect at the end of a frame, so without this step the check below would
    // pass even if first had been marked for it.
    m_app->Step(0.0f);
    EXPECT_FALSE(first->IsDestroyed());
    EXPECT_EQ(m_loader->GetInstanceMaterialMap(1), first);

    // Overwriting slot 1 destroys first, the copy it held; third goes into slot 2 to show that
    // slots do not affect each other.
    m_loader->AddOrSetInstanceMaterialMap(1, second);
    m_loader->AddOrSetInstanceMaterialMap(2, third);
    m_app->Step(0.0f);
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_EQ(m_loader->GetInstanceMaterialMap(1), second);

    m_loader->ClearInstanceMaterialMap(1);
    // Nothing is stored under 5, and the call has to leave the other slots alone.
    m_loader->ClearInstanceMaterialMap(5);
    m_app->Step(0.0f);
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(m_loader->GetInstanceMaterialMap(1), nullptr);
    EXPECT_FALSE(third->IsDestroyed());

    // Clearing all resources covers the instance copies too, not just the bindings with
    // references.
    m_loader->ClearAllResources();
    m_app->Step(0.0f);
    EXPECT_TRUE(third->IsDestroyed());
    EXPECT_EQ(m_loader->GetInstanceMaterialMap(2), nullptr);
}

TEST_F(BaseResLoaderTest, SpritesOfTheBoundFileAreReusedAndANameOfAnotherFileShowsNothing) {
    const auto renderer = Add<Engine::SpriteRenderer>("Sprite");
    // With no sprite name given, the first sprite of the file is shown, but all sprites of the
    // file are bound.
    ASSERT_TRUE(m_loader->LoadSprite(renderer, cFaces));
    EXPECT_EQ(renderer->Sprite()->Name(), "face_0");
    const auto faces = Peek(cFaces);
    // One reference per sprite of the file: face_0 and face_1.
    EXPECT_EQ(RefCount(faces.get()), 2);
    ASSERT_TRUE(m_loader->LoadSprite(renderer, cFaces));
    EXPECT_EQ(RefCount(faces.get()), 2);

    ASSERT_TRUE(m_loader->LoadSprite(renderer, cFaces, "face_1"));
    EXPECT_EQ(renderer->Sprite()->Name(), "face_1");
    // The name is looked up among the sprites already bound. A miss empties the renderer and
    // returns false, while the bindings stay for a later call.
    EXPECT_FALSE(m_loader->LoadSprite(renderer, cFaces, "face_7"));
    EXPECT_EQ(renderer->Sprite(), nullptr);

    // The named form does not switch files: the faces stay bound and the icons are never loaded.
    EXPECT_FALSE(m_loader->LoadSprite(renderer, cIcons, "icon_1"));
    EXPECT_EQ(renderer->Sprite(), nullptr);
    EXPECT_EQ(m_loader->GetResList()->size(), 2u);
    EXPECT_EQ(RefCount(faces.get()), 2);

    // The one-name form does: the icons come in, then the faces go back.
    ASSERT_TRUE(m_loader->LoadSprite(renderer, cIcons));
    EXPECT_EQ(renderer->Sprite()->Name(), "icon_0");
    EXPECT_EQ(RefCount(faces.get()), 0);
    // One reference per sprite again, here for the three sprites of the icons file.
    EXPECT_EQ(RefCount(Peek(cIcons).get()), 3);

    // A failed switch of file gives back the old sprites, from 3 references to 0. This differs
    // from a failed material load, which keeps its old binding.
    EXPECT_FALSE(m_loader->LoadSprite(renderer, "resources/Binding/None.texture"));
    EXPECT_EQ(renderer->Sprite(), nullptr);
    EXPECT_EQ(RefCount(Peek(cIcons).get()), 0);
}

TEST_F(BaseResLoaderTest, ANamedSpriteTheFileLacksGivesBackEverySpriteLoaded) {
    const auto renderer = Add<Engine::SpriteRenderer>("Sprite");
    // Nothing was bound beforehand, so the file is loaded for this call. Both sprites' references
    // are taken and, as face_7 is not among them, both are returned.
    EXPECT_FALSE(m_loader->LoadSprite(renderer, cFaces, "face_7"));
    EXPECT_EQ(renderer->Sprite(), nullptr);
    EXPECT_EQ(RefCount(Peek(cFaces).get()), 0);
    // No list exists, so the failed load never got as far as binding a sprite.
    EXPECT_FALSE(m_loader->GetResList());

    ASSERT_TRUE(m_loader->LoadSprite(renderer, cFaces, "face_1"));
    EXPECT_EQ(renderer->Sprite()->Name(), "face_1");
    EXPECT_EQ(RefCount(Peek(cFaces).get()), 2);
}

TEST_F(BaseResLoaderTest, DestroyingAWorldObjectGivesBackWhatItsBinderHoldsFirst) {
    const auto text = m_object->AddComponent<Engine::TextMesh>();
    ASSERT_TRUE(m_loader->LoadFont(text, cFont));
    // Keeps the font reachable after the text mesh has gone down with its object.
    const auto font = text->Font();

    // Gives back the loader's references right away and leaves the destruction of the object
    // itself to the engine.
    BaseResLoader::DestroyWorldObj(m_object);
    // Before the end of the frame, when the engine destroys the object.
    EXPECT_EQ(RefCount(font.get()), 0);
    m_app->Step(0.0f);
    EXPECT_FALSE(m_object);
    // The handle now refers to a destroyed object, and a second call must simply do nothing.
    BaseResLoader::DestroyWorldObj(m_object);
}

TEST_F(BaseResLoaderTest, ABinderOnAnInactiveObjectStillGivesBackAtItsDestruction) {
    const auto hidden = m_app->CreateWorldObject("Hidden");
    hidden->SetActive(false);
    // Added while its object is inactive, and the object stays inactive to the end, so the
    // give-back must not depend on activation.
    const auto loader = hidden->AddComponent<BaseResLoader>();
    const auto text = Add<Engine::TextMesh>("Text");
    ASSERT_TRUE(loader->LoadFont(text, cFont));
    EXPECT_FALSE(hidden->ActiveSelf());

    // The engine's own Destroy, not DestroyWorldObj: here the references come back through the
    // loader's destruction, hence the frame step before the check.
    Engine::Object::Destroy(hidden);
    m_app->Step(0.0f);
    EXPECT_EQ(RefCount(text->Font().get()), 0);
}

// A provider over a fixed list of text meshes, all with the same font.
class Walk {
public:
    explicit Walk(std::vector<Ptr<Engine::TextMesh>> items) : m_items(std::move(items)) {}

    // Follows the provider contract: true means that target and file name are filled in, false
    // ends the walk. Refused calls count in asked as well.
    bool Get(int32_t index, Ptr<Engine::TextMesh>& target, std::string& fileName) {
        ++asked;
        if (index >= static_cast<int32_t>(m_items.size()) || index == stopAt) {
            return false;
        }
        target = m_items[static_cast<size_t>(index)];
        fileName = cFont;
        return true;
    }
    // Binds this object's address and its method, so the Walk has to outlive the loading it feeds.
    // Two calls on one Walk give providers that the loader treats as the same.
    BaseResLoader::OnGetItem<Engine::TextMesh> Provider() { return {this, &Walk::Get}; }
    std::vector<bool> Loaded() const {
        std::vector<bool> loaded;
        for (const auto& item : m_items) {
            loaded.push_back(item->Font() != nullptr);
        }
        return loaded;
    }

    // Index at which the provider refuses; -1 matches none of the indexes used here.
    int stopAt = -1;
    int asked = 0;

private:
    std::vector<Ptr<Engine::TextMesh>> m_items;
};

class BaseResLoaderWalkTest : public BaseResLoaderTest {
protected:
    Walk MakeWalk() {
        return Walk({Add<Engine::TextMesh>("A"), Add<Engine::TextMesh>("B"), Add<Engine::TextMesh>("C")});
    }
};

TEST_F(BaseResLoaderWalkTest, OneItemAtOnceThenOnePerFrame) {
    Walk walk = MakeWalk();
    // The range includes both ends, so 0 to 2 is three items. Item 0 is loaded inside this call,
    // before any frame is stepped.
    const auto handle = m_loader->LoadFontAsync(0, 2, walk.Provider(), 0.0f);
    ASSERT_TRUE(handle);
    EXPECT_EQ(walk.Loaded(), (std::vector<bool>{true, false, false}));
    m_app->Step(0.1f);
    EXPECT_EQ(walk.Loaded(), (std::vector<bool>{true, true, false}));
    m_app->Step(0.1f);
    EXPECT_EQ(walk.Loaded(), (std::vector<bool>{true, true, true}));
    // The last item is loaded, but the walk finds out that the range is over only when it is
    // resumed in the next frame.
    EXPECT_TRUE(handle->IsRunning());
    m_app->Step(0.1f);
    EXPECT_FALSE(handle->IsRunning());
}

TEST_F(BaseResLoaderWalkTest, WithADelayOneItemPerDelayOfGameTime) {
    Walk walk = MakeWalk();
    // Steps of 0.3 s against a pause of 0.5 s: each further item needs two steps, the first of
    // which must change nothing.
    ASSERT_TRUE(m_loader->LoadFontAsync(0, 2, walk.Provider(), 0.5f));
    m_app->Step(0.3f);
    EXPECT_EQ(walk.Loaded(), (std::vector<bool>{true, false, false}));
    m_app->Step(0.3f);  // 0.6 s: the first pause is over
    EXPECT_EQ(walk.Loaded(), (std::vector<bool>{true, true, false}));
    m_app->Step(0.3f);  // 0.9 s: 0.3 s into the second pause
    EXPECT_EQ(walk.Loaded(), (std::vector<bool>{true, true, false}));
    m_app->Step(0.3f);  // 1.2 s: 0.6 s into it
    EXPECT_EQ(walk.Loaded(), (std::vector<bool>{true, true, true}));
}

TEST_F(BaseResLoaderWalkTest, ARangeOrAProviderThatEndsStopsTheWalk) {
    Walk backwards = MakeWalk();
    // The start lies behind the end. The caller still gets a handle, but one that has already
    // finished, and the provider is never asked.
    const auto empty = m_loader->LoadFontAsync(2, 1, backwards.Provider(), 0.0f);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->IsRunning());
    EXPECT_EQ(backwards.asked, 0);
    EXPECT_EQ(backwards.Loaded(), (std::vector<bool>{false, false, false}));

    Walk stopping = MakeWalk();
    stopping.stopAt = 1;
    const auto handle = m_loader->LoadFontAsync(0, 2, stopping.Provider(), 0.0f);
    m_app->Step(0.1f);
    // One step more than the refusal needs, to show that a stopped walk does not ask again.
    m_app->Step(0.1f);
    EXPECT_FALSE(handle->IsRunning());
    EXPECT_EQ(stopping.Loaded(), (std::vector<bool>{true, false, false}));
    // Index 0 was served and index 1 refused; index 2 is never asked for, although the range
    // includes it.
    EXPECT_EQ(stopping.asked, 2);

    // Without a provider there is no handle at all, unlike the empty range above.
    EXPECT_FALSE(m_loader->LoadFontAsync(0, 2, BaseResLoader::OnGetItem<Engine::TextMesh>(), 0.0f));
}

TEST_F(BaseResLoaderWalkTest, ANewWalkWithTheSameProviderOrAClearStopsTheRunningOne) {
    Walk walk = MakeWalk();
    const auto first = m_loader->LoadFontAsync(0, 2, walk.Provider(), 0.0f);
    // The same provider again, so the first walk is stopped before it reaches B. The new range
    // holds just index 2, which loads C within the call.
    const auto second = m_loader->LoadFontAsync(2, 2, walk.Provider(), 0.0f);
    EXPECT_FALSE(first->IsRunning());
    EXPECT_EQ(walk.Loaded(), (std::vector<bool>{true, false, true}));
    m_app->Step(0.1f);
    EXPECT_EQ(walk.Loaded(), (std::vector<bool>{true, false, true}));

    Walk other = MakeWalk();
    const auto third = m_loader->LoadFontAsync(0, 2, other.Provider(), 0.0f);
    // Also stops the walk, which would otherwise go on binding B and C after the clear. A keeps
    // showing its font, since clearing does not empty the targets.
    m_loader->ClearAllResources();
    EXPECT_FALSE(third->IsRunning());
    m_app->Step(0.1f);
    EXPECT_EQ(other.Loaded(), (std::vector<bool>{true, false, false}));
    (void)second;
}

TEST_F(BaseResLoaderWalkTest, SpriteWalksPassTheSpriteName) {
    const auto first = Add<Engine::SpriteRenderer>("First");
    const auto second = Add<Engine::SpriteRenderer>("Second");
    const BaseResLoader::OnGetItem1<Engine::SpriteRenderer> provider(
        [&](int32_t index, Ptr<Engine::SpriteRenderer>& target, std::string& fileName, std::string& name) {
            // Ends the walk at index 2, although the range asked for below runs up to 5.
            if (index > 1) {
                return false;
            }
            target = index == 0 ? first : second;
            fileName = cFaces;
            // The names run against the index order, so a walk that ignored them and showed the
            // file's first sprite would fail on the first renderer.
            name = index == 0 ? "face_1" : "face_0";
            return true;
        });
    ASSERT_TRUE(m_loader->LoadSpriteAsync(0, 5, provider, 0.0f));
    m_app->Step(0.1f);
    EXPECT_EQ(first->Sprite()->Name(), "face_1");
    EXPECT_EQ(second->Sprite()->Name(), "face_0");
}

}  // namespace

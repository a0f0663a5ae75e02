#include "resources/LoaderGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/resources/ResourceTestSupport.h"

namespace {

using Engine::Ptr;
using NsLib::ResMgr::BaseResLoader;
using NsLib::ResMgr::LoaderGroup;
using NsLib::ResMgr::LoaderGroupKey;
using NsLib::ResMgr::LoaderGroupNodeType;
using NsLib::ResMgr::LoaderGroupSubNodeType;

using ResourceTesting::cRed, ResourceTesting::cBlue, ResourceTesting::cFace, ResourceTesting::cFaces,
    ResourceTesting::cFont;
constexpr const char* cMask = "resources/Binding/Mask.texture";

class LoaderGroupTest : public ResourceTesting::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        m_panel = m_app->CreateWorldObject("Panel");
        m_loader = m_panel->AddComponent<BaseResLoader>();
        m_group = m_panel->AddComponent<LoaderGroup>();
    }

    template <class T>
    Ptr<T> Add(const std::string& name) {
        return m_app->CreateWorldObject(name)->AddComponent<T>();
    }
    void Frame() { m_app->Step(0.1f); }
    int Queued() { return m_group->LoadList().Count(); }

    Ptr<Engine::WorldObject> m_panel;
    Ptr<BaseResLoader> m_loader;
    Ptr<LoaderGroup> m_group;
};

TEST_F(LoaderGroupTest, TargetsOfOneFileShareANodeAndAreServedInOneTurn) {
    const std::vector<Ptr<Engine::TextMesh>> labels = {Add<Engine::TextMesh>("A"), Add<Engine::TextMesh>("B"),
                                                       Add<Engine::TextMesh>("C")};
    for (const auto& label : labels) {
        m_group->RegisterTextLabel_LoadFont(label, cFont);
    }
    ASSERT_EQ(Queued(), 1);
    const auto& node = m_group->LoadMap().at(LoaderGroupKey{cFont, LoaderGroupNodeType::Font});
    EXPECT_EQ(node->LoadCount(), 3);

    Frame();
    for (const auto& label : labels) {
        EXPECT_NE(label->Font(), nullptr) << label->GetWorldObject()->Name();
    }
    // One reference per label.
    EXPECT_EQ(RefCount(labels[0]->Font().get()), 3);
    EXPECT_EQ(Queued(), 0);
    EXPECT_TRUE(m_group->LoadMap().empty());
}

TEST_F(LoaderGroupTest, ASecondRegistrationOfTheSameSlotKeepsTheFirstParam) {
    const auto sprite = Add<Engine::SpriteRenderer>("Sprite");
    m_group->RegisterSpriteView_SpriteData(sprite, cFaces, "face_1");
    m_group->RegisterSpriteView_SpriteData(sprite, cFaces, "face_0");
    m_group->RegisterSpriteView_SpriteData(sprite, cFaces, "");
    ASSERT_EQ(Queued(), 1);
    EXPECT_EQ(m_group->LoadMap().at(LoaderGroupKey{cFaces, LoaderGroupNodeType::SpriteData})->LoadCount(), 1);

    Frame();
    EXPECT_EQ(sprite->Sprite()->Name(), "face_1");
}

TEST_F(LoaderGroupTest, TwoFilesForOneSlotAreBothCarriedOutInQueueOrder) {
    const auto mesh = Add<Engine::MeshRenderer>("Mesh");
    m_group->RegisterMeshView_Material(mesh, cRed);
    m_group->RegisterMeshView_Material(mesh, cBlue);
    ASSERT_EQ(Queued(), 2);

    Frame();
    const auto red = mesh->SharedMaterial();
    EXPECT_EQ(red->ShaderName(), "Sprites/Default");
    Frame();
    EXPECT_EQ(mesh->SharedMaterial()->ShaderName(), "Unlit/Texture");
    EXPECT_EQ(RefCount(red.get()), 0);
}

TEST_F(LoaderGroupTest, TheFrameBudgetSpreadsTheFilesOverFrames) {
    struct Case {
        int32_t budget;
        std::vector<int> doneAfterEachFrame;
    };
    // Four files, so a budget of n per frame needs ceil(4 / n) frames.
    const std::vector<Case> cases = {
        {1, {1, 2, 3, 4}}, {2, {2, 4, 4, 4}}, {5, {4, 4, 4, 4}}, {0, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        const auto mesh = Add<Engine::MeshRenderer>("Mesh");
        const auto label = Add<Engine::TextMesh>("Label");
        m_group->SetMaxLoadCount(c.budget);
        // The material first: the texture slots need it.
        m_group->RegisterMeshView_Material(mesh, cRed);
        m_group->RegisterMeshView_MainTexture(mesh, cFace);
        m_group->RegisterMeshView_Texture(mesh, cMask, "_MaskTex");
        m_group->RegisterMeshView_Texture(mesh, cMask, "");
        m_group->RegisterTextLabel_LoadFont(label, cFont);
        ASSERT_EQ(Queued(), 4);

        std::vector<int> done;
        for (int frame = 0; frame < 4; ++frame) {
            Frame();
            const auto material = mesh->InstanceMaterial();
            done.push_back((mesh->SharedMaterial() != nullptr) +
                           (material && material->GetTexture("_MainTex")) +
                           (material && material->GetTexture("_MaskTex")) + (label->Font() != nullptr));
        }
        EXPECT_EQ(done, c.doneAfterEachFrame);
        m_group->Clear();
    }
}

TEST_F(LoaderGroupTest, SubTypesWithoutANodeKindAreLoggedAndOthersOutsideTheseSlotsAssignNothing) {
    const auto sprite = Add<Engine::SpriteRenderer>("Sprite");
    {
        Engine::LogCapture log;
        for (const int value : {13, 17, 0, -1, 19}) {
            m_group->CreateLoaderGroupNode(sprite, cFaces, static_cast<LoaderGroupSubNodeType>(value),
                                           nullptr);
            EXPECT_TRUE(log->Contains("[ErrorSubNodeType] " + std::to_string(value))) << value;
        }
        EXPECT_EQ(log->Count(Engine::LogType::Error), 5u);
    }
    EXPECT_EQ(Queued(), 0);

    m_group->CreateLoaderGroupNode(sprite, cFaces, LoaderGroupSubNodeType::AltWidgetSprite_Atals, nullptr);
    ASSERT_EQ(Queued(), 1);
    EXPECT_EQ(m_group->LoadList().First()->Value->Type(), LoaderGroupNodeType::Atals);
    Frame();
    EXPECT_EQ(Queued(), 0);
    EXPECT_EQ(sprite->Sprite(), nullptr);
    EXPECT_FALSE(m_loader->GetResList());
}

TEST_F(LoaderGroupTest, LoadAllCarriesOutOneTargetAtOnceAndDropsTheNamedSubType) {
    const auto sprite = Add<Engine::SpriteRenderer>("Sprite");
    const auto other = Add<Engine::SpriteRenderer>("Other");
    m_group->RegisterSpriteView_Material(sprite, cRed);
    m_group->RegisterSpriteView_Material(other, cRed);
    m_group->RegisterSpriteView_SpriteData(sprite, cFaces);
    ASSERT_EQ(Queued(), 2);

    m_group->LoadAll(sprite->GetInstanceID(), LoaderGroupSubNodeType::SpriteView_Material);
    EXPECT_EQ(sprite->SharedMaterial(), nullptr);
    EXPECT_EQ(sprite->Sprite()->Name(), "face_0");
    // The material node still serves the other renderer; the sprite node is gone.
    ASSERT_EQ(Queued(), 1);
    EXPECT_EQ(m_group->LoadList().First()->Value->LoadCount(), 1);

    Frame();
    EXPECT_NE(other->SharedMaterial(), nullptr);
    EXPECT_EQ(sprite->SharedMaterial(), nullptr);
}

TEST_F(LoaderGroupTest, ATargetDestroyedWhileQueuedIsSkipped) {
    const auto first = Add<Engine::TextMesh>("First");
    const auto gone = Add<Engine::TextMesh>("Gone");
    const auto last = Add<Engine::TextMesh>("Last");
    for (const auto& label : {first, gone, last}) {
        m_group->RegisterTextLabel_LoadFont(label, cFont);
    }
    Engine::Object::DestroyImmediate(gone->GetWorldObject());

    Frame();
    EXPECT_NE(first->Font(), nullptr);
    EXPECT_NE(last->Font(), nullptr);
    EXPECT_EQ(RefCount(first->Font().get()), 2);
}

TEST_F(LoaderGroupTest, WithoutABinderNothingIsCarriedOutUntilCleared) {
    const auto panel = m_app->CreateWorldObject("Bare");
    const auto group = panel->AddComponent<LoaderGroup>();
    const auto label = Add<Engine::TextMesh>("Label");
    group->RegisterTextLabel_LoadFont(label, cFont);
    group->RegisterTextLabel_LoadFont(label, "");
    group->RegisterTextLabel_LoadFont(Ptr<Engine::TextMesh>(), cFont);
    EXPECT_FALSE(group->Loader());
    Frame();
    EXPECT_EQ(label->Font(), nullptr);
    EXPECT_EQ(group->LoadList().Count(), 1);

    group->Clear();
    EXPECT_EQ(group->LoadList().Count(), 0);
    EXPECT_TRUE(group->LoadMap().empty());
}

}  // namespace

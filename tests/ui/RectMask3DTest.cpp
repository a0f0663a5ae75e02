/*
 * Wakes a mask with known settings and examines the quad that it keeps in m_Mask3D. The first test
 * looks at the quad's place, size and components, the second at the stencil values and render
 * queue of its material. Both call Refresh again after waking, because a repeated refresh must
 * neither make a second quad nor shift the queue further.
 */
#include "ui/RectMask3D.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/LayoutElement.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Primitive.h"
#include "platform/engine/RectTransform.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace {

class RectMask3DTest : public Engine::Testing::EngineTest {
protected:
    // A mask at (30, 40) of 200 x 100, woken with its stencil material.
    Engine::Ptr<RectMask3D> Mask(bool ignoreLayout) {
        const auto go = m_app->CreateWorldObject("Mask");
        // The fields below must be filled before the component wakes, since waking already does
        // the first refresh with them.
        go->SetActive(false);
        go->GetTransform()->SetLocalPosition({30, 40, 0});
        go->AddComponent<Engine::RectTransform>()->SetSizeDelta({200, 100});
        const auto mask = go->AddComponent<RectMask3D>();
        m_material->SetRenderQueue(3000);
        mask->m_Material = m_material;
        mask->m_ID = 4;
        mask->m_addIgnoreLayout = ignoreLayout;
        go->SetActive(true);  // wakes: the first refresh
        return mask;
    }

    std::shared_ptr<Engine::Material> m_material =
        std::make_shared<Engine::Material>("Stencil", "Tavrix/Stencil");
};

TEST_F(RectMask3DTest, TheQuadIsMadeOnceUnderTheMask) {
    const auto mask = Mask(true);
    const auto quad = mask->m_Mask3D;
    ASSERT_TRUE(quad);
    EXPECT_EQ(quad->Name(), "Mask3D");
    EXPECT_EQ(quad->Layer(), 5);
    EXPECT_FALSE(quad->GetComponent<Engine::MeshCollider>());
    EXPECT_TRUE(quad->GetComponent<Engine::LayoutElement>()->IgnoreLayout());
    EXPECT_EQ(quad->GetTransform()->Parent(), mask->GetTransform());
    // The quad cancels the mask's own offset, (30, 40) becoming (-30, -40), and takes the size 200
    // x 100 as its scale.
    EXPECT_EQ(quad->GetTransform()->LocalPosition(), (Engine::Vector3{-30, -40, 0}));
    EXPECT_EQ(quad->GetTransform()->LocalScale(), (Engine::Vector3{200, 100, 0}));
    EXPECT_EQ(quad->GetComponent<Engine::MeshRenderer>()->SharedMaterial(), m_material);
    mask->Refresh();
    EXPECT_EQ(mask->m_Mask3D, quad);
}

TEST_F(RectMask3DTest, RefreshesWriteTheStencilOntoTheQuadsOwnMaterialAndKeepItsQueue) {
    const auto mask = Mask(false);
    // The queue must end one below the shared material's 3000. Were it lowered from the quad's own
    // material instead, waking would give 2999 and this call 2998.
    mask->Refresh();  // a second time
    const auto material = mask->m_Mask3D->GetComponent<Engine::MeshRenderer>()->InstanceMaterial();
    ASSERT_TRUE(material);
    EXPECT_NE(material, m_material);
    EXPECT_EQ(material->RenderQueue(), 2999);
    EXPECT_EQ(m_material->RenderQueue(), 3000);
    EXPECT_EQ(material->GetInt("_StencilID"), 4);
    EXPECT_EQ(material->GetInt("_StencilComp"), 8);
    EXPECT_EQ(material->GetInt("_StencilOperation"), 2);
    EXPECT_EQ(material->GetInt("_StencilWriteMask"), 255);
    EXPECT_EQ(material->GetInt("_StencilReadMask"), 255);
    EXPECT_FALSE(mask->m_Mask3D->GetComponent<Engine::LayoutElement>());
}

}  // namespace

/*
 * Checks that one SetMask call on a parent object writes stencil values to the renderers of its
 * child objects. Both renderers start with the same shared material, so the test reads the new
 * values from each renderer's instance material. A second call passes the operation and masks
 * explicitly, to see them replace the defaults.
 */
#include "ui/MaskItem3D.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/MeshRenderer.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace {

using MaskItem3DTest = Engine::Testing::EngineTest;

TEST_F(MaskItem3DTest, TheMaskReachesEveryRendererBelowInactiveOnesIncluded) {
    const auto material = std::make_shared<Engine::Material>("Content", "Tavrix/Masked");
    // SetMask is given no compare function, so this 3 must still be there in both instance
    // materials afterwards.
    material->SetInt("_StencilComp", 3);
    const auto root = m_app->CreateWorldObject("Content");
    const auto item = root->AddComponent<MaskItem3D>();
    std::vector<Engine::Ptr<Engine::MeshRenderer>> renderers;
    for (const char* name : {"Shown", "Hidden"}) {
        const auto child = m_app->CreateWorldObject(name);
        child->GetTransform()->SetParent(root->GetTransform());
        renderers.push_back(child->AddComponent<Engine::MeshRenderer>());
        renderers.back()->SetSharedMaterial(material);
    }
    // Switched off before SetMask runs: a search that skipped inactive objects would miss this
    // renderer and fail in the loop below.
    renderers[1]->GetWorldObject()->SetActive(false);

    item->SetMask(3);
    for (const auto& renderer : renderers) {
        SCOPED_TRACE(renderer->GetWorldObject()->Name());
        const auto own = renderer->InstanceMaterial();
        ASSERT_TRUE(own);
        EXPECT_EQ(own->GetInt("_StencilID"), 3);
        EXPECT_EQ(own->GetInt("_StencilOperation"), 0);
        EXPECT_EQ(own->GetInt("_StencilReadMask"), 255);
        EXPECT_EQ(own->GetInt("_StencilComp"), 3) << "the content keeps its compare function";
    }
    EXPECT_EQ(material->GetInt("_StencilID"), 0) << "the shared material is left alone";

    // Write mask 15 and read mask 7 differ, so swapping the two arguments would show.
    item->SetMask(2, Engine::StencilOp::IncrementSaturate, 15, 7);
    EXPECT_EQ(renderers[0]->InstanceMaterial()->GetInt("_StencilOperation"), 3);
    EXPECT_EQ(renderers[0]->InstanceMaterial()->GetInt("_StencilWriteMask"), 15);
    EXPECT_EQ(renderers[0]->InstanceMaterial()->GetInt("_StencilReadMask"), 7);
}

}  // namespace

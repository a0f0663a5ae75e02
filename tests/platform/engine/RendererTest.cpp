/*
 * Checks how a renderer hands out materials and property blocks. The shared material is an asset
 * that others may use too, so GetMaterial gives the renderer a copy of its own to change. Colours
 * in a property block are stored under the ids from Shader::PropertyToID.
 */
#include "platform/engine/Renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Shader.h"
#include "platform/engine/WorldObject.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace {

using Engine::Material;

class RendererTest : public Engine::Testing::EngineTest {};

TEST_F(RendererTest, TheInstanceMaterialIsACopyOfTheSharedOneMadeOnFirstAsk) {
    const auto renderer = m_app->CreateWorldObject("Quad")->AddComponent<Engine::MeshRenderer>();
    // Without a shared material there is nothing to copy, so the result is null.
    EXPECT_EQ(renderer->GetMaterial(), nullptr);

    const auto texture = std::make_shared<Engine::Texture>("Face", 4, 4);
    const auto shared = std::make_shared<Material>("Glow", "Sprites/Default");
    shared->SetTexture("_MainTex", texture);
    renderer->SetSharedMaterial(shared);
    // This getter only looks; it is GetMaterial that makes the copy.
    EXPECT_EQ(renderer->InstanceMaterial(), nullptr);

    const auto copy = renderer->GetMaterial();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, shared);
    EXPECT_EQ(copy->Name(), "Glow (Instance)");
    EXPECT_EQ(copy->ShaderName(), "Sprites/Default");
    // The copy is a new material but refers to the same texture object.
    EXPECT_EQ(copy->GetTexture("_MainTex"), texture);
    // Asking again returns the same copy, so earlier changes to it are kept.
    EXPECT_EQ(renderer->GetMaterial(), copy);

    // Changing the copy leaves the shared asset as loaded.
    copy->SetTexture("_MainTex", nullptr);
    EXPECT_EQ(shared->GetTexture("_MainTex"), texture);

    const auto other = std::make_shared<Material>("Dim", "Unlit/Texture");
    renderer->SetSharedMaterial(other);
    // A new shared material replaces the old instance: the next ask copies "Dim" and does not
    // return the "Glow" copy.
    EXPECT_EQ(renderer->GetMaterial()->Name(), "Dim (Instance)");
}

TEST_F(RendererTest, PropertyBlocksKeepColoursByPropertyId) {
    Engine::MaterialPropertyBlock block;
    const int color = Engine::Shader::PropertyToID("_Color");
    EXPECT_EQ(block.GetColor(color), (Engine::Color{}));
    block.SetColor(color, {0.5f, 0.0f, 1.0f, 1.0f});
    EXPECT_FALSE(block.IsEmpty());
    // A colour that was not set reads as the default Color, even in a block that holds others.
    EXPECT_EQ(block.GetColor(Engine::Shader::PropertyToID("_TintColor")), (Engine::Color{}));
    const auto renderer = m_app->CreateWorldObject("Glow")->AddComponent<Engine::MeshRenderer>();
    renderer->SetPropertyBlock(block);
    Engine::MaterialPropertyBlock read;
    renderer->GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor(color), (Engine::Color{0.5f, 0.0f, 1.0f, 1.0f}));
}

}  // namespace

/*
 * A filled, sliced bar is rebuilt at different fill amounts, and the tests read the resulting
 * vertices. They cover the cut through the slices, slices without width, and the settings under
 * which the image falls back to the standard mesh. The last test checks that EmptyImage produces
 * no mesh at all.
 */
#include "ui/ExtendImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ui/EmptyImage.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace ExtendUI {
namespace {

// A horizontal bar of 200 x 40 (x from -100) filled with a sprite whose end caps are 20 wide, a
// tenth of its texture each.
class ExtendImageTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        const auto go = m_app->CreateWorldObject("Bar");
        m_rect = go->AddComponent<Engine::RectTransform>();
        m_rect->SetSizeDelta({200, 40});
        m_image = go->AddComponent<ExtendImage>();
        m_image->SetType(Engine::Image::Type::Filled);
        m_image->m_SlicedClipMode = true;
        Border({20, 0, 20, 0});
    }
    // Replaces the sprite by one with these borders, x being the left and z the right. The inner
    // texture range follows from the width of 200: borders of 20 give 0.1 to 0.9.
    void Border(Engine::Vector4 border) {
        auto sprite = std::make_shared<Engine::Sprite>(std::make_shared<Engine::Texture>("Bar", 200, 40),
                                                       Engine::Texture::SpriteFrame{"Bar", 0, 0, 200, 40});
        sprite->SetBorder(border);
        sprite->SetInnerUV({border.x / 200, 0, 1 - border.z / 200, 1});
        m_image->SetSprite(std::move(sprite));
    }
    // The mesh has to be marked dirty after the amount is set, so that the one returned belongs to
    // this amount.
    const Engine::VertexHelper& Fill(float amount) {
        m_image->SetFillAmount(amount);
        m_image->SetVerticesDirty();
        return m_image->Mesh();
    }
    // The right edge of the mesh and its texture coordinate there.
    static std::pair<float, float> RightEdge(const Engine::VertexHelper& mesh) {
        // The second vertex from the end is on the right side of the last quad, and the quads run
        // from left to right.
        const Engine::UIVertex& corner = mesh.Vertices()[mesh.Vertices().size() - 2];
        return {corner.position.x, corner.uv0.x};
    }

    Engine::Ptr<Engine::RectTransform> m_rect;
    Engine::Ptr<ExtendImage> m_image;
};

TEST_F(ExtendImageTest, TheFillCutsTheSlicesInsteadOfSqueezingThem) {
    struct Case {
        float fill;
        size_t quads;
        float right;
        float u;
    };
    // A fill reaches one, two or three columns, each of three quads. The right edge is -100 + 200
    // x fill, so 0.05 ends at -90.
    const Case cases[] = {
        {0.05f, 3, -90, 0.05f},  // half the left cap, half its texture
        {0.5f, 6, 0, 0.9f},      // the cap and 80 of the middle, the middle's texture stretched
        {1.0f, 9, 100, 1.0f},    // the whole nine-slice image
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        const auto& mesh = Fill(c.fill);
        ASSERT_EQ(mesh.Vertices().size(), 4 * c.quads);
        EXPECT_EQ(mesh.Indices().size(), 6 * c.quads);
        EXPECT_FLOAT_EQ(RightEdge(mesh).first, c.right);
        EXPECT_FLOAT_EQ(RightEdge(mesh).second, c.u);
        EXPECT_EQ(mesh.Vertices()[0].position.x, -100.0f);
    }
    // Without its centre the nine-slice image loses one quad of nine.
    m_image->SetFillCenter(false);
    EXPECT_EQ(Fill(1.0f).Vertices().size(), 4 * 8u);
}

TEST_F(ExtendImageTest, ABandOfNoWidthCutsNothing) {
    struct Case {
        const char* name;
        Engine::Vector4 border;
        float fill;
        float right;
    };
    // A band of no width invites a division by zero, which would put NaN or infinity into the
    // vertices. The edge must still follow the fill: with caps of 100 and no middle, 0.75 x 200 =
    // 150 ends at x 50.
    const Case cases[] = {
        {"no right cap, full", {20, 0, 0, 0}, 1.0f, 100},
        {"no middle", {100, 0, 100, 0}, 0.75f, 50},
        {"no left cap, empty", {0, 0, 20, 0}, 0.0f, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Border(c.border);
        const auto& mesh = Fill(c.fill);
        for (const Engine::UIVertex& vertex : mesh.Vertices()) {
            ASSERT_TRUE(std::isfinite(vertex.position.x) && std::isfinite(vertex.uv0.x));
        }
        EXPECT_FLOAT_EQ(RightEdge(mesh).first, c.right);
    }
}

TEST_F(ExtendImageTest, OtherImagesGetTheStandardMesh) {
    struct Case {
        const char* name;
        Engine::Vector2 size;
        Engine::Vector4 border;
        Engine::Image::FillMethod method;
    };
    // Each case breaks one condition for cutting slices. At a fill of 0.5 the cut would give 24
    // vertices, so 4 vertices show that the standard mesh was used.
    const Case cases[] = {
        {"no size", {0, 0}, {20, 0, 20, 0}, Engine::Image::FillMethod::Horizontal},
        {"no border", {200, 40}, {}, Engine::Image::FillMethod::Horizontal},
        {"radial", {200, 40}, {20, 0, 20, 0}, Engine::Image::FillMethod::Radial360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_rect->SetSizeDelta(c.size);
        Border(c.border);
        m_image->SetFillMethod(c.method);
        EXPECT_EQ(Fill(0.5f).Vertices().size(), 4u);
    }
}

TEST_F(ExtendImageTest, AnEmptyImageDrawsNothing) {
    const auto go = m_app->CreateWorldObject("Catcher");
    // The rectangle has a real size, so an empty mesh cannot be put down to a lack of area.
    go->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 100});
    const auto empty = go->AddComponent<EmptyImage>();
    EXPECT_FALSE(empty->UseLegacyMeshGeneration());
    empty->SetVerticesDirty();
    EXPECT_TRUE(empty->Mesh().Vertices().empty());
}

}  // namespace
}  // namespace ExtendUI

/*
 * A guide mask darkens the screen except for a hole around a target, and decides separately which
 * clicks it catches. The tests read the mask's vertices for the first and ask
 * IsRaycastLocationValid for the second. Mesh positions count from the centre of the screen, while
 * click positions count from its lower left corner.
 */
#include "ui/GuideMask.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace {

// A UI camera showing one world unit per screen pixel, a mask over the whole 1080 x 1920 screen and
// a target of 200 x 100 at (100, 200).
class GuideMaskTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        // The orthographic size is half the visible height, so 960 shows 1920 units on 1920
        // pixels.
        m_app->CreateWorldObject("UI Camera")->AddComponent<Engine::Camera>()->SetOrthographicSize(960);
        const auto go = m_app->CreateWorldObject("Guide");
        go->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        m_mask = go->AddComponent<GuideMask>();
        const auto target = m_app->CreateWorldObject("Target");
        target->GetTransform()->SetPosition({100, 200, 0});
        m_target = target->AddComponent<Engine::RectTransform>();
        m_target->SetSizeDelta({200, 100});
    }
    static Engine::Vector2 At(const Engine::VertexHelper& mesh, int i) {
        const Engine::Vector3 p = mesh.Vertices()[size_t(i)].position;
        return {p.x, p.y};
    }

    Engine::Ptr<GuideMask> m_mask;
    Engine::Ptr<Engine::RectTransform> m_target;
};

TEST_F(GuideMaskTest, WithoutATargetTheWholeRectangleIsDark) {
    m_mask->Refresh();
    const auto& mesh = m_mask->Mesh();
    ASSERT_EQ(mesh.Vertices().size(), 4u);
    EXPECT_EQ(At(mesh, 0), (Engine::Vector2{-540, -960}));
    EXPECT_EQ(At(mesh, 1), (Engine::Vector2{540, 960}));
    // The two triangles share the diagonal from corner 0 to corner 1.
    EXPECT_EQ(mesh.Indices(), (std::vector<int>{0, 1, 2, 0, 3, 1}));
}

TEST_F(GuideMaskTest, TheFocusTargetLeavesAHoleBetweenFourBands) {
    m_mask->SetFocusTarget(m_target);
    const auto& mesh = m_mask->Mesh();
    ASSERT_EQ(mesh.Vertices().size(), 12u);
    // The hole spans x 100 - 100 to 100 + 100 and y 200 - 50 to 200 + 50. Its top edge, y 250, is
    // carried on to the left side of the mask, where vertex 2 lies.
    EXPECT_EQ(At(mesh, 2), (Engine::Vector2{-540, 250}));
    EXPECT_EQ(At(mesh, 4), (Engine::Vector2{0, 250}));
    EXPECT_EQ(At(mesh, 7), (Engine::Vector2{200, 150}));
    EXPECT_EQ(At(mesh, 11), (Engine::Vector2{540, -960}));
    EXPECT_EQ(mesh.Vertices()[5].uv0, (Engine::Vector2{1, 1}));
    EXPECT_EQ(mesh.Vertices()[6].uv0, (Engine::Vector2{0, 1}));
    // Four bands of two triangles each.
    EXPECT_EQ(mesh.Indices().size(), 24u);
    // No triangle lies inside the hole 4-5-7-6.
    for (size_t t = 0; t < mesh.Indices().size(); t += 3) {
        int corners = 0;
        for (size_t k = 0; k < 3; ++k) {
            const int i = mesh.Indices()[t + k];
            // Vertices 4 to 7 are the hole's corners. A band may touch one or two of them; a
            // triangle using three would cover half the hole.
            corners += i >= 4 && i <= 7 ? 1 : 0;
        }
        EXPECT_LT(corners, 3);
    }
}

TEST_F(GuideMaskTest, TheRuleDecidesWhichClicksTheMaskCatches) {
    const auto camera = m_app->Find("UI Camera")->GetComponent<Engine::Camera>();
    // The target's centre on screen is 540 + 100, 960 + 200. The second point is 150 further
    // right, beyond the target's half width of 100.
    const Engine::Vector2 centre{640, 1160};
    const Engine::Vector2 beside{790, 1160};
    struct Case {
        GuideMask::ERaycastType type;
        bool catchesCentre;
        bool catchesBeside;
    };
    // True means that the mask catches the click, false that it goes through to what lies below.
    // InOfTarget therefore leaves the target clickable and blocks the rest.
    const Case cases[] = {
        {GuideMask::ERaycastType::All, false, false},
        {GuideMask::ERaycastType::InOfTarget, false, true},
        {GuideMask::ERaycastType::OutOfTarget, true, false},
        {GuideMask::ERaycastType::NonClick, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        m_mask->SetRaycastTarget(m_target, c.type);
        EXPECT_EQ(m_mask->IsRaycastLocationValid(centre, camera), c.catchesCentre);
        EXPECT_EQ(m_mask->IsRaycastLocationValid(beside, camera), c.catchesBeside);
    }
    Engine::LogCapture log;
    m_mask->SetRaycastTarget(nullptr, GuideMask::ERaycastType::InOfTarget);
    EXPECT_TRUE(log->Contains("选择InOfTarget时root不能为空"));
    // A rule that needs a target falls back to catching everything when there is none.
    EXPECT_EQ(m_mask->m_raycastType, GuideMask::ERaycastType::NonClick);
    EXPECT_TRUE(m_mask->IsRaycastLocationValid(centre, camera));
}

}  // namespace

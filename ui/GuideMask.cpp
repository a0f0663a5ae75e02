/*
 * Draws the guide overlay's mesh with a rectangular hole and filters pointer hits by a separate
 * rule. The focus target shapes only the mesh, while the raycast target and type shape only the
 * filter, so a caller who wants the hole to be clickable must set both. Awake looks up the camera
 * that places the hole; until it is found, the mask is drawn whole.
 */
#include "ui/GuideMask.h"

#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/Transform.h"

namespace {

const char* NameOf(GuideMask::ERaycastType type) {
    switch (type) {
        case GuideMask::ERaycastType::All:
            return "All";
        case GuideMask::ERaycastType::InOfTarget:
            return "InOfTarget";
        case GuideMask::ERaycastType::OutOfTarget:
            return "OutOfTarget";
        case GuideMask::ERaycastType::NonClick:
            return "NonClick";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

}  // namespace

void GuideMask::Awake() {
    if (hotfix_Awake) {
        return hotfix_Awake.Invoke<void>(this);
    }
    Engine::Graphic::Awake();
    if (const Engine::Ptr<Engine::WorldObject> camera =
            GetWorldObject()->GetApplication().Find("UI Camera")) {
        m_uiCamera = camera->GetComponent<Engine::Camera>();
    }
}

void GuideMask::SetFocusTarget(const Engine::Ptr<Engine::RectTransform>& root) {
    if (hotfix_SetFocusTarget) {
        return hotfix_SetFocusTarget.Invoke<void>(this, root.Get());
    }
    m_focusTarget = root;
    // The hole is placed during the mesh build and nothing here watches the target, so call
    // Refresh again after the target moves.
    Refresh();
}

void GuideMask::SetRaycastTarget(const Engine::Ptr<Engine::RectTransform>& root, ERaycastType type) {
    if (hotfix_SetRaycastTarget) {
        return hotfix_SetRaycastTarget.Invoke<void>(this, root.Get(), type);
    }
    m_raycastType = type;
    if ((type == ERaycastType::InOfTarget || type == ERaycastType::OutOfTarget) && !root) {
        Engine::Debug::LogError(std::string("选择") + NameOf(type) + "时root不能为空");
        m_raycastType = ERaycastType::NonClick;
    }
    // The root is stored even when null, which drops the previous target.
    m_raycastTarget = root;
}

void GuideMask::Refresh() {
    if (hotfix_Refresh) {
        return hotfix_Refresh.Invoke<void>(this);
    }
    SetVerticesDirty();
}

bool GuideMask::IsRaycastLocationValid(Engine::Vector2 sp, const Engine::Ptr<Engine::Camera>& eventCamera) {
    if (hotfix_IsRaycastLocationValid) {
        return hotfix_IsRaycastLocationValid.Invoke<bool>(this, sp, eventCamera.Get());
    }
    // A missing target counts as the pointer being outside it.
    const auto inside = [&] {
        return m_raycastTarget && Engine::RectTransformUtility::RectangleContainsScreenPoint(
                                      *m_raycastTarget, sp, eventCamera.Get());
    };
    switch (m_raycastType) {
        case ERaycastType::InOfTarget:
            // A hit inside the target is not caught by the mask; one outside it is. OutOfTarget is
            // the reverse.
            return !inside();
        case ERaycastType::OutOfTarget:
            return inside();
        case ERaycastType::NonClick:
            // NonClick catches every hit, and All below catches none.
            return true;
        case ERaycastType::All:
            return false;
    }
    return false;
}

void GuideMask::OnPopulateMesh(Engine::VertexHelper& toFill) {
    if (hotfix_OnPopulateMesh) {
        return hotfix_OnPopulateMesh.Invoke<void>(this, &toFill);
    }
    const Engine::Rect own = GetPixelAdjustedRect();
    // The corners run from -e to e and -f to f around the local origin, which takes the mask's
    // pivot to be at its centre.
    const float e = own.width / 2;
    const float f = own.height / 2;
    const Engine::Color32 color = Color();
    toFill.Clear();
    // With no target or no camera, two triangles cover the whole rectangle and leave no hole.
    if (!m_focusTarget || !m_uiCamera) {
        toFill.AddVert({-e, -f, 0}, color, {0, 0});
        toFill.AddVert({e, f, 0}, color, {1, 1});
        toFill.AddVert({e, -f, 0}, color, {1, 0});
        toFill.AddVert({-e, f, 0}, color, {0, 1});
        toFill.AddTriangle(0, 1, 2);
        toFill.AddTriangle(0, 3, 1);
        return;
    }
    const Engine::Rect target = m_focusTarget->GetRect();
    const float tw = target.width / 2;
    const float th = target.height / 2;
    // The target's position goes from world to screen and then into the mask's local space. That
    // position is the pivot, so Center() is added to reach the middle of the rectangle. The
    // target's centre and size are used unscaled, so the hole fits when both objects share a
    // scale.
    const Engine::Vector3 screen = m_uiCamera->WorldToScreenPoint(m_focusTarget->GetTransform()->Position());
    const Engine::Vector2 p = Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                                  *GetRectTransform(), {screen.x, screen.y}, m_uiCamera.Get()) +
                              target.Center();
    // The points go in left and right pairs, from top to bottom. For a 200 by 100 mask and a 40 by
    // 20 target centred at (10, 0), the hole spans x from -10 to 30 and y from -10 to 10.
    const Engine::Vector2 corners[] = {{-e, f},
                                       {e, f},
                                       {-e, p.y + th},
                                       {e, p.y + th},
                                       {p.x - tw, p.y + th},
                                       {p.x + tw, p.y + th},
                                       {p.x - tw, p.y - th},
                                       {p.x + tw, p.y - th},
                                       {-e, p.y - th},
                                       {e, p.y - th},
                                       {-e, -f},
                                       {e, -f}};
    for (size_t i = 0; i < std::size(corners); ++i) {
        toFill.AddVert({corners[i].x, corners[i].y, 0}, color, {i % 2 == 0 ? 0.0f : 1.0f, 1.0f});
    }
    // Two triangles each make the top, left, right and bottom strips. No triangle covers points 4,
    // 5, 6 and 7 together, and that gap is the hole. The indices depend on the order of `corners`,
    // so change both together, keeping the clockwise winding.
    constexpr int kTriangles[][3] = {{0, 1, 2}, {2, 1, 3}, {2, 4, 8},  {8, 4, 6},
                                     {5, 3, 7}, {7, 3, 9}, {8, 9, 10}, {10, 9, 11}};
    for (const auto& triangle : kTriangles) {
        toFill.AddTriangle(triangle[0], triangle[1], triangle[2]);
    }
}

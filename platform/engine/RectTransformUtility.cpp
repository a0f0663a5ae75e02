/*
 * Carries a screen point through world space into a rectangle's own space and tests it there, so
 * the element's transform is accounted for by moving the point, not the rectangle.
 */
#include "platform/engine/RectTransformUtility.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Transform.h"

namespace Engine {

Vector2 RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                 Vector2 screenPoint, const Camera* camera) {
    const Vector3 screen{screenPoint.x, screenPoint.y, 0};
    const Vector3 world = camera ? camera->ScreenToWorldPoint(screen) : screen;
    const Vector3 local = rect.GetTransform()->InverseTransformPoint(world);
    // Depth is dropped: the point is not projected along a view ray.
    return {local.x, local.y};
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    return rect.GetRect().Contains(ScreenPointToLocalPointInRectangle(rect, screenPoint, camera));
}

}  // namespace Engine

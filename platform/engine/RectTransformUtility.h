#pragma once

#include "platform/engine/Ptr.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Vector2.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

class Camera;

// Screen points against UI rectangles, seen through a camera; without a camera the screen pixels are
// taken as world units.
class RectTransformUtility final {
public:
    // The point in the rectangle's own space.
    static Vector2 ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                      const Camera* camera);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera);
};

TAVRIX_NATIVE_CLASS(RectTransformUtility, "Engine.RectTransformUtility");

}  // namespace Engine

#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Vector2.h"

namespace Engine {

// Lets a UI element decide, point by point, whether a pointer that hits it counts as hitting it.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Ptr<Camera>& eventCamera) = 0;
};

}  // namespace Engine

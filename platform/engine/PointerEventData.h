#pragma once

#include "platform/engine/Vector2.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// One pointer event as the UI toolkit hands it to the handlers: where the pointer is on the screen and
// how far it moved since the previous event, in pixels.
struct PointerEventData {
    Vector2 position;
    Vector2 delta;
};

// The toolkit's pointer handler interfaces; it calls them on the components of the object hit.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

TAVRIX_NATIVE_TYPE(PointerEventData, "Engine.PointerEventData");

}  // namespace Engine

#pragma once

#include "platform/engine/Ptr.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WorldObject.h"
#include "platform/runtime/NativeType.h"

namespace UI {

// One cell object of the grid scroller.
struct InfiniteGridLayoutElementData {
    InfiniteGridLayoutElementData() = default;
    explicit InfiniteGridLayoutElementData(const Engine::Ptr<Engine::WorldObject>& worldObject);
    explicit InfiniteGridLayoutElementData(const Engine::Ptr<Engine::Transform>& transform);

    // Absent when the object has no rectangle.
    Engine::Ptr<Engine::RectTransform> transform;
    Engine::Ptr<Engine::WorldObject> worldObject;
};

TAVRIX_NATIVE_TYPE(InfiniteGridLayoutElementData, "UI.InfiniteGridLayoutElementData");

}  // namespace UI

/*
 * Holds a rectangle as corner and size, with a half-open hit test.
 */
#pragma once

#include "platform/engine/Vector2.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// An axis-aligned rectangle from its lower-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    // The left and bottom edges count, the right and top do not, so of two rectangles sharing an
    // edge only one claims a point on it.
    constexpr bool Contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

TAVRIX_NATIVE_TYPE(Rect, "Engine.Rect");

}  // namespace Engine

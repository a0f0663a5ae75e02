/*
 * A pair of floats with component-wise arithmetic usable in constant expressions; equality is
 * exact, so values that differ only by rounding compare unequal.
 */
#pragma once

#include "platform/runtime/NativeType.h"

namespace Engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2&) const = default;
};

TAVRIX_NATIVE_TYPE(Vector2, "Engine.Vector2");

}  // namespace Engine

/*
 * Four floats that start at zero, compared exactly component by component, with no arithmetic.
 */
#pragma once

#include "platform/runtime/NativeType.h"

namespace Engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr bool operator==(const Vector4&) const = default;
};

TAVRIX_NATIVE_TYPE(Vector4, "Engine.Vector4");

}  // namespace Engine

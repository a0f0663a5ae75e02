#pragma once

#include "platform/runtime/NativeType.h"

namespace Engine {

// A colour of four float channels, each nominally 0 to 1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr bool operator==(const Color&) const = default;
};

TAVRIX_NATIVE_TYPE(Color, "Engine.Color");

}  // namespace Engine

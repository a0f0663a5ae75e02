#pragma once

#include <cstdint>

#include "platform/runtime/NativeType.h"

namespace Engine {

// An 8-bit colour with alpha.
struct Color32 {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr bool operator==(const Color32&) const = default;
};

TAVRIX_NATIVE_TYPE(Color32, "Engine.Color32");

}  // namespace Engine

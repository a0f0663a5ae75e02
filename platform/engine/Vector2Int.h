/*
 * A pair of 32-bit integers that starts at zero and is equal only when both match.
 */
#pragma once

#include <cstdint>

#include "platform/runtime/NativeType.h"

namespace Engine {

struct Vector2Int {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr bool operator==(const Vector2Int&) const = default;
};

TAVRIX_NATIVE_TYPE(Vector2Int, "Engine.Vector2Int");

}  // namespace Engine

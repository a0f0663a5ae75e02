/*
 * Three 32-bit integers that start at zero and are equal only when all three match.
 */
#pragma once

#include <cstdint>

#include "platform/runtime/NativeType.h"

namespace Engine {

struct Vector3Int {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;

    constexpr bool operator==(const Vector3Int&) const = default;
};

TAVRIX_NATIVE_TYPE(Vector3Int, "Engine.Vector3Int");

}  // namespace Engine

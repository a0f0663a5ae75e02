/*
 * Builds, combines and applies 3D rotations. No product is renormalised, and both the inverse and
 * the vector rotation count on unit length.
 */
#pragma once

#include <cmath>

#include "platform/engine/Vector3.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// Unit rotation quaternion (x, y, z, w).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Rotation by `degrees` counter-clockwise about `axis` (normalised here).
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
        if (length == 0.0f) {
            return Identity();
        }
        // For 90 degrees about (0, 0, 2) the half angle is 0.785 radians and s is 0.707 / 2, so z
        // and w both come to 0.707.
        const float half = degrees * 0.5f * 0.017453292f;
        const float s = std::sin(half) / length;
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
    }

    // The conjugate, which equals the inverse only at unit length.
    static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }

    // Applies `o` first, then this rotation.
    constexpr Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }

    // Same result as q * v * Inverse(q) for a unit quaternion, with two cross products instead of
    // two full quaternion products.
    constexpr Vector3 operator*(Vector3 v) const {
        const Vector3 q{x, y, z};
        const Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }

    constexpr bool operator==(const Quaternion&) const = default;
};

TAVRIX_NATIVE_TYPE(Quaternion, "Engine.Quaternion");

}  // namespace Engine

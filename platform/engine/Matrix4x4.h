/*
 * Builds and combines transforms as 4x4 matrices. TRS turns a translation, rotation and scale into
 * one matrix, LocalToWorld chains such matrices up the parent links, and MultiplyPoint3x4 applies
 * the result to a point. In a product the right-hand matrix acts first, which fixes the order of
 * the operands.
 */
#pragma once

#include <array>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// A 4x4 matrix of floats, m[row][column], acting on column vectors.
struct Matrix4x4 {
    // The braces zero all sixteen entries, so Identity() writes just the diagonal.
    std::array<std::array<float, 4>, 4> m{};

    static constexpr Matrix4x4 Identity() {
        Matrix4x4 r;
        for (int i = 0; i < 4; ++i) {
            r.m[i][i] = 1.0f;
        }
        return r;
    }

    // Scale first, then rotation, then translation.
    static constexpr Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s) {
        // The quaternion must have unit length, or the result is not a pure rotation. A quarter
        // turn about z has zz = wz = 0.5, so with scale 1 the first column is (0, 1, 0): x turns
        // into y.
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        Matrix4x4 r;
        r.m[0] = {(1 - 2 * (yy + zz)) * s.x, 2 * (xy - wz) * s.y, 2 * (xz + wy) * s.z, t.x};
        r.m[1] = {2 * (xy + wz) * s.x, (1 - 2 * (xx + zz)) * s.y, 2 * (yz - wx) * s.z, t.y};
        r.m[2] = {2 * (xz - wy) * s.x, 2 * (yz + wx) * s.y, (1 - 2 * (xx + yy)) * s.z, t.z};
        r.m[3] = {0, 0, 0, 1};
        return r;
    }

    // The placement of a transform in world space: its parents' matrices times its local one.
    static Matrix4x4 LocalToWorld(const Transform& transform) {
        const Matrix4x4 local =
            TRS(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
        const auto parent = transform.Parent();
        // The parent goes on the left because a point must meet the local matrix first. The
        // recursion ends at a transform without a parent.
        return parent ? LocalToWorld(*parent) * local : local;
    }

    constexpr Matrix4x4 operator*(const Matrix4x4& o) const {
        Matrix4x4 r;
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) {
                    sum += m[i][k] * o.m[k][j];
                }
                r.m[i][j] = sum;
            }
        }
        return r;
    }

    // The first three components of this × (p, 1).
    constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
        // Column 3 adds the translation. The bottom row is left out, so there is no perspective
        // divide.
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }

    // Scales the bottom row too: Identity() * 0.5f has 0.5 at m[3][3].
    constexpr Matrix4x4 operator*(float s) const {
        Matrix4x4 r = *this;
        for (auto& row : r.m) {
            for (float& v : row) {
                v *= s;
            }
        }
        return r;
    }
};

TAVRIX_NATIVE_TYPE(Matrix4x4, "Engine.Matrix4x4");

}  // namespace Engine

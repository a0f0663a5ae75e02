#include "platform/ecs/Math.h"

namespace Ecs::Math {

float4 Mul(const float4x4& m, float4 v) {
    return m.c0 * v.x + m.c1 * v.y + m.c2 * v.z + m.c3 * v.w;
}

float4x4 Mul(const float4x4& a, const float4x4& b) {
    return {Mul(a, b.c0), Mul(a, b.c1), Mul(a, b.c2), Mul(a, b.c3)};
}

float4x4 float4x4::TRS(float3 translation, quaternion rotation, float3 scale) {
    const float3 x = Rotate(rotation, {1.0f, 0.0f, 0.0f}) * scale.x;
    const float3 y = Rotate(rotation, {0.0f, 1.0f, 0.0f}) * scale.y;
    const float3 z = Rotate(rotation, {0.0f, 0.0f, 1.0f}) * scale.z;
    return {float4(x, 0.0f), float4(y, 0.0f), float4(z, 0.0f), float4(translation, 1.0f)};
}

}  // namespace Ecs::Math

#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

// Single-precision maths written out exactly: no fused multiply-add (the library builds with
// -ffp-contract=off) and float literals throughout, so every platform computes the same bits.
namespace Ecs::Math {

inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kRadToDeg = 57.29578f;
inline constexpr float kHalfPi = 1.5707964f;
inline constexpr float kPi = 3.1415927f;
inline constexpr float kSqrtHalf = 0.7071067f;
inline constexpr float kInscribedSquare = 0.707f;

struct bool2 {
    bool x = false, y = false;
};
struct bool4 {
    bool x = false, y = false, z = false, w = false;
};
inline bool Any(bool2 b) {
    return b.x || b.y;
}
inline bool All(bool2 b) {
    return b.x && b.y;
}
inline bool Any(bool4 b) {
    return b.x || b.y || b.z || b.w;
}
inline bool All(bool4 b) {
    return b.x && b.y && b.z && b.w;
}

#define ECS_MATH_VECTOR_OPS(V, S)                        \
    friend constexpr V operator+(V a, V b) {             \
        return a.Map(b, [](S p, S q) { return p + q; }); \
    }                                                    \
    friend constexpr V operator-(V a, V b) {             \
        return a.Map(b, [](S p, S q) { return p - q; }); \
    }                                                    \
    friend constexpr V operator*(V a, V b) {             \
        return a.Map(b, [](S p, S q) { return p * q; }); \
    }                                                    \
    friend constexpr V operator/(V a, V b) {             \
        return a.Map(b, [](S p, S q) { return p / q; }); \
    }                                                    \
    friend constexpr V operator*(V a, S s) {             \
        return a * V(s);                                 \
    }                                                    \
    friend constexpr V operator*(S s, V a) {             \
        return V(s) * a;                                 \
    }                                                    \
    friend constexpr V operator/(V a, S s) {             \
        return a / V(s);                                 \
    }                                                    \
    friend constexpr V operator-(V a) {                  \
        return V(S(0)) - a;                              \
    }                                                    \
    constexpr V& operator+=(V b) {                       \
        return *this = *this + b;                        \
    }                                                    \
    constexpr V& operator-=(V b) {                       \
        return *this = *this - b;                        \
    }                                                    \
    constexpr V& operator*=(S s) {                       \
        return *this = *this * s;                        \
    }                                                    \
    constexpr V& operator/=(S s) {                       \
        return *this = *this / s;                        \
    }                                                    \
    friend constexpr bool operator==(V, V) = default;

struct float2 {
    float x = 0.0f, y = 0.0f;
    constexpr float2() = default;
    constexpr float2(float x_, float y_) : x(x_), y(y_) {}
    explicit constexpr float2(float s) : x(s), y(s) {}
    template <class F>
    constexpr float2 Map(float2 b, F f) const {
        return {f(x, b.x), f(y, b.y)};
    }
    ECS_MATH_VECTOR_OPS(float2, float)
};

struct float3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    constexpr float3() = default;
    constexpr float3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr float3(float2 xy, float z_) : x(xy.x), y(xy.y), z(z_) {}
    explicit constexpr float3(float s) : x(s), y(s), z(s) {}
    constexpr float2 xy() const { return {x, y}; }
    template <class F>
    constexpr float3 Map(float3 b, F f) const {
        return {f(x, b.x), f(y, b.y), f(z, b.z)};
    }
    ECS_MATH_VECTOR_OPS(float3, float)
};

struct float4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    constexpr float4() = default;
    constexpr float4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr float4(float3 xyz, float w_) : x(xyz.x), y(xyz.y), z(xyz.z), w(w_) {}
    explicit constexpr float4(float s) : x(s), y(s), z(s), w(s) {}
    constexpr float3 xyz() const { return {x, y, z}; }
    template <class F>
    constexpr float4 Map(float4 b, F f) const {
        return {f(x, b.x), f(y, b.y), f(z, b.z), f(w, b.w)};
    }
    ECS_MATH_VECTOR_OPS(float4, float)
};

struct int2 {
    int32_t x = 0, y = 0;
    constexpr int2() = default;
    constexpr int2(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    explicit constexpr int2(int32_t s) : x(s), y(s) {}
    template <class F>
    constexpr int2 Map(int2 b, F f) const {
        return {f(x, b.x), f(y, b.y)};
    }
    ECS_MATH_VECTOR_OPS(int2, int32_t)
};

struct int3 {
    int32_t x = 0, y = 0, z = 0;
    constexpr int3() = default;
    constexpr int3(int32_t x_, int32_t y_, int32_t z_) : x(x_), y(y_), z(z_) {}
    explicit constexpr int3(int32_t s) : x(s), y(s), z(s) {}
    template <class F>
    constexpr int3 Map(int3 b, F f) const {
        return {f(x, b.x), f(y, b.y), f(z, b.z)};
    }
    ECS_MATH_VECTOR_OPS(int3, int32_t)
};

struct int4 {
    int32_t x = 0, y = 0, z = 0, w = 0;
    constexpr int4() = default;
    constexpr int4(int32_t x_, int32_t y_, int32_t z_, int32_t w_) : x(x_), y(y_), z(z_), w(w_) {}
    explicit constexpr int4(int32_t s) : x(s), y(s), z(s), w(s) {}
    template <class F>
    constexpr int4 Map(int4 b, F f) const {
        return {f(x, b.x), f(y, b.y), f(z, b.z), f(w, b.w)};
    }
    ECS_MATH_VECTOR_OPS(int4, int32_t)
};

#undef ECS_MATH_VECTOR_OPS

// Unit rotation (x, y, z, w), w the scalar part.
struct quaternion {
    float4 value{0.0f, 0.0f, 0.0f, 1.0f};

    static constexpr quaternion Identity() { return {}; }
    // Rotation about z by `angle` radians.
    static quaternion RotateZ(float angle) {
        return {float4(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f))};
    }
    friend constexpr bool operator==(quaternion, quaternion) = default;
};

// Column-major 4x4 matrix: c0..c3 are columns.
struct float4x4 {
    float4 c0{1.0f, 0.0f, 0.0f, 0.0f};
    float4 c1{0.0f, 1.0f, 0.0f, 0.0f};
    float4 c2{0.0f, 0.0f, 1.0f, 0.0f};
    float4 c3{0.0f, 0.0f, 0.0f, 1.0f};

    static constexpr float4x4 Identity() { return {}; }
    static float4x4 TRS(float3 translation, quaternion rotation, float3 scale);
    friend constexpr bool operator==(const float4x4&, const float4x4&) = default;
};

// Scalars.
inline float Abs(float v) {
    return std::fabs(v);
}
inline float Min(float a, float b) {
    return a < b ? a : b;
}
inline float Max(float a, float b) {
    return a > b ? a : b;
}
inline int32_t Min(int32_t a, int32_t b) {
    return a < b ? a : b;
}
inline int32_t Max(int32_t a, int32_t b) {
    return a > b ? a : b;
}
inline float Clamp(float v, float lo, float hi) {
    return Min(Max(v, lo), hi);
}
inline int32_t Clamp(int32_t v, int32_t lo, int32_t hi) {
    return Min(Max(v, lo), hi);
}
inline float Saturate(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + t * (b - a);
}
inline float Sign(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}
inline float Sqrt(float v) {
    return std::sqrt(v);
}
inline float Sin(float v) {
    return std::sin(v);
}
inline float Cos(float v) {
    return std::cos(v);
}
inline double Sin(double v) {
    return std::sin(v);
}
inline double Cos(double v) {
    return std::cos(v);
}
inline float Atan2(float y, float x) {
    return std::atan2(y, x);
}
inline float Acos(float v) {
    return std::acos(v);
}
inline float Floor(float v) {
    return std::floor(v);
}
inline float Ceil(float v) {
    return std::ceil(v);
}
// Keeps the sign of the dividend.
inline float Fmod(float a, float b) {
    return std::fmod(a, b);
}
inline bool IsNaN(float v) {
    return std::isnan(v);
}
inline float Radians(float degrees) {
    return degrees * kDegToRad;
}
inline float Degrees(float radians) {
    return radians * kRadToDeg;
}

// Half to even under the default rounding mode.
inline float RoundHalfEven(float v) {
    return std::nearbyint(v);
}

// Truncation toward zero that is defined for every input: NaN gives 0, out of range saturates.
inline int32_t TruncToInt(float v) {
    if (std::isnan(v))
        return 0;
    if (v >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}
inline int32_t TruncToInt(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// Vectors.
inline float Dot(float2 a, float2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Dot(float3 a, float3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float Dot(float4 a, float4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline float3 Cross(float3 a, float3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
template <class V>
float LengthSq(V v) {
    return Dot(v, v);
}
template <class V>
float Length(V v) {
    return std::sqrt(Dot(v, v));
}
template <class V>
float DistanceSq(V a, V b) {
    return LengthSq(b - a);
}
template <class V>
float Distance(V a, V b) {
    return Length(b - a);
}
// NaN on a zero vector, as the callers expect to handle it.
template <class V>
V Normalize(V v) {
    return v * (1.0f / Length(v));
}
inline float2 Min(float2 a, float2 b) {
    return a.Map(b, [](float p, float q) { return Min(p, q); });
}
inline float2 Max(float2 a, float2 b) {
    return a.Map(b, [](float p, float q) { return Max(p, q); });
}
inline float2 Abs(float2 v) {
    return {Abs(v.x), Abs(v.y)};
}
inline float2 Lerp(float2 a, float2 b, float t) {
    return a + t * (b - a);
}
inline float3 Lerp(float3 a, float3 b, float t) {
    return a + t * (b - a);
}
inline float4 Lerp(float4 a, float4 b, float t) {
    return a + t * (b - a);
}

// Rotation of v by q: t = 2 cross(q.xyz, v); v + w t + cross(q.xyz, t).
inline float3 Rotate(quaternion q, float3 v) {
    const float3 u = q.value.xyz();
    const float3 t = 2.0f * Cross(u, v);
    return v + q.value.w * t + Cross(u, t);
}

float4x4 Mul(const float4x4& a, const float4x4& b);
float4 Mul(const float4x4& m, float4 v);

}  // namespace Ecs::Math

template <>
struct std::hash<Ecs::Math::int2> {
    size_t operator()(Ecs::Math::int2 v) const noexcept {
        return std::hash<uint64_t>()((uint64_t(uint32_t(v.x)) << 32) | uint32_t(v.y));
    }
};

template <>
struct std::hash<Ecs::Math::int4> {
    size_t operator()(Ecs::Math::int4 v) const noexcept {
        const std::hash<Ecs::Math::int2> h;
        return h({v.x, v.y}) * 31u ^ h({v.z, v.w});
    }
};

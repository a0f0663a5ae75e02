#pragma once

#include "platform/ecs/Math.h"

// A placed shape without its placement: a circle (radius, 0), a sector (radius, half opening angle in
// radians, above 0) or a rectangle (half width, half height).
struct ShapeComp {
    bool isCircle = false;
    Ecs::Math::float2 float2Params;

    ShapeComp() = default;
    explicit ShapeComp(float radius) : isCircle(true), float2Params(radius, 0.0f) {}
    ShapeComp(float radius, float halfSectorRad) : isCircle(true), float2Params(radius, halfSectorRad) {}
    explicit ShapeComp(Ecs::Math::float2 halfExtents) : isCircle(false), float2Params(halfExtents) {}
};

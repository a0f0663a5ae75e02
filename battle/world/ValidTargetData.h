#pragma once

#include <cstdint>

#include "battle/world/ShapeComp.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"

// One targetable unit as seen this frame.
struct ValidTargetData {
    int32_t index = 0;  // position in its side's target array
    Ecs::Entity entity;
    Ecs::Math::float2 pos;
    float eulerAngle = 0.0f;
    ShapeComp shape;
};

// The answer of a nearest-target search.
struct ValidTargetResultData {
    ValidTargetData rawData;
    Ecs::Math::float2 delta;  // target minus search centre
    float disSq = 0.0f;
};

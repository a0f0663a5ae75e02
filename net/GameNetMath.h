#pragma once

#include <cstdint>
#include <limits>

#include "hotupdate/hook/HookSlot.h"
#include "platform/runtime/Value.h"

namespace GameNet {

class GameNetMath {
public:
    static inline float GAMENET_FLT_MAX = std::numeric_limits<float>::max();

    // The angle in steps of pi/128, or pi/254 when half.
    static float int82angle(std::int8_t angle, bool half);
    static bool almostEqual(float f1, float f2, float epsilon);
    // A boxed value of exactly one of the built-in numeric types or bool.
    static bool isNumeric(const Runtime::Value& v);

private:
    TAVRIX_HOOKABLE(GameNetMath, "GameNet.GameNetMath");
    TAVRIX_HOTFIX(int82angle);
    TAVRIX_HOTFIX(almostEqual);
    TAVRIX_HOTFIX(isNumeric);
};

}  // namespace GameNet

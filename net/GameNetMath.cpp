/*
 * Turns signed bytes into angles in radians, compares floats within a tolerance and sorts boxed
 * values by kind. Each function gives way to its hook when one is installed and otherwise works
 * from its arguments alone.
 */
#include "net/GameNetMath.h"

#include <cmath>

namespace GameNet {

float GameNetMath::int82angle(std::int8_t angle, bool half) {
    if (hotfix_int82angle) {
        return hotfix_int82angle.Invoke<float>(angle, half);
    }
    constexpr float kStep = 0.024543693f;      // pi / 128
    constexpr float kHalfStep = 0.012368475f;  // pi / 254
    // With the full step -128 gives -pi and 127 falls just short of pi; with the half step 127
    // gives pi/2.
    return static_cast<float>(angle) * (half ? kHalfStep : kStep);
}

bool GameNetMath::almostEqual(float f1, float f2, float epsilon) {
    if (hotfix_almostEqual) {
        return hotfix_almostEqual.Invoke<bool>(f1, f2, epsilon);
    }
    // The bound is strict: with an epsilon of 0 even equal values fail, and NaN never matches.
    return std::fabs(f1 - f2) < epsilon;
}

bool GameNetMath::isNumeric(const Runtime::Value& v) {
    if (hotfix_isNumeric) {
        return hotfix_isNumeric.Invoke<bool>(v);
    }
    switch (v.Kind()) {
        case Runtime::ValueKind::Boolean:
        case Runtime::ValueKind::Char:
        case Runtime::ValueKind::SByte:
        case Runtime::ValueKind::Byte:
        case Runtime::ValueKind::Int16:
        case Runtime::ValueKind::UInt16:
        case Runtime::ValueKind::Int32:
        case Runtime::ValueKind::UInt32:
        case Runtime::ValueKind::Int64:
        case Runtime::ValueKind::UInt64:
        case Runtime::ValueKind::Single:
        case Runtime::ValueKind::Double:
            return true;
        default:
            return false;
    }
}

}  // namespace GameNet

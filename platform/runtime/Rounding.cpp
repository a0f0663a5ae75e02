#include "platform/runtime/Rounding.h"

#include <cmath>

namespace Runtime {
namespace {

// Independent of the floating-point environment's rounding mode.
template <class T>
T RoundTiesToEven(T value) {
    // value - trunc(value) is exact (Sterbenz), so ties are found without error; a tie's half is exact too.
    if (std::fabs(value - std::trunc(value)) == T(0.5)) {
        return T(2) * std::round(value / T(2));
    }
    return std::round(value);
}

}  // namespace

double RoundHalfToEven(double value) {
    return RoundTiesToEven(value);
}
float RoundHalfToEven(float value) {
    return RoundTiesToEven(value);
}

}  // namespace Runtime

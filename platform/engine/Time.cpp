/*
 * Checks the time settings and advances the frame values; the scale in force when BeginFrame runs
 * applies to that whole frame.
 */
#include "platform/engine/Time.h"

#include <cmath>
#include <utility>

#include "platform/runtime/Errors.h"

namespace Engine {

Time::Time(Clock clock) : m_clock(std::move(clock)) {}

void Time::SetTimeScale(float scale) {
    // NaN compares false with 0, so the sign test alone would let it through.
    if (!std::isfinite(scale) || scale < 0.0f) {
        throw Runtime::ArgumentOutOfRangeException("The time scale must be a finite value of 0 or more.");
    }
    m_timeScale = scale;
}

void Time::SetFixedDeltaTime(float step) {
    if (!std::isfinite(step) || step <= 0.0f) {
        throw Runtime::ArgumentOutOfRangeException("The fixed step must be a finite value above 0.");
    }
    m_fixedDeltaTime = step;
}

void Time::BeginFrame(float unscaledDeltaTime) {
    m_unscaledDeltaTime = unscaledDeltaTime;
    // At scale 0.5, a frame of 0.02 s adds 0.01 s.
    m_deltaTime = unscaledDeltaTime * m_timeScale;
    m_timeSinceStart += m_deltaTime;
    ++m_frameCount;
}

}  // namespace Engine

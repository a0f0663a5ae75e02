#pragma once

#include <functional>

namespace Engine {

// Frame timing, advanced by the application once per frame.
class Time {
public:
    // Seconds of real time since start-up.
    using Clock = std::function<double()>;

    explicit Time(Clock clock);

    // Scaled seconds of the current frame (unscaled × time scale).
    float DeltaTime() const { return m_deltaTime; }
    float UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    float TimeScale() const { return m_timeScale; }
    // Applies from the next frame on; a negative or non-finite scale is an argument error.
    void SetTimeScale(float scale);
    // Scaled seconds between two fixed steps.
    float FixedDeltaTime() const { return m_fixedDeltaTime; }
    // A step that is not positive and finite is an argument error.
    void SetFixedDeltaTime(float step);
    // Frames begun so far: 1 during the first frame.
    int FrameCount() const { return m_frameCount; }
    // Scaled seconds of all frames begun so far.
    double TimeSinceStart() const { return m_timeSinceStart; }
    double RealtimeSinceStartup() const { return m_clock(); }

private:
    friend class Application;
    void BeginFrame(float unscaledDeltaTime);

    Clock m_clock;
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    float m_timeScale = 1.0f;
    float m_fixedDeltaTime = 0.02f;
    int m_frameCount = 0;
    double m_timeSinceStart = 0.0;
};

}  // namespace Engine

#pragma once

#include <memory>

#include "platform/runtime/Delegate.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// The tweening facility's float tween: it runs from one value to another over a duration in the
// scaled time of the current application, eased out quadratically (the package's default), calling
// its step callback once a frame after the frame's update pass, and its completion callback after the
// step that reaches the end value. Main thread only.
class Tween final {
public:
    using Step = Runtime::Delegate<void(float)>;
    using Completed = Runtime::Delegate<void()>;

    // Starts at once; the first step comes with the next frame.
    static std::shared_ptr<Tween> To(float from, float to, float duration, Step onStep);

    void OnComplete(Completed callback) { m_onComplete = std::move(callback); }
    // Stops it; with `complete` it first jumps to the end value and completes.
    void Kill(bool complete = false);
    bool IsActive() const { return m_active; }

    Tween(float from, float to, float duration, Step onStep);

private:
    friend struct TweenDriver;

    // One frame of `seconds`; false once it has ended.
    bool Advance(float seconds);
    void Complete();

    float m_from;
    float m_to;
    float m_duration;
    float m_elapsed = 0.0f;
    Step m_onStep;
    Completed m_onComplete;
    bool m_active = true;
};

TAVRIX_NATIVE_CLASS(Tween, "Engine.Tween");

}  // namespace Engine

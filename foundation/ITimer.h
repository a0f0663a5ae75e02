#pragma once

#include "platform/runtime/Delegate.h"
#include "platform/runtime/NativeType.h"
#include "platform/runtime/Value.h"

class Timer;

// A timer listener gets the timer and the time since it was last armed, overshoot included.
using OnTimerEvent = Runtime::Delegate<void(Timer&, float)>;
// A delegate is a value in C++: a replacement gets its own copy of a listener.
TAVRIX_NATIVE_TYPE(OnTimerEvent, "OnTimerEvent");

class ITimerOnce {
public:
    virtual ~ITimerOnce() = default;
    virtual bool IngoreScaleTime() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsPlayOnce() const = 0;
    virtual Runtime::Value UserData() const = 0;
    virtual void SetUserData(Runtime::Value value) = 0;
    virtual float PerTime() const = 0;
    virtual void SetPerTime(float value) = 0;
    virtual void AddListener(const OnTimerEvent& listener) = 0;
    virtual void ClearAllListener() = 0;
    virtual bool ContainsEvent(const OnTimerEvent& listener) const = 0;
    virtual void RemoveListener(const OnTimerEvent& listener) = 0;
    virtual void Dispose() = 0;
    virtual void Start() = 0;
};
TAVRIX_NATIVE_CLASS(ITimerOnce, "ITimerOnce");

// The handle type that callers keep.
class ITimer : public ITimerOnce {};
TAVRIX_NATIVE_CLASS(ITimer, "ITimer", ITimerOnce);

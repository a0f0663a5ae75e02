#pragma once

#include <memory>

#include "foundation/ObjectPool.h"
#include "foundation/StaticSingleton.h"
#include "foundation/Timer.h"

// Hands out pooled timers and ticks the running ones: ScaleTick walks the scaled list,
// UnScaleTick the unscaled one. Main thread only.
class TimerMgr : public StaticSingleton<TimerMgr> {
public:
    TimerMgr();
    ~TimerMgr();
    TimerMgr(const TimerMgr&) = delete;
    TimerMgr& operator=(const TimerMgr&) = delete;

    // A repeating timer.
    std::shared_ptr<ITimer> CreateTimer(float delayTime, bool isRuning, bool ingoreScaleTime);
    std::shared_ptr<Timer> CreateTimer(bool isOnce, float delayTime, bool isRuning, bool ingoreScaleTime);

    void ScaleTick(float delta);
    void UnScaleTick(float delta);
    static void UpdateTimeList(TimerList* list, float delta);

    int TimerPoolCount() const { return m_Pool.Count(); }
    static void PoolReset(const std::shared_ptr<Timer>& timer);
    void TimerToPool(std::shared_ptr<Timer> timer);
    void AddToPlayerList(TimerNode& node);
    // Returns the timer the list held, so the caller decides when it may go.
    std::shared_ptr<Timer> RemovePlayerList(TimerNode& node);

private:
    TimerList m_PlayerList;
    TimerList m_UnScaledPlayerList;
    Utils::ObjectPool<Timer> m_Pool;
};

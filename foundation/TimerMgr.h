#pragma once

#include <memory>

#include "foundation/ObjectPool.h"
#include "foundation/StaticSingleton.h"
#include "foundation/Timer.h"
#include "hotupdate/hook/HookSlot.h"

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

    int TimerPoolCount() const;
    static void PoolReset(const std::shared_ptr<Timer>& timer);
    void TimerToPool(std::shared_ptr<Timer> timer);
    void AddToPlayerList(TimerNode& node);
    // Returns the timer the list held, so the caller decides when it may go.
    std::shared_ptr<Timer> RemovePlayerList(TimerNode& node);

private:
    TAVRIX_HOOKABLE(TimerMgr, "TimerMgr");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX_OVERLOAD(CreateTimer, 0, std::shared_ptr<ITimer>(float, bool, bool));
    TAVRIX_HOTFIX_OVERLOAD(CreateTimer, 1, std::shared_ptr<Timer>(bool, float, bool, bool));
    TAVRIX_HOTFIX(ScaleTick);
    TAVRIX_HOTFIX(UnScaleTick);
    TAVRIX_HOTFIX(UpdateTimeList);
    TAVRIX_HOTFIX_GET(TimerPoolCount);
    TAVRIX_HOTFIX(PoolReset);
    // The runtime's names keep their leading underscore.
    TAVRIX_HOTFIX_NAMED(_TimerToPool, "_TimerToPool", &TimerMgr::TimerToPool);
    TAVRIX_HOTFIX_NAMED(_AddToPlayerList, "_AddToPlayerList", &TimerMgr::AddToPlayerList);
    TAVRIX_HOTFIX_NAMED(_RemovePlayerList, "_RemovePlayerList", &TimerMgr::RemovePlayerList);

    TimerList m_PlayerList;
    TimerList m_UnScaledPlayerList;
    Utils::ObjectPool<Timer> m_Pool;
};

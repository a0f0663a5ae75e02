/*
 * Creates timers from a pool and ticks the running ones from two lists, one for scaled and one for
 * unscaled time. CreateTimer binds a timer to this manager before it can start, AddToPlayerList
 * picks the list by the timer's own flag, and UpdateTimeList walks one list per tick and sends
 * timers disposed while linked back to the pool. A linked node shares ownership of its timer, so
 * code that may unlink one takes its own reference first.
 */
#include "foundation/TimerMgr.h"

#include <utility>

namespace {
constexpr int kInitialPoolSize = 50;
}

TimerMgr::TimerMgr() {
    m_Pool.Init(kInitialPoolSize, nullptr, &TimerMgr::PoolReset);
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

// Timers may outlive their manager in callers' hands: stop the running ones and
// cut every known timer loose, so none reaches back into a dead manager.
TimerMgr::~TimerMgr() {
    for (TimerList* list : {&m_PlayerList, &m_UnScaledPlayerList}) {
        // The loop needs Stop to unlink the node, since First would otherwise return the same one
        // again. The copied hold keeps the timer alive for the write to m_Mgr.
        while (TimerNode* node = list->First()) {
            const std::shared_ptr<Timer> timer = node->hold;
            timer->Stop();
            timer->m_Mgr = nullptr;
        }
    }
    for (const auto& timer : m_Pool.GetIter()) {
        timer->m_Mgr = nullptr;
    }
}

std::shared_ptr<ITimer> TimerMgr::CreateTimer(float delayTime, bool isRuning, bool ingoreScaleTime) {
    if (hotfix_CreateTimer_0) {
        return hotfix_CreateTimer_0.Invoke<std::shared_ptr<ITimer>>(this, delayTime, isRuning,
                                                                    ingoreScaleTime);
    }
    return CreateTimer(false, delayTime, isRuning, ingoreScaleTime);
}

std::shared_ptr<Timer> TimerMgr::CreateTimer(bool isOnce, float delayTime, bool isRuning,
                                             bool ingoreScaleTime) {
    if (hotfix_CreateTimer_1) {
        return hotfix_CreateTimer_1.Invoke<std::shared_ptr<Timer>>(this, isOnce, delayTime, isRuning,
                                                                   ingoreScaleTime);
    }
    std::shared_ptr<Timer> timer = m_Pool.GetObject();
    timer->SetIsUsePool(true);
    // Manager and settings are in place before Start, because AddToPlayerList chooses the list by
    // the timer's scale flag.
    timer->m_Mgr = this;
    timer->Init(isOnce, delayTime, ingoreScaleTime);
    if (isRuning) {
        timer->Start();
    }
    return timer;
}

void TimerMgr::ScaleTick(float delta) {
    if (hotfix_ScaleTick) {
        return hotfix_ScaleTick.Invoke<void>(this, delta);
    }
    UpdateTimeList(&m_PlayerList, delta);
}

void TimerMgr::UnScaleTick(float delta) {
    if (hotfix_UnScaleTick) {
        return hotfix_UnScaleTick.Invoke<void>(this, delta);
    }
    UpdateTimeList(&m_UnScaledPlayerList, delta);
}

void TimerMgr::UpdateTimeList(TimerList* list, float delta) {
    if (hotfix_UpdateTimeList) {
        return hotfix_UpdateTimeList.Invoke<void>(list, delta);
    }
    if (!list) {
        return;
    }
    const auto linkedHere = [list](const Timer& timer) {
        // A tick may stop the timer or link it elsewhere, so it counts as linked only while its
        // node names this very list.
        return timer.m_TimerNode && timer.m_TimerNode->list == list;
    };
    TimerList::Walk walk(*list);
    while (TimerNode* node = walk.Next()) {
        // Keeps the timer alive through Tick and the checks after it, even when Tick unlinks it
        // and drops the last other reference.
        const std::shared_ptr<Timer> timer = node->hold;
        if (!timer->IsDispose()) {
            timer->Tick(delta);
        }
        // Disposed while running: only a pooled timer stays linked then, and it
        // goes back now.
        if (timer->IsDispose() && linkedHere(*timer) && timer->m_Mgr) {
            // This method is static, so the pool is reached through the timer's own manager.
            timer->m_Mgr->TimerToPool(timer);
        }
    }
}

int TimerMgr::TimerPoolCount() const {
    if (hotfix_get_TimerPoolCount) {
        return hotfix_get_TimerPoolCount.Invoke<int>(this);
    }
    return m_Pool.Count();
}

void TimerMgr::PoolReset(const std::shared_ptr<Timer>& timer) {
    if (hotfix_PoolReset) {
        return hotfix_PoolReset.Invoke<void>(timer);
    }
    if (timer) {
        timer->PoolReset();
    }
}

void TimerMgr::TimerToPool(std::shared_ptr<Timer> timer) {
    if (hotfix__TimerToPool) {
        return hotfix__TimerToPool.Invoke<void>(this, timer);
    }
    if (timer) {
        m_Pool.Store(std::move(timer));
    }
}

void TimerMgr::AddToPlayerList(TimerNode& node) {
    if (hotfix__AddToPlayerList) {
        return hotfix__AddToPlayerList.Invoke<void>(this, node);
    }
    TimerList& list = node.timer->IngoreScaleTime() ? m_UnScaledPlayerList : m_PlayerList;
    // The timer must already be owned by a shared_ptr, or shared_from_this throws.
    list.AddFirst(node, node.timer->shared_from_this());
}

std::shared_ptr<Timer> TimerMgr::RemovePlayerList(TimerNode& node) {
    if (hotfix__RemovePlayerList) {
        return hotfix__RemovePlayerList.Invoke<std::shared_ptr<Timer>>(this, node);
    }
    // Goes by the list the node is in, not by the scale flag, so a flag changed since linking does
    // no harm. An unlinked node gives null. The timer owns its node, so dropping the result may
    // destroy both.
    return node.list ? node.list->Remove(node) : nullptr;
}

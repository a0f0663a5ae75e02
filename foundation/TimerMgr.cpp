#include "foundation/TimerMgr.h"

#include <utility>

namespace {
constexpr int kInitialPoolSize = 50;
}

TimerMgr::TimerMgr() {
    m_Pool.Init(kInitialPoolSize, nullptr, &TimerMgr::PoolReset);
}

// Timers may outlive their manager in callers' hands: stop the running ones and
// cut every known timer loose, so none reaches back into a dead manager.
TimerMgr::~TimerMgr() {
    for (TimerList* list : {&m_PlayerList, &m_UnScaledPlayerList}) {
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
    return CreateTimer(false, delayTime, isRuning, ingoreScaleTime);
}

std::shared_ptr<Timer> TimerMgr::CreateTimer(bool isOnce, float delayTime, bool isRuning,
                                             bool ingoreScaleTime) {
    std::shared_ptr<Timer> timer = m_Pool.GetObject();
    timer->SetIsUsePool(true);
    timer->m_Mgr = this;
    timer->Init(isOnce, delayTime, ingoreScaleTime);
    if (isRuning) {
        timer->Start();
    }
    return timer;
}

void TimerMgr::ScaleTick(float delta) {
    UpdateTimeList(&m_PlayerList, delta);
}

void TimerMgr::UnScaleTick(float delta) {
    UpdateTimeList(&m_UnScaledPlayerList, delta);
}

void TimerMgr::UpdateTimeList(TimerList* list, float delta) {
    if (!list) {
        return;
    }
    const auto linkedHere = [list](const Timer& timer) {
        return timer.m_TimerNode && timer.m_TimerNode->list == list;
    };
    TimerList::Walk walk(*list);
    while (TimerNode* node = walk.Next()) {
        const std::shared_ptr<Timer> timer = node->hold;
        if (!timer->IsDispose()) {
            timer->Tick(delta);
        }
        // Disposed while running: only a pooled timer stays linked then, and it
        // goes back now.
        if (timer->IsDispose() && linkedHere(*timer) && timer->m_Mgr) {
            timer->m_Mgr->TimerToPool(timer);
        }
    }
}

void TimerMgr::PoolReset(const std::shared_ptr<Timer>& timer) {
    if (timer) {
        timer->PoolReset();
    }
}

void TimerMgr::TimerToPool(std::shared_ptr<Timer> timer) {
    if (timer) {
        m_Pool.Store(std::move(timer));
    }
}

void TimerMgr::AddToPlayerList(TimerNode& node) {
    TimerList& list = node.timer->IngoreScaleTime() ? m_UnScaledPlayerList : m_PlayerList;
    list.AddFirst(node, node.timer->shared_from_this());
}

std::shared_ptr<Timer> TimerMgr::RemovePlayerList(TimerNode& node) {
    return node.list ? node.list->Remove(node) : nullptr;
}

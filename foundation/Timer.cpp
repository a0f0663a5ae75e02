#include "foundation/Timer.h"

#include <utility>

#include "foundation/TimerMgr.h"

void TimerList::AddFirst(TimerNode& node, std::shared_ptr<Timer> hold) {
    node.list = this;
    node.prev = nullptr;
    node.next = m_head;
    if (m_head) {
        m_head->prev = &node;
    }
    m_head = &node;
    node.hold = std::move(hold);
    ++m_count;
}

std::shared_ptr<Timer> TimerList::Remove(TimerNode& node) {
    if (node.list != this) {
        return nullptr;
    }
    for (Walk* walk = m_walks; walk; walk = walk->m_outer) {
        if (walk->m_next == &node) {
            walk->m_next = node.next;
        }
    }
    (node.prev ? node.prev->next : m_head) = node.next;
    if (node.next) {
        node.next->prev = node.prev;
    }
    node.list = nullptr;
    node.prev = nullptr;
    node.next = nullptr;
    --m_count;
    return std::exchange(node.hold, nullptr);
}

TimerList::Walk::Walk(TimerList& list) : m_list(list), m_next(list.m_head), m_outer(list.m_walks) {
    list.m_walks = this;
}

TimerList::Walk::~Walk() {
    m_list.m_walks = m_outer;
}

TimerNode* TimerList::Walk::Next() {
    TimerNode* node = m_next;
    if (node) {
        m_next = node->next;
    }
    return node;
}

Timer::Timer() : m_TimerNode(std::make_unique<TimerNode>()) {
    m_TimerNode->timer = this;
}

Timer::Timer(bool isOnce, float delayTime, bool ingoreScaleTime) : Timer() {
    Init(isOnce, delayTime, ingoreScaleTime);
}

Timer::~Timer() {
    Finalize();
}

void Timer::Init(bool isOnce, float delayTime, bool ingoreScaleTime) {
    m_PerTime = delayTime;
    m_IsDispose = false;
    m_IsPlayOnce = isOnce;
    m_IngoreScaleTime = ingoreScaleTime;
    m_IsRuned = false;
}

TimerMgr& Timer::Manager() {
    if (!m_Mgr) {
        m_Mgr = &TimerMgr::Instance();
    }
    return *m_Mgr;
}

void Timer::Start() {
    if (m_IsPlaying) {
        return;
    }
    m_IsPlaying = true;
    m_DelayTime = m_PerTime;
    if (m_TimerNode) {
        Manager().AddToPlayerList(*m_TimerNode);
    }
}

void Timer::Stop() {
    if (!m_IsPlaying) {
        return;
    }
    // Unlinking may drop the last owner; keep this timer alive until Stop
    // returns.
    std::shared_ptr<Timer> keep;
    if (m_TimerNode) {
        keep = Manager().RemovePlayerList(*m_TimerNode);
    }
    m_IsPlaying = false;
    m_DelayTime = 0;
}

void Timer::Tick(float delta) {
    const float remaining = m_DelayTime - delta;
    if (remaining > 0) {
        m_DelayTime = remaining;
        return;
    }
    m_IsRuned = true;
    Listeners().Invoke(*this, m_PerTime - remaining);
    if (!m_IsRuned) {
        return;  // disposed, reset or re-initialised by a listener
    }
    if (m_IsPlayOnce) {
        Stop();
        Dispose();
    } else {
        m_DelayTime = m_PerTime;  // the overshoot is dropped
    }
}

void Timer::PoolReset() {
    ClearAllListener();
    m_UserData = Runtime::Value();
    m_IsRuned = false;
    Stop();
}

void Timer::Dispose() {
    DisposeObject::Dispose();
}

void Timer::OnFree(bool isManual) {
    if (isManual && m_IsUsePool && m_Mgr) {
        if (m_IsPlaying) {
            m_IsRuned = false;  // the next walk of its list returns it to the pool
        } else {
            m_Mgr->TimerToPool(shared_from_this());
        }
        return;
    }
    ClearAllListener();
    m_UserData = Runtime::Value();
    if (m_TimerNode) {
        Stop();
        m_TimerNode.reset();
    }
}

void Timer::SetUserData(Runtime::Value value) {
    m_UserData = std::move(value);
}

Timer::Chain Timer::Listeners() const {
    std::lock_guard lock(m_EventLock);
    return m_EventHandler;
}

void Timer::AddListener(const OnTimerEvent& listener) {
    std::lock_guard lock(m_EventLock);
    m_EventHandler.Add(listener);
}

void Timer::RemoveListener(const OnTimerEvent& listener) {
    std::lock_guard lock(m_EventLock);
    m_EventHandler.Remove(listener);
}

void Timer::ClearAllListener() {
    std::lock_guard lock(m_EventLock);
    m_EventHandler.Clear();
}

bool Timer::ContainsEvent(const OnTimerEvent& listener) const {
    if (!listener) {
        return false;
    }
    // The chain offers no lookup; removing from a copy answers without touching the real one.
    Chain copy = Listeners();
    return copy.Remove(listener);
}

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
    if (hotfix_ctor_0) {
        hotfix_ctor_0.Invoke<void>(this);
    }
}

Timer::Timer(bool isOnce, float delayTime, bool ingoreScaleTime) : Timer() {
    Init(isOnce, delayTime, ingoreScaleTime);
    if (hotfix_ctor_1) {
        hotfix_ctor_1.Invoke<void>(this, isOnce, delayTime, ingoreScaleTime);
    }
}

Timer::~Timer() {
    Finalize();
}

void Timer::Init(bool isOnce, float delayTime, bool ingoreScaleTime) {
    if (hotfix_Init) {
        return hotfix_Init.Invoke<void>(this, isOnce, delayTime, ingoreScaleTime);
    }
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
    if (hotfix_Start) {
        return hotfix_Start.Invoke<void>(this);
    }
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
    if (hotfix_Stop) {
        return hotfix_Stop.Invoke<void>(this);
    }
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
    if (hotfix_Tick) {
        return hotfix_Tick.Invoke<void>(this, delta);
    }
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
    if (hotfix_PoolReset) {
        return hotfix_PoolReset.Invoke<void>(this);
    }
    ClearAllListener();
    m_UserData = Runtime::Value();
    m_IsRuned = false;
    Stop();
}

void Timer::Dispose() {
    if (hotfix_Dispose_0) {
        return hotfix_Dispose_0.Invoke<void>(this);
    }
    DisposeObject::Dispose();
}

void Timer::OnFree(bool isManual) {
    if (hotfix_OnFree) {
        return hotfix_OnFree.Invoke<void>(this, isManual);
    }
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

bool Timer::IsUsePool() const {
    if (hotfix_get_IsUsePool) {
        return hotfix_get_IsUsePool.Invoke<bool>(this);
    }
    return m_IsUsePool;
}

void Timer::SetIsUsePool(bool value) {
    if (hotfix_set_IsUsePool) {
        return hotfix_set_IsUsePool.Invoke<void>(this, value);
    }
    m_IsUsePool = value;
}

bool Timer::IsPlaying() const {
    if (hotfix_get_IsPlaying) {
        return hotfix_get_IsPlaying.Invoke<bool>(this);
    }
    return m_IsPlaying;
}

bool Timer::IsPlayOnce() const {
    if (hotfix_get_IsPlayOnce) {
        return hotfix_get_IsPlayOnce.Invoke<bool>(this);
    }
    return m_IsPlayOnce;
}

bool Timer::IngoreScaleTime() const {
    if (hotfix_get_IngoreScaleTime) {
        return hotfix_get_IngoreScaleTime.Invoke<bool>(this);
    }
    return m_IngoreScaleTime;
}

bool Timer::IsDispose() const {
    if (hotfix_get_IsDispose) {
        return hotfix_get_IsDispose.Invoke<bool>(this);
    }
    return m_IsDispose;
}

Runtime::Value Timer::UserData() const {
    if (hotfix_get_UserData) {
        return hotfix_get_UserData.Invoke<Runtime::Value>(this);
    }
    return m_UserData;
}

void Timer::SetUserData(Runtime::Value value) {
    if (hotfix_set_UserData) {
        return hotfix_set_UserData.Invoke<void>(this, value);
    }
    m_UserData = std::move(value);
}

float Timer::PerTime() const {
    if (hotfix_get_PerTime) {
        return hotfix_get_PerTime.Invoke<float>(this);
    }
    return m_PerTime;
}

void Timer::SetPerTime(float value) {
    if (hotfix_set_PerTime) {
        return hotfix_set_PerTime.Invoke<void>(this, value);
    }
    m_PerTime = value;
}

Timer::Chain Timer::Listeners() const {
    std::lock_guard lock(m_EventLock);
    return m_EventHandler;
}

void Timer::AddListener(const OnTimerEvent& listener) {
    if (hotfix_AddListener) {
        return hotfix_AddListener.Invoke<void>(this, listener);
    }
    std::lock_guard lock(m_EventLock);
    m_EventHandler.Add(listener);
}

void Timer::RemoveListener(const OnTimerEvent& listener) {
    if (hotfix_RemoveListener) {
        return hotfix_RemoveListener.Invoke<void>(this, listener);
    }
    std::lock_guard lock(m_EventLock);
    m_EventHandler.Remove(listener);
}

void Timer::ClearAllListener() {
    if (hotfix_ClearAllListener) {
        return hotfix_ClearAllListener.Invoke<void>(this);
    }
    std::lock_guard lock(m_EventLock);
    m_EventHandler.Clear();
}

bool Timer::ContainsEvent(const OnTimerEvent& listener) const {
    if (hotfix_ContainsEvent) {
        return hotfix_ContainsEvent.Invoke<bool>(this, listener);
    }
    if (!listener) {
        return false;
    }
    std::lock_guard lock(m_EventLock);
    return m_EventHandler.Contains(listener);
}

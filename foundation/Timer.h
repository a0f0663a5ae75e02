#pragma once

#include <memory>
#include <mutex>

#include "foundation/DisposeObject.h"
#include "foundation/ITimer.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/runtime/Multicast.h"
#include "platform/runtime/NativeType.h"

class TimerMgr;
class TimerList;

// A timer's own list node, made once and reused for every linking. While linked it holds its timer,
// so a running timer lives on even when nobody else keeps it.
struct TimerNode {
    Timer* timer = nullptr;
    TimerList* list = nullptr;
    TimerNode* prev = nullptr;
    TimerNode* next = nullptr;
    std::shared_ptr<Timer> hold;
};

// Intrusive list of running timers. Walks register a cursor that unlinking moves on, so a walk
// survives any timer being unlinked under it and never visits timers linked after it began.
class TimerList {
public:
    TimerList() = default;
    TimerList(const TimerList&) = delete;
    TimerList& operator=(const TimerList&) = delete;

    void AddFirst(TimerNode& node, std::shared_ptr<Timer> hold);
    // Returns the node's hold so the caller decides when the timer may go.
    std::shared_ptr<Timer> Remove(TimerNode& node);
    TimerNode* First() const { return m_head; }
    int Count() const { return m_count; }

    class Walk {
    public:
        explicit Walk(TimerList& list);
        ~Walk();
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        TimerNode* Next();

    private:
        friend class TimerList;
        TimerList& m_list;
        TimerNode* m_next;
        Walk* m_outer;
    };

private:
    TimerNode* m_head = nullptr;
    Walk* m_walks = nullptr;
    int m_count = 0;
};

TAVRIX_NATIVE_CLASS(TimerNode, "System.Collections.Generic.LinkedListNode`1[Timer]");
TAVRIX_NATIVE_CLASS(TimerList, "System.Collections.Generic.LinkedList`1[Timer]");

class Timer : public Utils::DisposeObject, public ITimer, public std::enable_shared_from_this<Timer> {
public:
    using Chain = Runtime::Multicast<void(Timer&, float)>;

    Timer();
    Timer(bool isOnce, float delayTime, bool ingoreScaleTime);
    ~Timer() override;

    void Init(bool isOnce, float delayTime, bool ingoreScaleTime);
    void Start() override;
    void Stop();
    void Tick(float delta);
    void PoolReset();
    void Dispose() override;

    void AddListener(const OnTimerEvent& listener) override;
    void RemoveListener(const OnTimerEvent& listener) override;
    void ClearAllListener() override;
    bool ContainsEvent(const OnTimerEvent& listener) const override;

    bool IsUsePool() const;
    void SetIsUsePool(bool value);
    bool IsPlaying() const override;
    bool IsPlayOnce() const override;
    bool IngoreScaleTime() const override;
    bool IsDispose() const;
    Runtime::Value UserData() const override;
    void SetUserData(Runtime::Value value) override;
    float PerTime() const override;
    void SetPerTime(float value) override;

protected:
    void OnFree(bool isManual) override;

private:
    friend class TimerMgr;

    TimerMgr& Manager();
    Chain Listeners() const;

    TAVRIX_HOOKABLE(Timer, "Timer", Utils::DisposeObject, ITimer);
    TAVRIX_HOTFIX_CTOR_OVERLOAD(0);
    TAVRIX_HOTFIX_CTOR_OVERLOAD(1, bool, float, bool);
    TAVRIX_HOTFIX(Init);
    TAVRIX_HOTFIX(Start);
    TAVRIX_HOTFIX(Stop);
    TAVRIX_HOTFIX(Tick);
    TAVRIX_HOTFIX(PoolReset);
    // Overloaded by the inherited Dispose(bool).
    TAVRIX_HOTFIX_OVERLOAD(Dispose, 0, void());
    TAVRIX_HOTFIX(OnFree);
    TAVRIX_HOTFIX(AddListener);
    TAVRIX_HOTFIX(RemoveListener);
    TAVRIX_HOTFIX(ClearAllListener);
    TAVRIX_HOTFIX(ContainsEvent);
    TAVRIX_HOTFIX_GET(IsUsePool);
    TAVRIX_HOTFIX_SET(IsUsePool);
    TAVRIX_HOTFIX_GET(IsPlaying);
    TAVRIX_HOTFIX_GET(IsPlayOnce);
    TAVRIX_HOTFIX_GET(IngoreScaleTime);
    TAVRIX_HOTFIX_GET(IsDispose);
    TAVRIX_HOTFIX_GET(UserData);
    TAVRIX_HOTFIX_SET(UserData);
    TAVRIX_HOTFIX_GET(PerTime);
    TAVRIX_HOTFIX_SET(PerTime);

    bool m_IsUsePool = false;
    // Listeners may be added and removed from any thread: the chain is changed under the lock, and a
    // tick calls the copy it read.
    mutable std::mutex m_EventLock;
    Chain m_EventHandler;
    float m_DelayTime = 0;
    bool m_IsPlayOnce = true;
    float m_PerTime = 0;
    Runtime::Value m_UserData;
    bool m_IsPlaying = false;
    bool m_IngoreScaleTime = false;
    std::unique_ptr<TimerNode> m_TimerNode;
    bool m_IsRuned = false;
    // The manager whose lists and pool this timer uses; the singleton unless a manager made it.
    TimerMgr* m_Mgr = nullptr;
};

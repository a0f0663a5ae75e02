/*
 * Holds the state common to all polled loading work: a signed result, a chain of result handlers,
 * a free user value and a link to the driving list. A driver calls Process until IsDone, and the
 * task kind ends itself through TaskOk or TaskFail, which only record the result. Most methods
 * first test a hook slot, and a set hook replaces the built-in body.
 */
#pragma once

#include <cstdint>

#include "hotupdate/hook/HookSlot.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/Multicast.h"
#include "platform/runtime/Value.h"

namespace NsLib::ResMgr {

// TaskList is used only through a pointer here, so its full definition is not needed. ITask is
// named early for the TaskResultEvent alias.
class TaskList;
class ITask;

using TaskResultEvent = Runtime::Delegate<void(ITask&)>;

// Loading work that finishes over several polls. Result 0 is running, 1 succeeded, -1 failed.
class ITask {
public:
    using ResultChain = Runtime::Multicast<void(ITask&)>;

    // The hook runs after the field initialisers, so it sees result 0, but before the constructor
    // of any derived class.
    ITask() {
        if (hotfix_ctor) {
            hotfix_ctor.Invoke<void>(this);
        }
    }
    ITask(const ITask&) = delete;
    ITask& operator=(const ITask&) = delete;
    virtual ~ITask() = default;

    // Advances the task by one step; a task kind ends by TaskOk or TaskFail.
    virtual void Process() = 0;
    // Pooled kinds reset themselves and go back to their pool.
    virtual void Release() {
        if (hotfix_Release) {
            hotfix_Release.Invoke<void>(this);
        }
    }

    // Does not call the handlers in m_OnResult; it only changes what the state queries answer.
    void TaskOk() {
        if (hotfix_TaskOk) {
            hotfix_TaskOk.Invoke<void>(this);
            return;
        }
        mResult = 1;
    }
    void TaskFail() {
        if (hotfix_TaskFail) {
            hotfix_TaskFail.Invoke<void>(this);
            return;
        }
        mResult = -1;
    }
    // The current result is not looked at, so adding a handler to a finished task does not call it
    // from here.
    void AddResultEvent(const TaskResultEvent& handler) {
        if (hotfix_AddResultEvent) {
            hotfix_AddResultEvent.Invoke<void>(this, handler);
            return;
        }
        m_OnResult.Add(handler);
    }

    std::int32_t Result() const {
        if (hotfix_get_Result) {
            return hotfix_get_Result.Invoke<std::int32_t>(this);
        }
        return mResult;
    }
    // Accepts any number, and the queries look only at its sign: 5 counts as ok, -3 as failed.
    // Setting 0 makes a finished task count as running again.
    void SetResult(std::int32_t value) {
        if (hotfix_set_Result) {
            hotfix_set_Result.Invoke<void>(this, value);
            return;
        }
        mResult = value;
    }
    bool IsDone() const {
        if (hotfix_get_IsDone) {
            return hotfix_get_IsDone.Invoke<bool>(this);
        }
        return mResult != 0;
    }
    bool IsDoing() const {
        if (hotfix_get_IsDoing) {
            return hotfix_get_IsDoing.Invoke<bool>(this);
        }
        return mResult == 0;
    }
    bool IsOk() const {
        if (hotfix_get_IsOk) {
            return hotfix_get_IsOk.Invoke<bool>(this);
        }
        return mResult > 0;
    }
    bool IsFail() const {
        if (hotfix_get_IsFail) {
            return hotfix_get_IsFail.Invoke<bool>(this);
        }
        return mResult < 0;
    }

    const ResultChain& OnResult() const { return m_OnResult; }
    // Replaces the whole chain, dropping handlers added earlier; AddResultEvent keeps them.
    void SetOnResult(ResultChain value) { m_OnResult = std::move(value); }
    Runtime::Value UserData() const {
        if (hotfix_get_UserData) {
            return hotfix_get_UserData.Invoke<Runtime::Value>(this);
        }
        return m_UserData;
    }
    void SetUserData(Runtime::Value value) {
        if (hotfix_set_UserData) {
            hotfix_set_UserData.Invoke<void>(this, value);
            return;
        }
        m_UserData = std::move(value);
    }
    // The list that drives this task; it clears itself here when it goes away first.
    TaskList* _Owner() const { return mOwner; }
    // Stores a plain pointer without ownership, hence the need to clear it when the list goes
    // first.
    void _SetOwner(TaskList* value) { mOwner = value; }

private:
    TAVRIX_HOOKABLE(ITask, "NsLib.ResMgr.ITask");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(Release);
    TAVRIX_HOTFIX(TaskOk);
    TAVRIX_HOTFIX(TaskFail);
    TAVRIX_HOTFIX(AddResultEvent);
    TAVRIX_HOTFIX_GET(Result);
    TAVRIX_HOTFIX_SET(Result);
    TAVRIX_HOTFIX_GET(IsDone);
    TAVRIX_HOTFIX_GET(IsDoing);
    TAVRIX_HOTFIX_GET(IsOk);
    TAVRIX_HOTFIX_GET(IsFail);
    TAVRIX_HOTFIX_GET(UserData);
    TAVRIX_HOTFIX_SET(UserData);

    ResultChain m_OnResult;
    Runtime::Value m_UserData;
    std::int32_t mResult = 0;
    TaskList* mOwner = nullptr;
};

}  // namespace NsLib::ResMgr

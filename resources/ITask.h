#pragma once

#include <cstdint>

#include "platform/runtime/Delegate.h"
#include "platform/runtime/Multicast.h"
#include "platform/runtime/Value.h"

namespace NsLib::ResMgr {

class TaskList;
class ITask;

using TaskResultEvent = Runtime::Delegate<void(ITask&)>;

// Loading work that finishes over several polls. Result 0 is running, 1 succeeded, -1 failed.
class ITask {
public:
    using ResultChain = Runtime::Multicast<void(ITask&)>;

    ITask() = default;
    ITask(const ITask&) = delete;
    ITask& operator=(const ITask&) = delete;
    virtual ~ITask() = default;

    // Advances the task by one step; a task kind ends by TaskOk or TaskFail.
    virtual void Process() = 0;
    // Pooled kinds reset themselves and go back to their pool.
    virtual void Release() {}

    void TaskOk() { mResult = 1; }
    void TaskFail() { mResult = -1; }
    void AddResultEvent(const TaskResultEvent& handler) { m_OnResult.Add(handler); }

    std::int32_t Result() const { return mResult; }
    void SetResult(std::int32_t value) { mResult = value; }
    bool IsDone() const { return mResult != 0; }
    bool IsDoing() const { return mResult == 0; }
    bool IsOk() const { return mResult > 0; }
    bool IsFail() const { return mResult < 0; }

    const ResultChain& OnResult() const { return m_OnResult; }
    void SetOnResult(ResultChain value) { m_OnResult = std::move(value); }
    const Runtime::Value& UserData() const { return m_UserData; }
    void SetUserData(Runtime::Value value) { m_UserData = std::move(value); }
    // The list that drives this task; it clears itself here when it goes away first.
    TaskList* _Owner() const { return mOwner; }
    void _SetOwner(TaskList* value) { mOwner = value; }

private:
    ResultChain m_OnResult;
    Runtime::Value m_UserData;
    std::int32_t mResult = 0;
    TaskList* mOwner = nullptr;
};

}  // namespace NsLib::ResMgr

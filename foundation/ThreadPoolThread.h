#pragma once

#include <memory>

#include "foundation/CustomThread.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/Value.h"

namespace Utils {

// A reusable worker for one-shot work: Execute runs the work once and stops; End hands the worker
// to its main-thread callback.
class ThreadPoolThread : public CustomThread {
public:
    using ThreadProcess = Runtime::Delegate<void(const Runtime::Value&)>;
    using MainThreadEnd = Runtime::Delegate<void(const std::shared_ptr<ThreadPoolThread>&)>;

    ThreadPoolThread();
    ThreadPoolThread(ThreadProcess onThreadProcess, Runtime::Value state, MainThreadEnd onMainThreadEnd);
    ~ThreadPoolThread() override;

    void Init(ThreadProcess onThreadProcess, Runtime::Value state, MainThreadEnd onMainThreadEnd);

    ThreadProcess OnThreadProcess() const;
    MainThreadEnd OnMainThreadEnd() const;
    Runtime::Value State() const;

protected:
    void Execute() override;
    void End() override;

private:
    TAVRIX_HOOKABLE(ThreadPoolThread, "Utils.ThreadPoolThread", CustomThread);
    TAVRIX_HOTFIX_CTOR_OVERLOAD(0);
    TAVRIX_HOTFIX_CTOR_OVERLOAD(1, ThreadProcess, Runtime::Value, MainThreadEnd);
    TAVRIX_HOTFIX(Init);
    TAVRIX_HOTFIX_GET(OnThreadProcess);
    TAVRIX_HOTFIX_GET(OnMainThreadEnd);
    TAVRIX_HOTFIX_GET(State);
    TAVRIX_HOTFIX(Execute);
    TAVRIX_HOTFIX(End);

    // Set on the main thread while no thread runs; read by the worker it starts.
    ThreadProcess m_OnThreadProcess;
    MainThreadEnd m_OnMainThreadEnd;
    Runtime::Value m_State;
};

}  // namespace Utils

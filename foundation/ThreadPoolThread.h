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

    ThreadPoolThread() = default;
    ThreadPoolThread(ThreadProcess onThreadProcess, Runtime::Value state, MainThreadEnd onMainThreadEnd);
    ~ThreadPoolThread() override;

    void Init(ThreadProcess onThreadProcess, Runtime::Value state, MainThreadEnd onMainThreadEnd);

    const ThreadProcess& OnThreadProcess() const { return m_OnThreadProcess; }
    const MainThreadEnd& OnMainThreadEnd() const { return m_OnMainThreadEnd; }
    const Runtime::Value& State() const { return m_State; }

protected:
    void Execute() override;
    void End() override;

private:
    // Set on the main thread while no thread runs; read by the worker it starts.
    ThreadProcess m_OnThreadProcess;
    MainThreadEnd m_OnMainThreadEnd;
    Runtime::Value m_State;
};

}  // namespace Utils

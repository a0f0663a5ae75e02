#include "foundation/ThreadPoolThread.h"

#include <utility>

namespace Utils {

ThreadPoolThread::ThreadPoolThread() {
    if (hotfix_ctor_0) {
        hotfix_ctor_0.Invoke<void>(this);
    }
}

ThreadPoolThread::ThreadPoolThread(ThreadProcess onThreadProcess, Runtime::Value state,
                                   MainThreadEnd onMainThreadEnd) {
    Init(onThreadProcess, state, onMainThreadEnd);
    if (hotfix_ctor_1) {
        hotfix_ctor_1.Invoke<void>(this, onThreadProcess, state, onMainThreadEnd);
    }
}

// Stops and joins the worker before the work it runs is destroyed.
ThreadPoolThread::~ThreadPoolThread() {
    Finalize();
}

void ThreadPoolThread::Init(ThreadProcess onThreadProcess, Runtime::Value state,
                            MainThreadEnd onMainThreadEnd) {
    if (hotfix_Init) {
        return hotfix_Init.Invoke<void>(this, onThreadProcess, state, onMainThreadEnd);
    }
    m_OnThreadProcess = std::move(onThreadProcess);
    m_State = std::move(state);
    m_OnMainThreadEnd = std::move(onMainThreadEnd);
}

ThreadPoolThread::ThreadProcess ThreadPoolThread::OnThreadProcess() const {
    if (hotfix_get_OnThreadProcess) {
        return hotfix_get_OnThreadProcess.Invoke<ThreadProcess>(this);
    }
    return m_OnThreadProcess;
}

ThreadPoolThread::MainThreadEnd ThreadPoolThread::OnMainThreadEnd() const {
    if (hotfix_get_OnMainThreadEnd) {
        return hotfix_get_OnMainThreadEnd.Invoke<MainThreadEnd>(this);
    }
    return m_OnMainThreadEnd;
}

Runtime::Value ThreadPoolThread::State() const {
    if (hotfix_get_State) {
        return hotfix_get_State.Invoke<Runtime::Value>(this);
    }
    return m_State;
}

void ThreadPoolThread::Execute() {
    if (hotfix_Execute) {
        return hotfix_Execute.Invoke<void>(this);
    }
    if (m_OnThreadProcess) {
        m_OnThreadProcess(m_State);
    }
    Abort();
}

void ThreadPoolThread::End() {
    if (hotfix_End) {
        return hotfix_End.Invoke<void>(this);
    }
    // Finalisation cannot hand the worker on: nobody owns it any more.
    auto self = std::static_pointer_cast<ThreadPoolThread>(weak_from_this().lock());
    if (m_OnMainThreadEnd && self) {
        m_OnMainThreadEnd(self);
    }
}

}  // namespace Utils

#include "foundation/ThreadPoolThread.h"

#include <utility>

namespace Utils {

ThreadPoolThread::ThreadPoolThread(ThreadProcess onThreadProcess, Runtime::Value state,
                                   MainThreadEnd onMainThreadEnd) {
    Init(std::move(onThreadProcess), std::move(state), std::move(onMainThreadEnd));
}

// Stops and joins the worker before the work it runs is destroyed.
ThreadPoolThread::~ThreadPoolThread() {
    Finalize();
}

void ThreadPoolThread::Init(ThreadProcess onThreadProcess, Runtime::Value state,
                            MainThreadEnd onMainThreadEnd) {
    m_OnThreadProcess = std::move(onThreadProcess);
    m_State = std::move(state);
    m_OnMainThreadEnd = std::move(onMainThreadEnd);
}

void ThreadPoolThread::Execute() {
    if (m_OnThreadProcess) {
        m_OnThreadProcess(m_State);
    }
    Abort();
}

void ThreadPoolThread::End() {
    // Finalisation cannot hand the worker on: nobody owns it any more.
    auto self = std::static_pointer_cast<ThreadPoolThread>(weak_from_this().lock());
    if (m_OnMainThreadEnd && self) {
        m_OnMainThreadEnd(self);
    }
}

}  // namespace Utils

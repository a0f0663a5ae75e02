#pragma once

#include <memory>
#include <vector>

#include "foundation/ThreadPoolThread.h"
#include "hotupdate/hook/HookSlot.h"

namespace Utils {

// Reuses worker objects for one-shot work items; a platform thread is started per item. Workers go
// back to the pool on the main thread, from their end check on the unscaled timer tick. Main thread.
class ThreadPool {
public:
    ThreadPool();

    // Made on first use.
    static std::shared_ptr<ThreadPool> MainThreadPool();
    static void QueueUserWorkItem(ThreadPoolThread::ThreadProcess work, Runtime::Value state);
    static void OnMainThreadEnd(const std::shared_ptr<ThreadPoolThread>& worker);

    std::shared_ptr<ThreadPoolThread> CreateThread(ThreadPoolThread::ThreadProcess work, Runtime::Value state,
                                                   ThreadPoolThread::MainThreadEnd onMainThreadEnd);
    // Disposes the worker (its thread has ended) and keeps it for the next item.
    void DestroyThread(const std::shared_ptr<ThreadPoolThread>& worker);
    void Clear();
    int IdleCount() const { return static_cast<int>(m_Pool.size()); }

private:
    TAVRIX_HOOKABLE(ThreadPool, "Utils.ThreadPool");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX_GET(MainThreadPool);
    TAVRIX_HOTFIX(QueueUserWorkItem);
    TAVRIX_HOTFIX(OnMainThreadEnd);
    TAVRIX_HOTFIX(CreateThread);
    TAVRIX_HOTFIX(DestroyThread);
    TAVRIX_HOTFIX(Clear);

    std::vector<std::shared_ptr<ThreadPoolThread>> m_Pool;
};

}  // namespace Utils

#include "foundation/ThreadPool.h"

#include <utility>

namespace Utils {

ThreadPool::ThreadPool() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

std::shared_ptr<ThreadPool> ThreadPool::MainThreadPool() {
    if (hotfix_get_MainThreadPool) {
        return hotfix_get_MainThreadPool.Invoke<std::shared_ptr<ThreadPool>>();
    }
    static const std::shared_ptr<ThreadPool> s_pool = std::make_shared<ThreadPool>();
    return s_pool;
}

void ThreadPool::QueueUserWorkItem(ThreadPoolThread::ThreadProcess work, Runtime::Value state) {
    if (hotfix_QueueUserWorkItem) {
        return hotfix_QueueUserWorkItem.Invoke<void>(work, state);
    }
    MainThreadPool()->CreateThread(std::move(work), std::move(state), &ThreadPool::OnMainThreadEnd);
}

void ThreadPool::OnMainThreadEnd(const std::shared_ptr<ThreadPoolThread>& worker) {
    if (hotfix_OnMainThreadEnd) {
        return hotfix_OnMainThreadEnd.Invoke<void>(worker);
    }
    MainThreadPool()->DestroyThread(worker);
}

std::shared_ptr<ThreadPoolThread> ThreadPool::CreateThread(ThreadPoolThread::ThreadProcess work,
                                                           Runtime::Value state,
                                                           ThreadPoolThread::MainThreadEnd onMainThreadEnd) {
    if (hotfix_CreateThread) {
        return hotfix_CreateThread.Invoke<std::shared_ptr<ThreadPoolThread>>(this, work, state,
                                                                             onMainThreadEnd);
    }
    std::shared_ptr<ThreadPoolThread> worker;
    if (!m_Pool.empty()) {
        worker = std::move(m_Pool.back());
        m_Pool.pop_back();
        worker->Init(std::move(work), std::move(state), std::move(onMainThreadEnd));
    } else {
        worker =
            std::make_shared<ThreadPoolThread>(std::move(work), std::move(state), std::move(onMainThreadEnd));
    }
    worker->Start();
    return worker;
}

void ThreadPool::DestroyThread(const std::shared_ptr<ThreadPoolThread>& worker) {
    if (hotfix_DestroyThread) {
        return hotfix_DestroyThread.Invoke<void>(this, worker);
    }
    if (!worker) {
        return;
    }
    worker->Dispose();
    m_Pool.push_back(worker);
}

void ThreadPool::Clear() {
    if (hotfix_Clear) {
        return hotfix_Clear.Invoke<void>(this);
    }
    auto idle = std::move(m_Pool);
    m_Pool.clear();
    while (!idle.empty()) {
        idle.back()->Dispose();
        idle.pop_back();
    }
}

}  // namespace Utils

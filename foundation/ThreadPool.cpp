#include "foundation/ThreadPool.h"

#include <utility>

namespace Utils {

ThreadPool& ThreadPool::MainThreadPool() {
    static ThreadPool s_pool;
    return s_pool;
}

void ThreadPool::QueueUserWorkItem(ThreadPoolThread::ThreadProcess work, Runtime::Value state) {
    MainThreadPool().CreateThread(std::move(work), std::move(state), &ThreadPool::OnMainThreadEnd);
}

void ThreadPool::OnMainThreadEnd(const std::shared_ptr<ThreadPoolThread>& worker) {
    MainThreadPool().DestroyThread(worker);
}

std::shared_ptr<ThreadPoolThread> ThreadPool::CreateThread(ThreadPoolThread::ThreadProcess work,
                                                           Runtime::Value state,
                                                           ThreadPoolThread::MainThreadEnd onMainThreadEnd) {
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
    if (!worker) {
        return;
    }
    worker->Dispose();
    m_Pool.push_back(worker);
}

void ThreadPool::Clear() {
    auto idle = std::move(m_Pool);
    m_Pool.clear();
    while (!idle.empty()) {
        idle.back()->Dispose();
        idle.pop_back();
    }
}

}  // namespace Utils

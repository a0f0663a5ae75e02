#pragma once

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ecs/JobExecutor.h"

namespace Ecs {

// Spreads the ranges of a parallel job over `workerCount` threads, the calling thread included, which
// take consecutive ranges of `batch` items from one counter until none is left. A frame runs many short
// jobs with serial work between them, so the workers spin for a while after a job, ready for the next,
// before they sleep. The caller waits for the whole job; a range's exception reaches it once the job
// is done.
class WorkerPoolExecutor final : public JobExecutor {
public:
    explicit WorkerPoolExecutor(int workerCount);
    ~WorkerPoolExecutor() override;
    WorkerPoolExecutor(const WorkerPoolExecutor&) = delete;
    WorkerPoolExecutor& operator=(const WorkerPoolExecutor&) = delete;

    int WorkerCount() const override { return m_workerCount; }
    void ParallelFor(int count, int batch, FunctionRef<void(int, int, int)> body) override;

private:
    // An odd generation is an open job, an even one none; workers join only an open job.
    void WorkerLoop(int worker);
    uint32_t WaitForJob(uint32_t seen) const;
    void RunRanges(int worker);

    const int m_workerCount;
    // The open job, written before its generation is published.
    FunctionRef<void(int, int, int)>* m_body = nullptr;
    int m_count = 0;
    int m_batch = 1;
    int m_ranges = 0;
    std::mutex m_errorMutex;
    std::exception_ptr m_error;

    alignas(64) std::atomic<uint32_t> m_generation{0};
    alignas(64) std::atomic<int> m_nextRange{0};
    alignas(64) std::atomic<int> m_doneRanges{0};
    // Workers inside the open job; the caller waits for them before the next job is written.
    alignas(64) std::atomic<int> m_joined{0};
    std::atomic<int> m_sleepers{0};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stop{false};
    std::vector<std::jthread> m_threads;
};

}  // namespace Ecs

#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ecs/JobExecutor.h"

namespace Ecs {

// Spreads the ranges of a parallel job over `workerCount` threads, the calling thread included. Each
// worker owns a consecutive slice of the ranges with its own counter and, once it is through, takes what
// is left of the others' slices: a job costs no shared counter per range, and a job of the same size
// gives a worker the same items as the job before, whose data its core already holds. A frame runs many
// short jobs with serial work between them, so the workers spin for a while after a job, ready for the
// next, before they sleep. The caller waits for the job's ranges only: a worker late for a job finds its
// slices tagged with a later job and takes nothing. A range's exception reaches the caller once the job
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
    void WorkerLoop(int worker);
    uint32_t WaitForJob(uint32_t seen) const;
    // Runs ranges of job `job` while any are left.
    void RunRanges(int worker, uint32_t job);

    // A worker's ranges [next, end) of one job; others take from it once they are through theirs. The
    // state holds the job's generation in its high half and `next` in its low half, so a range is only
    // ever taken for the job it belongs to.
    struct alignas(64) Slice {
        std::atomic<uint64_t> state{0};
        std::atomic<int> end{0};
    };

    const int m_workerCount;
    // The job, written before its slices.
    FunctionRef<void(int, int, int)>* m_body = nullptr;
    int m_count = 0;
    int m_batch = 1;
    std::unique_ptr<Slice[]> m_slices;
    std::mutex m_errorMutex;
    std::exception_ptr m_error;

    // The last job published.
    alignas(64) std::atomic<uint32_t> m_generation{0};
    alignas(64) std::atomic<int> m_doneRanges{0};
    alignas(64) std::atomic<int> m_sleepers{0};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stop{false};
    std::vector<std::jthread> m_threads;
};

}  // namespace Ecs

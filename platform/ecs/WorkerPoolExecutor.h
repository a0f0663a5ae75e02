#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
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
// next, before they sleep; a worker whose jobs keep coming after it slept spins less and less. The caller
// waits for the job's ranges only: a worker late for a job finds its slices tagged with a later job and takes
// nothing. A range's exception reaches the caller once the job is done.
class WorkerPoolExecutor final : public JobExecutor {
public:
    explicit WorkerPoolExecutor(int workerCount);
    ~WorkerPoolExecutor() override;
    WorkerPoolExecutor(const WorkerPoolExecutor&) = delete;
    WorkerPoolExecutor& operator=(const WorkerPoolExecutor&) = delete;

    int WorkerCount() const override { return m_workerCount; }
    void ParallelFor(int count, int batch, FunctionRef<void(int, int, int)> body) override;

private:
    using Body = FunctionRef<void(int, int, int)>;
    // What a worker needs of one job, read from one line. The body comes by value: a reference to the
    // caller's copy would cost each worker one more fetch from the caller's core.
    struct Job {
        uint64_t id = 0;
        void* target = nullptr;
        Body::Invoker invoke = nullptr;
        int count = 0;
        int batch = 1;
        int firstRange = 0;
        int ranges = 0;
    };
    // A slice's state: the job that last took from it in its high bits, the next range in its low bits.
    // A slice another job left is this job's whole slice, so the caller writes no slice to publish a job.
    static constexpr int kRangeBits = 20;
    static constexpr int kMaxRanges = (1 << kRangeBits) - 1;

    void WorkerLoop(int worker);
    uint64_t WaitForJob(uint64_t seen, std::chrono::microseconds spinTime) const;
    // The job published as `sequence`, or false while it is being written or replaced.
    bool ReadJob(uint64_t sequence, Job& job) const;
    void Publish(const Job& job);
    // Runs ranges of `job` while any are left and returns how many. A worker's ranges count in
    // m_doneRanges as each slice is through; the caller keeps its own count off that line.
    int RunRanges(int worker, const Job& job);
    void RunRange(int worker, const Job& job, int range);
    int SliceBegin(int worker, int ranges) const {
        // Rounded up, so that the caller's slice is never empty.
        return int((int64_t(ranges) * worker + m_workerCount - 1) / m_workerCount);
    }

    struct alignas(64) Slice {
        std::atomic<uint64_t> state{0};
    };

    const int m_workerCount;
    std::unique_ptr<Slice[]> m_slices;
    // The caller's own, off the lines the workers read: a write there would cost each worker a fetch.
    alignas(64) std::atomic<bool> m_running{false};
    std::mutex m_errorMutex;
    std::exception_ptr m_error;

    // The published job: even while it stands (twice its id), odd while the caller replaces it. The
    // stop flag rides on its line, which a worker reads anyway when the sequence moves.
    struct alignas(64) Published {
        std::atomic<uint64_t> sequence{0};
        std::atomic<void*> target{nullptr};
        std::atomic<Body::Invoker> invoke{nullptr};
        std::atomic<int> count{0};
        std::atomic<int> batch{1};
        std::atomic<int> firstRange{0};
        std::atomic<int> ranges{0};
        std::atomic<bool> stop{false};
    } m_job;
    // Ranges done since the pool started; the caller waits for its job's share.
    alignas(64) std::atomic<uint32_t> m_doneRanges{0};
    alignas(64) std::atomic<int> m_sleepers{0};
    std::vector<std::jthread> m_threads;
};

}  // namespace Ecs

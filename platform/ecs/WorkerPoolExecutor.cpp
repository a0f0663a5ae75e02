#include "platform/ecs/WorkerPoolExecutor.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Ecs {
namespace {

// How long an idle worker stays ready for the next job before it sleeps: longer than the serial work
// between the jobs of a frame, far shorter than the gap between frames. For the first spins it only
// pauses, ready at once; then it yields, so that a busy machine runs the thread that has the work.
constexpr auto kSpinTime = std::chrono::microseconds(500);
constexpr auto kPauseTime = std::chrono::microseconds(50);

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

WorkerPoolExecutor::WorkerPoolExecutor(int workerCount)
    : m_workerCount(std::max(workerCount, 1)), m_slices(std::make_unique<Slice[]>(size_t(m_workerCount))) {
    assert(workerCount >= 1 && "a worker pool needs at least one worker");
    m_threads.reserve(size_t(m_workerCount - 1));
    for (int worker = 1; worker < m_workerCount; ++worker)
        m_threads.emplace_back([this, worker] { WorkerLoop(worker); });
}

WorkerPoolExecutor::~WorkerPoolExecutor() {
    m_stop = true;
    m_generation.fetch_add(1);
    m_generation.notify_all();
    m_threads.clear();
}

void WorkerPoolExecutor::ParallelFor(int count, int batch, FunctionRef<void(int, int, int)> body) {
    if (count <= 0)
        return;
    const int step = std::max(batch, 1);
    const int ranges = (count + step - 1) / step;
    if (ranges == 1 || m_workerCount == 1) {
        for (int begin = 0; begin < count; begin += step)
            body(0, begin, std::min(begin + step, count));
        return;
    }
    [[maybe_unused]] const bool nested = m_running.exchange(true);
    assert(!nested && "a parallel job inside a parallel job of the same pool");
    const uint32_t job = m_generation.load(std::memory_order_relaxed) + 1;
    m_body = &body;
    m_count = count;
    m_batch = step;
    m_error = nullptr;
    m_doneRanges.store(0, std::memory_order_relaxed);
    // Rounded up, so that the caller's slice is never empty.
    const auto sliceBegin = [&](int worker) {
        return int((int64_t(ranges) * worker + m_workerCount - 1) / m_workerCount);
    };
    // A slice's state before its end: a worker that reads the new end also sees the new state.
    for (int worker = 0; worker < m_workerCount; ++worker) {
        Slice& slice = m_slices[size_t(worker)];
        slice.state.store(uint64_t(job) << 32 | uint32_t(sliceBegin(worker)), std::memory_order_release);
        slice.end.store(sliceBegin(worker + 1), std::memory_order_release);
    }
    // A release store lets the caller start on its slice while the slices' lines reach the workers.
    // The first look wakes the sleepers at once; a worker counting itself asleep meanwhile may have
    // missed the job, so the read-modify-write after the caller's slice reads the latest count, and a
    // worker counted after it sees the job.
    m_generation.store(job, std::memory_order_release);
    if (m_sleepers.load(std::memory_order_relaxed) > 0)
        m_generation.notify_all();
    RunRanges(0, job);
    if (m_sleepers.fetch_add(0) > 0)
        m_generation.notify_all();
    while (m_doneRanges.load(std::memory_order_acquire) < ranges)
        Pause();
    m_running = false;
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
}

void WorkerPoolExecutor::RunRanges(int worker, uint32_t job) {
    for (int k = 0; k < m_workerCount; ++k) {
        Slice& slice = m_slices[size_t((worker + k) % m_workerCount)];
        int done = 0;
        uint64_t state = slice.state.load(std::memory_order_acquire);
        // Another job's tag: this job is over, or this worker is late for it.
        while (uint32_t(state >> 32) == job) {
            const int range = int(uint32_t(state));
            if (range >= slice.end.load(std::memory_order_acquire))
                break;
            if (!slice.state.compare_exchange_weak(state, state + 1, std::memory_order_acquire))
                continue;
            const int begin = range * m_batch;
            try {
                (*m_body)(worker, begin, std::min(begin + m_batch, m_count));
            } catch (...) {
                const std::lock_guard lock(m_errorMutex);
                if (!m_error)
                    m_error = std::current_exception();
            }
            ++done;
            state = slice.state.load(std::memory_order_acquire);
        }
        if (done > 0)
            m_doneRanges.fetch_add(done, std::memory_order_release);
        if (uint32_t(state >> 32) != job)
            return;
    }
}

uint32_t WorkerPoolExecutor::WaitForJob(uint32_t seen) const {
    const auto start = std::chrono::steady_clock::now();
    bool yielding = false;
    for (int spin = 1;; ++spin) {
        const uint32_t now = m_generation.load(std::memory_order_acquire);
        if (now != seen)
            return now;
        if (spin % 64 == 0) {
            const auto waited = std::chrono::steady_clock::now() - start;
            if (waited > kSpinTime)
                return seen;
            yielding = waited > kPauseTime;
        }
        if (yielding)
            std::this_thread::yield();
        else
            Pause();
    }
}

void WorkerPoolExecutor::WorkerLoop(int worker) {
    // The generation before any job: a thread that starts after the first job was published joins it.
    uint32_t seen = 0;
    while (!m_stop.load()) {
        uint32_t now = WaitForJob(seen);
        if (now == seen) {
            // Counted before the last look, so a job published after it wakes this worker.
            m_sleepers.fetch_add(1);
            m_generation.wait(seen);
            m_sleepers.fetch_sub(1);
            now = m_generation.load(std::memory_order_acquire);
        }
        seen = now;
        RunRanges(worker, now);
    }
}

}  // namespace Ecs

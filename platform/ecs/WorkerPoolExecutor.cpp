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

WorkerPoolExecutor::WorkerPoolExecutor(int workerCount) : m_workerCount(std::max(workerCount, 1)) {
    assert(workerCount >= 1 && "a worker pool needs at least one worker");
    m_threads.reserve(size_t(m_workerCount - 1));
    for (int worker = 1; worker < m_workerCount; ++worker)
        m_threads.emplace_back([this, worker] { WorkerLoop(worker); });
}

WorkerPoolExecutor::~WorkerPoolExecutor() {
    m_stop = true;
    m_generation.fetch_add(2);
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
    m_body = &body;
    m_count = count;
    m_batch = step;
    m_ranges = ranges;
    m_error = nullptr;
    m_nextRange.store(0, std::memory_order_relaxed);
    m_doneRanges.store(0, std::memory_order_relaxed);
    const uint32_t open = m_generation.fetch_add(1) + 1;
    if (m_sleepers.load() > 0)
        m_generation.notify_all();
    RunRanges(0);
    while (m_doneRanges.load(std::memory_order_acquire) < ranges)
        Pause();
    // Closed: a worker that joins from now on leaves without reading the job.
    m_generation.store(open + 1);
    while (m_joined.load() > 0)
        Pause();
    m_running = false;
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
}

void WorkerPoolExecutor::RunRanges(int worker) {
    for (int range = m_nextRange.fetch_add(1, std::memory_order_relaxed); range < m_ranges;
         range = m_nextRange.fetch_add(1, std::memory_order_relaxed)) {
        const int begin = range * m_batch;
        try {
            (*m_body)(worker, begin, std::min(begin + m_batch, m_count));
        } catch (...) {
            const std::lock_guard lock(m_errorMutex);
            if (!m_error)
                m_error = std::current_exception();
        }
        m_doneRanges.fetch_add(1, std::memory_order_release);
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
    uint32_t seen = m_generation.load();
    while (!m_stop.load()) {
        uint32_t now = WaitForJob(seen);
        if (now == seen) {
            // Counted before the last look, so a job published after it wakes this worker.
            m_sleepers.fetch_add(1);
            m_generation.wait(seen);
            m_sleepers.fetch_sub(1);
            now = m_generation.load();
        }
        seen = now;
        if (now % 2 == 0)
            continue;
        m_joined.fetch_add(1);
        // Paired with the caller's close and its wait for joined workers: either this sees the job
        // closed, or the caller waits for this worker to leave.
        if (m_generation.load() == now)
            RunRanges(worker);
        m_joined.fetch_sub(1, std::memory_order_release);
    }
}

}  // namespace Ecs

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
// pauses, ready at once; then it also yields now and then, so that a busy machine runs the thread that
// has the work. A yield takes about a microsecond, in which a new job waits: one every few hundred
// pauses (some ten microseconds) is enough for that.
constexpr auto kSpinTime = std::chrono::microseconds(500);
// A worker that had to sleep before each of its last jobs halves its spin each time, down to this:
// jobs that far apart (the client's few) are not worth a core kept busy; one caught while spinning
// brings the whole spin back.
constexpr auto kShortestSpin = std::chrono::microseconds(20);
constexpr auto kPauseTime = std::chrono::microseconds(50);
constexpr int kSpinsPerLook = 64;
constexpr int kLooksPerYield = 8;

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
    m_job.stop = true;
    // Odd: no job stands, and every worker looks again.
    m_job.sequence.fetch_add(1);
    m_job.sequence.notify_all();
    m_threads.clear();
}

void WorkerPoolExecutor::ParallelFor(int count, int batch, FunctionRef<void(int, int, int)> body) {
    if (count <= 0)
        return;
    const int step = std::max(batch, 1);
    const int ranges = int((int64_t(count) + step - 1) / step);
    if (ranges == 1 || m_workerCount == 1) {
        for (int64_t begin = 0; begin < count; begin += step)
            body(0, int(begin), int(std::min<int64_t>(begin + step, count)));
        return;
    }
    [[maybe_unused]] const bool nested = m_running.exchange(true);
    assert(!nested && "a parallel job inside a parallel job of the same pool");
    // A job too long for a slice's range counter runs as several.
    for (int first = 0; first < ranges; first += kMaxRanges) {
        const Job job{(m_job.sequence.load(std::memory_order_relaxed) >> 1) + 1,
                      body.Target(),
                      body.Invoke(),
                      count,
                      step,
                      first,
                      std::min(kMaxRanges, ranges - first)};
        // Stable between jobs: no range is taken for a job that is over.
        const uint32_t done = m_doneRanges.load(std::memory_order_relaxed) + uint32_t(job.ranges);
        // The caller's first range is its own before the job is out, taken without a read-modify-write,
        // which would wait for the job's publication to reach the workers.
        m_slices[0].state.store(job.id << kRangeBits | 1, std::memory_order_relaxed);
        Publish(job);
        // The first look wakes the sleepers at once; a worker counting itself asleep meanwhile may have
        // missed the job, so the read-modify-write after the caller's slice reads the latest count, and
        // a worker counted after it sees the job.
        if (m_sleepers.load(std::memory_order_relaxed) > 0)
            m_job.sequence.notify_all();
        RunRange(0, job, 0);
        // The caller counts its own ranges itself: the shared line only waits for the workers'.
        const uint32_t own = 1 + uint32_t(RunRanges(0, job));
        if (m_sleepers.fetch_add(0) > 0)
            m_job.sequence.notify_all();
        while (m_doneRanges.load(std::memory_order_acquire) != done - own)
            Pause();
    }
    m_running = false;
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
}

void WorkerPoolExecutor::Publish(const Job& job) {
    // A seqlock on one line: a worker that reads any new field also reads the odd sequence after it.
    const uint64_t sequence = job.id * 2;
    m_job.sequence.store(sequence - 1, std::memory_order_relaxed);
    m_job.target.store(job.target, std::memory_order_release);
    m_job.invoke.store(job.invoke, std::memory_order_release);
    m_job.count.store(job.count, std::memory_order_release);
    m_job.batch.store(job.batch, std::memory_order_release);
    m_job.firstRange.store(job.firstRange, std::memory_order_release);
    m_job.ranges.store(job.ranges, std::memory_order_release);
    m_job.sequence.store(sequence, std::memory_order_release);
}

bool WorkerPoolExecutor::ReadJob(uint64_t sequence, Job& job) const {
    if (sequence % 2 != 0)
        return false;
    job.target = m_job.target.load(std::memory_order_acquire);
    job.invoke = m_job.invoke.load(std::memory_order_acquire);
    job.count = m_job.count.load(std::memory_order_acquire);
    job.batch = m_job.batch.load(std::memory_order_acquire);
    job.firstRange = m_job.firstRange.load(std::memory_order_acquire);
    job.ranges = m_job.ranges.load(std::memory_order_acquire);
    job.id = sequence / 2;
    return m_job.sequence.load(std::memory_order_relaxed) == sequence;
}

void WorkerPoolExecutor::RunRange(int worker, const Job& job, int range) {
    const int64_t first = int64_t(job.firstRange + range) * job.batch;
    try {
        job.invoke(job.target, worker, int(first), int(std::min<int64_t>(first + job.batch, job.count)));
    } catch (...) {
        const std::lock_guard lock(m_errorMutex);
        if (!m_error)
            m_error = std::current_exception();
    }
}

int WorkerPoolExecutor::RunRanges(int worker, const Job& job) {
    int ran = 0;
    for (int k = 0; k < m_workerCount; ++k) {
        // A new job means this one is over: looking through its slices would only make the worker late.
        if (k > 0 && m_job.sequence.load(std::memory_order_relaxed) != job.id * 2)
            break;
        const int owner = worker + k < m_workerCount ? worker + k : worker + k - m_workerCount;
        const int begin = SliceBegin(owner, job.ranges);
        const int end = SliceBegin(owner + 1, job.ranges);
        if (begin >= end)
            continue;
        Slice& slice = m_slices[size_t(owner)];
        int done = 0;
        uint64_t state = slice.state.load(std::memory_order_acquire);
        bool over = false;
        for (;;) {
            // Tags only grow. A slice no worker took from yet is this job's whole slice: a job is only
            // over once every range of every slice was taken, so a worker late for it takes nothing.
            const uint64_t tag = state >> kRangeBits;
            over = tag > job.id;
            const int range = tag == job.id ? int(state & kMaxRanges) : begin;
            if (over || range >= end)
                break;
            if (!slice.state.compare_exchange_weak(state, job.id << kRangeBits | uint64_t(range + 1),
                                                   std::memory_order_acquire))
                continue;
            RunRange(worker, job, range);
            ++done;
            state = slice.state.load(std::memory_order_acquire);
        }
        ran += done;
        if (done > 0 && worker != 0)
            m_doneRanges.fetch_add(uint32_t(done), std::memory_order_release);
        if (over)
            break;
    }
    return ran;
}

uint64_t WorkerPoolExecutor::WaitForJob(uint64_t seen, std::chrono::microseconds spinTime) const {
    const auto start = std::chrono::steady_clock::now();
    for (int spin = 1;; ++spin) {
        const uint64_t now = m_job.sequence.load(std::memory_order_acquire);
        if (now != seen)
            return now;
        if (spin % kSpinsPerLook == 0) {
            const auto waited = std::chrono::steady_clock::now() - start;
            if (waited > spinTime)
                return seen;
            if (waited > kPauseTime && spin % (kSpinsPerLook * kLooksPerYield) == 0)
                std::this_thread::yield();
        }
        Pause();
    }
}

void WorkerPoolExecutor::WorkerLoop(int worker) {
    // The sequence before any job: a thread that starts after the first job was published joins it.
    uint64_t seen = 0;
    // No job came yet: the pool may stay idle for long (a client between battles).
    auto spinTime = kShortestSpin;
    for (;;) {
        uint64_t now = WaitForJob(seen, spinTime);
        if (now == seen) {
            // Counted before the last look, so a job published after it wakes this worker.
            m_sleepers.fetch_add(1);
            m_job.sequence.wait(seen);
            m_sleepers.fetch_sub(1);
            now = m_job.sequence.load(std::memory_order_acquire);
            spinTime = std::max(spinTime / 2, kShortestSpin);
        } else {
            spinTime = kSpinTime;
        }
        if (m_job.stop.load())
            return;
        Job job;
        // Being written: look again.
        if (!ReadJob(now, job))
            continue;
        seen = now;
        RunRanges(worker, job);
    }
}

}  // namespace Ecs

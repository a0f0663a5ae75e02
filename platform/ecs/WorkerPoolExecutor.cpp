#include "platform/ecs/WorkerPoolExecutor.h"

#include <algorithm>
#include <cassert>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>

#if defined(__SANITIZE_THREAD__)
#define TAVRIX_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TAVRIX_THREAD_SANITIZER 1
#endif
#endif

#ifdef TAVRIX_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace Ecs {
namespace {

// oneTBB's library is not instrumented, so ThreadSanitizer cannot see it hand a range to a worker
// and back. These tell it, on separate addresses for the two directions, so that ranges of one job
// stay unordered among themselves and their conflicting accesses are still reported.
void Release([[maybe_unused]] void* address) {
#ifdef TAVRIX_THREAD_SANITIZER
    __tsan_release(address);
#endif
}

void Acquire([[maybe_unused]] void* address) {
#ifdef TAVRIX_THREAD_SANITIZER
    __tsan_acquire(address);
#endif
}

// The range body oneTBB copies into each task it splits off. The copy is made on the splitting
// thread and run on whichever thread takes the task, a hand-over ThreadSanitizer cannot see either;
// each copy tells it on its own address, so the ranges of one job stay unordered among themselves.
class RangeBody {
public:
    RangeBody(FunctionRef<void(int, int, int)>& body, char& started, char& finished)
        : m_body(&body), m_started(&started), m_finished(&finished) {
        Release(this);
    }
    RangeBody(const RangeBody& other) {
        Acquire(this);
        Acquire(const_cast<RangeBody*>(&other));
        m_body = other.m_body;
        m_started = other.m_started;
        m_finished = other.m_finished;
        Release(this);
    }
    RangeBody& operator=(const RangeBody&) = delete;

    void operator()(const oneapi::tbb::blocked_range<int>& part) const {
        Acquire(const_cast<RangeBody*>(this));
        Acquire(m_started);
        (*m_body)(oneapi::tbb::this_task_arena::current_thread_index(), part.begin(), part.end());
        Release(m_finished);
        // The task's memory is reused for later copies, made by other threads.
        Release(const_cast<RangeBody*>(this));
    }

private:
    FunctionRef<void(int, int, int)>* m_body;
    char* m_started;
    char* m_finished;
};

}  // namespace

WorkerPoolExecutor::WorkerPoolExecutor(int workerCount)
    : m_workerCount(std::max(workerCount, 1)), m_arena(m_workerCount) {
    assert(workerCount >= 1 && "a worker pool needs at least one worker");
}

void WorkerPoolExecutor::ParallelFor(int count, int batch, FunctionRef<void(int, int, int)> body) {
    if (count <= 0)
        return;
    const oneapi::tbb::blocked_range<int> range(0, count, size_t(std::max(batch, 1)));
    char started = 0;
    char finished = 0;
    Release(&started);
    const RangeBody rangeBody(body, started, finished);
    m_arena.execute([&] { oneapi::tbb::parallel_for(range, rangeBody, oneapi::tbb::simple_partitioner()); });
    Acquire(&finished);
}

}  // namespace Ecs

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
    m_arena.execute([&] {
        oneapi::tbb::parallel_for(
            range,
            [&](const oneapi::tbb::blocked_range<int>& part) {
                Acquire(&started);
                body(oneapi::tbb::this_task_arena::current_thread_index(), part.begin(), part.end());
                Release(&finished);
            },
            oneapi::tbb::simple_partitioner());
    });
    Acquire(&finished);
}

}  // namespace Ecs

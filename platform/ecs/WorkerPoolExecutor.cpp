#include "platform/ecs/WorkerPoolExecutor.h"

#include <algorithm>
#include <cassert>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>

namespace Ecs {

WorkerPoolExecutor::WorkerPoolExecutor(int workerCount)
    : m_workerCount(std::max(workerCount, 1)), m_arena(m_workerCount) {
    assert(workerCount >= 1 && "a worker pool needs at least one worker");
}

void WorkerPoolExecutor::ParallelFor(int count, int batch, const std::function<void(int, int)>& body) {
    if (count <= 0)
        return;
    const oneapi::tbb::blocked_range<int> range(0, count, size_t(std::max(batch, 1)));
    m_arena.execute([&] {
        oneapi::tbb::parallel_for(
            range, [&](const oneapi::tbb::blocked_range<int>& part) { body(part.begin(), part.end()); },
            oneapi::tbb::simple_partitioner());
    });
}

}  // namespace Ecs

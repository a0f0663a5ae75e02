#pragma once

#include <oneapi/tbb/task_arena.h>

#include "platform/ecs/JobExecutor.h"

namespace Ecs {

// Spreads the ranges of a parallel job over a oneTBB arena of `workerCount` threads (the calling
// thread included). The caller waits for the whole job.
class WorkerPoolExecutor final : public JobExecutor {
public:
    explicit WorkerPoolExecutor(int workerCount);

    int WorkerCount() const override { return m_workerCount; }
    void ParallelFor(int count, int batch, FunctionRef<void(int, int, int)> body) override;

private:
    int m_workerCount;
    oneapi::tbb::task_arena m_arena;
};

}  // namespace Ecs

#pragma once

#include "platform/ecs/FunctionRef.h"

namespace Ecs {

// Runs the parallel part of jobs. A world is given one executor when it is made.
class JobExecutor {
public:
    virtual ~JobExecutor() = default;
    virtual int WorkerCount() const = 0;
    // Calls body(worker, begin, end) over consecutive ranges of at most `batch` items that together
    // cover [0, count), and returns when every range is done. Ranges may run at the same time; `worker`
    // in [0, WorkerCount()) is unique to each of the threads running them and runs one range at a time.
    virtual void ParallelFor(int count, int batch, FunctionRef<void(int, int, int)> body) = 0;
};

}  // namespace Ecs

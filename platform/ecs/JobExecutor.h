#pragma once

#include <functional>

namespace Ecs {

// Runs the parallel part of jobs. A world is given one executor when it is made.
class JobExecutor {
public:
    virtual ~JobExecutor() = default;
    virtual int WorkerCount() const = 0;
    // Calls body(begin, end) over consecutive ranges of at most `batch` items that together cover
    // [0, count), and returns when every range is done. Ranges may run at the same time.
    virtual void ParallelFor(int count, int batch, const std::function<void(int, int)>& body) = 0;
};

}  // namespace Ecs

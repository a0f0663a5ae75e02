/*
 * Feeds a job's ranges to its body one after another, as worker 0.
 */
#include "platform/ecs/InlineExecutor.h"

#include <algorithm>

namespace Ecs {

void InlineExecutor::ParallelFor(int count, int batch, FunctionRef<void(int, int, int)> body) {
    // A batch of zero would never advance the loop.
    const int step = std::max(batch, 1);
    for (int begin = 0; begin < count; begin += step)
        body(0, begin, std::min(begin + step, count));
}

}  // namespace Ecs

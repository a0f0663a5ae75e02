#include "platform/ecs/InlineExecutor.h"

#include <algorithm>

namespace Ecs {

void InlineExecutor::ParallelFor(int count, int batch, const std::function<void(int, int)>& body) {
    const int step = std::max(batch, 1);
    for (int begin = 0; begin < count; begin += step)
        body(begin, std::min(begin + step, count));
}

}  // namespace Ecs

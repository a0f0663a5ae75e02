#pragma once

#include "platform/ecs/JobExecutor.h"

namespace Ecs {

// Runs every range on the calling thread, in ascending order: the deterministic default of tests.
class InlineExecutor final : public JobExecutor {
public:
    int WorkerCount() const override { return 1; }
    void ParallelFor(int count, int batch, FunctionRef<void(int, int, int)> body) override;
};

}  // namespace Ecs

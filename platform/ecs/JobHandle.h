#pragma once

#include <span>

namespace Ecs {

// The completion of scheduled work. Both executors finish a job before scheduling returns, so a
// handle is always complete; code still chains, combines and completes handles as the frame
// prescribes, which keeps every caller right for an executor that runs jobs in the background.
class JobHandle {
public:
    void Complete() const {}
    bool IsCompleted() const { return true; }
    static JobHandle Combine(std::span<const JobHandle>) { return {}; }
};

}  // namespace Ecs

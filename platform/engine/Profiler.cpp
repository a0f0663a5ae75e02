/*
 * Reports memory use from a replaceable probe, or from the process's resident pages when none is
 * set. One mutex guards the probe.
 */
#include "platform/engine/Profiler.h"

#include <unistd.h>

#include <fstream>
#include <mutex>
#include <utility>

namespace Engine {
namespace {

std::mutex& ProbeLock() {
    static std::mutex lock;
    return lock;
}

Profiler::MemoryProbe& Probe() {
    static Profiler::MemoryProbe probe;
    return probe;
}

uint64_t ResidentBytes() {
    // "size resident shared ..." in pages.
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0;
    uint64_t resident = 0;
    if (!(statm >> size >> resident)) {
        return 0;
    }
    const long page = sysconf(_SC_PAGESIZE);
    // 250 pages of 4096 bytes give 1,024,000; 4096 also serves as the page size if sysconf fails.
    return resident * static_cast<uint64_t>(page > 0 ? page : 4096);
}

}  // namespace

uint64_t Profiler::GetTotalReservedMemory() {
    MemoryProbe probe;
    {
        std::lock_guard lock(ProbeLock());
        // Copied so that the probe runs outside the lock: it may then call SetReservedMemoryProbe
        // itself without deadlocking.
        probe = Probe();
    }
    return probe ? probe() : ResidentBytes();
}

Profiler::MemoryProbe Profiler::SetReservedMemoryProbe(MemoryProbe probe) {
    std::lock_guard lock(ProbeLock());
    return std::exchange(Probe(), std::move(probe));
}

}  // namespace Engine

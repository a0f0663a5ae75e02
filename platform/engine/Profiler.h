#pragma once

#include <cstdint>
#include <functional>

namespace Engine {

// Process-wide memory figures.
class Profiler {
public:
    using MemoryProbe = std::function<uint64_t()>;

    // Bytes the process holds reserved: its resident memory as the operating system reports it.
    static uint64_t GetTotalReservedMemory();

    // Replaces the measure (tests); an empty probe restores the operating system's. Returns the old one.
    static MemoryProbe SetReservedMemoryProbe(MemoryProbe probe);
};

}  // namespace Engine

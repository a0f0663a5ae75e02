#include "platform/ecs/NativeContainer.h"

#include <vector>

#ifndef NDEBUG

namespace Ecs {

namespace {

std::string_view AllocatorName(Allocator allocator) {
    return allocator == Allocator::Temp ? "Temp" : "Persistent";
}

}  // namespace

NativeContainerRegistry& NativeContainerRegistry::Instance() {
    // Never destroyed: a container held in a static may be released after every other static is gone.
    static NativeContainerRegistry* const registry = new NativeContainerRegistry;
    return *registry;
}

uint64_t NativeContainerRegistry::Next() const {
    const std::lock_guard lock(m_mutex);
    return m_next;
}

uint64_t NativeContainerRegistry::Add(Allocator allocator, std::string_view kind) {
    if (allocator != Allocator::Temp && allocator != Allocator::Persistent)
        return 0;
    const std::lock_guard lock(m_mutex);
    m_live.emplace(m_next, Entry{allocator, kind});
    return m_next++;
}

void NativeContainerRegistry::Remove(uint64_t number) {
    const std::lock_guard lock(m_mutex);
    m_live.erase(number);
}

void NativeContainerRegistry::Report(Allocator allocator, uint64_t from, std::string_view moment,
                                     std::string_view world) const {
    std::vector<std::string> lines;
    {
        const std::lock_guard lock(m_mutex);
        for (auto it = m_live.lower_bound(from); it != m_live.end(); ++it)
            if (it->second.allocator == allocator)
                lines.push_back(std::string(it->second.kind) + ": " + std::string(AllocatorName(allocator)) +
                                " container still alive at " + std::string(moment) + " of world " +
                                std::string(world));
    }
    // Logged outside the lock: a log sink may itself make containers.
    for (const std::string& line : lines)
        Engine::Debug::LogWarning(line);
}

}  // namespace Ecs

#endif

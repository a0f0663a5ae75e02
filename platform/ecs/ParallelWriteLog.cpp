#include "platform/ecs/ParallelWriteLog.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace Ecs {

ParallelWriteLog* ParallelWriteLog::Current() {
    return t_current.log;
}

void ParallelWriteLog::Defer(std::function<void()> write) {
    assert(t_current.log == this);
    const std::lock_guard lock(m_mutex);
    m_writes.push_back({t_current.item, t_current.sequence++, std::move(write)});
}

void ParallelWriteLog::Apply() {
    std::vector<Write> writes = std::exchange(m_writes, {});
    std::sort(writes.begin(), writes.end(), [](const Write& a, const Write& b) {
        return a.item != b.item ? a.item < b.item : a.sequence < b.sequence;
    });
    for (Write& write : writes)
        write.apply();
}

ParallelWriteLog::Scope::Scope(ParallelWriteLog& log) {
    assert(!t_current.log && "parallel jobs do not nest");
    t_current = {&log, 0, 0};
}

ParallelWriteLog::Scope::~Scope() {
    t_current = {};
}

}  // namespace Ecs

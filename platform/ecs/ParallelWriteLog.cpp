#include "platform/ecs/ParallelWriteLog.h"

#include <algorithm>
#include <functional>

namespace Ecs {

ParallelWriteLog::ParallelWriteLog(int lanes) : m_lanes(size_t(std::max(lanes, 1))) {}

void ParallelWriteLog::Apply() {
    assert(!t_current.log && "writes are applied after the job");
    m_pending.clear();
    for (const Lane& lane : m_lanes)
        for (const std::unique_ptr<Stream>& stream : lane.streams)
            for (size_t r = 0; r < stream->runs.size(); ++r) {
                const size_t end = r + 1 < stream->runs.size() ? stream->runs[r + 1].begin : stream->Size();
                m_pending.push_back(
                    {stream->key, stream->runs[r].firstItem, stream.get(), stream->runs[r].begin, end});
            }
    // Ranges do not overlap, so a run's first item orders it among the runs of its function.
    std::sort(m_pending.begin(), m_pending.end(), [](const Pending& a, const Pending& b) {
        return a.key != b.key ? std::less<Key>()(a.key, b.key) : a.firstItem < b.firstItem;
    });
    for (const Pending& run : m_pending)
        run.stream->ApplyEntries(run.begin, run.end);
    for (Lane& lane : m_lanes)
        for (const std::unique_ptr<Stream>& stream : lane.streams)
            stream->Clear();
}

ParallelWriteLog::Scope::Scope(ParallelWriteLog& log, int lane) {
    assert(!t_current.log && "parallel jobs do not nest");
    assert(lane >= 0 && size_t(lane) < log.m_lanes.size());
    Lane& own = log.m_lanes[size_t(lane)];
    ++own.range;
    t_current = {&log, &own, 0};
}

ParallelWriteLog::Scope::~Scope() {
    t_current = {};
}

}  // namespace Ecs

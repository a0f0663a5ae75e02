/*
 * Replays the writes that parallel jobs recorded on their lanes, in an order that does not depend
 * on which worker ran which range. A Scope ties a thread to a lane for one range of items, and
 * writes deferred meanwhile land in that lane's streams. Apply then gathers the lanes' runs, sorts
 * them by target, function and first item, and replays them before emptying the streams.
 */
#include "platform/ecs/ParallelWriteLog.h"

#include <algorithm>
#include <functional>

namespace Ecs {

ParallelWriteLog::ParallelWriteLog(int lanes) : m_lanes(size_t(std::max(lanes, 1))) {}

void ParallelWriteLog::Apply(JobExecutor& executor) {
    assert(!t_current.log && "writes are applied after the job");
    // The job's end ordered the lanes' writes before this. Read first: a write would take the line back
    // from every worker that reads the lanes.
    if (!m_wrote.load(std::memory_order_relaxed) || !m_wrote.exchange(false, std::memory_order_relaxed))
        return;
    m_pending.clear();
    size_t writes = 0;
    for (Lane& lane : m_lanes) {
        // Lets the lane's first write in the next job raise m_wrote again; left true, that job's
        // writes could be skipped.
        lane.wrote = false;
        for (const std::unique_ptr<Stream>& stream : lane.streams)
            for (size_t r = 0; r < stream->runs.size(); ++r) {
                // A run ends where the next begins: begins 0 and 3 in a stream of 5 entries give
                // [0, 3) and [3, 5).
                const size_t end = r + 1 < stream->runs.size() ? stream->runs[r + 1].begin : stream->Size();
                m_pending.push_back({stream->target, stream->key, stream->runs[r].firstItem, stream.get(),
                                     stream->runs[r].begin, end});
                writes += end - stream->runs[r].begin;
            }
    }
    if (m_pending.empty())
        return;
    // Ranges do not overlap, so a run's first item orders it among the runs of its target and function.
    std::sort(m_pending.begin(), m_pending.end(), [](const Pending& a, const Pending& b) {
        if (a.target != b.target)
            return std::less<const void*>()(a.target, b.target);
        return a.key != b.key ? std::less<Key>()(a.key, b.key) : a.firstItem < b.firstItem;
    });
    m_targets.clear();
    for (size_t i = 0; i < m_pending.size(); ++i)
        if (i == 0 || m_pending[i].target != m_pending[i - 1].target)
            m_targets.push_back(i);
    // The closing bound: runs for targets A, A, B give 0, 2, 3, hence two targets.
    m_targets.push_back(m_pending.size());
    const auto applyTargets = [this](int first, int last) {
        for (size_t i = m_targets[size_t(first)]; i < m_targets[size_t(last)]; ++i)
            m_pending[i].stream->ApplyEntries(m_pending[i].begin, m_pending[i].end);
    };
    const int targets = int(m_targets.size()) - 1;
    if (targets > 1 && writes >= kSpreadWrites && executor.WorkerCount() > 1)
        executor.ParallelFor(targets, 1, [&](int, int begin, int end) { applyTargets(begin, end); });
    else
        applyTargets(0, targets);
    // Cleared only now, since m_pending refers to the streams' entries.
    for (Lane& lane : m_lanes)
        for (const std::unique_ptr<Stream>& stream : lane.streams)
            stream->Clear();
}

ParallelWriteLog::Scope::Scope(ParallelWriteLog& log, int lane) {
    assert(!t_current.log && "parallel jobs do not nest");
    assert(lane >= 0 && size_t(lane) < log.m_lanes.size());
    Lane& own = log.m_lanes[size_t(lane)];
    // A new number makes Defer open a new run, even when one lane takes several ranges in a job.
    ++own.range;
    t_current = {&log, &own, lane, 0};
}

ParallelWriteLog::Scope::~Scope() {
    t_current = {};
}

}  // namespace Ecs

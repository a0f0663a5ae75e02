#pragma once

#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ecs/JobExecutor.h"

namespace Ecs {

// Makes what a parallel job writes through container parallel writers independent of the worker
// count: while an item of such a job runs, its writes are kept on the lane of the worker running it,
// without locking, and applied when the job ends, ordered by item and then by the order each item made
// them. A worker runs each range of items to its end in ascending order, so a lane's writes fall into
// runs, one per range, that only need ordering among themselves. Writes to different containers do
// not touch each other, so their containers are filled side by side on the executor's workers.
// Outside a parallel job writers apply at once. The lanes keep their memory from job to job.
class ParallelWriteLog {
public:
    explicit ParallelWriteLog(int lanes);
    ParallelWriteLog(const ParallelWriteLog&) = delete;
    ParallelWriteLog& operator=(const ParallelWriteLog&) = delete;

    // The log of the item running on this thread, or null.
    static ParallelWriteLog* Current() { return t_current.log; }
    // The lane of the worker running this thread's item, or -1.
    static int CurrentLane() { return t_current.laneIndex; }

    template <class Record>
    using ApplyFunction = void (*)(void* target, const Record& record);
    // Keeps `record` to be applied to `target` by `apply` when the job ends; inside an item only.
    // `apply` touches `target` alone.
    template <auto Apply, class Record>
    void Defer(void* target, const Record& record);
    // Applies every kept write in item order, each target's on one thread; main thread, after the job.
    void Apply(JobExecutor& executor);

    // Marks the running thread as working on one range of items of this log, on `lane`, for its
    // lifetime.
    class Scope {
    public:
        Scope(ParallelWriteLog& log, int lane);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        // Inline: parallel jobs call it once per item, in ascending order.
        void BeginItem(int item) { t_current.item = item; }
    };

private:
    using Key = void (*)();
    // Below this many writes a job's applies stay on the calling thread: waking the workers costs more.
    static constexpr size_t kSpreadWrites = 4096;

    // The writes of one apply function to one target on one lane, in the order they were made. A stream
    // left empty by the last job takes the next target of its function.
    struct Stream {
        struct Run {
            int firstItem;
            uint32_t range;
            size_t begin;
        };
        explicit Stream(Key k) : key(k) {}
        virtual ~Stream() = default;
        virtual size_t Size() const = 0;
        virtual void ApplyEntries(size_t begin, size_t end) const = 0;
        // Keeps the memory for the next job.
        virtual void Clear() = 0;

        const Key key;
        void* target = nullptr;
        std::vector<Run> runs;
    };
    template <auto Apply, class Record>
    struct TypedStream final : Stream {
        TypedStream() : Stream(reinterpret_cast<Key>(static_cast<ApplyFunction<Record>>(Apply))) {}
        size_t Size() const override { return entries.size(); }
        void ApplyEntries(size_t begin, size_t end) const override {
            for (size_t i = begin; i < end; ++i)
                Apply(target, entries[i]);
        }
        void Clear() override {
            entries.clear();
            runs.clear();
        }

        std::vector<Record> entries;
    };
    // On a line of its own: the workers write their lanes side by side.
    struct alignas(64) Lane {
        uint32_t range = 0;
        // Since the last apply.
        bool wrote = false;
        // The stream of the last write, which the next write most often shares.
        Stream* last = nullptr;
        std::vector<std::unique_ptr<Stream>> streams;
    };
    // One run to apply: the stream's entries [begin, end).
    struct Pending {
        const void* target;
        Key key;
        int firstItem;
        const Stream* stream;
        size_t begin;
        size_t end;
    };

    struct ThreadItem {
        ParallelWriteLog* log = nullptr;
        Lane* lane = nullptr;
        int laneIndex = -1;
        int item = 0;
    };
    static thread_local ThreadItem t_current;

    template <auto Apply, class Record>
    static TypedStream<Apply, Record>& StreamOf(Lane& lane, void* target);

    std::vector<Lane> m_lanes;
    // Any lane wrote since the last apply, so an apply after a job without writes reads no lane. On a
    // line of its own: the workers read the lanes' place every range.
    alignas(64) std::atomic<bool> m_wrote{false};
    std::vector<Pending> m_pending;
    // Where each target's runs begin in m_pending, and its end.
    std::vector<size_t> m_targets;
};

inline thread_local ParallelWriteLog::ThreadItem ParallelWriteLog::t_current;

template <auto Apply, class Record>
ParallelWriteLog::TypedStream<Apply, Record>& ParallelWriteLog::StreamOf(Lane& lane, void* target) {
    using Typed = TypedStream<Apply, Record>;
    const Key key = reinterpret_cast<Key>(static_cast<ApplyFunction<Record>>(Apply));
    if (lane.last && lane.last->key == key && lane.last->target == target)
        return static_cast<Typed&>(*lane.last);
    Stream* found = nullptr;
    for (const std::unique_ptr<Stream>& s : lane.streams)
        if (s->key == key && s->target == target) {
            found = s.get();
            break;
        }
    // Only when the target has no stream yet may a free one take it, so each target has one per lane.
    if (!found)
        for (const std::unique_ptr<Stream>& s : lane.streams)
            if (s->key == key && s->runs.empty()) {
                found = s.get();
                found->target = target;
                break;
            }
    if (!found) {
        lane.streams.push_back(std::make_unique<Typed>());
        found = lane.streams.back().get();
        found->target = target;
    }
    lane.last = found;
    return static_cast<Typed&>(*found);
}

template <auto Apply, class Record>
void ParallelWriteLog::Defer(void* target, const Record& record) {
    assert(t_current.log == this);
    Lane& lane = *t_current.lane;
    if (!lane.wrote) {
        lane.wrote = true;
        m_wrote.store(true, std::memory_order_relaxed);
    }
    TypedStream<Apply, Record>& stream = StreamOf<Apply, Record>(lane, target);
    if (stream.runs.empty() || stream.runs.back().range != lane.range)
        stream.runs.push_back({t_current.item, lane.range, stream.entries.size()});
    stream.entries.push_back(record);
}

}  // namespace Ecs

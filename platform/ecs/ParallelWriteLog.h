#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Ecs {

// Makes what a parallel job writes through container parallel writers independent of the worker
// count: while an item of such a job runs, its writes are kept on the lane of the worker running it,
// without locking, and applied when the job ends, ordered by item and then by the order each item made
// them. A worker runs each range of items to its end in ascending order, so a lane's writes fall into
// runs, one per range, that only need ordering among themselves. Outside a parallel job writers apply
// at once. The lanes keep their memory from job to job.
class ParallelWriteLog {
public:
    explicit ParallelWriteLog(int lanes);
    ParallelWriteLog(const ParallelWriteLog&) = delete;
    ParallelWriteLog& operator=(const ParallelWriteLog&) = delete;

    // The log of the item running on this thread, or null.
    static ParallelWriteLog* Current() { return t_current.log; }

    template <class Record>
    using ApplyFunction = void (*)(void* target, const Record& record);
    // Keeps `record` to be applied to `target` by `apply` when the job ends; inside an item only.
    template <auto Apply, class Record>
    void Defer(void* target, const Record& record);
    // Applies every kept write in item order; main thread, after the job.
    void Apply();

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

    // The writes of one apply function on one lane, in the order they were made.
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
        std::vector<Run> runs;
    };
    template <auto Apply, class Record>
    struct TypedStream final : Stream {
        struct Entry {
            void* target;
            Record record;
        };
        TypedStream() : Stream(reinterpret_cast<Key>(static_cast<ApplyFunction<Record>>(Apply))) {}
        size_t Size() const override { return entries.size(); }
        void ApplyEntries(size_t begin, size_t end) const override {
            for (size_t i = begin; i < end; ++i)
                Apply(entries[i].target, entries[i].record);
        }
        void Clear() override {
            entries.clear();
            runs.clear();
        }

        std::vector<Entry> entries;
    };
    struct Lane {
        uint32_t range = 0;
        std::vector<std::unique_ptr<Stream>> streams;
    };
    // One run to apply: the stream's entries [begin, end).
    struct Pending {
        Key key;
        int firstItem;
        const Stream* stream;
        size_t begin;
        size_t end;
    };

    struct ThreadItem {
        ParallelWriteLog* log = nullptr;
        Lane* lane = nullptr;
        int item = 0;
    };
    static thread_local ThreadItem t_current;

    std::vector<Lane> m_lanes;
    std::vector<Pending> m_pending;
};

inline thread_local ParallelWriteLog::ThreadItem ParallelWriteLog::t_current;

template <auto Apply, class Record>
void ParallelWriteLog::Defer(void* target, const Record& record) {
    assert(t_current.log == this);
    using Typed = TypedStream<Apply, Record>;
    Lane& lane = *t_current.lane;
    const Key key = reinterpret_cast<Key>(static_cast<ApplyFunction<Record>>(Apply));
    Typed* stream = nullptr;
    for (const std::unique_ptr<Stream>& s : lane.streams)
        if (s->key == key) {
            stream = static_cast<Typed*>(s.get());
            break;
        }
    if (!stream) {
        auto made = std::make_unique<Typed>();
        stream = made.get();
        lane.streams.push_back(std::move(made));
    }
    if (stream->runs.empty() || stream->runs.back().range != lane.range)
        stream->runs.push_back({t_current.item, lane.range, stream->entries.size()});
    stream->entries.push_back({target, record});
}

}  // namespace Ecs

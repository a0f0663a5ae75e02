#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace Ecs {

// Makes what a parallel job writes through container parallel writers independent of the worker
// count: while an item of such a job runs, its writes are kept with the item's index in the job and
// applied when the job ends, ordered by item and then by the order each item made them. Outside a
// parallel job writers apply at once.
class ParallelWriteLog {
public:
    ParallelWriteLog() = default;
    ParallelWriteLog(const ParallelWriteLog&) = delete;
    ParallelWriteLog& operator=(const ParallelWriteLog&) = delete;

    // The log of the item running on this thread, or null.
    static ParallelWriteLog* Current();
    void Defer(std::function<void()> write);
    // Applies every kept write in item order; main thread, after the job.
    void Apply();

    // Marks the running thread as working on items of this log for its lifetime.
    class Scope {
    public:
        explicit Scope(ParallelWriteLog& log);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        // Inline: parallel jobs call it once per item.
        void BeginItem(int item) {
            t_current.item = item;
            t_current.sequence = 0;
        }
    };

private:
    struct ThreadItem {
        ParallelWriteLog* log = nullptr;
        int item = 0;
        int sequence = 0;
    };
    static thread_local ThreadItem t_current;

    struct Write {
        int item;
        int sequence;
        std::function<void()> apply;
    };

    std::mutex m_mutex;
    std::vector<Write> m_writes;
};

inline thread_local ParallelWriteLog::ThreadItem ParallelWriteLog::t_current;

}  // namespace Ecs

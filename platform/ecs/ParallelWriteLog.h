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
        void BeginItem(int item);
    };

private:
    struct Write {
        int item;
        int sequence;
        std::function<void()> apply;
    };

    std::mutex m_mutex;
    std::vector<Write> m_writes;
};

}  // namespace Ecs

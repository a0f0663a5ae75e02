#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "platform/ecs/EntityStore.h"
#include "platform/ecs/FunctionRef.h"
#include "platform/ecs/JobExecutor.h"
#include "platform/ecs/JobHandle.h"
#include "platform/ecs/ParallelWriteLog.h"
#include "platform/ecs/Query.h"

namespace Ecs {

// How a per-entity job visits its query: on the calling thread, as one task, or spread over the
// workers. Every mode visits in query order as far as anything can observe.
enum class EntityJobMode : uint8_t { MainThread, SingleWorker, Parallel };

// The jobs of one world. A job runs to its end before scheduling returns. Every item of a per-entity or
// parallel-for job runs in its own failure guard, so a failing job leaves the same world on every
// executor and worker count: an item that throws keeps what it wrote (commands included) up to the
// throw, every other item runs in full, and one error names the job, the running system and the lowest
// failing item. A single job's body is abandoned at its throw and keeps what it wrote before. No
// structural change may happen inside a job body.
class Jobs {
public:
    Jobs(EntityStore& store, std::unique_ptr<JobExecutor> executor);

    JobExecutor& Executor() const { return *m_executor; }
    // The system whose update schedules jobs now; named in failure logs. The name outlives its use, as
    // a system's does.
    void SetRunningSystem(std::string_view name) { m_runningSystem = name; }
    std::string_view RunningSystem() const { return m_runningSystem; }

    JobHandle Schedule(std::string_view name, FunctionRef<void()> body, JobHandle dependsOn = {});
    // body(i) for i in [0, count), in batches of `batch` indices spread over the workers.
    JobHandle ParallelFor(std::string_view name, int count, int batch, FunctionRef<void(int)> body,
                          JobHandle dependsOn = {});
    // fn(Ts&...) or fn(Entity, int indexInQuery, Ts&...) for every entity of the query, in place.
    template <class... Ts, class F>
    JobHandle ForEach(std::string_view name, const Query& query, EntityJobMode mode, F&& fn,
                      JobHandle dependsOn = {});
    // A parallel ForEach in ranges of `batch` members, for members whose costs differ widely: small
    // ranges let the workers even out at the job's end; `RangePerWorker` for cheap members all alike.
    template <class... Ts, class F>
    JobHandle ForEachInRanges(std::string_view name, const Query& query, int batch, F&& fn,
                              JobHandle dependsOn = {});

    // Members of a job below which it runs on the calling thread: waking the workers and waiting for
    // the last of them costs more than so little work.
    static constexpr int kInlineMembers = 64;

    // One range per worker for `members`: claiming many small ranges costs a job of a few nanoseconds
    // a member more on several workers than the work itself. Few members are one range.
    int RangePerWorker(int members) const {
        if (members <= kInlineMembers)
            return std::max(1, members);
        const int workers = m_executor->WorkerCount();
        return (members + workers - 1) / workers;
    }

    void CompleteAll() const {}
    // Frees a temporary container once the job that uses it is done.
    template <class Container>
    static void DisposeOnCompletion(JobHandle job, Container container) {
        job.Complete();
        container.Dispose();
    }

private:
    // The failures of one job: the lowest failing item names it.
    struct Failure {
        std::mutex mutex;
        int item = -1;
        int count = 0;
        std::string message;

        void Record(int at, std::string what);
    };

    void Report(std::string_view name, const Failure& failure) const;
    // Visits the rows [from, to) of a run; the guard sits outside the row loop, which resumes after a
    // failing row.
    template <class... Ts, class F>
    static void VisitRun(const EntityStore& store, const QueryChunk& run, int from, int to, F& fn,
                         Failure& failure, ParallelWriteLog::Scope* scope);
    // The query's members in ranges of `batch` over the workers (few members on the calling thread): a
    // run may be long and a block's rows may be split by members of other queries.
    template <class... Ts, class F>
    void VisitInRanges(std::string_view name, const Query& query, int batch, F& fn);
    static int MemberCount(std::span<const QueryChunk> runs) {
        return runs.empty() ? 0 : runs.back().firstIndexInQuery + runs.back().count;
    }

    EntityStore* m_store;
    std::unique_ptr<JobExecutor> m_executor;
    // Shared by the parallel jobs, which never nest; one lane per worker.
    ParallelWriteLog m_writes;
    std::string_view m_runningSystem;
};

template <class... Ts, class F>
void Jobs::VisitRun(const EntityStore& store, const QueryChunk& run, int from, int to, F& fn,
                    Failure& failure, ParallelWriteLog::Scope* scope) {
    int row = from;
    while (row < to) {
        try {
            run.ForEachRow<Ts...>(row, to, [&](int at, Ts&... values) {
                row = at;
                const int indexInQuery = run.firstIndexInQuery + at;
                if (scope)
                    scope->BeginItem(indexInQuery);
                if constexpr (std::is_invocable_v<F&, Entity, int, Ts&...>)
                    fn(store.EntityAt(run.FirstEntityIndex() + at), indexInQuery, values...);
                else
                    fn(values...);
            });
            return;
        } catch (const std::exception& error) {
            failure.Record(run.firstIndexInQuery + row, error.what());
            ++row;
        }
    }
}

template <class... Ts, class F>
JobHandle Jobs::ForEach(std::string_view name, const Query& query, EntityJobMode mode, F&& fn,
                        JobHandle dependsOn) {
    dependsOn.Complete();
    const StructuralChangeLock lock(*m_store);
    const std::span<const QueryChunk> runs = query.IterationRuns();
    assert(query.CarriesAll<Ts...>() && "component not carried by every member");
    Failure failure;
    if (mode != EntityJobMode::Parallel) {
        for (const QueryChunk& run : runs)
            VisitRun<Ts...>(*query.Store(), run, 0, run.count, fn, failure, nullptr);
        Report(name, failure);
        return {};
    }
    // Some 16 ranges per worker, of at least 16 members: the job ends when its last range does, and the
    // battle's jobs of a few thousand costly members otherwise wait most of a range at their end for
    // the workers still in one.
    VisitInRanges<Ts...>(name, query, std::max(16, MemberCount(runs) / (16 * m_executor->WorkerCount())), fn);
    return {};
}

template <class... Ts, class F>
JobHandle Jobs::ForEachInRanges(std::string_view name, const Query& query, int batch, F&& fn,
                                JobHandle dependsOn) {
    dependsOn.Complete();
    const StructuralChangeLock lock(*m_store);
    assert(query.CarriesAll<Ts...>() && "component not carried by every member");
    VisitInRanges<Ts...>(name, query, batch, fn);
    return {};
}

template <class... Ts, class F>
void Jobs::VisitInRanges(std::string_view name, const Query& query, int batch, F& fn) {
    const std::span<const QueryChunk> runs = query.IterationRuns();
    const int members = MemberCount(runs);
    Failure failure;
    m_executor->ParallelFor(
        members, members <= kInlineMembers ? std::max(members, 1) : batch,
        [&](int worker, int begin, int end) {
            ParallelWriteLog::Scope scope(m_writes, worker);
            auto run = std::upper_bound(runs.begin(), runs.end(), begin, [](int item, const QueryChunk& r) {
                return item < r.firstIndexInQuery;
            });
            for (--run; run != runs.end() && run->firstIndexInQuery < end; ++run)
                VisitRun<Ts...>(*query.Store(), *run, std::max(begin - run->firstIndexInQuery, 0),
                                std::min(end - run->firstIndexInQuery, run->count), fn, failure, &scope);
        });
    m_writes.Apply(*m_executor);
    Report(name, failure);
}

}  // namespace Ecs

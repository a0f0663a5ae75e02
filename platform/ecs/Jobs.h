#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/ecs/EntityStore.h"
#include "platform/ecs/JobExecutor.h"
#include "platform/ecs/JobHandle.h"
#include "platform/ecs/ParallelWriteLog.h"
#include "platform/ecs/Query.h"

namespace Ecs {

// How a per-entity job visits its query: on the calling thread, as one task, or spread over the
// workers. Every mode visits in query order as far as anything can observe.
enum class EntityJobMode : uint8_t { MainThread, SingleWorker, Parallel };

// The jobs of one world. A job runs to its end before scheduling returns; an exception thrown inside
// is caught at the job's boundary and logged with the job's and the running system's names, the rest
// of that job is abandoned, and what it wrote (commands included) stays. No structural change may
// happen inside a job body.
class Jobs {
public:
    Jobs(EntityStore& store, std::unique_ptr<JobExecutor> executor);

    JobExecutor& Executor() const { return *m_executor; }
    // The system whose update schedules jobs now; named in failure logs.
    void SetRunningSystem(std::string_view name) { m_runningSystem = name; }

    JobHandle Schedule(std::string_view name, const std::function<void()>& body, JobHandle dependsOn = {});
    // body(i) for i in [0, count), in batches of `batch` indices spread over the workers.
    JobHandle ParallelFor(std::string_view name, int count, int batch, const std::function<void(int)>& body,
                          JobHandle dependsOn = {});
    // fn(Ts&...) or fn(Entity, int indexInQuery, Ts&...) for every entity of the query, in place.
    template <class... Ts, class F>
    JobHandle ForEach(std::string_view name, const Query& query, EntityJobMode mode, F&& fn,
                      JobHandle dependsOn = {});

    void CompleteAll() const {}
    // Frees a temporary container once the job that uses it is done.
    template <class Container>
    static void DisposeOnCompletion(JobHandle job, Container container) {
        job.Complete();
        container.Dispose();
    }

private:
    // The first failure of a job: the lowest item that threw.
    struct Failure {
        std::mutex mutex;
        int item = -1;
        std::string message;
        std::atomic<bool> raised{false};

        void Record(int at, std::string what);
    };

    void Report(std::string_view name, Failure& failure) const;
    template <class... Ts, class F>
    static void Visit(std::span<const Entity> entities, const QueryChunk& run, int row, F& fn);

    EntityStore* m_store;
    std::unique_ptr<JobExecutor> m_executor;
    std::string m_runningSystem;
};

template <class... Ts, class F>
void Jobs::Visit(std::span<const Entity> entities, const QueryChunk& run, int row, F& fn) {
    if constexpr (std::is_invocable_v<F&, Entity, int, Ts&...>) {
        const int indexInQuery = run.firstIndexInQuery + row;
        fn(entities[size_t(indexInQuery)], indexInQuery, run.Components<Ts>()[row]...);
    } else {
        fn(run.Components<Ts>()[row]...);
    }
}

template <class... Ts, class F>
JobHandle Jobs::ForEach(std::string_view name, const Query& query, EntityJobMode mode, F&& fn,
                        JobHandle dependsOn) {
    dependsOn.Complete();
    const StructuralChangeLock lock(*m_store);
    const std::span<const QueryChunk> runs = query.Chunks();
    const std::span<const Entity> entities = query.Entities();
    Failure failure;
    if (mode != EntityJobMode::Parallel) {
        for (const QueryChunk& run : runs) {
            for (int row = 0; row < run.count; ++row) {
                try {
                    Visit<Ts...>(entities, run, row, fn);
                } catch (const std::exception& error) {
                    failure.Record(run.firstIndexInQuery + row, error.what());
                    Report(name, failure);
                    return {};
                }
            }
        }
        return {};
    }
    ParallelWriteLog writes;
    m_executor->ParallelFor(int(runs.size()), 1, [&](int begin, int end) {
        ParallelWriteLog::Scope scope(writes);
        for (int r = begin; r < end; ++r) {
            const QueryChunk& run = runs[size_t(r)];
            for (int row = 0; row < run.count; ++row) {
                if (failure.raised.load(std::memory_order_relaxed))
                    return;
                scope.BeginItem(run.firstIndexInQuery + row);
                try {
                    Visit<Ts...>(entities, run, row, fn);
                } catch (const std::exception& error) {
                    failure.Record(run.firstIndexInQuery + row, error.what());
                    return;
                }
            }
        }
    });
    writes.Apply();
    Report(name, failure);
    return {};
}

}  // namespace Ecs

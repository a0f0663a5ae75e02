/*
 * Runs job bodies under a structural lock and turns their standard exceptions into one logged
 * error per job. Each entry point completes the dependency, takes the lock, runs the body, then
 * reports from a failure record local to the call. The parallel one also opens a write-log scope
 * per range and applies the log once the executor has returned.
 */
#include "platform/ecs/Jobs.h"

#include <exception>

#include "platform/engine/Log.h"

namespace Ecs {

Jobs::Jobs(EntityStore& store, std::unique_ptr<JobExecutor> executor)
    : m_store(&store), m_executor(std::move(executor)), m_writes(m_executor->WorkerCount()) {}

void Jobs::Failure::Record(int at, std::string what) {
    const std::lock_guard lock(mutex);
    ++count;
    // Workers fail in any order, so the lowest item wins: after a failure at 7, one at 3 replaces
    // the message, while one at 9 only raises the count.
    if (item < 0 || at < item) {
        item = at;
        message = std::move(what);
    }
}

void Jobs::Report(std::string_view name, const Failure& failure) const {
    // Read without the mutex: the body or every range has returned by now.
    if (failure.count == 0)
        return;
    std::string line = "Job " + std::string(name) + " of " +
                       std::string(m_runningSystem.empty() ? "no system" : m_runningSystem) +
                       " failed at item " + std::to_string(failure.item) + ": " + failure.message;
    if (failure.count > 1)
        line += " (" + std::to_string(failure.count) + " items failed)";
    Engine::Debug::LogError(line);
}

JobHandle Jobs::Schedule(std::string_view name, FunctionRef<void()> body, JobHandle dependsOn) {
    dependsOn.Complete();
    const StructuralChangeLock lock(*m_store);
    Failure failure;
    try {
        body();
    } catch (const std::exception& error) {
        failure.Record(0, error.what());
    }
    Report(name, failure);
    return {};
}

JobHandle Jobs::ParallelFor(std::string_view name, int count, int batch, FunctionRef<void(int)> body,
                            JobHandle dependsOn) {
    dependsOn.Complete();
    const StructuralChangeLock lock(*m_store);
    Failure failure;
    m_executor->ParallelFor(count, batch, [&](int worker, int begin, int end) {
        ParallelWriteLog::Scope scope(m_writes, worker);
        // Declared outside the try so that the handler can name the item that threw and step past
        // it; otherwise the outer loop would run that item again.
        int i = begin;
        while (i < end) {
            try {
                for (; i < end; ++i) {
                    scope.BeginItem(i);
                    body(i);
                }
            } catch (const std::exception& error) {
                failure.Record(i, error.what());
                ++i;
            }
        }
    });
    m_writes.Apply(*m_executor);
    Report(name, failure);
    return {};
}

}  // namespace Ecs

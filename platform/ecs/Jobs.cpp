#include "platform/ecs/Jobs.h"

#include <exception>

#include "platform/engine/Log.h"

namespace Ecs {

Jobs::Jobs(EntityStore& store, std::unique_ptr<JobExecutor> executor)
    : m_store(&store), m_executor(std::move(executor)) {}

void Jobs::Failure::Record(int at, std::string what) {
    const std::lock_guard lock(mutex);
    if (item < 0 || at < item) {
        item = at;
        message = std::move(what);
    }
    raised.store(true, std::memory_order_relaxed);
}

void Jobs::Report(std::string_view name, Failure& failure) const {
    if (!failure.raised.load())
        return;
    Engine::Debug::LogError("Job " + std::string(name) + " of " +
                            (m_runningSystem.empty() ? std::string("no system") : m_runningSystem) +
                            " failed at item " + std::to_string(failure.item) + ": " + failure.message);
}

JobHandle Jobs::Schedule(std::string_view name, const std::function<void()>& body, JobHandle dependsOn) {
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

JobHandle Jobs::ParallelFor(std::string_view name, int count, int batch, const std::function<void(int)>& body,
                            JobHandle dependsOn) {
    dependsOn.Complete();
    const StructuralChangeLock lock(*m_store);
    Failure failure;
    ParallelWriteLog writes;
    m_executor->ParallelFor(count, batch, [&](int begin, int end) {
        ParallelWriteLog::Scope scope(writes);
        for (int i = begin; i < end; ++i) {
            if (failure.raised.load(std::memory_order_relaxed))
                return;
            scope.BeginItem(i);
            try {
                body(i);
            } catch (const std::exception& error) {
                failure.Record(i, error.what());
                return;
            }
        }
    });
    writes.Apply();
    Report(name, failure);
    return {};
}

}  // namespace Ecs

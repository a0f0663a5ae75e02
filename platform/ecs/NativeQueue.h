/*
 * Stores values in a deque, appended at the back and taken from the front. Dequeue is built on
 * TryDequeue, and the queue's own calls reach the storage without taking its lock. The parallel
 * writer has two paths: inside a parallel job it hands the value to the ParallelWriteLog, so Count
 * and TryDequeue do not see it until the log is applied, and elsewhere it locks the storage and
 * appends at once.
 */
#pragma once

#include <cassert>
#include <deque>

#include "platform/ecs/NativeArray.h"
#include "platform/ecs/NativeContainer.h"
#include "platform/ecs/ParallelWriteLog.h"

namespace Ecs {

// A first-in first-out queue without a capacity limit.
template <class T>
class NativeQueue {
public:
    NativeQueue() = default;
    explicit NativeQueue(Allocator allocator) : m_storage("NativeQueue", allocator) {}

    bool IsCreated() const { return m_storage.IsCreated(); }
    void Dispose() { m_storage.Dispose(); }
    int Count() const { return int(m_storage.Get().size()); }
    bool IsEmpty() const { return m_storage.Get().empty(); }

    void Enqueue(const T& value) { m_storage.Get().push_back(value); }
    bool TryDequeue(T& value) {
        auto& items = m_storage.Get();
        // An empty queue leaves `value` as the caller had it.
        if (items.empty())
            return false;
        value = items.front();
        items.pop_front();
        return true;
    }
    T Dequeue() {
        // With asserts compiled out, an empty queue yields this value-initialized T.
        T value{};
        [[maybe_unused]] const bool taken = TryDequeue(value);
        assert(taken && "Dequeue on an empty queue");
        return value;
    }
    T Peek() const {
        // Calling front on an empty deque is undefined behavior.
        assert(!IsEmpty());
        return m_storage.Get().front();
    }
    void Clear() { m_storage.Get().clear(); }
    // Oldest first.
    NativeArray<T> ToArray(Allocator allocator) const {
        NativeArray<T> result(Count(), allocator);
        int at = 0;
        for (const T& value : m_storage.Get())
            result[at++] = value;
        return result;
    }

    class ParallelWriter {
    public:
        // Inside a parallel job the value is queued when the job ends, in item order.
        void Enqueue(const T& value) const {
            if (ParallelWriteLog* log = ParallelWriteLog::Current()) {
                log->Defer<&EnqueueDeferred>(m_storage.AsTarget().Raw(), value);
                return;
            }
            const auto lock = m_storage.Lock();
            m_storage.Get().push_back(value);
        }

    private:
        static void EnqueueDeferred(void* target, const T& value) {
            // Takes no lock: ParallelWriteLog::Apply runs all the writes to one target on a single
            // thread.
            typename NativeStorage<std::deque<T>>::Target(target).Get().push_back(value);
        }

        friend class NativeQueue;
        explicit ParallelWriter(const NativeStorage<std::deque<T>>& storage) : m_storage(storage) {}
        NativeStorage<std::deque<T>> m_storage;
    };
    ParallelWriter AsParallelWriter() const { return ParallelWriter(m_storage); }

private:
    NativeStorage<std::deque<T>> m_storage;
};

}  // namespace Ecs

/*
 * Keeps items in a vector beside a capacity number of its own, and growth goes by that number
 * alone. Add doubles it when the list is full; AddNoResize and the parallel writer share
 * AddWithoutGrowth, which first reports a full list through OverCapacity. Within a parallel job
 * the writer only records the value in the ParallelWriteLog, so Length stays as it was until the
 * log is applied; elsewhere it appends at once under the storage's lock.
 */
#pragma once

#include <cassert>
#include <span>
#include <vector>

#include "platform/ecs/NativeArray.h"
#include "platform/ecs/NativeContainer.h"
#include "platform/ecs/ParallelWriteLog.h"

namespace Ecs {

// A growable list whose capacity is exactly what was set, or doubled to by Add.
template <class T>
class NativeList {
    struct Contents {
        std::vector<T> items;
        // Held apart from the vector's own capacity, which reserve may round up.
        int capacity = 0;
    };

public:
    NativeList() = default;
    NativeList(int capacity, Allocator allocator) : m_storage("NativeList", allocator) {
        SetCapacity(capacity);
    }

    bool IsCreated() const { return m_storage.IsCreated(); }
    void Dispose() { m_storage.Dispose(); }
    int Length() const { return int(Data().items.size()); }
    int Capacity() const { return Data().capacity; }
    void SetCapacity(int capacity) {
        assert(capacity >= Length());
        Data().capacity = capacity;
        // reserve never shrinks, so a lower capacity changes the number but frees no memory.
        Data().items.reserve(size_t(capacity));
    }

    T& operator[](int i) const {
        assert(i >= 0 && i < Length());
        return Data().items[size_t(i)];
    }
    std::span<T> AsSpan() const { return Data().items; }
    T* begin() const { return Data().items.data(); }
    T* end() const { return Data().items.data() + Data().items.size(); }

    void Add(const T& value) {
        const T copy = value;  // `value` may live in this list
        // Equality is enough because SetCapacity asserts that the capacity is not below the
        // length. From capacity 0, five adds leave it at 1, 2, 4, 4 and 8.
        if (Length() == Capacity())
            SetCapacity(Capacity() == 0 ? 1 : Capacity() * 2);
        Data().items.push_back(copy);
    }
    // Adding beyond the capacity is a programming error (see NativeStorage::OverCapacity).
    void AddNoResize(const T& value) { AddWithoutGrowth(m_storage.AsTarget(), value); }
    void RemoveAt(int i) {
        assert(i >= 0 && i < Length());
        // Later items move down one place, so order is kept but references to them no longer name
        // the same item.
        Data().items.erase(Data().items.begin() + i);
    }
    void Clear() { Data().items.clear(); }
    NativeArray<T> ToArray(Allocator allocator) const {
        return NativeArray<T>(std::span<const T>(AsSpan()), allocator);
    }

    class ParallelWriter {
    public:
        // Inside a parallel job the value is added when the job ends, in item order.
        void AddNoResize(const T& value) const {
            if (ParallelWriteLog* log = ParallelWriteLog::Current()) {
                log->Defer<&AddDeferred>(m_storage.AsTarget().Raw(), value);
                return;
            }
            const auto lock = m_storage.Lock();
            AddWithoutGrowth(m_storage.AsTarget(), value);
        }

    private:
        static void AddDeferred(void* target, const T& value) { AddWithoutGrowth(Target(target), value); }

        friend class NativeList;
        explicit ParallelWriter(const NativeStorage<Contents>& storage) : m_storage(storage) {}
        NativeStorage<Contents> m_storage;
    };
    ParallelWriter AsParallelWriter() const { return ParallelWriter(m_storage); }

private:
    using Target = typename NativeStorage<Contents>::Target;

    Contents& Data() const { return m_storage.Get(); }
    static void AddWithoutGrowth(Target target, const T& value) {
        Contents& data = target.Get();
        if (int(data.items.size()) >= data.capacity) {
            // If OverCapacity returns, the value is still added, after the capacity is doubled.
            target.OverCapacity();
            data.capacity = data.capacity == 0 ? 1 : data.capacity * 2;
            data.items.reserve(size_t(data.capacity));
        }
        data.items.push_back(value);
    }

    NativeStorage<Contents> m_storage;
};

}  // namespace Ecs

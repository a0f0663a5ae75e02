#pragma once

#include <cassert>

#include "platform/ecs/NativeHashMap.h"

namespace Ecs {

// A hash set that enumerates in insertion order.
template <class T>
class NativeHashSet {
    struct None {};
    using Table = Detail::OrderedTable<T, None>;

public:
    NativeHashSet() = default;
    NativeHashSet(int capacity, Allocator allocator) : m_storage(allocator) { SetCapacity(capacity); }

    bool IsCreated() const { return m_storage.IsCreated(); }
    void Dispose() { m_storage.Dispose(); }
    int Count() const { return int(Data().entries.size()); }
    bool IsEmpty() const { return Count() == 0; }
    int Capacity() const { return Data().capacity; }
    void SetCapacity(int capacity) {
        assert(capacity >= Count());
        Data().capacity = capacity;
        Data().index.reserve(size_t(capacity));
    }

    bool Add(const T& value) {
        if (Count() >= Capacity() && !Contains(value))
            SetCapacity(Capacity() == 0 ? 1 : Capacity() * 2);
        return Data().TryAdd(value, None{});
    }
    bool Contains(const T& value) const { return Data().Find(value) != nullptr; }
    bool Remove(const T& value) { return Data().Remove(value); }
    void Clear() { Data().Clear(); }
    NativeArray<T> ToNativeArray(Allocator allocator) const {
        NativeArray<T> values(Count(), allocator);
        for (int i = 0; i < Count(); ++i)
            values[i] = Data().entries[size_t(i)].first;
        return values;
    }

    class ParallelWriter {
    public:
        // Inside a parallel job the add is applied when the job ends, in item order, and the answer
        // tells whether the value was absent when the job began.
        bool Add(const T& value) const {
            if (ParallelWriteLog* log = ParallelWriteLog::Current()) {
                const bool absent = !m_storage.Get().Find(value);
                log->Defer([storage = m_storage, value] { Insert(storage, value); });
                return absent;
            }
            const auto lock = m_storage.Lock();
            return Insert(m_storage, value);
        }

    private:
        static bool Insert(const NativeStorage<Table>& storage, const T& value) {
            Table& table = storage.Get();
            if (int(table.entries.size()) >= table.capacity && !table.Find(value)) {
                storage.OverCapacity("NativeHashSet");
                table.capacity = table.capacity == 0 ? 1 : table.capacity * 2;
            }
            return table.TryAdd(value, None{});
        }

    private:
        friend class NativeHashSet;
        explicit ParallelWriter(const NativeStorage<Table>& storage) : m_storage(storage) {}
        NativeStorage<Table> m_storage;
    };
    ParallelWriter AsParallelWriter() const { return ParallelWriter(m_storage); }

private:
    Table& Data() const { return m_storage.Get(); }
    NativeStorage<Table> m_storage;
};

}  // namespace Ecs

#pragma once

#include "platform/ecs/NativeHashMap.h"

namespace Ecs {

// A set that enumerates in insertion order: a hash map whose values carry nothing.
template <class T>
class NativeHashSet {
    struct None {};
    using Map = NativeHashMap<T, None>;

public:
    NativeHashSet() = default;
    NativeHashSet(int capacity, Allocator allocator) : m_map(capacity, allocator, "NativeHashSet") {}

    bool IsCreated() const { return m_map.IsCreated(); }
    void Dispose() { m_map.Dispose(); }
    int Count() const { return m_map.Count(); }
    bool IsEmpty() const { return m_map.IsEmpty(); }
    int Capacity() const { return m_map.Capacity(); }
    void SetCapacity(int capacity) { m_map.SetCapacity(capacity); }

    // True when the value was not in the set yet.
    bool Add(const T& value) { return m_map.TryAdd(value, None{}); }
    bool Contains(const T& value) const { return m_map.ContainsKey(value); }
    bool Remove(const T& value) { return m_map.Remove(value); }
    void Clear() { m_map.Clear(); }
    NativeArray<T> ToNativeArray(Allocator allocator) const { return m_map.GetKeyArray(allocator); }

    class ParallelWriter {
    public:
        // Inside a parallel job the add is applied when the job ends, in item order, and the answer
        // tells whether the value was absent when the job began.
        bool Add(const T& value) const { return m_writer.TryAdd(value, None{}); }

    private:
        friend class NativeHashSet;
        explicit ParallelWriter(typename Map::ParallelWriter writer) : m_writer(writer) {}
        typename Map::ParallelWriter m_writer;
    };
    ParallelWriter AsParallelWriter() const { return ParallelWriter(m_map.AsParallelWriter()); }

private:
    Map m_map;
};

}  // namespace Ecs

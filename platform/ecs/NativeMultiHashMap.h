#pragma once

#include <algorithm>
#include <cassert>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/ecs/NativeArray.h"
#include "platform/ecs/NativeContainer.h"
#include "platform/ecs/ParallelWriteLog.h"

namespace Ecs {

// Several values per key, each key's values in insertion order; keys enumerate in first-insertion order.
template <class K, class V>
class NativeMultiHashMap {
    struct Table {
        std::vector<K> keys;
        std::unordered_map<K, std::vector<V>> values;
        int count = 0;
        int capacity = 0;

        void Add(const K& key, const V& value) {
            auto [it, added] = values.try_emplace(key);
            if (added)
                keys.push_back(key);
            it->second.push_back(value);
            ++count;
        }
    };

public:
    NativeMultiHashMap() = default;
    NativeMultiHashMap(int capacity, Allocator allocator) : m_storage("NativeMultiHashMap", allocator) {
        SetCapacity(capacity);
    }

    bool IsCreated() const { return m_storage.IsCreated(); }
    void Dispose() { m_storage.Dispose(); }
    // Number of values.
    int Count() const { return Data().count; }
    bool IsEmpty() const { return Count() == 0; }
    int Capacity() const { return Data().capacity; }
    void SetCapacity(int capacity) {
        assert(capacity >= Count());
        Data().capacity = capacity;
    }

    void Add(const K& key, const V& value) {
        if (Count() >= Capacity())
            SetCapacity(Capacity() == 0 ? 1 : Capacity() * 2);
        Data().Add(key, value);
    }
    // The values of `key`, oldest first; valid until the map changes.
    std::span<const V> GetValues(const K& key) const {
        const auto it = Data().values.find(key);
        return it == Data().values.end() ? std::span<const V>() : std::span<const V>(it->second);
    }
    int CountValuesForKey(const K& key) const { return int(GetValues(key).size()); }
    bool ContainsKey(const K& key) const { return Data().values.contains(key); }
    // Removes every value of `key`; returns how many.
    int Remove(const K& key) {
        Table& table = Data();
        const auto it = table.values.find(key);
        if (it == table.values.end())
            return 0;
        const int removed = int(it->second.size());
        table.values.erase(it);
        table.keys.erase(std::find(table.keys.begin(), table.keys.end(), key));
        table.count -= removed;
        return removed;
    }
    void Clear() {
        Data().keys.clear();
        Data().values.clear();
        Data().count = 0;
    }

    // Flattened: each key repeated once per value, grouped, keys in first-insertion order.
    NativeArray<K> GetKeyArray(Allocator allocator) const {
        NativeArray<K> result(Count(), allocator);
        int at = 0;
        for (const K& key : Data().keys)
            for (size_t n = Data().values.at(key).size(); n > 0; --n)
                result[at++] = key;
        return result;
    }
    // The values in the order of GetKeyArray.
    NativeArray<V> GetValueArray(Allocator allocator) const {
        NativeArray<V> result(Count(), allocator);
        int at = 0;
        for (const K& key : Data().keys)
            for (const V& value : Data().values.at(key))
                result[at++] = value;
        return result;
    }

    class ParallelWriter {
    public:
        // Inside a parallel job the add is applied when the job ends, in item order.
        void Add(const K& key, const V& value) const {
            if (ParallelWriteLog* log = ParallelWriteLog::Current()) {
                log->Defer([storage = m_storage, key, value] { Insert(storage, key, value); });
                return;
            }
            const auto lock = m_storage.Lock();
            Insert(m_storage, key, value);
        }

    private:
        static void Insert(const NativeStorage<Table>& storage, const K& key, const V& value) {
            Table& table = storage.Get();
            if (table.count >= table.capacity) {
                storage.OverCapacity();
                table.capacity = table.capacity == 0 ? 1 : table.capacity * 2;
            }
            table.Add(key, value);
        }

    private:
        friend class NativeMultiHashMap;
        explicit ParallelWriter(const NativeStorage<Table>& storage) : m_storage(storage) {}
        NativeStorage<Table> m_storage;
    };
    ParallelWriter AsParallelWriter() const { return ParallelWriter(m_storage); }

private:
    Table& Data() const { return m_storage.Get(); }
    NativeStorage<Table> m_storage;
};

}  // namespace Ecs

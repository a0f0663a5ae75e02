#pragma once

#include <algorithm>
#include <cassert>
#include <span>
#include <vector>

#include "platform/ecs/KeyIndex.h"
#include "platform/ecs/NativeArray.h"
#include "platform/ecs/NativeContainer.h"
#include "platform/ecs/ParallelWriteLog.h"

namespace Ecs {

// Several values per key, each key's values in insertion order; keys enumerate in first-insertion order.
template <class K, class V>
class NativeMultiHashMap {
    struct Table {
        Detail::KeyIndex<K> index;  // key -> its place in keys
        std::vector<K> keys;
        // lists[i] holds the values of keys[i]; the lists past the last key keep their memory for
        // the keys to come.
        std::vector<std::vector<V>> lists;
        int count = 0;
        int capacity = 0;

        void Add(const K& key, const V& value) {
            bool added = false;
            const int32_t at = index.Insert(key, int32_t(keys.size()), added);
            if (added) {
                keys.push_back(key);
                if (lists.size() < keys.size())
                    lists.emplace_back();
            }
            lists[size_t(at)].push_back(value);
            ++count;
        }
        std::span<const V> Values(const K& key) const {
            const int32_t at = index.Find(key);
            return at < 0 ? std::span<const V>() : std::span<const V>(lists[size_t(at)]);
        }
        int Remove(const K& key) {
            const int32_t at = index.Find(key);
            if (at < 0)
                return 0;
            index.Erase(key);
            index.ForEachNumber([at](int32_t& i) { i -= i > at ? 1 : 0; });
            const auto list = lists.begin() + at;
            const int removed = int(list->size());
            list->clear();
            std::rotate(list, list + 1, lists.begin() + std::ptrdiff_t(keys.size()));
            keys.erase(keys.begin() + at);
            count -= removed;
            return removed;
        }
        void SetGroups(std::span<const K> newKeys, std::span<const int> counts) {
            assert(newKeys.size() == counts.size());
            // The same keys in the same order keep their index.
            if (!std::ranges::equal(newKeys, keys)) {
                for (size_t i = newKeys.size(); i < keys.size(); ++i)
                    lists[i].clear();
                index.Clear(keys);
                index.Reserve(int(newKeys.size()));
                keys.assign(newKeys.begin(), newKeys.end());
                if (lists.size() < keys.size())
                    lists.resize(keys.size());
                for (size_t k = 0; k < keys.size(); ++k) {
                    bool added = false;
                    index.Insert(keys[k], int32_t(k), added);
                    assert(added && "a key given twice");
                }
            }
            // Each list keeps its memory; one of the same size is not written at all.
            count = 0;
            for (size_t k = 0; k < keys.size(); ++k) {
                assert(counts[k] >= 0);
                lists[k].resize(size_t(counts[k]));
                count += counts[k];
            }
        }
        void Clear() {
            for (size_t i = 0; i < keys.size(); ++i)
                lists[i].clear();
            index.Clear(keys);
            keys.clear();
            count = 0;
        }
    };
    using Target = typename NativeStorage<Table>::Target;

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
        // Room for every value under its own key, so filling to capacity never rehashes.
        Data().index.Reserve(capacity);
    }

    void Add(const K& key, const V& value) {
        if (Count() >= Capacity())
            SetCapacity(Capacity() == 0 ? 1 : Capacity() * 2);
        Data().Add(key, value);
    }
    // The values of `key`, oldest first; valid until the map changes.
    std::span<const V> GetValues(const K& key) const { return Data().Values(key); }
    int CountValuesForKey(const K& key) const { return int(GetValues(key).size()); }
    bool ContainsKey(const K& key) const { return Data().index.Find(key) >= 0; }
    // Removes every value of `key`; returns how many.
    int Remove(const K& key) { return Data().Remove(key); }
    void Clear() { Data().Clear(); }
    // Replaces the contents with values already grouped by key, hashing once per key: keys[k] (each key
    // once, enumerating in this order) gets counts[k] values, which the caller then writes whole through
    // GroupValues(k) before the map is read. The capacity becomes the count; the key index keeps room for
    // these keys only, small enough to stay in cache when it is rebuilt every frame.
    void SetGroups(std::span<const K> keys, std::span<const int> counts) {
        Data().SetGroups(keys, counts);
        Data().capacity = Count();
    }
    // The values of key k of the last SetGroups, to write; different threads may write different values
    // side by side, of one key or of several.
    std::span<V> GroupValues(int k) {
        assert(k >= 0 && size_t(k) < Data().keys.size());
        return Data().lists[size_t(k)];
    }

    // Flattened: each key repeated once per value, grouped, keys in first-insertion order.
    NativeArray<K> GetKeyArray(Allocator allocator) const {
        NativeArray<K> result(Count(), allocator);
        int at = 0;
        for (size_t k = 0; k < Data().keys.size(); ++k)
            for (size_t n = Data().lists[k].size(); n > 0; --n)
                result[at++] = Data().keys[k];
        return result;
    }
    // The values in the order of GetKeyArray.
    NativeArray<V> GetValueArray(Allocator allocator) const {
        NativeArray<V> result(Count(), allocator);
        int at = 0;
        for (size_t k = 0; k < Data().keys.size(); ++k)
            for (const V& value : Data().lists[k])
                result[at++] = value;
        return result;
    }

    class ParallelWriter {
    public:
        // Inside a parallel job the add is applied when the job ends, in item order.
        void Add(const K& key, const V& value) const {
            if (ParallelWriteLog* log = ParallelWriteLog::Current()) {
                log->Defer<&AddDeferred>(m_storage.AsTarget().Raw(), std::pair<K, V>(key, value));
                return;
            }
            const auto lock = m_storage.Lock();
            Insert(m_storage.AsTarget(), key, value);
        }

    private:
        static void AddDeferred(void* target, const std::pair<K, V>& entry) {
            Insert(Target(target), entry.first, entry.second);
        }
        static void Insert(Target target, const K& key, const V& value) {
            Table& table = target.Get();
            if (table.count >= table.capacity) {
                target.OverCapacity();
                table.capacity = table.capacity == 0 ? 1 : table.capacity * 2;
            }
            table.Add(key, value);
        }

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

#pragma once

#include <cassert>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ecs/KeyIndex.h"
#include "platform/ecs/NativeArray.h"
#include "platform/ecs/NativeContainer.h"
#include "platform/ecs/ParallelWriteLog.h"
#include "platform/runtime/Errors.h"

namespace Ecs {

namespace Detail {

// Entries kept in insertion order, with a hash index into them; removal keeps the others' order.
template <class K, class V>
struct OrderedTable {
    std::vector<std::pair<K, V>> entries;
    KeyIndex<K> index;
    int capacity = 0;

    V* Find(const K& key) {
        const int32_t at = index.Find(key);
        return at < 0 ? nullptr : &entries[size_t(at)].second;
    }
    bool TryAdd(const K& key, const V& value) {
        bool added = false;
        index.Insert(key, int32_t(entries.size()), added);
        if (added)
            entries.emplace_back(key, value);
        return added;
    }
    bool Remove(const K& key) {
        const int32_t at = index.Find(key);
        if (at < 0)
            return false;
        index.Erase(key);
        index.ForEachNumber([at](int32_t& i) { i -= i > at ? 1 : 0; });
        entries.erase(entries.begin() + at);
        return true;
    }
    void Clear() {
        entries.clear();
        index.Clear();
    }
};

}  // namespace Detail

// A hash map that enumerates in insertion order. Capacity is kept as set and doubles when an add
// would pass it.
template <class K, class V>
class NativeHashMap {
    using Table = Detail::OrderedTable<K, V>;

public:
    NativeHashMap() = default;
    NativeHashMap(int capacity, Allocator allocator) : NativeHashMap(capacity, allocator, "NativeHashMap") {}

    bool IsCreated() const { return m_storage.IsCreated(); }
    void Dispose() { m_storage.Dispose(); }
    int Count() const { return int(Data().entries.size()); }
    bool IsEmpty() const { return Count() == 0; }
    int Capacity() const { return Data().capacity; }
    void SetCapacity(int capacity) {
        assert(capacity >= Count());
        Data().capacity = capacity;
        Data().index.Reserve(capacity);
        Data().entries.reserve(size_t(capacity));
    }

    bool TryAdd(const K& key, const V& value) {
        // Below capacity the insert's own search finds a present key, so the key is searched once.
        if (Count() >= Capacity()) {
            if (ContainsKey(key))
                return false;
            SetCapacity(Capacity() == 0 ? 1 : Capacity() * 2);
        }
        return Data().TryAdd(key, value);
    }
    // The indexer's set: overwrites in place, or adds at the end.
    void Set(const K& key, const V& value) {
        if (V* found = Data().Find(key)) {
            *found = value;
            return;
        }
        TryAdd(key, value);
    }
    bool TryGetValue(const K& key, V& value) const {
        const V* found = Data().Find(key);
        if (found)
            value = *found;
        return found != nullptr;
    }
    // Raises the runtime's key-not-found error for a missing key.
    V Get(const K& key) const {
        if (const V* found = Data().Find(key))
            return *found;
        throw Runtime::KeyNotFoundException("The given key was not present in the dictionary.");
    }
    bool ContainsKey(const K& key) const { return Data().Find(key) != nullptr; }
    // A hint before a search or add of `key` a few steps later; changes nothing.
    void Prefetch(const K& key) const { Data().index.Prefetch(key); }
    bool Remove(const K& key) { return Data().Remove(key); }
    void Clear() { Data().Clear(); }

    std::span<const std::pair<K, V>> Entries() const { return Data().entries; }
    auto begin() const { return Data().entries.cbegin(); }
    auto end() const { return Data().entries.cend(); }
    NativeArray<K> GetKeyArray(Allocator allocator) const {
        NativeArray<K> keys(Count(), allocator);
        for (int i = 0; i < Count(); ++i)
            keys[i] = Data().entries[size_t(i)].first;
        return keys;
    }
    NativeArray<V> GetValueArray(Allocator allocator) const {
        NativeArray<V> values(Count(), allocator);
        for (int i = 0; i < Count(); ++i)
            values[i] = Data().entries[size_t(i)].second;
        return values;
    }

    class ParallelWriter {
    public:
        // Inside a parallel job the add is applied when the job ends, in item order (the first item
        // wins), and the answer tells whether the key was absent when the job began.
        bool TryAdd(const K& key, const V& value) const {
            if (ParallelWriteLog* log = ParallelWriteLog::Current()) {
                const bool absent = !m_storage.Get().Find(key);
                log->Defer<&AddDeferred>(m_storage.AsTarget().Raw(), std::pair<K, V>(key, value));
                return absent;
            }
            const auto lock = m_storage.Lock();
            return Add(m_storage.AsTarget(), key, value);
        }

    private:
        using Target = typename NativeStorage<Table>::Target;

        static void AddDeferred(void* target, const std::pair<K, V>& entry) {
            Add(Target(target), entry.first, entry.second);
        }
        static bool Add(Target target, const K& key, const V& value) {
            Table& table = target.Get();
            if (int(table.entries.size()) >= table.capacity && !table.Find(key)) {
                target.OverCapacity();
                table.capacity = table.capacity == 0 ? 1 : table.capacity * 2;
            }
            return table.TryAdd(key, value);
        }

        friend class NativeHashMap;
        explicit ParallelWriter(const NativeStorage<Table>& storage) : m_storage(storage) {}
        NativeStorage<Table> m_storage;
    };
    ParallelWriter AsParallelWriter() const { return ParallelWriter(m_storage); }

private:
    template <class>
    friend class NativeHashSet;
    // A set is a map under its own name.
    NativeHashMap(int capacity, Allocator allocator, std::string_view kind) : m_storage(kind, allocator) {
        SetCapacity(capacity);
    }

    Table& Data() const { return m_storage.Get(); }

    NativeStorage<Table> m_storage;
};

}  // namespace Ecs

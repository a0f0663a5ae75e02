#pragma once

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

namespace Ecs::Detail {

// Numbers keys for the hash containers: open addressing with linear probing in one array, at most
// half full, so that refilling after Clear allocates nothing.
template <class K>
class KeyIndex {
public:
    int Count() const { return m_count; }

    // The number of `key`, or -1.
    int32_t Find(const K& key) const {
        if (m_count == 0)
            return -1;
        for (size_t i = Home(key);; i = Next(i)) {
            const Slot& slot = m_slots[i];
            if (slot.at < 0)
                return -1;
            if (slot.key == key)
                return slot.at;
        }
    }
    // The number of `key`; a new key gets `at` and sets `added`.
    int32_t Insert(const K& key, int32_t at, bool& added) {
        assert(at >= 0);
        if (2 * size_t(m_count + 1) > m_slots.size())
            Rehash(std::max<size_t>(16, 2 * m_slots.size()));
        for (size_t i = Home(key);; i = Next(i)) {
            Slot& slot = m_slots[i];
            if (slot.at < 0) {
                slot = {key, at};
                ++m_count;
                added = true;
                return at;
            }
            if (slot.key == key) {
                added = false;
                return slot.at;
            }
        }
    }
    // Removes `key`, shifting later keys of its probe sequence back so that no search stops short.
    bool Erase(const K& key) {
        if (m_count == 0)
            return false;
        size_t hole = Home(key);
        for (;; hole = Next(hole)) {
            if (m_slots[hole].at < 0)
                return false;
            if (m_slots[hole].key == key)
                break;
        }
        for (size_t j = Next(hole); m_slots[j].at >= 0; j = Next(j)) {
            const size_t home = Home(m_slots[j].key);
            // The key at j may move to the hole unless its home lies cyclically in (hole, j].
            const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
            if (!stays) {
                m_slots[hole] = m_slots[j];
                hole = j;
            }
        }
        m_slots[hole].at = -1;
        --m_count;
        return true;
    }
    // fn(int32_t&) on the number of every key.
    template <class F>
    void ForEachNumber(F&& fn) {
        for (Slot& slot : m_slots)
            if (slot.at >= 0)
                fn(slot.at);
    }
    void Reserve(int keys) {
        if (2 * size_t(keys) > m_slots.size())
            Rehash(std::bit_ceil(std::max<size_t>(16, 2 * size_t(keys))));
    }
    void Clear() {
        if (m_count == 0)
            return;
        for (Slot& slot : m_slots)
            slot.at = -1;
        m_count = 0;
    }
    // Clear, given every key: in proportion to the keys rather than the slots, for an index kept far
    // larger than it is full. Each key empties the run of slots from its home on; since every run ends
    // in an empty slot and starts at its first key's home, every run is emptied whatever the order.
    template <class Keys>
    void Clear(const Keys& keys) {
        assert(int(std::size(keys)) == m_count);
        if (4 * std::size(keys) > m_slots.size()) {
            Clear();
            return;
        }
        for (const K& key : keys)
            for (size_t i = Home(key); m_slots[i].at >= 0; i = Next(i))
                m_slots[i].at = -1;
        m_count = 0;
    }

private:
    struct Slot {
        K key{};
        int32_t at = -1;
    };

    // Fibonacci hashing spreads hashes that differ only in their low or high bits.
    size_t Home(const K& key) const {
        return size_t((uint64_t(std::hash<K>()(key)) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    size_t Next(size_t i) const { return (i + 1) & (m_slots.size() - 1); }
    void Rehash(size_t size) {
        std::vector<Slot> old(size);
        old.swap(m_slots);
        m_shift = 64 - std::countr_zero(size);
        m_count = 0;
        for (const Slot& slot : old)
            if (slot.at >= 0) {
                bool added = false;
                Insert(slot.key, slot.at, added);
            }
    }

    std::vector<Slot> m_slots;
    int m_shift = 64;
    int m_count = 0;
};

}  // namespace Ecs::Detail

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace AutoUpdate {

// A map that enumerates as the platform's dictionary does, which the update's files and download
// order follow: in insertion order, except that a removed entry's slot goes to the next insertion
// (the most recently freed slot first).
template <class V>
class Dictionary {
public:
    struct Entry {
        std::string key;
        V value;
    };

    bool Contains(const std::string& key) const { return m_index.contains(key); }
    size_t Count() const { return m_index.size(); }

    const V* Find(const std::string& key) const {
        const auto found = m_index.find(key);
        return found == m_index.end() ? nullptr : &m_slots[found->second]->value;
    }

    // Adds, or replaces the value in its slot.
    void Set(const std::string& key, V value) {
        if (const auto found = m_index.find(key); found != m_index.end()) {
            m_slots[found->second]->value = std::move(value);
            return;
        }
        size_t slot = m_slots.size();
        if (m_free.empty()) {
            m_slots.emplace_back();
        } else {
            slot = m_free.back();
            m_free.pop_back();
        }
        m_slots[slot] = Entry{key, std::move(value)};
        m_index.emplace(key, slot);
    }

    bool Remove(const std::string& key) {
        const auto found = m_index.find(key);
        if (found == m_index.end()) {
            return false;
        }
        m_slots[found->second].reset();
        m_free.push_back(found->second);
        m_index.erase(found);
        return true;
    }

    void Clear() {
        m_slots.clear();
        m_free.clear();
        m_index.clear();
    }

    // Calls f(key, value) in enumeration order.
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& slot : m_slots) {
            if (slot) {
                f(slot->key, slot->value);
            }
        }
    }

private:
    std::vector<std::optional<Entry>> m_slots;
    std::vector<size_t> m_free;
    std::unordered_map<std::string, size_t> m_index;
};

}  // namespace AutoUpdate

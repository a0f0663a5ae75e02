#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

// The units (by index) already tested by one search: bits on the stack for ordinary sides, so a
// search inside a job allocates nothing.
class TestedUnits {
public:
    explicit TestedUnits(int count) {
        const size_t words = (size_t(count) + 63) / 64;
        if (words > kInline) {
            m_heap = std::make_unique<uint64_t[]>(words);
            m_bits = m_heap.get();
        }
        std::fill(m_bits, m_bits + words, 0);
    }
    TestedUnits(const TestedUnits&) = delete;
    TestedUnits& operator=(const TestedUnits&) = delete;

    bool IsMarked(int index) const { return (m_bits[size_t(index) / 64] & Bit(index)) != 0; }
    // Marks the unit; true when it was not marked before.
    bool Mark(int index) {
        uint64_t& word = m_bits[size_t(index) / 64];
        const bool fresh = (word & Bit(index)) == 0;
        word |= Bit(index);
        return fresh;
    }

private:
    static uint64_t Bit(int index) { return uint64_t(1) << (size_t(index) % 64); }

    static constexpr size_t kInline = 64;
    uint64_t m_inline[kInline];
    uint64_t* m_bits = m_inline;
    std::unique_ptr<uint64_t[]> m_heap;
};

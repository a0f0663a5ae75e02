#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#include "platform/ecs/NativeContainer.h"

namespace Ecs {

// A fixed number of bits, all clear at creation.
class NativeBitArray {
public:
    NativeBitArray() = default;
    NativeBitArray(int length, Allocator allocator)
        : m_storage("NativeBitArray", allocator), m_length(length) {
        assert(length >= 0);
        m_storage.Get().assign((size_t(length) + 63) / 64, 0);
    }

    bool IsCreated() const { return m_storage.IsCreated(); }
    void Dispose() { m_storage.Dispose(); }
    int Length() const { return m_length; }

    bool IsSet(int i) const {
        assert(i >= 0 && i < m_length);
        return (m_storage.Get()[size_t(i) / 64] >> (size_t(i) % 64)) & 1u;
    }
    void Set(int i, bool value) {
        assert(i >= 0 && i < m_length);
        uint64_t& word = m_storage.Get()[size_t(i) / 64];
        const uint64_t bit = uint64_t(1) << (size_t(i) % 64);
        word = value ? (word | bit) : (word & ~bit);
    }
    void Clear() { std::fill(m_storage.Get().begin(), m_storage.Get().end(), 0); }

private:
    NativeStorage<std::vector<uint64_t>> m_storage;
    int m_length = 0;
};

}  // namespace Ecs

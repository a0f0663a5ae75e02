#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "platform/ecs/TypeRegistry.h"

namespace Ecs {

// A set of type ids as a fixed bitset: a plain value that components and jobs may copy freely.
class TypeSet {
public:
    template <class... Ts>
    static TypeSet Of() {
        TypeSet set;
        (set.Add(TypeOf<Ts>()), ...);
        return set;
    }

    bool Has(TypeId id) const { return (m_bits[size_t(id) / 64] >> (size_t(id) % 64)) & 1u; }
    void Add(TypeId id) { m_bits[size_t(id) / 64] |= uint64_t(1) << (size_t(id) % 64); }
    void Remove(TypeId id) { m_bits[size_t(id) / 64] &= ~(uint64_t(1) << (size_t(id) % 64)); }

    bool IsEmpty() const {
        for (uint64_t word : m_bits)
            if (word)
                return false;
        return true;
    }
    bool ContainsAll(const TypeSet& other) const {
        for (size_t i = 0; i < kWords; ++i)
            if ((m_bits[i] & other.m_bits[i]) != other.m_bits[i])
                return false;
        return true;
    }
    bool Intersects(const TypeSet& other) const {
        for (size_t i = 0; i < kWords; ++i)
            if (m_bits[i] & other.m_bits[i])
                return true;
        return false;
    }
    TypeSet& operator|=(const TypeSet& other) {
        for (size_t i = 0; i < kWords; ++i)
            m_bits[i] |= other.m_bits[i];
        return *this;
    }

    // Visits the ids in ascending order.
    template <class F>
    void ForEach(F&& fn) const {
        for (size_t i = 0; i < kWords; ++i)
            for (uint64_t word = m_bits[i]; word; word &= word - 1)
                fn(TypeId(i * 64 + size_t(std::countr_zero(word))));
    }

    size_t Hash() const {
        size_t h = 1469598103934665603ull;
        for (uint64_t word : m_bits)
            h = (h ^ word) * 1099511628211ull;
        return h;
    }

    friend bool operator==(const TypeSet&, const TypeSet&) = default;

private:
    static constexpr size_t kWords = kMaxTypeCount / 64;
    std::array<uint64_t, kWords> m_bits{};
};

// The set of types an entity is created with; valid for the life of the program.
using Archetype = TypeSet;

}  // namespace Ecs

#pragma once

#include <cassert>
#include <cstring>
#include <span>
#include <vector>

#include "platform/ecs/EntityStore.h"

namespace Ecs {

// A handle to one entity's buffer. It finds the buffer again on every access, so appending through it
// or through another handle never leaves it dangling; a T& or span taken from it is valid only until
// the buffer next grows or the entity changes structurally.
template <class T>
class DynamicBuffer {
public:
    DynamicBuffer() = default;
    DynamicBuffer(EntityStore* store, Entity entity, TypeId type)
        : m_store(store), m_entity(entity), m_type(type) {}

    bool IsValid() const { return m_store && m_store->BufferPtr(m_entity, m_type) != nullptr; }
    Entity GetEntity() const { return m_entity; }
    int Length() const { return int(Bytes().size() / sizeof(T)); }
    bool IsEmpty() const { return Length() == 0; }

    T& operator[](int i) const {
        assert(i >= 0 && i < Length() && "buffer index out of range");
        return Data()[i];
    }
    std::span<T> AsSpan() const {
        std::vector<std::byte>& bytes = Bytes();
        return {reinterpret_cast<T*>(bytes.data()), bytes.size() / sizeof(T)};
    }

    void Add(const T& value) const {
        const T copy = value;  // `value` may live in this buffer
        auto& bytes = Bytes();
        bytes.resize(bytes.size() + sizeof(T));
        std::memcpy(bytes.data() + bytes.size() - sizeof(T), &copy, sizeof(T));
    }
    void Insert(int i, const T& value) const {
        assert(i >= 0 && i <= Length());
        const T copy = value;
        auto& bytes = Bytes();
        const auto* raw = reinterpret_cast<const std::byte*>(&copy);
        bytes.insert(bytes.begin() + ptrdiff_t(size_t(i) * sizeof(T)), raw, raw + sizeof(T));
    }
    // Keeps the order of the others.
    void RemoveAt(int i) const {
        assert(i >= 0 && i < Length());
        auto& bytes = Bytes();
        const auto at = bytes.begin() + ptrdiff_t(size_t(i) * sizeof(T));
        bytes.erase(at, at + ptrdiff_t(sizeof(T)));
    }
    void Clear() const { Bytes().clear(); }
    void CopyFrom(std::span<const T> values) const {
        const auto* raw = reinterpret_cast<const std::byte*>(values.data());
        Bytes().assign(raw, raw + values.size_bytes());
    }

    // The same buffer seen as another element type of the same size (an element's inner record).
    template <class U>
    DynamicBuffer<U> Reinterpret() const {
        static_assert(sizeof(U) == sizeof(T) && std::is_trivially_copyable_v<U>);
        return DynamicBuffer<U>(m_store, m_entity, m_type);
    }

private:
    std::vector<std::byte>& Bytes() const {
        std::vector<std::byte>* bytes = m_store ? m_store->BufferPtr(m_entity, m_type) : nullptr;
        assert(bytes && "buffer of a missing entity or type");
        return *bytes;
    }
    T* Data() const { return reinterpret_cast<T*>(Bytes().data()); }

    EntityStore* m_store = nullptr;
    Entity m_entity;
    TypeId m_type = kNoType;
};

}  // namespace Ecs

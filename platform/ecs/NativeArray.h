#pragma once

#include <cassert>
#include <span>
#include <vector>

#include "platform/ecs/NativeContainer.h"

namespace Ecs {

// A fixed-length array, cleared at creation.
template <class T>
class NativeArray {
public:
    NativeArray() = default;
    NativeArray(int length, Allocator allocator) : m_storage("NativeArray", allocator, size_t(length)) {
        assert(length >= 0);
    }
    NativeArray(std::span<const T> values, Allocator allocator)
        : m_storage("NativeArray", allocator, values.begin(), values.end()) {}

    bool IsCreated() const { return m_storage.IsCreated(); }
    void Dispose() { m_storage.Dispose(); }
    int Length() const { return int(m_storage.Get().size()); }

    T& operator[](int i) const {
        assert(i >= 0 && i < Length());
        return m_storage.Get()[size_t(i)];
    }
    std::span<T> AsSpan() const { return m_storage.Get(); }
    T* begin() const { return m_storage.Get().data(); }
    T* end() const { return m_storage.Get().data() + m_storage.Get().size(); }

    // A view that cannot write; shares the array.
    class ReadOnly {
    public:
        ReadOnly() = default;
        explicit ReadOnly(NativeArray array) : m_array(std::move(array)) {}
        bool IsCreated() const { return m_array.IsCreated(); }
        int Length() const { return m_array.Length(); }
        const T& operator[](int i) const { return m_array[i]; }
        std::span<const T> AsSpan() const { return m_array.AsSpan(); }

    private:
        NativeArray m_array;
    };
    ReadOnly AsReadOnly() const { return ReadOnly(*this); }

private:
    NativeStorage<std::vector<T>> m_storage;
};

}  // namespace Ecs

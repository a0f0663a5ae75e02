#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

namespace Ecs {

namespace Detail {
// Debug builds check that the store a blob came from has not released it since.
bool IsBlobGenerationLive(uint64_t generation);
}  // namespace Detail

// A reference to an immutable record held by a BlobStore; a plain value that jobs and components copy.
// Valid until its store releases.
template <class T>
class BlobRef {
public:
    BlobRef() = default;
    bool IsCreated() const { return m_value != nullptr; }
    const T& Value() const {
        assert(m_value && "empty blob reference");
        assert(Detail::IsBlobGenerationLive(m_generation) && "blob reference used after its store released");
        return *m_value;
    }
    const T* operator->() const { return &Value(); }

private:
    friend class BlobStore;
    BlobRef(const T* value, uint64_t generation) : m_value(value), m_generation(generation) {}
    const T* m_value = nullptr;
    uint64_t m_generation = 0;
};

// An array inside a blob record; points into the store's memory.
template <class T>
class BlobArray {
public:
    BlobArray() = default;
    int Length() const { return m_length; }
    const T& operator[](int i) const {
        assert(i >= 0 && i < m_length);
        return m_data[i];
    }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_length; }
    std::span<const T> AsSpan() const { return {m_data, size_t(m_length)}; }

private:
    friend class BlobBuilder;
    BlobArray(const T* data, int length) : m_data(data), m_length(length) {}
    const T* m_data = nullptr;
    int m_length = 0;
};

class BlobStore;

// Handed to a build function: places a record's inner arrays in the store.
class BlobBuilder {
public:
    template <class T>
    BlobArray<T> Array(std::span<const T> values);

private:
    friend class BlobStore;
    explicit BlobBuilder(BlobStore& store) : m_store(store) {}
    BlobStore& m_store;
};

// Owns immutable records and frees them all at release (or destruction).
class BlobStore {
public:
    BlobStore();
    ~BlobStore();
    BlobStore(const BlobStore&) = delete;
    BlobStore& operator=(const BlobStore&) = delete;

    // build(BlobBuilder&, T& root) fills a zeroed record.
    template <class T, class Build>
    BlobRef<T> Create(Build&& build) {
        static_assert(std::is_trivially_copyable_v<T>);
        T* root = new (Allocate(sizeof(T))) T{};
        BlobBuilder builder(*this);
        build(builder, *root);
        return BlobRef<T>(root, m_generation);
    }
    void ReleaseAll();
    int BlockCount() const { return int(m_blocks.size()); }

private:
    friend class BlobBuilder;
    void* Allocate(size_t bytes);

    std::vector<std::unique_ptr<std::max_align_t[]>> m_blocks;
    uint64_t m_generation = 0;
};

template <class T>
BlobArray<T> BlobBuilder::Array(std::span<const T> values) {
    static_assert(std::is_trivially_copyable_v<T>);
    T* data = static_cast<T*>(m_store.Allocate(values.size_bytes() == 0 ? 1 : values.size_bytes()));
    std::copy(values.begin(), values.end(), data);
    return BlobArray<T>(data, int(values.size()));
}

}  // namespace Ecs

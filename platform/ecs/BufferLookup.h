/*
 * Each access asks the store for the entity's buffer afresh, by the type id taken at construction.
 * The store is not owned and must outlive the lookup.
 */
#pragma once

#include <cassert>

#include "platform/ecs/DynamicBuffer.h"

namespace Ecs {

// Gives the buffer of one element type of any entity; sees disabled and template entities.
template <class T>
class BufferLookup {
public:
    // Has no store yet: assign a real lookup before any query, since HasBuffer dereferences the
    // store.
    BufferLookup() = default;
    BufferLookup(EntityStore* store, bool readOnly)
        : m_store(store), m_type(TypeOf<T>()), m_readOnly(readOnly) {}

    bool IsReadOnly() const { return m_readOnly; }
    bool HasBuffer(Entity e) const { return m_store->BufferPtr(e, m_type) != nullptr; }

    DynamicBuffer<T> operator[](Entity e) const {
        assert(HasBuffer(e) && "lookup of a missing buffer");
        return DynamicBuffer<T>(m_store, e, m_type);
    }
    bool TryGetBuffer(Entity e, DynamicBuffer<T>& buffer) const {
        // On failure the caller's buffer is left as it was.
        if (!HasBuffer(e))
            return false;
        buffer = DynamicBuffer<T>(m_store, e, m_type);
        return true;
    }

private:
    EntityStore* m_store = nullptr;
    TypeId m_type = kNoType;
    bool m_readOnly = false;
};

}  // namespace Ecs

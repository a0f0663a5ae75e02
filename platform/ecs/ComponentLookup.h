#pragma once

#include <cassert>
#include <cstring>
#include <type_traits>

#include "platform/ecs/EntityStore.h"

namespace Ecs {

// Reads and writes one component type of any entity in place; sees disabled and template entities.
// The read-only mark is a declaration of intent and changes nothing.
template <class T>
class ComponentLookup {
public:
    ComponentLookup() = default;
    ComponentLookup(EntityStore* store, bool readOnly)
        : m_store(store), m_type(TypeOf<T>()), m_readOnly(readOnly) {}

    bool IsReadOnly() const { return m_readOnly; }
    bool HasComponent(Entity e) const { return m_store->Has(e, m_type); }

    T& operator[](Entity e) const requires(!std::is_empty_v<T>) {
        std::byte* data = m_store->ComponentPtr(e, m_type);
        assert(data && "lookup of a missing component");
        return *reinterpret_cast<T*>(data);
    }
    bool TryGetComponent(Entity e, T& value) const requires(!std::is_empty_v<T>) {
        const std::byte* data = m_store->ComponentPtr(e, m_type);
        if (data)
            std::memcpy(&value, data, sizeof(T));
        return data != nullptr;
    }

private:
    EntityStore* m_store = nullptr;
    TypeId m_type = kNoType;
    bool m_readOnly = false;
};

}  // namespace Ecs

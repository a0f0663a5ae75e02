#pragma once

#include <cassert>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/ecs/BufferLookup.h"
#include "platform/ecs/ComponentLookup.h"
#include "platform/ecs/DynamicBuffer.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/EntityStore.h"
#include "platform/ecs/NativeArray.h"
#include "platform/ecs/Query.h"

namespace Ecs {

// Immediate access to one world's entities: a cheap handle, copies share the world. Structural
// changes (create, destroy, add, remove) run on the main thread and never inside a job or a ForEach.
// Adding a type that is present keeps it, writing the value when one is given; removing a missing
// type does nothing; destroying a gone entity does nothing.
class EntityManager {
public:
    EntityManager() = default;
    // A new, empty world store.
    static EntityManager Create();

    bool IsCreated() const { return m_store != nullptr; }
    EntityStore& Store() const { return *m_store; }

    Entity CreateEntity() { return m_store->Create(0); }
    Entity CreateEntity(const Archetype& archetype) {
        return m_store->Create(m_store->ArchetypeIndex(archetype));
    }
    NativeArray<Entity> CreateEntities(const Archetype& archetype, int count, Allocator allocator);
    // An entity carrying the template marker besides `archetype`.
    Entity CreatePrefab(Archetype archetype);
    // A copy of `source` and of its linked group, without the template marker; references between
    // group members point at the copies. Logs and returns null for a gone or null source.
    Entity Instantiate(Entity source) { return m_store->Instantiate(source); }

    // Also destroys the entity's linked group.
    void DestroyEntity(Entity e) { m_store->Destroy(e); }
    void DestroyEntity(std::span<const Entity> entities);
    void DestroyEntity(const Query& query);
    // Destroys everything; the next entity is index 0 again, and every old handle stays stale.
    void DestroyAllEntities() { m_store->DestroyAll(); }
    bool Exists(Entity e) const { return m_store->Exists(e); }

    template <class T>
    bool HasComponent(Entity e) const {
        return m_store->Has(e, TypeOf<T>());
    }
    bool HasComponent(Entity e, TypeId type) const { return m_store->Has(e, type); }

    template <class T>
    T GetComponent(Entity e) const;
    template <class T>
    void SetComponent(Entity e, const T& value);

    template <class T>
    void AddComponent(Entity e) {
        AddComponent(e, TypeOf<T>());
    }
    template <class T>
    void AddComponent(Entity e, const T& value);
    void AddComponent(Entity e, TypeId type);
    void AddComponent(std::span<const Entity> entities, TypeId type);
    template <class T>
    void RemoveComponent(Entity e) {
        RemoveComponent(e, TypeOf<T>());
    }
    void RemoveComponent(Entity e, TypeId type);
    void RemoveComponent(std::span<const Entity> entities, TypeId type);

    // Adds an empty buffer when missing; an existing buffer keeps its contents.
    template <class T>
    DynamicBuffer<T> AddBuffer(Entity e);
    template <class T>
    DynamicBuffer<T> GetBuffer(Entity e) const;

    Query CreateQuery(const QueryDesc& desc) { return Query(m_store.get(), {desc}); }
    Query CreateQuery(std::initializer_list<QueryDesc> unionOf) { return Query(m_store.get(), unionOf); }

    template <class T>
    ComponentLookup<T> GetComponentLookup(bool readOnly = false) const {
        return ComponentLookup<T>(m_store.get(), readOnly);
    }
    template <class T>
    BufferLookup<T> GetBufferLookup(bool readOnly = false) const {
        return BufferLookup<T>(m_store.get(), readOnly);
    }

private:
    explicit EntityManager(std::shared_ptr<EntityStore> store) : m_store(std::move(store)) {}
    static void LogMissing(const char* operation, Entity e, TypeId type);

    std::shared_ptr<EntityStore> m_store;
};

template <class T>
T EntityManager::GetComponent(Entity e) const {
    static_assert(!std::is_empty_v<T>, "a tag has no value");
    T value{};
    const std::byte* data = m_store->ComponentPtr(e, TypeOf<T>());
    assert(data && "GetComponent of a missing component");
    if (data)
        std::memcpy(&value, data, sizeof(T));
    else
        LogMissing("GetComponent", e, TypeOf<T>());
    return value;
}

template <class T>
void EntityManager::SetComponent(Entity e, const T& value) {
    static_assert(!std::is_empty_v<T>, "a tag has no value");
    std::byte* data = m_store->ComponentPtr(e, TypeOf<T>());
    assert(data && "SetComponent of a missing component");
    if (data)
        std::memcpy(data, &value, sizeof(T));
    else
        LogMissing("SetComponent", e, TypeOf<T>());
}

template <class T>
void EntityManager::AddComponent(Entity e, const T& value) {
    [[maybe_unused]] const bool existed = m_store->Add(e, TypeOf<T>(), std::is_empty_v<T> ? nullptr : &value);
    assert(existed && "AddComponent on a gone entity");
}

template <class T>
DynamicBuffer<T> EntityManager::AddBuffer(Entity e) {
    AddComponent(e, TypeOf<T>());
    return DynamicBuffer<T>(m_store.get(), e, TypeOf<T>());
}

template <class T>
DynamicBuffer<T> EntityManager::GetBuffer(Entity e) const {
    assert(m_store->BufferPtr(e, TypeOf<T>()) && "GetBuffer of a missing buffer");
    return DynamicBuffer<T>(m_store.get(), e, TypeOf<T>());
}

}  // namespace Ecs

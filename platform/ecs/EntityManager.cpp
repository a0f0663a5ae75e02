/*
 * Carries out the non-template operations of EntityManager by passing them to the shared
 * EntityStore. Batch forms work one entity at a time, in the order given. Destroying by query is
 * the exception: it checks the linked groups of all matches before it touches the store.
 */
#include "platform/ecs/EntityManager.h"

#include <string>
#include <unordered_set>

#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"

namespace Ecs {

EntityManager EntityManager::Create() {
    return EntityManager(std::make_shared<EntityStore>());
}

void EntityManager::LogMissing(const char* operation, Entity e, TypeId type) {
    Engine::Debug::LogError(std::string(operation) + ": entity " + std::to_string(e.index) + ":" +
                            std::to_string(e.version) + " has no " + std::string(TypeName(type)));
}

NativeArray<Entity> EntityManager::CreateEntities(const Archetype& archetype, int count,
                                                  Allocator allocator) {
    NativeArray<Entity> entities(count, allocator);
    // The archetype is looked up once for the whole batch, so each creation needs only its index.
    const int32_t index = m_store->ArchetypeIndex(archetype);
    for (int i = 0; i < count; ++i)
        entities[i] = m_store->Create(index);
    return entities;
}

Entity EntityManager::CreatePrefab(Archetype archetype) {
    // `archetype` is a by-value copy, so the caller's own keeps its types.
    archetype.Add(TypeOf<Prefab>());
    return CreateEntity(archetype);
}

void EntityManager::DestroyEntity(std::span<const Entity> entities) {
    for (Entity e : entities)
        m_store->Destroy(e);
}

void EntityManager::DestroyEntity(const Query& query) {
    // Copied out first, because destroying entities changes what the query matches.
    const std::vector<Entity> members(query.Entities().begin(), query.Entities().end());
    // As the engine does, a linked group that the query holds only in part is refused before
    // anything is destroyed: destroying the root would take members the query leaves out.
    std::unordered_set<int32_t> matched;
    // The index alone is enough as a key here, since no two live entities share one.
    for (const Entity e : members)
        matched.insert(e.index);
    const BufferLookup<LinkedGroup> groups = GetBufferLookup<LinkedGroup>(true);
    for (const Entity e : members) {
        DynamicBuffer<LinkedGroup> group;
        if (!groups.TryGetBuffer(e, group))
            continue;
        for (int i = 0; i < group.Length(); ++i) {
            const Entity member = group[i].Value;
            // Members already gone do not count. If the query matches root 3 but not its live
            // member 4, this throws and both stay.
            if (Exists(member) && !matched.contains(member.index))
                throw Runtime::ArgumentException(
                    "DestroyEntity: the linked group of entity " + std::to_string(e.index) +
                    " holds entity " + std::to_string(member.index) + ", which the query leaves out");
        }
    }
    // A member may go with its root and then come up again in the list; by then its handle is
    // stale and the second call does nothing.
    DestroyEntity(members);
}

void EntityManager::AddComponent(Entity e, TypeId type) {
    // With no value passed, a newly added component reads as zero and one already present keeps
    // its value.
    [[maybe_unused]] const bool existed = m_store->Add(e, type, nullptr);
    assert(existed && "AddComponent on a gone entity");
}

void EntityManager::AddComponent(std::span<const Entity> entities, TypeId type) {
    for (Entity e : entities)
        AddComponent(e, type);
}

void EntityManager::RemoveComponent(Entity e, TypeId type) {
    m_store->Remove(e, type);
}

void EntityManager::RemoveComponent(std::span<const Entity> entities, TypeId type) {
    for (Entity e : entities)
        m_store->Remove(e, type);
}

}  // namespace Ecs

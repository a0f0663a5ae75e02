#include "platform/ecs/EntityManager.h"

#include <string>

#include "platform/engine/Log.h"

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
    const int32_t index = m_store->ArchetypeIndex(archetype);
    for (int i = 0; i < count; ++i)
        entities[i] = m_store->Create(index);
    return entities;
}

Entity EntityManager::CreatePrefab(Archetype archetype) {
    archetype.Add(TypeOf<Prefab>());
    return CreateEntity(archetype);
}

void EntityManager::DestroyEntity(std::span<const Entity> entities) {
    for (Entity e : entities)
        m_store->Destroy(e);
}

void EntityManager::DestroyEntity(const Query& query) {
    const std::vector<Entity> members(query.Entities().begin(), query.Entities().end());
    DestroyEntity(members);
}

void EntityManager::AddComponent(Entity e, TypeId type) {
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

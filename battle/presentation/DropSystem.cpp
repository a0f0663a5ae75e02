/*
 * Keeps one static pool for both kinds of drop. A reset strips the data component that tells an
 * item from a resource, disables the entity and recycles it, so the same entity can later serve as
 * either kind.
 */
#include "battle/presentation/DropSystem.h"

#include "battle/world/PresentationComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/NativeArray.h"

using Ecs::Entity;

void DropSystem::OnCreate() {
    m_itemQuery = GetEntityManager().CreateQuery(Ecs::QueryDesc().All<DropTag, DropItemData>());
    m_resourceQuery = GetEntityManager().CreateQuery(Ecs::QueryDesc().All<DropTag, DropResourceData>());
}

void DropSystem::OnEnterGame(EGameMode) {
    s_dropRecycler = SimpleEntityRecycler(Ecs::Allocator::Persistent);
}

void DropSystem::OnExitGame() {
    s_dropRecycler.Dispose();
}

template <class Data>
void DropSystem::PoolDrops(const Ecs::Query& drops) {
    Ecs::EntityManager& em = GetEntityManager();
    // The entities are copied out first, because removing Data takes them out of the very query
    // being walked.
    const Ecs::NativeArray<Entity> lying = drops.ToEntityArray(Ecs::Allocator::Temp);
    const std::span<const Entity> all(lying.begin(), lying.end());
    em.RemoveComponent(all, Ecs::TypeOf<Data>());
    // DropTag stays on the entity; Disabled is what hides it from ordinary queries while it is
    // pooled.
    em.AddComponent(all, Ecs::TypeOf<Ecs::Disabled>());
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        s_dropRecycler.Recycle(*it);
}

void DropSystem::OnResetGame() {
    PoolDrops<DropItemData>(m_itemQuery);
    PoolDrops<DropResourceData>(m_resourceQuery);
}

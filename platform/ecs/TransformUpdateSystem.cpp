#include "platform/ecs/TransformUpdateSystem.h"

#include "platform/engine/Log.h"

namespace Ecs {
namespace {

// Deeper than any converted hierarchy; a deeper walk means a loop in the Child lists.
constexpr int kMaxDepth = 64;

Math::float4x4 LocalMatrix(const EntityManager& entities, Entity e) {
    const EntityStore& store = entities.Store();
    Math::float3 translation;
    Math::quaternion rotation;
    Math::float3 scale(1.0f);
    if (const std::byte* t = store.ComponentPtr(e, TypeOf<Translation>()))
        translation = reinterpret_cast<const Translation*>(t)->Value;
    if (const std::byte* r = store.ComponentPtr(e, TypeOf<Rotation>()))
        rotation = reinterpret_cast<const Rotation*>(r)->Value;
    if (const std::byte* s = store.ComponentPtr(e, TypeOf<NonUniformScale>()))
        scale = reinterpret_cast<const NonUniformScale*>(s)->Value;
    return Math::float4x4::TRS(translation, rotation, scale);
}

}  // namespace

void TransformUpdateSystem::OnCreate() {
    m_roots = &DeclareQuery(QueryDesc().All<LocalToWorld>().None<Parent>());
}

void TransformUpdateSystem::OnUpdate() {
    m_roots->ForEachSnapshot([&](Entity root, int) {
        const Math::float4x4 matrix = LocalMatrix(GetEntityManager(), root);
        GetEntityManager().SetComponent(root, LocalToWorld{matrix});
        UpdateChildren(root, matrix, 1);
    });
}

void TransformUpdateSystem::UpdateChildren(Entity parent, const Math::float4x4& parentMatrix, int depth) {
    EntityManager& entities = GetEntityManager();
    if (!entities.HasComponent<Child>(parent))
        return;
    if (depth > kMaxDepth) {
        Engine::Debug::LogError("TransformUpdateSystem: the hierarchy under entity " +
                                std::to_string(parent.index) + " is deeper than 64 levels; a loop?");
        return;
    }
    const DynamicBuffer<Child> children = entities.GetBuffer<Child>(parent);
    for (int i = 0; i < children.Length(); ++i) {
        const Entity child = children[i].Value;
        if (!entities.HasComponent<LocalToWorld>(child))
            continue;
        const Math::float4x4 matrix = Math::Mul(parentMatrix, LocalMatrix(entities, child));
        entities.SetComponent(child, LocalToWorld{matrix});
        UpdateChildren(child, matrix, depth + 1);
    }
}

}  // namespace Ecs

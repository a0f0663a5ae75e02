/*
 * Recomputes world matrices from the local placement on each update. A query picks the entities
 * without a Parent, a parallel job writes each one's local matrix as its world matrix, and a
 * recursive walk multiplies on down the Child lists. The walk writes to entities outside the job's
 * own range, which holds only while an entity stands in a single Child list.
 */
#include "platform/ecs/TransformUpdateSystem.h"

#include <string>

#include "platform/ecs/BufferLookup.h"
#include "platform/ecs/ComponentLookup.h"
#include "platform/ecs/Jobs.h"
#include "platform/engine/Log.h"

namespace Ecs {
namespace {

// Deeper than any converted hierarchy; a deeper walk means a loop in the Child lists.
constexpr int kMaxDepth = 64;

Math::float4x4 LocalMatrix(const EntityStore& store, Entity e) {
    Math::float3 translation;
    Math::quaternion rotation;
    // Conversion leaves NonUniformScale out for a scale of 1, so its absence has to mean 1, not 0.
    Math::float3 scale(1.0f);
    if (const std::byte* t = store.ComponentPtr(e, TypeOf<Translation>()))
        translation = reinterpret_cast<const Translation*>(t)->Value;
    if (const std::byte* r = store.ComponentPtr(e, TypeOf<Rotation>()))
        rotation = reinterpret_cast<const Rotation*>(r)->Value;
    if (const std::byte* s = store.ComponentPtr(e, TypeOf<NonUniformScale>()))
        scale = reinterpret_cast<const NonUniformScale*>(s)->Value;
    return Math::float4x4::TRS(translation, rotation, scale);
}

struct Hierarchy {
    const EntityStore& store;
    ComponentLookup<LocalToWorld> matrices;
    BufferLookup<Child> children;

    // The root passes depth 1, so 64 levels below it are written; an entity at level 64 that still
    // has a Child list ends the walk with the error.
    void UpdateChildren(Entity parent, const Math::float4x4& parentMatrix, int depth) const {
        if (!children.HasBuffer(parent))
            return;
        if (depth > kMaxDepth) {
            Engine::Debug::LogError("TransformUpdateSystem: the hierarchy under entity " +
                                    std::to_string(parent.index) + " is deeper than 64 levels; a loop?");
            return;
        }
        const DynamicBuffer<Child> list = children[parent];
        for (int i = 0; i < list.Length(); ++i) {
            const Entity child = list[i].Value;
            // Skips the whole subtree, as there is no matrix here to build its children's on.
            if (!matrices.HasComponent(child))
                continue;
            const Math::float4x4 matrix = Math::Mul(parentMatrix, LocalMatrix(store, child));
            matrices[child].Value = matrix;
            UpdateChildren(child, matrix, depth + 1);
        }
    }
};

}  // namespace

void TransformUpdateSystem::OnCreate() {
    // Without the Parent exclusion a child would also be treated as a root, and its local matrix
    // could overwrite its world matrix.
    m_roots = &DeclareQuery(QueryDesc().All<LocalToWorld>().None<Parent>());
}

void TransformUpdateSystem::OnUpdate() {
    const EntityManager& entities = GetEntityManager();
    // Shared by reference with the workers, so the job must be over before this method returns.
    const Hierarchy hierarchy{entities.Store(), entities.GetComponentLookup<LocalToWorld>(),
                              entities.GetBufferLookup<Child>(true)};
    // A child has one parent: each root's hierarchy is written by the range that holds the root alone.
    GetJobs().ForEach<LocalToWorld>("TransformJob", *m_roots, EntityJobMode::Parallel,
                                    [&](Entity root, int, LocalToWorld& matrix) {
                                        matrix.Value = LocalMatrix(hierarchy.store, root);
                                        hierarchy.UpdateChildren(root, matrix.Value, 1);
                                    });
}

}  // namespace Ecs

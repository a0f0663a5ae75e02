/*
 * Converts in passes over one flat list. A recursive walk first creates the entities with
 * placement and parent links and notes each object with its entity; the root then gets its group
 * list, authored components are added, and converters run last. The split matters: by the time a
 * converter runs, each entity of the hierarchy exists and carries its authored components.
 */
#include "platform/ecs/TemplateConversion.h"

#include <cassert>
#include <vector>

#include "platform/ecs/ComponentAuthoring.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/IConvertToEntity.h"
#include "platform/ecs/World.h"
#include "platform/engine/Transform.h"

namespace Ecs {
namespace {

// Borrows the object, so the authored hierarchy has to outlive the conversion.
struct Converted {
    const Engine::WorldObject* object;
    Entity entity;
};

Math::float3 ToFloat3(Engine::Vector3 v) {
    return {v.x, v.y, v.z};
}

// Appends an object before its children, depth first: a root with children A and B, where A has a
// child C, gives root, A, C, B. The later passes and the group list rely on the root being first.
void Collect(const Engine::WorldObject& object, Entity parent, const Math::float4x4& parentMatrix,
             EntityManager& entities, ConversionContext& context, std::vector<Converted>& out) {
    const Entity entity = entities.CreateEntity();
    entities.AddComponent<Prefab>(entity);
    if (!object.ActiveSelf()) {
        entities.AddComponent<Disabled>(entity);
    }
    const Engine::Transform& transform = *object.GetTransform();
    const Math::float3 position = ToFloat3(transform.LocalPosition());
    const Engine::Quaternion r = transform.LocalRotation();
    const Math::quaternion rotation{Math::float4(r.x, r.y, r.z, r.w)};
    const Math::float3 scale = ToFloat3(transform.LocalScale());
    entities.AddComponent(entity, Translation{position});
    entities.AddComponent(entity, Rotation{rotation});
    // An exact comparison: a scale of 1.001 still gets the component. LocalMatrix in the transform
    // system takes a missing one as 1.
    if (!(scale.x == 1.0f && scale.y == 1.0f && scale.z == 1.0f)) {
        entities.AddComponent(entity, NonUniformScale{scale});
    }
    // With an unrotated parent at x = 2 and scale 2, a child at local x = 3 lands at 2 + 2 * 3 =
    // 8.
    const Math::float4x4 matrix = Math::Mul(parentMatrix, Math::float4x4::TRS(position, rotation, scale));
    entities.AddComponent(entity, LocalToWorld{matrix});
    if (!parent.IsNull()) {
        entities.AddComponent(entity, Parent{parent});
        entities.AddBuffer<Child>(parent).Add(Child{entity});
    }
    // Registered during the walk, so the context knows the whole hierarchy before the first
    // Convert call.
    context.SetPrimaryEntity(object, entity);
    out.push_back({&object, entity});
    for (int i = 0; i < transform.ChildCount(); ++i) {
        Collect(*transform.GetChild(i)->GetWorldObject(), entity, matrix, entities, context, out);
    }
}

}  // namespace

Entity TemplateConversion::ConvertHierarchy(const Engine::WorldObject& root,
                                            const ConversionSettings& settings) {
    assert(settings.world && "conversion needs a destination world");
    EntityManager entities = settings.world->GetEntityManager();
    ConversionContext context(entities);
    std::vector<Converted> converted;
    Collect(root, Entity::Null(), Math::float4x4::Identity(), entities, context, converted);

    // Never empty here: Collect appends the root before anything else.
    const Entity rootEntity = converted.front().entity;
    DynamicBuffer<LinkedGroup> group = entities.AddBuffer<LinkedGroup>(rootEntity);
    for (const Converted& member : converted) {
        group.Add(LinkedGroup{member.entity});
    }
    for (const Converted& member : converted) {
        for (const auto& component : member.object->Components()) {
            if (const auto* authored = dynamic_cast<const ComponentAuthoring*>(component.get())) {
                authored->AddTo(member.entity, entities);
            }
        }
    }
    for (const Converted& member : converted) {
        // A converter may add components to the object, so walk a copy.
        const auto components = member.object->Components();
        for (const auto& component : components) {
            if (auto* converter = dynamic_cast<IConvertToEntity*>(component.get())) {
                converter->Convert(member.entity, entities, context);
            }
        }
    }
    return rootEntity;
}

}  // namespace Ecs

/*
 * Records the spawning of template entities into a command buffer. The creating methods all pass
 * through Instantiate, which looks up the template and adds position, properties and identity;
 * they then add heading or movement to the entity it returned. SetSummonData is a separate, later
 * step that adds the owner and the lifetime data SummonSystem works on.
 */
#include "battle/combat/SummonHelper.h"

#include "battle/world/ECSUtility.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"

using Ecs::Entity;

namespace {

constexpr float kRadiansToDegrees = 57.29578f;

}  // namespace

Entity SummonHelper::Instantiate(Ecs::CommandBuffer& ecb, const PropertyComp& mPropertyComp,
                                 const BaseComponentData& data, const SourceData& srcData, float2 pos,
                                 int32_t prefabId, Entity& prefab) {
    // The map is searched only once it has been created, and both failures end in the same log
    // entry. On success `prefab` names the template, which the projectile path needs for reading
    // its components.
    if (!data.entityTemplateMap.IsCreated() || !data.entityTemplateMap.TryGetValue(prefabId, prefab)) {
        Engine::Debug::LogError(Runtime::Format("summon template {0} not found: nothing spawned", prefabId));
        return Entity::Null();
    }
    const Entity e = ecb.Instantiate(prefab);
    ecb.AddComponent(e, Ecs::Translation{{pos, 0.0f}});
    ecb.AddComponent(e, mPropertyComp);
    ecb.AddComponent(e, IdentityComp{prefabId, srcData});
    return e;
}

Entity SummonHelper::CreateSummon(Ecs::CommandBuffer& ecb, const PropertyComp& mPropertyComp,
                                  const BaseComponentData& data, const SourceData& srcData, float2 pos,
                                  int32_t prefabId) {
    Entity prefab;
    return Instantiate(ecb, mPropertyComp, data, srcData, pos, prefabId, prefab);
}

Entity SummonHelper::CreateSummon(Ecs::CommandBuffer& ecb, const PropertyComp& mPropertyComp,
                                  const BaseComponentData& data, const SourceData& srcData, float2 pos,
                                  float eulerAngle, int32_t prefabId) {
    const Entity e = CreateSummon(ecb, mPropertyComp, data, srcData, pos, prefabId);
    // A failed lookup gives null, and no heading may be recorded against it.
    if (!e.IsNull())
        ecb.AddComponent(e, EulerAngle2D{eulerAngle});
    return e;
}

Entity SummonHelper::CreateProjectile(Ecs::CommandBuffer& ecb, const PropertyComp& mPropertyComp,
                                      const BaseComponentData& data, const SourceData& srcData, float2 pos,
                                      float2 dir, float speed, int32_t prefabId) {
    return CreateProjectileWithEuler(ecb, mPropertyComp, data, srcData, pos,
                                     ECSUtility::VectorToRadians(dir) * kRadiansToDegrees, dir, speed,
                                     prefabId);
}

Entity SummonHelper::CreateProjectileWithEuler(Ecs::CommandBuffer& ecb, const PropertyComp& mPropertyComp,
                                               const BaseComponentData& data, const SourceData& srcData,
                                               float2 pos, float eulerAngle, float2 dir, float speed,
                                               int32_t prefabId) {
    Entity prefab;
    // The offset scales with the length of `dir`: from (2, 3) a `dir` of (1, 0) starts at (2.1,
    // 3), one of (2, 0) at (2.2, 3).
    const Entity e = Instantiate(ecb, mPropertyComp, data, srcData, pos + dir * 0.1f, prefabId, prefab);
    if (e.IsNull())
        return e;
    ecb.AddComponent(e, EulerAngle2D{eulerAngle});
    SimpleMovementComp movement;
    // Read from the template, as the new entity has no components to read before playback. Just
    // the velocity is replaced below, so other movement settings of the template carry over.
    data.simpleMovementFromEntity.TryGetComponent(prefab, movement);
    movement.velocity = dir * speed;
    ecb.AddComponent(e, movement);
    return e;
}

Entity SummonHelper::SetSummonData(Entity summon, Ecs::CommandBuffer& ecb, Entity owner,
                                   const Property& mProperty, float duration, bool destroyOnHit,
                                   bool destroyOnFixHitEnd, bool isDerivant) {
    ecb.AddComponent(summon, OwnerComp{owner});
    SummonData data;
    data.isDerivant = isDerivant;
    // A duration of 4 with a power of 0.5 lasts 6. Zero stays zero, which SummonSystem takes as no
    // time limit.
    data.duration = duration * (1.0f + mProperty.summonDurationPower);
    data.destroyOnHit = destroyOnHit;
    data.destroyOnFixHitEnd = destroyOnFixHitEnd;
    ecb.AddComponent(summon, data);
    return summon;
}

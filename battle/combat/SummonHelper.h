#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/Property.h"
#include "battle/world/SourceData.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"

// Spawns summons and projectiles from the templates of the shared bundle through a command buffer: the
// entity exists after playback and the placeholder is returned. A template id missing from the map
// records nothing, is logged and gives the null entity.
class SummonHelper {
public:
    using float2 = Ecs::Math::float2;

    static Ecs::Entity CreateSummon(Ecs::CommandBuffer& ecb, const PropertyComp& mPropertyComp,
                                    const BaseComponentData& data, const SourceData& srcData, float2 pos,
                                    int32_t prefabId);
    static Ecs::Entity CreateSummon(Ecs::CommandBuffer& ecb, const PropertyComp& mPropertyComp,
                                    const BaseComponentData& data, const SourceData& srcData, float2 pos,
                                    float eulerAngle, int32_t prefabId);
    // A tenth of `dir` ahead of `pos`, facing and flying along `dir` (not normalised) at `speed`.
    static Ecs::Entity CreateProjectile(Ecs::CommandBuffer& ecb, const PropertyComp& mPropertyComp,
                                        const BaseComponentData& data, const SourceData& srcData, float2 pos,
                                        float2 dir, float speed, int32_t prefabId);
    static Ecs::Entity CreateProjectileWithEuler(Ecs::CommandBuffer& ecb, const PropertyComp& mPropertyComp,
                                                 const BaseComponentData& data, const SourceData& srcData,
                                                 float2 pos, float eulerAngle, float2 dir, float speed,
                                                 int32_t prefabId);
    // The duration grows with the caster's summonDurationPower.
    static Ecs::Entity SetSummonData(Ecs::Entity summon, Ecs::CommandBuffer& ecb, Ecs::Entity owner,
                                     const Property& mProperty, float duration, bool destroyOnHit,
                                     bool destroyOnFixHitEnd, bool isDerivant);

private:
    static Ecs::Entity Instantiate(Ecs::CommandBuffer& ecb, const PropertyComp& mPropertyComp,
                                   const BaseComponentData& data, const SourceData& srcData, float2 pos,
                                   int32_t prefabId, Ecs::Entity& prefab);
};

#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"

// Shared steps of the ability behaviours and the item routines.
class CommonHelper {
public:
    // Replaces the unit's last ability of id `targetAbilityId` by a fresh one of `srcAbilityId`, at the
    // level the hero has for its type, with the smaller of the old remaining and the new full cooldown.
    // The old one is only marked for removal: the ability loop stops and destroys it. False, changing
    // nothing, when the unit has no such ability or (with an error line) `srcAbilityId` has no setting.
    static bool ChangeAbility(Ecs::Entity& self, BaseComponentData& data, int32_t srcAbilityId,
                              int32_t targetAbilityId);
    // Requests the three Magic domains of the triangle around `center`: each `radius` away, at
    // `startAngle` and 120 and 240 degrees on from it, a 10-second circle of radius 1 scaled by the
    // caster's linkage area power. Defined in battle/linkage, over its DomainBuilder.
    static void SpawnStandardMagicDomain(Ecs::CommandBuffer& ecb, const Ecs::Math::float2& center,
                                         const Property& caster, uint8_t elementType, bool isFriend,
                                         float radius, float startAngle);
};

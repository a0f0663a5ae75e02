#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "platform/ecs/Entity.h"

// Shared steps of the ability behaviours and the item routines.
class CommonHelper {
public:
    // Replaces the unit's last ability of id `targetAbilityId` by a fresh one of `srcAbilityId`, at the
    // level the hero has for its type, with the smaller of the old remaining and the new full cooldown.
    // The old one is only marked for removal: the ability loop stops and destroys it. False, changing
    // nothing, when the unit has no such ability or (with an error line) `srcAbilityId` has no setting.
    static bool ChangeAbility(Ecs::Entity& self, BaseComponentData& data, int32_t srcAbilityId,
                              int32_t targetAbilityId);
};

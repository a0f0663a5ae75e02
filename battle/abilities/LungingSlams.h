#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// A monster's slam on the unit it aimed at: it stays where it is while its image lunges toward the target
// and back along half a sine over fp2 seconds (the offset of its material), the blow (fp0, fp1) landing
// once at the peak. The image goes back when the cast ends, is interrupted or the ability is removed.
class LungingSlams {
public:
    static void Monster_SlamAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                   PropertyComp& mPropertyComp, uint8_t elementType,
                                   AbilityInstance& instance, const AbilitySetting& setting,
                                   const AbilityParams& abilityParams, BaseComponentData& data,
                                   Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    static void Monster_SlamAttack_Destroy(float deltaTime, Ecs::Entity self, bool isFriend,
                                           PropertyComp& mPropertyComp, uint8_t elementType,
                                           AbilityInstance& instance, const AbilitySetting& setting,
                                           const AbilityParams& abilityParams, BaseComponentData& data,
                                           Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// A strike on a spot in front of the caster that lands after a delay.
class GroundStrikes {
public:
    // A zone of template pf0 fp4 along the aim direction that strikes (fp1, fp2, fp0) in the circle
    // fp3 once the delay fp5 is over and ends 0.1 s later; a burst mark there at once and the marker
    // pf1 for the delay. Finishes in its first Spelling frame.
    static void RockWarrior_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                        PropertyComp& mPropertyComp, uint8_t elementType,
                                        AbilityInstance& instance, const AbilitySetting& setting,
                                        const AbilityParams& abilityParams, BaseComponentData& data,
                                        Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

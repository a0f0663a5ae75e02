#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// A final skill raining ip1 blasts, one every fp3 from the first frame, on random points of the square of
// half size fp5 round a centre fp4 ahead of the caster. A blast strikes (fp1, fp2, fp0) in radius fp6,
// gives buff ip0 by chance fp7 and leaves a burst and the untinted effect pf0; a slowed enemy it hits
// gets, by chance fp8, a second blast at its place fp9 seconds later through a timer of the caster's.
class ScatteredBlasts {
public:
    static void SpriteMage_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                      PropertyComp& mPropertyComp, uint8_t elementType,
                                      AbilityInstance& instance, const AbilitySetting& setting,
                                      const AbilityParams& abilityParams, BaseComponentData& data,
                                      Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// A final skill of ip0 pulses, one every fp6 from the first frame. Each heals the ip1 + 1 most injured
// units of the caster's side, wherever they stand, by (fp1, fp2, fp0), strikes (fp3, fp4, fp0) in radius
// fp5 round each of them and leaves a burst and the untinted effect pf0 on each.
class PulsedHeals {
public:
    static void WaterKid_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                    PropertyComp& mPropertyComp, uint8_t elementType,
                                    AbilityInstance& instance, const AbilitySetting& setting,
                                    const AbilityParams& abilityParams, BaseComponentData& data,
                                    Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

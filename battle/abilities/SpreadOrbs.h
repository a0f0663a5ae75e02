#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Final skills that send straight orbs out in several directions at once, round the caster or to units of
// its own side, acting through their durative records while they fly.
class SpreadOrbs {
public:
    // ip0 orbs pp0 evenly round a full turn from a random heading, at fp2 for fp3 seconds, each damaging
    // (0, fp0, 1) in radius fp1 every fp4; in every state, each orb of this cast that ended leaves a Magic
    // domain of radius 1 for 10 seconds where it ended.
    static void Guard_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                 PropertyComp& mPropertyComp, uint8_t elementType, AbilityInstance& instance,
                                 const AbilitySetting& setting, const AbilityParams& abilityParams,
                                 BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // ip0 waves fp3 apart, the first at once, each of up to ip1 orbs pp0 toward as many different units of
    // the caster's side drawn at random, at fp4 for fp5 seconds, damaging enemies (0, fp1, 1) and healing
    // friends (0, fp0, 1) in radius fp2 on their way.
    static void Sage_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                uint8_t elementType, AbilityInstance& instance, const AbilitySetting& setting,
                                const AbilityParams& abilityParams, BaseComponentData& data,
                                Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

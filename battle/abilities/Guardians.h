#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// An instant final skill that summons a guardian pf0 following the caster for fp1 seconds. Every fp2 it
// gives buff ip0 to the allies within fp0 that it never buffed; while an ally holds the buff each firing
// costs it fp2 × fp4 of its current life, and the first also grants a one-time death prevention healing
// (fp5, fp6, fp3) for as long as the buff. A save by that prevention ends the ally's buff.
class Guardians {
public:
    static void OldRedHood_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                      PropertyComp& mPropertyComp, uint8_t elementType,
                                      AbilityInstance& instance, const AbilitySetting& setting,
                                      const AbilityParams& abilityParams, BaseComponentData& data,
                                      Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Instant final skills that scatter decoys pf0: summons that enemies can hit but hardly hurt (damage
// resist 99999, no dodge) and that explode on the enemies round them when struck, with a burst and the
// untinted effect pf1. A decoy lives L × (1 + s)², s the caster's summon duration power.
class Decoys {
public:
    // A goat of life fp6 fp5 ahead of each of up to ip1 allies (from the end of the table, never the
    // caster), a landing blast (fp1, fp2, fp0) round the ally pushing enemies out at up to fp4, and an
    // aura of buff ip0 in radius fp3; a critical hit explodes a goat, (fp7, fp8, fp0) in radius fp9, at
    // most once per half second of frame time.
    static void GoatDemon_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                     PropertyComp& mPropertyComp, uint8_t elementType,
                                     AbilityInstance& instance, const AbilitySetting& setting,
                                     const AbilityParams& abilityParams, BaseComponentData& data,
                                     Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // ip0 decoys of life fp1 at random points within fp0 of the caster, each with a landing blast (0, fp2,
    // 1) in radius fp3; once fp4 old, a decoy hit by anything but a linkage effect or this ability
    // explodes, (0, fp5, 1) in radius fp6, and goes.
    static void Shipmaster_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                      PropertyComp& mPropertyComp, uint8_t elementType,
                                      AbilityInstance& instance, const AbilitySetting& setting,
                                      const AbilityParams& abilityParams, BaseComponentData& data,
                                      Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

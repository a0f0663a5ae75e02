#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Casts in two halves: the cast half (Spelling only) spawns and leaves a trace of what it spawned (an
// ability timer, a summon whose end the hub reports, a storage entry); the listening half runs in every
// frame and state, before it, and finishes the work when this caster's trace of this ability comes back.
class TracedCasts {
public:
    // ip0 meteors pf0, one every fp3 from the start, uniform in the square of half size fp4 round fp4
    // along the aim; each strikes (fp1, fp2, fp0) in radius fp5 from 0.3 s on, its timer bringing the
    // burst mark and a Magic domain there; effect pf1 where it falls.
    static void ArchMage_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                    PropertyComp& mPropertyComp, uint8_t elementType,
                                    AbilityInstance& instance, const AbilitySetting& setting,
                                    const AbilityParams& abilityParams, BaseComponentData& data,
                                    Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // ip0 fireballs pf0, one every fp0 from the start, at fp3 for fp4 seconds, each in a random direction
    // of the fan fp5 degrees wide round the aim, striking (0, fp1, 1) in radius fp2 once per unit; a Magic
    // domain where each ends.
    static void Immolator_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                     PropertyComp& mPropertyComp, uint8_t elementType,
                                     AbilityInstance& instance, const AbilitySetting& setting,
                                     const AbilityParams& abilityParams, BaseComponentData& data,
                                     Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // Three shots pf0 at −30, 0 and +30 degrees converging at fp5 on the point fp7 along the aim, striking
    // (fp1, fp2, fp0) in their fp3 × fp4 rectangles; when they meet (fp7 / fp5 s, 1 s at speed 0) a vortex
    // pf1 of fp8 seconds opens there, striking (fp10, fp11, fp0) in radius fp9 every fp12 and pulling.
    static void SpritePrincess_BasicAttackEx(float deltaTime, Ecs::Entity self, bool isFriend,
                                             PropertyComp& mPropertyComp, uint8_t elementType,
                                             AbilityInstance& instance, const AbilitySetting& setting,
                                             const AbilityParams& abilityParams, BaseComponentData& data,
                                             Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // A summon pf0 of fp4 seconds along the aim striking (fp1, fp2, fp0) in radius fp3 once per unit; every
    // frame each remembered summon of this ability moves along its heading at fp5 × curve ip0 of its life.
    static void Immortal_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                    PropertyComp& mPropertyComp, uint8_t elementType,
                                    AbilityInstance& instance, const AbilitySetting& setting,
                                    const AbilityParams& abilityParams, BaseComponentData& data,
                                    Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

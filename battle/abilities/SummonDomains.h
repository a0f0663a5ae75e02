#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Final skills that summon one zone carrier at or before the caster and tie an Area or Ring domain to it;
// the domain ends with the carrier. The carriers' durative actions do the work; their shapes are unscaled,
// the domains scale with the caster's linkage area power.
class SummonDomains {
public:
    // The swap of ip0 for ip1 over a cast of fp5 seconds, and at its start a zone of fp5 seconds striking
    // (fp1, fp2, fp0) with buff ip2 in radius fp3 every fp4, under an Area domain.
    static void PhoenixKnight_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                         PropertyComp& mPropertyComp, uint8_t elementType,
                                         AbilityInstance& instance, const AbilitySetting& setting,
                                         const AbilityParams& abilityParams, BaseComponentData& data,
                                         Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // A rectangle fp2 × fp3 turned to the aim, living fp1 × ip0 and striking (0, fp0, 1) with buff ip2
    // every fp1 while pulling along a line at fp4, under an Area domain; buff ip1 on the caster.
    static void WindSeeker_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                      PropertyComp& mPropertyComp, uint8_t elementType,
                                      AbilityInstance& instance, const AbilitySetting& setting,
                                      const AbilityParams& abilityParams, BaseComponentData& data,
                                      Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // A carrier following the caster for fp1 seconds, buff ip0 on friends in radius fp0 every 0.5 s,
    // under a following Ring domain.
    static void WolfOfDark_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                      PropertyComp& mPropertyComp, uint8_t elementType,
                                      AbilityInstance& instance, const AbilitySetting& setting,
                                      const AbilityParams& abilityParams, BaseComponentData& data,
                                      Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // A carrier following the caster for fp5 seconds, every fp4 striking (fp1, fp2, fp0) with buff ip0
    // and healing friends (fp6, fp7, fp0) in radius fp3, under a following Ring domain.
    static void BigMother_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                     PropertyComp& mPropertyComp, uint8_t elementType,
                                     AbilityInstance& instance, const AbilitySetting& setting,
                                     const AbilityParams& abilityParams, BaseComponentData& data,
                                     Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // A zone pf1 at fp4 along the aim, living fp3 and striking (0, fp0, 1) with buff ip0 in radius fp1
    // every fp2 while slowly pulling in radius fp6 at fp5, under an Area domain; effect pf0 there.
    static void WolfTank_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                    PropertyComp& mPropertyComp, uint8_t elementType,
                                    AbilityInstance& instance, const AbilitySetting& setting,
                                    const AbilityParams& abilityParams, BaseComponentData& data,
                                    Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // A zone pf0 following the caster for fp2 seconds, every fp1 striking (0, fp3, 1) with buff ip0 and
    // stamping buff ip1 in radius fp0, under a following Ring domain; buff ip2 valued (0, fp4, 1) at once on
    // the caster's side in that radius, effect pf1 on the caster.
    static void Palmer_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                  PropertyComp& mPropertyComp, uint8_t elementType, AbilityInstance& instance,
                                  const AbilitySetting& setting, const AbilityParams& abilityParams,
                                  BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                  Ecs::Math::Random& random);
    // A strike (fp1, fp2, fp0) in radius fp3 at the aim point with the untinted effect pf0 there, then a
    // carrier pf1 following the caster for fp7 seconds, healing friends (fp4, fp5, fp0) in radius fp6
    // every fp8, under a following Ring domain.
    static void SpriteQueen_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& abilityParams, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // A carrier pf0 following the caster for fp2 seconds, buff ip0 on friends in radius fp0 every fp1,
    // under a following Ring domain; at once the valued buff ip1 with (fp4, fp5, fp3) on the caster's
    // side within fp0 of it, the caster included.
    static void Featherwit_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                      PropertyComp& mPropertyComp, uint8_t elementType,
                                      AbilityInstance& instance, const AbilitySetting& setting,
                                      const AbilityParams& abilityParams, BaseComponentData& data,
                                      Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

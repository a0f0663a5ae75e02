#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Strikes or heals on every unit in a circle round the caster, one effect on the caster per strike; each
// acts in the first Spelling frame and finishes there, but for the Tanker's channel of pulses.
class CircleStrikes {
public:
    // Also PhoenixKnight_BasicAttack, Euler_BasicAttack and Tanker_BasicAttack: (fp1, fp2, fp0) in radius
    // fp3, buff ip0 on hits.
    static void DarkKnight_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& abilityParams, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // Also WolfTank_BasicAttack: (0, fp0, 0) in radius fp1, buff ip0 on hits.
    static void WindSeeker_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& abilityParams, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // As DarkKnight_BasicAttack with buff ip1, and the valued buff ip0 on the caster on every cast.
    static void FrozenWarrior_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                          PropertyComp& mPropertyComp, uint8_t elementType,
                                          AbilityInstance& instance, const AbilitySetting& setting,
                                          const AbilityParams& abilityParams, BaseComponentData& data,
                                          Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // Rates from the centre (fp0, fp2) to the rim (fp1, fp3) by squared distance, radius fp4.
    static void Monster_CircleRangeAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                          PropertyComp& mPropertyComp, uint8_t elementType,
                                          AbilityInstance& instance, const AbilitySetting& setting,
                                          const AbilityParams& abilityParams, BaseComponentData& data,
                                          Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // No strike: the valued buff ip0 with (0, fp0, 0) on every friend in radius fp1.
    static void WolfOfDark_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& abilityParams, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // ip1 pulses fp5 apart, the first at once, each striking (fp1, fp2, fp0) in radius fp3 with buff ip0
    // on hits and pushing every unit found away from the caster, from fp4 at the centre down to a tenth
    // of it near the rim; the untinted effect pf0 per pulse, buff ip2 on the caster at the start.
    static void Tanker_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                  PropertyComp& mPropertyComp, uint8_t elementType, AbilityInstance& instance,
                                  const AbilitySetting& setting, const AbilityParams& abilityParams,
                                  BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                  Ecs::Math::Random& random);
    // Heals (fp1, fp2, fp0) every unit of the caster's own side in radius fp3, itself included.
    static void BigMother_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                      PropertyComp& mPropertyComp, uint8_t elementType,
                                      AbilityInstance& instance, const AbilitySetting& setting,
                                      const AbilityParams& abilityParams, BaseComponentData& data,
                                      Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // (fp1, fp2, fp0) in radius fp3 round the caster, no buff; a slash over the circle and the tinted
    // effect pf0, struck or not.
    static void WaveDancer_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& abilityParams, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

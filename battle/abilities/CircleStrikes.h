#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Instant strikes on every unit in a circle round the caster, one effect on the caster; each acts in
// the first Spelling frame and finishes there.
class CircleStrikes {
public:
    // Also PhoenixKnight_BasicAttack and Euler_BasicAttack: (fp1, fp2, fp0) in radius fp3, buff ip0 on hits.
    static void DarkKnight_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& abilityParams, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // (0, fp0, 0) in radius fp1, buff ip0 on hits.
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
    // (fp1, fp2, fp0) in radius fp3 round the caster, no buff; a slash over the circle and the tinted
    // effect pf0, struck or not.
    static void WaveDancer_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& abilityParams, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

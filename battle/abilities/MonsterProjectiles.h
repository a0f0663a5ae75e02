#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Monster abilities that act through what they spawn: homing throws, burning projectiles, a following
// summon and fireballs circling the caster; the durative, summon, homing and orbit systems run them.
class MonsterProjectiles {
public:
    // A throw pf0 homing on the aim target at fp1, striking (fp0, 0, 0) and stamping buff ip0 (unless 0) on
    // arrival; nothing is thrown at a target without a position.
    static void Monster_ThrowAttack_Lock(float deltaTime, Ecs::Entity self, bool isFriend,
                                         PropertyComp& mPropertyComp, uint8_t elementType,
                                         AbilityInstance& instance, const AbilitySetting& setting,
                                         const AbilityParams& abilityParams, BaseComponentData& data,
                                         Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // Passive: charges from the caster's other hits; with the energy full, ip0 fireballs pf0 of fp3 seconds
    // circle the caster at distance fp5 and speed fp4; a fireball whose nearest sensed enemy is within fp2
    // homes on it at fp6 and strikes (fp0, fp1, 0) on arrival.
    static void Monster_FireballAround_Energy(float deltaTime, Ecs::Entity self, bool isFriend,
                                              PropertyComp& mPropertyComp, uint8_t elementType,
                                              AbilityInstance& instance, const AbilitySetting& setting,
                                              const AbilityParams& abilityParams, BaseComponentData& data,
                                              Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // A projectile pf0 toward the aim at fp2 for fp3 seconds, burning (fp0, 0, 0) with buff ip0 in radius
    // fp1 every fp4.
    static void Monster_FireDurativeCircle(float deltaTime, Ecs::Entity self, bool isFriend,
                                           PropertyComp& mPropertyComp, uint8_t elementType,
                                           AbilityInstance& instance, const AbilitySetting& setting,
                                           const AbilityParams& abilityParams, BaseComponentData& data,
                                           Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // A summon pf0 following the caster for fp3 seconds, every fp2 striking (fp0, 0, 0) with buff ip1 and
    // giving buff ip0 to the caster's side in radius fp1.
    static void Monster_SummonDurativeDamageAndBuff(float deltaTime, Ecs::Entity self, bool isFriend,
                                                    PropertyComp& mPropertyComp, uint8_t elementType,
                                                    AbilityInstance& instance, const AbilitySetting& setting,
                                                    const AbilityParams& abilityParams,
                                                    BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                                    Ecs::Math::Random& random);
    // A projectile pf0 toward the aim at fp2 for fp3 seconds, burning (fp0, 0, 0) once per unit in radius
    // fp1.
    static void Monster_FireCircle(float deltaTime, Ecs::Entity self, bool isFriend,
                                   PropertyComp& mPropertyComp, uint8_t elementType,
                                   AbilityInstance& instance, const AbilitySetting& setting,
                                   const AbilityParams& abilityParams, BaseComponentData& data,
                                   Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

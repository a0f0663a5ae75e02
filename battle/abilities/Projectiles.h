#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// One straight mover per cast, from template pf0 toward the aim point, that acts on every unit its shape
// touches, each once: the durative system runs its contact actions, the summon upkeep ends it. Each acts
// in the first Spelling frame and finishes there.
class Projectiles {
public:
    // (fp1, fp2, fp0) in the circle fp3, speed fp4, life fp5, tinted; passes through.
    static void YoYoWolf_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                     PropertyComp& mPropertyComp, uint8_t elementType,
                                     AbilityInstance& instance, const AbilitySetting& setting,
                                     const AbilityParams& abilityParams, BaseComponentData& data,
                                     Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // As YoYoWolf_BasicAttack, ended by its first hit.
    static void Preacher_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                     PropertyComp& mPropertyComp, uint8_t elementType,
                                     AbilityInstance& instance, const AbilitySetting& setting,
                                     const AbilityParams& abilityParams, BaseComponentData& data,
                                     Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // (fp1, fp2, fp0) in the rectangle fp3 wide and fp4 long, speed fp5, life fp6, tinted; ended by its
    // first hit.
    static void Marksman_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                     PropertyComp& mPropertyComp, uint8_t elementType,
                                     AbilityInstance& instance, const AbilitySetting& setting,
                                     const AbilityParams& abilityParams, BaseComponentData& data,
                                     Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // As Marksman_BasicAttack, passing through.
    static void Featherwit_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& abilityParams, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // As Featherwit_BasicAttack.
    static void SpritePrincess_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                           PropertyComp& mPropertyComp, uint8_t elementType,
                                           AbilityInstance& instance, const AbilitySetting& setting,
                                           const AbilityParams& abilityParams, BaseComponentData& data,
                                           Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // As Featherwit_BasicAttack, untinted.
    static void LightHerald_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                        PropertyComp& mPropertyComp, uint8_t elementType,
                                        AbilityInstance& instance, const AbilitySetting& setting,
                                        const AbilityParams& abilityParams, BaseComponentData& data,
                                        Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // As YoYoWolf_BasicAttack, untinted; a draw taken first ends it by its first hit when above fp6.
    static void Ninja_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                  PropertyComp& mPropertyComp, uint8_t elementType, AbilityInstance& instance,
                                  const AbilitySetting& setting, const AbilityParams& abilityParams,
                                  BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                  Ecs::Math::Random& random);
    // As YoYoWolf_BasicAttack, and buff ip0 on the enemies touched with chance fp6.
    static void SpriteMage_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& abilityParams, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // The circle fp3, speed fp4, life fp5, untinted: (fp0, 0, 0) on enemies, a heal (fp1, 0, 0, maxLifeRate
    // fp2) on friends.
    static void Monster_HealWave(float deltaTime, Ecs::Entity self, bool isFriend,
                                 PropertyComp& mPropertyComp, uint8_t elementType, AbilityInstance& instance,
                                 const AbilitySetting& setting, const AbilityParams& abilityParams,
                                 BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Straight movers (as Projectiles) that explode where they end, however they end: the destroy-action
// system deals the blast half its radius ahead of the mover, leaves a burst mark for the elemental domains
// and shows effect pf1 there. Each acts in the first Spelling frame and finishes there; tinted.
class ExplodingProjectiles {
public:
    // Ends at the first enemy in the circle fp3; blast fp4 of (fp1, fp2, fp0); speed fp5, life fp6.
    static void Immortal_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                     PropertyComp& mPropertyComp, uint8_t elementType,
                                     AbilityInstance& instance, const AbilitySetting& setting,
                                     const AbilityParams& abilityParams, BaseComponentData& data,
                                     Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // Also DarkMage_BasicAttack: ends at the first enemy in the circle fp0; blast fp6 of (fp4, fp5, fp3);
    // speed fp1, life fp2.
    static void ArchMage_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                     PropertyComp& mPropertyComp, uint8_t elementType,
                                     AbilityInstance& instance, const AbilitySetting& setting,
                                     const AbilityParams& abilityParams, BaseComponentData& data,
                                     Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // Ends at the first enemy in the circle fp0; blast fp4 of (0, fp3, 0); speed fp1, life fp2.
    static void Immolator_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                      PropertyComp& mPropertyComp, uint8_t elementType,
                                      AbilityInstance& instance, const AbilitySetting& setting,
                                      const AbilityParams& abilityParams, BaseComponentData& data,
                                      Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // (fp3, fp4, fp2) on each enemy in the circle fp5 on the way and in the blast fp6 at its end;
    // speed fp0, life fp1.
    static void FurFighter_BasicAttackEx(float deltaTime, Ecs::Entity self, bool isFriend,
                                         PropertyComp& mPropertyComp, uint8_t elementType,
                                         AbilityInstance& instance, const AbilitySetting& setting,
                                         const AbilityParams& abilityParams, BaseComponentData& data,
                                         Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

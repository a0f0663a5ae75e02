#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Straight movers (as Projectiles) whose ability watches, every frame and whatever its state, the hits its
// own movers made in the last frame. The cast acts in the first Spelling frame and finishes there.
class ReactingProjectiles {
public:
    // (0, fp0, 1) in the rectangle fp1 wide and fp2 long, speed fp3, life fp4, tinted; every unit
    // it hit is pushed away from the caster at fp5 (along +x from the caster's own point), FixTag units not.
    static void Ice_BasicAttackEx(float deltaTime, Ecs::Entity self, bool isFriend,
                                  PropertyComp& mPropertyComp, uint8_t elementType, AbilityInstance& instance,
                                  const AbilitySetting& setting, const AbilityParams& abilityParams,
                                  BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                  Ecs::Math::Random& random);
    // (fp1, fp2, fp0) in the circle fp3, speed fp4, life fp5, turning back once at the end of its life.
    // Its execute check, (fp7, fp8, fp0) and effect pf1 on hit units at or below fp6 of their life, waits
    // for a float entry of this ability on the mover, which nothing gives it.
    static void Berserker_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                     PropertyComp& mPropertyComp, uint8_t elementType,
                                     AbilityInstance& instance, const AbilitySetting& setting,
                                     const AbilityParams& abilityParams, BaseComponentData& data,
                                     Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

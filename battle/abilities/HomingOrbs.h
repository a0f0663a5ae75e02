#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Shots in the element's colour that home in on a unit at a steady speed, turning toward it, and act
// when they reach it or on their way there.
class HomingOrbs {
public:
    // A shot pp0 from the caster to the aim target at fp3, without a time limit; on arrival the target gets
    // buff ip0 valued (0, fp0, 0) and the enemies round it a burst (0, fp1, 0) in radius fp2 with effect
    // pp1. Nothing leaves when the target has no position.
    static void Sage_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                 PropertyComp& mPropertyComp, uint8_t elementType, AbilityInstance& instance,
                                 const AbilitySetting& setting, const AbilityParams& abilityParams,
                                 BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // A shot pp0 toward the aim at fp4 damaging (fp1, fp2, fp0) with buff ip0 in radius fp3; after fp5
    // seconds it turns, in any state, into an orb homing at fp4 on a unit of the caster's side drawn at
    // random (not the caster), damaging anew and healing (fp6, fp7, fp0) on its way.
    static void PhoenixKnight_BasicAttackEx(float deltaTime, Ecs::Entity self, bool isFriend,
                                            PropertyComp& mPropertyComp, uint8_t elementType,
                                            AbilityInstance& instance, const AbilitySetting& setting,
                                            const AbilityParams& abilityParams, BaseComponentData& data,
                                            Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

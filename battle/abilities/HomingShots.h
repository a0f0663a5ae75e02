#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Shots from template pf0 at the caster that lock onto the aim target and act on it on arrival (the lock
// trace systems steer, run and end them). The cast finishes in its first Spelling frame, also when the
// aim target has gone and nothing is sent.
class HomingShots {
public:
    // A heal (fp1, fp2, fp0) and effect pf1 on arrival; speed fp3; tinted.
    static void WaterKid_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                     PropertyComp& mPropertyComp, uint8_t elementType,
                                     AbilityInstance& instance, const AbilitySetting& setting,
                                     const AbilityParams& abilityParams, BaseComponentData& data,
                                     Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // The valued buff ip0 with (0, fp0, 0) and effect pf1 on arrival; speed fp1; tinted.
    static void OldRedHood_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& abilityParams, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // (fp0, fp1, 0) on arrival, speed fp2, on a living aim target; every frame each shot of this
    // ability ended after an arrival is sent on, in place, to a random other opponent within fp3, ip0 times.
    static void Monster_EjectAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                    PropertyComp& mPropertyComp, uint8_t elementType,
                                    AbilityInstance& instance, const AbilitySetting& setting,
                                    const AbilityParams& abilityParams, BaseComponentData& data,
                                    Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Shots in the element's colour that fly straight on and act through their contact records, which the
// durative system runs: each record acts on a unit at most once while the shot lives. Each cast finishes in
// its first Spelling frame, but for the volleys.
class StraightShots {
public:
    // A shot pp0 toward the aim at fp3 for fp4 seconds, damaging (0, fp0, 0) every enemy its rectangle fp1
    // across and fp2 along the flight meets.
    static void Ice_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                uint8_t elementType, AbilityInstance& instance, const AbilitySetting& setting,
                                const AbilityParams& abilityParams, BaseComponentData& data,
                                Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // The same shot, ended by its first hit.
    static void DemonHunter_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                        PropertyComp& mPropertyComp, uint8_t elementType,
                                        AbilityInstance& instance, const AbilitySetting& setting,
                                        const AbilityParams& abilityParams, BaseComponentData& data,
                                        Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // Until fp8, a volley of ip0 + 1 side-by-side shots pp0 fp6 apart every fp7 seconds (shortened by the
    // attack speed), each at fp4 for fp5 seconds damaging (0, fp0, 0) and stamping buff ip1 valued
    // (0, fp1, 0) in the rectangle fp2 × fp3.
    static void DemonHunter_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& abilityParams, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // A shot pp0 toward the aim at fp1 for fp2 seconds, ended by the first enemy in its circle fp0, which
    // it only detects; wherever it ends it bursts (0, fp3, 0) in radius fp4 with effect pp1.
    static void Guard_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                  PropertyComp& mPropertyComp, uint8_t elementType, AbilityInstance& instance,
                                  const AbilitySetting& setting, const AbilityParams& abilityParams,
                                  BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                  Ecs::Math::Random& random);
    // A shot pp0 toward the aim at fp3 for fp4 seconds, damaging (0, fp0, 0) every enemy and healing
    // (0, fp1, 0) every friend in its circle fp2.
    static void Palmer_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                   PropertyComp& mPropertyComp, uint8_t elementType,
                                   AbilityInstance& instance, const AbilitySetting& setting,
                                   const AbilityParams& abilityParams, BaseComponentData& data,
                                   Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // A fan of ip0 + 1 shots pp0 fp7 degrees apart from A − fp7 × n / 2 (A the aim heading), each at fp5
    // for fp6 seconds damaging (fp1, fp2, fp0) in the rectangle fp3 × fp4.
    static void Marksman_BasicAttackEx(float deltaTime, Ecs::Entity self, bool isFriend,
                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& abilityParams, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

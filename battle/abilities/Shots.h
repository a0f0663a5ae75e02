#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Shots launched toward the aim point in the element's mesh colour; their contact records act as they
// fly (the durative system runs them), each on a unit at most once. Each acts in the first Spelling
// frame and finishes there; without its template nothing flies and the cast still finishes.
class Shots {
public:
    // Template pf0 at speed fp6 for fp7 seconds: damage (fp1, fp2, fp0) to enemies and the valued buff ip0
    // with (fp3, fp4, fp0) to allies it passes, both in radius fp5.
    static void GoatDemon_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                      PropertyComp& mPropertyComp, uint8_t elementType,
                                      AbilityInstance& instance, const AbilitySetting& setting,
                                      const AbilityParams& abilityParams, BaseComponentData& data,
                                      Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // As the goat demon's, healing allies (fp3, fp4, fp0) in place of the buff.
    static void SpriteQueen_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                        PropertyComp& mPropertyComp, uint8_t elementType,
                                        AbilityInstance& instance, const AbilitySetting& setting,
                                        const AbilityParams& abilityParams, BaseComponentData& data,
                                        Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // Template pf0 at speed fp1, ended by its first enemy within fp0 or after fp2 seconds; wherever it
    // ends it explodes (fp4, fp5, fp3) in radius fp6 with a burst mark and effect pf1.
    static void FurFighter_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& abilityParams, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

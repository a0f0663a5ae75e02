#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Final skills that lend the caster ability ip1 in place of ip0 for the cast and give ip0 back when the
// cast ends, is stopped, or the swapping ability goes. tempBool2Params.x is set while ip1 is lent.
class AbilitySwaps {
public:
    // Also SpritePrincess_FinalSkill, Ice_FinalSkill and Ninja_FinalSkill: the swap over a cast of fp0
    // seconds.
    static void FurFighter_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                      PropertyComp& mPropertyComp, uint8_t elementType,
                                      AbilityInstance& instance, const AbilitySetting& setting,
                                      const AbilityParams& abilityParams, BaseComponentData& data,
                                      Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // The same with the untinted effect pf0 on the caster at the start.
    static void Marksman_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                    PropertyComp& mPropertyComp, uint8_t elementType,
                                    AbilityInstance& instance, const AbilitySetting& setting,
                                    const AbilityParams& abilityParams, BaseComponentData& data,
                                    Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // The destroy entry of every swapping skill: gives ip0 back while ip1 is lent.
    static void FurFighter_FinalSkill_Destroy(float deltaTime, Ecs::Entity self, bool isFriend,
                                              PropertyComp& mPropertyComp, uint8_t elementType,
                                              AbilityInstance& instance, const AbilitySetting& setting,
                                              const AbilityParams& abilityParams, BaseComponentData& data,
                                              Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);

    // The swap of every update: back at an exit or interrupt pass, in at the first Spelling pass. True
    // when the update goes on (the state is Spelling); the cast's own work and its Finish are the caller's.
    static bool Swap(Ecs::Entity self, AbilityInstance& instance, const AbilitySetting& setting,
                     const AbilityParams& abilityParams, BaseComponentData& data);

private:
    static void SwapBack(Ecs::Entity self, AbilityInstance& instance, const AbilitySetting& setting,
                         const AbilityParams& abilityParams, BaseComponentData& data);
};

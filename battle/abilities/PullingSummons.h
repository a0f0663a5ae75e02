#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Final skills that plant a summon pf0 pulling enemies toward itself for as long as the cast lasts and
// strike ip0 times, every t seconds from the first frame, each strike k stronger than the last. The
// summon has no life of its own: it lives in the caster's storage and goes on exit or interrupt.
class PullingSummons {
public:
    // Rectangle fp5 × fp6 along the aim, from the caster, struck every fp4 with rates × (1 + fp3 k), with a
    // slash and the untinted effect pf1; the summon at its centre pulls within it at fp7.
    static void AtomSamurai_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& abilityParams, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // Its destroy entry: the summon goes only with a cast that was ending (the runtime interrupts a cast
    // before removing its ability).
    static void AtomSamurai_FinalSkill_Destroy(float deltaTime, Ecs::Entity self, bool isFriend,
                                               PropertyComp& mPropertyComp, uint8_t elementType,
                                               AbilityInstance& instance, const AbilitySetting& setting,
                                               const AbilityParams& abilityParams, BaseComponentData& data,
                                               Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // Circle fp4 + fp5 k round the caster struck every fp6 with rates + fp3 k, the valued buff ip1
    // (fp9, fp10, fp0) on allies in it, a burst and the untinted effect pf1 of scale fp4; the summon at the
    // caster pulls within fp7 at fp8.
    static void Ranger_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                  PropertyComp& mPropertyComp, uint8_t elementType, AbilityInstance& instance,
                                  const AbilitySetting& setting, const AbilityParams& abilityParams,
                                  BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                  Ecs::Math::Random& random);
};

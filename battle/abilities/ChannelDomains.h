#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Channelled final skills: while the cast lasts an Area domain of the caster's element stands where it
// began, held by a living proof in the caster's storage, and the skill pulses on `stateTimer`. The proof
// goes (and the domain with it) on exit, interrupt or removal of the ability.
class ChannelDomains {
public:
    // Cast time fp3, domain radius fp4, a pulse every fp5 from the first frame: every ally overlapping the
    // unscaled circle fp4 strikes (fp1, fp2, fp0) in radius fp6 round itself, buff ip1 on hits, and gets
    // the valued buff ip0 with (fp7, fp8, fp0) and the untinted effect pf0.
    static void Euler_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                 PropertyComp& mPropertyComp, uint8_t elementType, AbilityInstance& instance,
                                 const AbilitySetting& setting, const AbilityParams& abilityParams,
                                 BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // Cast time fp5, domain radius fp3, a pulse every fp4 from fp4: (fp1, fp2, fp0) in radius fp3, buffs
    // ip1 then ip0 on hits. On entering, buff ip2 on the caster and effect pf0 for as long as the proof.
    static void FrozenWarrior_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                         PropertyComp& mPropertyComp, uint8_t elementType,
                                         AbilityInstance& instance, const AbilitySetting& setting,
                                         const AbilityParams& abilityParams, BaseComponentData& data,
                                         Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // The destroy entry of the channels: this ability's stored entities destroyed, their entries removed.
    static void Clear(float deltaTime, Ecs::Entity self, bool isFriend, PropertyComp& mPropertyComp,
                      uint8_t elementType, AbilityInstance& instance, const AbilitySetting& setting,
                      const AbilityParams& abilityParams, BaseComponentData& data, Ecs::CommandBuffer& ecb,
                      Ecs::Math::Random& random);
};

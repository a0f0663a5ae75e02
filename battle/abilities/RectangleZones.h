#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Final skills that leave rectangular zones in front of the caster, turned to the aim (along +x when the
// aim point is the caster's own), striking on their own at intervals; each acts in the first Spelling
// frame and finishes there.
class RectangleZones {
public:
    // A zone pf1 fp3 wide and fp4 long, reaching forward from the caster for fp7 × ip0 seconds and
    // striking (fp1, fp2, fp0) with a burst mark every fp7; the untinted effect pf0 on the caster; with
    // chance fp5 a refund of fp6 of the caster's maximum energy.
    static void DevilHerald_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& abilityParams, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // A cross of two zones pf0, fp5 wide and fp6 long, centred fp6 / 2 ahead and a quarter turn apart,
    // each living fp3 seconds and striking (fp1, fp2, fp0) with buff ip0 every fp4, each with an Area
    // domain of its rectangle centred on the caster.
    static void DarkKnight_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                      PropertyComp& mPropertyComp, uint8_t elementType,
                                      AbilityInstance& instance, const AbilitySetting& setting,
                                      const AbilityParams& abilityParams, BaseComponentData& data,
                                      Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// A final skill whose lasting work lives in buffs: the cast empowers the caster, the empowered caster's
// hits mark their victims, and damage of the element that counters the caster's detonates the marks.
class CounterMarks {
public:
    // Every frame, on the previous frame's damage records: while the caster holds a valid buff ip0, each
    // hit of it or of its summons (not of this ability) marks the victim with buff ip1 at chance fp0;
    // then each hit of the countering element on a unit with a valid mark consumes the mark and strikes
    // (fp2, fp3, fp1) in radius fp4 round it, with a burst mark and the untinted effect pf0. The cast
    // stamps ip0 on the caster and finishes. An element outside 1-5 skips marks and detonations.
    static void LightHerald_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& abilityParams, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// A final skill in two acts: while the cast lasts, two vortices 40 degrees either side of the aim pull
// enemies in and strike them; when it ends, a boulder rolls along the aim carrying the units inside it,
// its speed steered by a curve over its life. Vortices are stored with index 0, boulders with index 1.
class Vortices {
public:
    // Cast time fp5; vortices pf0 1.5 from the caster striking (fp1, fp2, fp0) with buff ip0 in radius fp3
    // every fp4 and pulling at 5; the boulder pf1 of life fp8 strikes (fp6, fp7, fp0) once per unit in
    // radius fp9, at fp10 × curve ip1 of its age.
    static void RockWarrior_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& abilityParams, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // Its destroy entry: the vortices go, a rolling boulder ends by its own life.
    static void RockWarrior_FinalSkill_Destroy(float deltaTime, Ecs::Entity self, bool isFriend,
                                               PropertyComp& mPropertyComp, uint8_t elementType,
                                               AbilityInstance& instance, const AbilitySetting& setting,
                                               const AbilityParams& abilityParams, BaseComponentData& data,
                                               Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

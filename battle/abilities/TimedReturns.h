#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Throws that come back: the cast sets timers on what it throws, and whenever one of this ability's
// timers of the hero expires, in whatever state the ability is, the thrown entity forgets whom it has hit
// and homes back on the hero.
class TimedReturns {
public:
    // Three waves pf0 fanned fp1 degrees apart around the aim at fp2, striking (fp4, fp5, fp0) in an
    // fp6 × fp7 rectangle; after fp3 × (1 + summonDurationPower) each turns back, stamping buff ip2 and
    // carrying the units it holds; fp8 later the hero gets buffs ip0 and ip1 and eight ring waves pf1 leave
    // at fp9, striking (fp11, fp12, fp0) in the half extents (fp13, fp14).
    static void WaveDancer_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                      PropertyComp& mPropertyComp, uint8_t elementType,
                                      AbilityInstance& instance, const AbilitySetting& setting,
                                      const AbilityParams& abilityParams, BaseComponentData& data,
                                      Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // A shuriken pf0 thrown at fp4 for fp6 seconds, then back to the hero in fp7; ip0 blades pf1 circle it,
    // striking (fp1, fp2, fp0) in radius fp3, their angle and distance (× fp5) following the curves ip2
    // and ip1.
    static void Ninja_BasicAttackEx(float deltaTime, Ecs::Entity self, bool isFriend,
                                    PropertyComp& mPropertyComp, uint8_t elementType,
                                    AbilityInstance& instance, const AbilitySetting& setting,
                                    const AbilityParams& abilityParams, BaseComponentData& data,
                                    Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

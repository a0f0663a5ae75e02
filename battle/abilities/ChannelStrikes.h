#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Channelled final skills that strike on `stateTimer` at a point a fixed distance ahead of the caster: the
// aim direction is fixed when the channel starts (kept in tempFloat4Params.y, .z; +x when aimed at the
// caster itself), the point moves with the caster, the next strike time is tempFloat4Params.x.
class ChannelStrikes {
public:
    // A strip fp3 wide and fp4 long from fp10 ahead struck (fp1, fp2, fp0) every fp8 from fp8, under the
    // effect pf0 that lasts as long as a living proof. At fp9 the finish and the blow (fp5, fp6, fp0) in
    // radius fp7 with its slash, and the summon pf1 of fp11 × (1 + summonDurationPower)² seconds healing
    // friends (fp13, fp14, fp0) in radius fp15 and slashing enemies (fp1, fp2, fp0) in radius fp16 every
    // fp12. Exit and interrupt take the proof away; the destroy entry is ChannelDomains::Clear.
    static void Ruffian_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                   PropertyComp& mPropertyComp, uint8_t elementType,
                                   AbilityInstance& instance, const AbilitySetting& setting,
                                   const AbilityParams& abilityParams, BaseComponentData& data,
                                   Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // A pulse every fp4 from the start for fp1 seconds round fp2 ahead: a blast at each friend overlapping
    // the circle fp3 there, up to fp8 of them (each spends 1), and at a random enemy in it. A blast strikes
    // (fp5, fp6, fp0) in radius fp7 and leaves a Magic domain and the effect pf0, whether or not it hit.
    static void Preacher_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                    PropertyComp& mPropertyComp, uint8_t elementType,
                                    AbilityInstance& instance, const AbilitySetting& setting,
                                    const AbilityParams& abilityParams, BaseComponentData& data,
                                    Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

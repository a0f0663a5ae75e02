#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Monster abilities that work on the caster itself, keep their clocks in the instance across frames, or
// charge from the caster's other attacks. Their destroy entry is the summon clear.
class MonsterPassives {
public:
    // Passive: a following Ring domain of radius fp1 while the caster lives (bp1), and every fp0 seconds,
    // dead or alive, the valued buff ip0 with (fp2, 0, 0, fp3) on the caster's own side (bp0) or the
    // opposing one within fp1.
    static void Monster_Ring(float deltaTime, Ecs::Entity self, bool isFriend, PropertyComp& mPropertyComp,
                             uint8_t elementType, AbilityInstance& instance, const AbilitySetting& setting,
                             const AbilityParams& abilityParams, BaseComponentData& data,
                             Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // Charges from the caster's other hits; the cast empties the energy and strikes (fp0 + bonus, 0, 0) in
    // radius fp1 every fp2 for fp3 + bonus seconds, the bonuses stepping with the charge, under the effect
    // pf0 that lasts as long as the cast.
    static void Monster_DurativeRangeDamage_Charge(float deltaTime, Ecs::Entity self, bool isFriend,
                                                   PropertyComp& mPropertyComp, uint8_t elementType,
                                                   AbilityInstance& instance, const AbilitySetting& setting,
                                                   const AbilityParams& abilityParams,
                                                   BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                                   Ecs::Math::Random& random);
    // Passive while alive, three clocks: every fp1 buff ip0 on the caster (ip1 below the life ratio fp0),
    // every fp2 a strike (fp4, 0, 0) in radius fp3 unless low, every fp5 a heal of itself (0, 0, 0, fp6)
    // when low.
    static void Monster_POWER(float deltaTime, Ecs::Entity self, bool isFriend, PropertyComp& mPropertyComp,
                              uint8_t elementType, AbilityInstance& instance, const AbilitySetting& setting,
                              const AbilityParams& abilityParams, BaseComponentData& data,
                              Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // The cast puts the shield buff ip0 of (0, 0, 0, fp0) on the caster; in the first frame after it has
    // left the caster's buffs a burst strikes (fp1, 0, 0) in radius fp2.
    static void Monster_BurstShield(float deltaTime, Ecs::Entity self, bool isFriend,
                                    PropertyComp& mPropertyComp, uint8_t elementType,
                                    AbilityInstance& instance, const AbilitySetting& setting,
                                    const AbilityParams& abilityParams, BaseComponentData& data,
                                    Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);

    // Once per frame: the caster's energy gains 2 (rounded half to even) for each of this frame's damage
    // records from its other abilities, unclamped; answers the energy before plus one per record. A caster
    // without energy charges 0 (logged once per setting).
    static float HitCharge(Ecs::Entity self, const AbilitySetting& setting, BaseComponentData& data);
    // trunc(charge / divisor), 0 when the divisor is not positive.
    static float ChargeSteps(float charge, float divisor);
};

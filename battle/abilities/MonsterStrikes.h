#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Monster strikes that spawn nothing: on the aim target, in a circle at the aim point or round the
// caster, or scattered over a timed cast.
class MonsterStrikes {
public:
    // (fp0, fp1, 0) on the aim target while it lives.
    static void Monster_LockAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                   PropertyComp& mPropertyComp, uint8_t elementType,
                                   AbilityInstance& instance, const AbilitySetting& setting,
                                   const AbilityParams& abilityParams, BaseComponentData& data,
                                   Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // (fp0, fp1, 0) in radius fp2 at the aim point, plain buff ip0 on hits, effect pf0.
    static void Monster_LockCircleAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                         PropertyComp& mPropertyComp, uint8_t elementType,
                                         AbilityInstance& instance, const AbilitySetting& setting,
                                         const AbilityParams& abilityParams, BaseComponentData& data,
                                         Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // The valued buff ip0 with (fp0, fp1, 0) on the aim target while it lives.
    static void Monster_LockBuff(float deltaTime, Ecs::Entity self, bool isFriend,
                                 PropertyComp& mPropertyComp, uint8_t elementType, AbilityInstance& instance,
                                 const AbilitySetting& setting, const AbilityParams& abilityParams,
                                 BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // Strikes of radius fp5 scattered within fp3 every fp4 seconds for fp2 seconds.
    static void Monster_DurativeRangeDamage(float deltaTime, Ecs::Entity self, bool isFriend,
                                            PropertyComp& mPropertyComp, uint8_t elementType,
                                            AbilityInstance& instance, const AbilitySetting& setting,
                                            const AbilityParams& abilityParams, BaseComponentData& data,
                                            Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // (fp0, 0, 0) in radius fp1 at the aim point, valued buff ip0 with (fp2, 0, 0, fp3).
    static void Monster_LockCircleAttack_EffectBuff(float deltaTime, Ecs::Entity self, bool isFriend,
                                                    PropertyComp& mPropertyComp, uint8_t elementType,
                                                    AbilityInstance& instance, const AbilitySetting& setting,
                                                    const AbilityParams& abilityParams,
                                                    BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                                    Ecs::Math::Random& random);
    // (fp0, 0, 0) in radius fp1 round the caster, effect pf0.
    static void Monster_CircleAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                     PropertyComp& mPropertyComp, uint8_t elementType,
                                     AbilityInstance& instance, const AbilitySetting& setting,
                                     const AbilityParams& abilityParams, BaseComponentData& data,
                                     Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

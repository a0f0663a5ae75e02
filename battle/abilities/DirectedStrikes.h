#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// Instant strikes on every opponent in a shape that starts at the caster and opens toward the aim point
// (along +x when the aim point is the caster's own); each acts in the first Spelling frame and finishes
// there. The rectangle strikes and the Shipmaster's half disc leave a slash mark over their shape for the
// elemental domains.
class DirectedStrikes {
public:
    // (fp1, fp2, fp0) in the half disc of radius fp3, effect pf0 on the caster.
    static void Necromancer_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                        PropertyComp& mPropertyComp, uint8_t elementType,
                                        AbilityInstance& instance, const AbilitySetting& setting,
                                        const AbilityParams& abilityParams, BaseComponentData& data,
                                        Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // (0, fp0, 0) in the half disc of radius fp1, its slash, effect pf0 on the caster.
    static void Shipmaster_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& abilityParams, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // (fp1, fp2, fp0) in the half disc of radius fp3, its slash, effect pf0 on the caster, then the caster
    // heals itself by (fp4, fp5, fp0).
    static void Ruffina_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                    PropertyComp& mPropertyComp, uint8_t elementType,
                                    AbilityInstance& instance, const AbilitySetting& setting,
                                    const AbilityParams& abilityParams, BaseComponentData& data,
                                    Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // (fp0, 0, 0) in the fan of radius fp1 opening fp2 degrees; the untinted effect pf0, if any, halfway
    // along the radius.
    static void Monster_FanRangeAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& abilityParams, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // Also AtomSamurai_BasicAttack: (fp1, fp2, fp0) in the rectangle fp3 wide and fp4 long, its slash,
    // effect pf0 on the caster.
    static void Berserker_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                      PropertyComp& mPropertyComp, uint8_t elementType,
                                      AbilityInstance& instance, const AbilitySetting& setting,
                                      const AbilityParams& abilityParams, BaseComponentData& data,
                                      Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // As Berserker_BasicAttack; with chance fp5, drawn before any blow, every unit is struck twice and a
    // burst mark and the untinted effect pf1 follow at the rectangle's centre.
    static void Ranger_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                   PropertyComp& mPropertyComp, uint8_t elementType,
                                   AbilityInstance& instance, const AbilitySetting& setting,
                                   const AbilityParams& abilityParams, BaseComponentData& data,
                                   Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // As Berserker_BasicAttack; with chance fp5, drawn before any blow, every unit is struck twice.
    static void DevilHerald_BasicAttack(float deltaTime, Ecs::Entity self, bool isFriend,
                                        PropertyComp& mPropertyComp, uint8_t elementType,
                                        AbilityInstance& instance, const AbilitySetting& setting,
                                        const AbilityParams& abilityParams, BaseComponentData& data,
                                        Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};

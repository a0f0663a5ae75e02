#pragma once

#include "battle/combat/PropertyEnums.h"
#include "battle/world/BattleEnums.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/DynamicBuffer.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/Random.h"

// The formulas of combat: damage with its hit result, heals, shields, and applying them. Stateless and
// allocation-free, so parallel jobs call them; each draws from the caller's generator exactly the
// draws its formula names, in that order. An element outside 1 to 5 raises Runtime::ArgumentException
// "未知参数: {0}" where the element is first needed.
class PropertyUtility {
public:
    using Random = Ecs::Math::Random;

    // One unit's hit on another. result: x miss, y critical, z precise, w blocked. A miss draws once
    // and leaves the damage 0; a hit draws five times, six when a chaos roll spans a range.
    static void CalculateDamage(EElementType element, const EffectValue& effectValue, float& damage,
                                const Property& attacker, const Property& target, Random& random,
                                Ecs::Math::bool4& result);
    // Damage a buff deals for its caster: no rolls, the generator is not touched.
    static void CalculateDamage(EElementType element, const EffectValue& effectValue, float& damage,
                                const BuffProperty& caster, const Property& target, Random& random);
    // The base amount: (attack x rate + element damage x element rate) x (ability power x ratio + 1).
    static float CalculateDamage(EElementType element, float damageRate, float elementRate,
                                 float abilityRatio, const Property& source);
    static float CalculateDamage(EElementType element, float damageRate, float elementRate,
                                 float abilityRatio, const BuffProperty& source);

    // True for a critical heal; one draw.
    static bool CalculateHeal(EElementType element, const EffectValue& effectValue, float& heal,
                              const Property& source, const Property& receiver, Random& random);
    static void CalculateHeal(EElementType element, const EffectValue& effectValue, float& heal,
                              const BuffProperty& caster, const Property& receiver, Random& random);
    // No draw, no critical shield.
    static void CalculateShield(EElementType element, const EffectValue& effectValue, float& shield,
                                const Property& source, const Property& receiver, Random& random);
    static void CalculateShield(EElementType element, const EffectValue& effectValue, float& shield,
                                const BuffProperty& caster, const Property& receiver, Random& random);

    // From the shields in order of arrival, then from life (not clamped at 0).
    static void ApplyDamage(float damage, LifeStateComp& life,
                            const Ecs::DynamicBuffer<ShieldBuffer>& shields);
    // Up to the maximum.
    static void ApplyHeal(float heal, LifeStateComp& life);
    static void ApplyRegenEnergy(float points, EnergyComp& energy);

    // Energy regeneration from the additions stops at this many times its raw value.
    static constexpr float MAX_ENERGY_REGEN_PERCENT = 1.5f;

    // A final value of kind `type` (MaxLife 2 to AbsEnergyRegenPercent 56) from its raw value and every
    // addition: (fixed sum) x (product of multiplying percentages x (1 + percentage sum)).
    static float CalculateNormalProperty(EPropertyType type, float rawValue,
                                         const Ecs::DynamicBuffer<PropertyAddBuffer>& adds,
                                         const Ecs::DynamicBuffer<PropertyAddSingleBuffer>& singles);
    // The same from a hero's upgraded base value: only the upgradeable systems' percentages scale the
    // base; level and stage growth and the single additions apply to the result.
    static float CalculateUpgradeableProperty(EPropertyType type, float baseValue,
                                              const Ecs::DynamicBuffer<PropertyAddBuffer>& adds,
                                              const Ecs::DynamicBuffer<PropertyAddSingleBuffer>& singles);
    // Every source but level and stage growth.
    static bool IsUpgradeablePropSystem(EPropertyAddSrcType srcType);
    // No source adds more than one value of a kind.
    static bool IsMultiValue(EPropertyAddSrcType srcType, EPropertyAddType addType);
};

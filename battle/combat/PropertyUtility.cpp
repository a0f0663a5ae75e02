/*
 * Turns the numbers of two units into damage, heal and shield amounts, applies such amounts to
 * shields, life and energy, and folds property additions into one final value. The amounts share
 * one path: ScaledAmount builds the raw number, then damage passes through Defended and Elemental,
 * while heals and shields pass through HealAmount. The helpers are templates over the source, so a
 * live Property and a BuffProperty follow the same formula. No state is kept between calls, and
 * the calculations only write an amount that the Apply methods later take. The order of steps and
 * of random draws is part of the result, so moving a line changes the outcome for a given seed.
 */
#include "battle/combat/PropertyUtility.h"

#include <cmath>

#include "battle/combat/ElementExtensions.h"
#include "battle/combat/ElementUtility.h"
#include "battle/combat/PropertyExtensions.h"

namespace {

// NaN fails every comparison, so "below the floor or not a number" is "not at least the floor".
float AtLeast(float value, float floor) {
    return value >= floor ? value : floor;
}

// Ability power scales the attack part and the element part together. Attack 100 at rate 1.2 with
// element damage 20 at rate 0.5 gives 130, and ability power 0.5 at ratio 0.4 makes it 130 x 1.2 =
// 156.
template <class Source>
float BaseAmount(EElementType element, float damageRate, float elementRate, float abilityRatio,
                 const Source& source) {
    return (source.attackDamage * damageRate + ElementExtensions::GetDamage(element, source) * elementRate) *
           (source.abilityPower * abilityRatio + 1.0f);
}

// Step 2 and 3 of every amount: the base when a rate is set, then a share of a maximum life.
template <class Source>
float ScaledAmount(EElementType element, const EffectValue& v, const Source& source, float maxLife) {
    float amount = 0.0f;
    // With neither rate above 0 the base is skipped altogether, so the element is not looked up
    // here and an effect can consist of its life share alone.
    if (v.effectRate > 0.0f || v.elementRate > 0.0f) {
        amount += BaseAmount(element, v.effectRate, v.elementRate, v.abilityRatio, source);
    }
    if (v.maxLifeRate > 0.0f) {
        // The life share is added after the ability power factor and is not scaled by it. Damage
        // passes the dealer's maximum life here, heals and shields the receiver's.
        amount += v.maxLifeRate * maxLife;
    }
    return amount;
}

// The defence left after the crack value shrinks damage on a curve, so small hits lose a larger
// share than big ones. Damage 100 against defence 60 and crack 20 gives 10000 / (200 + 100 + 1),
// about 33.2. The 1 keeps the divisor above zero when damage is 0. A crack value equal to or above
// the defence leaves the damage whole and never increases it.
float Defended(float damage, float crackValue, const Property& target) {
    if (crackValue < target.defence) {
        return damage * damage / ((target.defence - crackValue) * 5.0f + damage + 1.0f);
    }
    return damage;
}

// Element power, resistance, the counter circle and the damage resistance.
template <class Source>
float Elemental(float damage, EElementType element, const Source& source, const Property& target) {
    // The factors multiply, so their order does not matter beyond rounding. Damage 100 with power
    // 0.2 and resistance 0.1 becomes 108, the 1.3 branch makes it 140.4, and a damage resistance
    // of 0.25 leaves 105.3. A target element matching neither lookup keeps a factor of 1.
    damage *= (1.0f + ElementExtensions::GetPower(element, source)) *
              (1.0f - ElementExtensions::GetResist(element, target));
    const EElementType targetElement = EElementType(target.elementType);
    if (targetElement == ElementUtility::GetCounterElement(element)) {
        damage *= 1.3f;
    } else if (targetElement == ElementUtility::GetCounteredElement(element)) {
        damage *= 0.7f;
    }
    return damage * (1.0f - target.damageResist);
}

}  // namespace

void PropertyUtility::CalculateDamage(EElementType element, const EffectValue& effectValue, float& damage,
                                      const Property& attacker, const Property& target, Random& random,
                                      Ecs::Math::bool4& result) {
    // Both outputs are cleared before the first roll, so the early return of a miss leaves no
    // values from an earlier call.
    result = {};
    damage = 0.0f;
    // Hit rate 1 against dodge 0.3 gives 0.7. The floor of 0.2 holds however high the dodge rate
    // is.
    const float hitChance = AtLeast(attacker.hitRate * (1.0f - target.dodgeRate), 0.2f);
    if (random.NextFloat() >= hitChance) {
        result.x = true;
        return;
    }
    float d = ScaledAmount(element, effectValue, attacker, attacker.maxLife);
    d = Defended(d, attacker.crackValue, target);
    // The roll is drawn even when the chance is 0, as are the block, critical and chaos rolls
    // below. Skipping one would shift the later draws from the same generator.
    if (random.NextFloat() < attacker.preciseChance) {
        // Added after the defence step, so defence does not reduce this bonus, but block, critical
        // and element factors still act on it.
        d += attacker.preciseValue;
        result.z = true;
    }
    const float blockChance = AtLeast(target.blockChance - attacker.wreckChance, 0.0f);
    if (random.NextFloat() < blockChance) {
        // Block takes off a flat amount and leaves at least 1: 30 blocked by 50 becomes 1, which
        // the following factors can still raise.
        d = AtLeast(d - target.blockValue, 1.0f);
        result.w = true;
    }
    if (random.NextFloat() < attacker.damageCritChance) {
        result.y = true;
        // Critical resistance shrinks the whole factor, not just the bonus: effect 0.5 against
        // resistance 0.2 gives 1.5 x 0.8 = 1.2. At resistance 0.4 the factor is 0.9, so the damage
        // stays as it was while the critical flag remains set.
        const float critical = d * ((attacker.critEffect + 1.0f) * (1.0f - target.critResist));
        if (critical > d) {
            d = critical;
        }
    }
    d = Elemental(d, element, attacker, target);
    if (random.NextFloat() < attacker.chaosAtkChance) {
        // An empty or reversed range uses the maximum without a draw, which is why the number of
        // draws varies. Otherwise the roll picks a point in the range: from -0.2 to 0.3, a roll of
        // 0.5 gives 0.05 and a factor of 1.05.
        const float factor =
            attacker.chaosAtkMinAdd >= attacker.chaosAtkMaxAdd
                ? attacker.chaosAtkMaxAdd + 1.0f
                : attacker.chaosAtkMinAdd +
                      random.NextFloat() * (attacker.chaosAtkMaxAdd - attacker.chaosAtkMinAdd) + 1.0f;
        d *= factor;
    }
    d *= attacker.amplifyDamagePercent + 1.0f;
    // A hit that lands deals at least 1, whatever the factors above did, and a result that is not
    // a number also becomes 1. Only a miss reports 0.
    damage = AtLeast(d, 1.0f);
}

void PropertyUtility::CalculateDamage(EElementType element, const EffectValue& effectValue, float& damage,
                                      const BuffProperty& caster, const Property& target, Random&) {
    // Hit, precise, block, critical and chaos steps have no counterpart here, so a buff's damage
    // cannot miss and depends on its inputs alone.
    float d = ScaledAmount(element, effectValue, caster, caster.maxLife);
    d = Defended(d, caster.crackValue, target);
    d = Elemental(d, element, caster, target);
    d *= caster.amplifyDamagePercent + 1.0f;
    damage = AtLeast(d, 1.0f);
}

float PropertyUtility::CalculateDamage(EElementType element, float damageRate, float elementRate,
                                       float abilityRatio, const Property& source) {
    return BaseAmount(element, damageRate, elementRate, abilityRatio, source);
}

float PropertyUtility::CalculateDamage(EElementType element, float damageRate, float elementRate,
                                       float abilityRatio, const BuffProperty& source) {
    return BaseAmount(element, damageRate, elementRate, abilityRatio, source);
}

namespace {

// The life share uses the receiver's maximum life, unlike damage. A life rate of 0.1 on a receiver
// with 2000 life gives 200, a power of 0.25 makes it 250, and an element power of 0.2 makes it
// 300. The caller passes heal power or shield power, the only difference between the two kinds of
// amount.
template <class Source>
float HealAmount(EElementType element, const EffectValue& v, const Source& source, const Property& receiver,
                 float power) {
    const float amount = ScaledAmount(element, v, source, receiver.maxLife) * (power + 1.0f);
    return amount * (ElementExtensions::GetPower(element, source) + 1.0f);
}

}  // namespace

bool PropertyUtility::CalculateHeal(EElementType element, const EffectValue& effectValue, float& heal,
                                    const Property& source, const Property& receiver, Random& random) {
    heal = HealAmount(element, effectValue, source, receiver, source.healPower);
    if (random.NextFloat() < source.healCritChance) {
        // The target's critical resistance plays no part in a heal, so a critical effect of 0.5
        // multiplies it by 1.5 in full.
        heal *= source.critEffect + 1.0f;
        return true;
    }
    return false;
}

void PropertyUtility::CalculateHeal(EElementType element, const EffectValue& effectValue, float& heal,
                                    const BuffProperty& caster, const Property& receiver, Random&) {
    heal = HealAmount(element, effectValue, caster, receiver, caster.healPower);
}

void PropertyUtility::CalculateShield(EElementType element, const EffectValue& effectValue, float& shield,
                                      const Property& source, const Property& receiver, Random&) {
    shield = HealAmount(element, effectValue, source, receiver, source.shieldPower);
}

void PropertyUtility::CalculateShield(EElementType element, const EffectValue& effectValue, float& shield,
                                      const BuffProperty& caster, const Property& receiver, Random&) {
    shield = HealAmount(element, effectValue, caster, receiver, caster.shieldPower);
}

// Uses up shields from the front and carries the remainder on. Damage 120 against shields of 50
// and 100 removes the first, carries 70 over, leaves 30 on the second and does not touch life.
void PropertyUtility::ApplyDamage(float damage, LifeStateComp& life,
                                  const Ecs::DynamicBuffer<ShieldBuffer>& shields) {
    // The length is taken once because removals shrink the buffer. The loop reads index 0 every
    // time, so the count only limits how many shields can be used up.
    const int count = shields.Length();
    for (int i = 0; i < count; ++i) {
        const float rest = shields[0].shieldData.value - damage;
        if (rest < 0.0f) {
            shields.RemoveAt(0);
            damage = -rest;
            continue;
        }
        if (rest == 0.0f) {
            // A shield used up exactly is removed, so no shield of value 0 stays at the front, and
            // life is spared as nothing remains.
            shields.RemoveAt(0);
        } else {
            shields[0].shieldData.value = rest;
        }
        return;
    }
    life.currentLife -= damage;
}

void PropertyUtility::ApplyHeal(float heal, LifeStateComp& life) {
    life.currentLife += heal;
    if (life.currentLife > life.maxLife) {
        life.currentLife = life.maxLife;
    }
}

void PropertyUtility::ApplyRegenEnergy(float points, EnergyComp& energy) {
    energy.point += points;
    // Only the upper end is limited: negative points lower the energy with no floor.
    if (energy.point > energy.maxPoint) {
        energy.point = energy.maxPoint;
    }
}

namespace {

// One addition record's part of a property: its fixed value to `fixed`, its percentage (when the kind
// has one) to `percent`.
void AddValues(const PropertyAdd& add, EPropertyAddType fixedType, EPropertyAddType percentType, float& fixed,
               float& percent) {
    // The fixed kind is read without a check and must be valid, since GetValue raises for a kind
    // outside its range. The percentage kind may be Invalid and is tested first for that reason.
    fixed += PropertyExtensions::GetValue(add, fixedType);
    if (percentType != EPropertyAddType::Invalid)
        percent += PropertyExtensions::GetValue(add, percentType);
}

// The single additions of a fixed kind and of a percentage kind; a multiplying percentage goes to the
// product instead of the sum.
void AddSingles(const Ecs::DynamicBuffer<PropertyAddSingleBuffer>& singles, EPropertyAddType fixedType,
                EPropertyAddType percentType, float& fixed, float& percent, float& product) {
    for (const PropertyAddSingleBuffer& element : singles.AsSpan()) {
        const PropertyAddSingle& single = element.singleProperty;
        if (single.type == uint8_t(fixedType)) {
            fixed += single.value;
        } else if (percentType != EPropertyAddType::Invalid && single.type == uint8_t(percentType)) {
            // Multiplying percentages compound while the others add up: 0.1 and 0.2 give 1.1 x 1.2
            // = 1.32 as multiplying ones and 1.3 as summed ones.
            if (single.multiProp)
                product *= 1.0f + single.value;
            else
                percent += single.value;
        }
    }
}

// The uncapped factor of the absolute energy regeneration percentages of every source.
float AbsEnergyRegenFactor(const Ecs::DynamicBuffer<PropertyAddBuffer>& adds,
                           const Ecs::DynamicBuffer<PropertyAddSingleBuffer>& singles) {
    float sum = 0.0f;
    for (const PropertyAddBuffer& element : adds.AsSpan())
        sum += element.propertyAdd.absEnergyRegenPercent;
    float product = 1.0f;
    float unused = 0.0f;
    // Only percentages matter here, so Invalid stands in for the fixed kind and `unused` takes
    // that output. Without additions the factor is 1.
    AddSingles(singles, EPropertyAddType::Invalid, EPropertyAddType::AbsEnergyRegenPercent, unused, sum,
               product);
    return product * (1.0f + sum);
}

bool IsGrowth(const PropertyAdd& add) {
    return !PropertyUtility::IsUpgradeablePropSystem(EPropertyAddSrcType(add.srcType));
}

}  // namespace

float PropertyUtility::CalculateNormalProperty(EPropertyType type, float rawValue,
                                               const Ecs::DynamicBuffer<PropertyAddBuffer>& adds,
                                               const Ecs::DynamicBuffer<PropertyAddSingleBuffer>& singles) {
    const EPropertyAddType fixedType = PropertyExtensions::GetPropertyAddType(type);
    const EPropertyAddType percentType = PropertyExtensions::GetPercentPropertyAddType(type);
    float fixed = rawValue;
    float percent = 0.0f;
    float product = 1.0f;
    // Additions to element damage as a whole count towards the damage of a single element too, in
    // the same sums as that element's own additions.
    if (ElementUtility::IsElementDamageType(type)) {
        for (const PropertyAddBuffer& element : adds.AsSpan()) {
            fixed += element.propertyAdd.elementDamage;
            percent += element.propertyAdd.elementDamagePercent;
        }
        AddSingles(singles, EPropertyAddType::ElementDamage, EPropertyAddType::ElementDamagePercent, fixed,
                   percent, product);
    }
    for (const PropertyAddBuffer& element : adds.AsSpan())
        AddValues(element.propertyAdd, fixedType, percentType, fixed, percent);
    AddSingles(singles, fixedType, percentType, fixed, percent, product);
    // Raw 100 with 20 fixed, percentages 0.1 and 0.2 and one multiplying 0.5 gives 120 x 1.5 x 1.3
    // = 234.
    float result = fixed * (product * (1.0f + percent));
    if (type == EPropertyType::EnergyRegen) {
        const float most = rawValue * MAX_ENERGY_REGEN_PERCENT;
        // The negated test also replaces a result that is not a number. The absolute percentages
        // come after the cap and can exceed it: raw 10 stops at 15, and a factor of 1.2 then gives
        // 18.
        if (!(result <= most))
            result = most;
        result *= AbsEnergyRegenFactor(adds, singles);
    }
    return result;
}

float PropertyUtility::CalculateUpgradeableProperty(
    EPropertyType type, float baseValue, const Ecs::DynamicBuffer<PropertyAddBuffer>& adds,
    const Ecs::DynamicBuffer<PropertyAddSingleBuffer>& singles) {
    const EPropertyAddType fixedType = PropertyExtensions::GetPropertyAddType(type);
    const EPropertyAddType percentType = PropertyExtensions::GetPercentPropertyAddType(type);
    const bool element = ElementUtility::IsElementDamageType(type);
    float fixed = 0.0f;
    float upgradePercent = 0.0f;
    // Takes only the upgradeable sources; the growth records skipped here are added by the later
    // loops, so a record counts once.
    for (int i = adds.Length() - 1; i >= 0; --i) {
        const PropertyAdd& add = adds[i].propertyAdd;
        if (IsGrowth(add))
            continue;
        AddValues(add, fixedType, percentType, fixed, upgradePercent);
        if (element) {
            fixed += add.elementDamage;
            upgradePercent += add.elementDamagePercent;
        }
    }
    // The fixed additions stay outside the upgrade percentage. Base 100 with 20 fixed and 0.1
    // gives 130; growth of 30 fixed and 0.2 then makes it 160 x 1.2 = 192.
    float result = fixed + baseValue * (1.0f + upgradePercent);
    float percent = 0.0f;
    float product = 1.0f;
    if (element) {
        for (const PropertyAddBuffer& add : adds.AsSpan()) {
            if (IsGrowth(add.propertyAdd)) {
                result += add.propertyAdd.elementDamage;
                percent += add.propertyAdd.elementDamagePercent;
            }
        }
        AddSingles(singles, EPropertyAddType::ElementDamage, EPropertyAddType::ElementDamagePercent, result,
                   percent, product);
    }
    for (const PropertyAddBuffer& add : adds.AsSpan()) {
        if (IsGrowth(add.propertyAdd))
            AddValues(add.propertyAdd, fixedType, percentType, result, percent);
    }
    AddSingles(singles, fixedType, percentType, result, percent, product);
    result *= product * (1.0f + percent);
    if (type == EPropertyType::EnergyRegen)
        result *= AbsEnergyRegenFactor(adds, singles);
    return result;
}

bool PropertyUtility::IsMultiValue(EPropertyAddSrcType, EPropertyAddType) {
    return false;
}

bool PropertyUtility::IsUpgradeablePropSystem(EPropertyAddSrcType srcType) {
    // Defined by exclusion, so a source kind added to the enum counts as upgradeable unless it is
    // listed here.
    return srcType != EPropertyAddSrcType::PropLevelGrow && srcType != EPropertyAddSrcType::StagePropGrow;
}

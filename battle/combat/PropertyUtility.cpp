#include "battle/combat/PropertyUtility.h"

#include <cmath>

#include "battle/combat/ElementExtensions.h"
#include "battle/combat/ElementUtility.h"

namespace {

// NaN fails every comparison, so "below the floor or not a number" is "not at least the floor".
float AtLeast(float value, float floor) {
    return value >= floor ? value : floor;
}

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
    if (v.effectRate > 0.0f || v.elementRate > 0.0f) {
        amount += BaseAmount(element, v.effectRate, v.elementRate, v.abilityRatio, source);
    }
    if (v.maxLifeRate > 0.0f) {
        amount += v.maxLifeRate * maxLife;
    }
    return amount;
}

float Defended(float damage, float crackValue, const Property& target) {
    if (crackValue < target.defence) {
        return damage * damage / ((target.defence - crackValue) * 5.0f + damage + 1.0f);
    }
    return damage;
}

// Element power, resistance, the counter circle and the damage resistance.
template <class Source>
float Elemental(float damage, EElementType element, const Source& source, const Property& target) {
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
    result = {};
    damage = 0.0f;
    const float hitChance = AtLeast(attacker.hitRate * (1.0f - target.dodgeRate), 0.2f);
    if (random.NextFloat() >= hitChance) {
        result.x = true;
        return;
    }
    float d = ScaledAmount(element, effectValue, attacker, attacker.maxLife);
    d = Defended(d, attacker.crackValue, target);
    if (random.NextFloat() < attacker.preciseChance) {
        d += attacker.preciseValue;
        result.z = true;
    }
    const float blockChance = AtLeast(target.blockChance - attacker.wreckChance, 0.0f);
    if (random.NextFloat() < blockChance) {
        d = AtLeast(d - target.blockValue, 1.0f);
        result.w = true;
    }
    if (random.NextFloat() < attacker.damageCritChance) {
        result.y = true;
        const float critical = d * ((attacker.critEffect + 1.0f) * (1.0f - target.critResist));
        if (critical > d) {
            d = critical;
        }
    }
    d = Elemental(d, element, attacker, target);
    if (random.NextFloat() < attacker.chaosAtkChance) {
        const float factor =
            attacker.chaosAtkMinAdd >= attacker.chaosAtkMaxAdd
                ? attacker.chaosAtkMaxAdd + 1.0f
                : attacker.chaosAtkMinAdd +
                      random.NextFloat() * (attacker.chaosAtkMaxAdd - attacker.chaosAtkMinAdd) + 1.0f;
        d *= factor;
    }
    d *= attacker.amplifyDamagePercent + 1.0f;
    damage = AtLeast(d, 1.0f);
}

void PropertyUtility::CalculateDamage(EElementType element, const EffectValue& effectValue, float& damage,
                                      const BuffProperty& caster, const Property& target, Random&) {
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

void PropertyUtility::ApplyDamage(float damage, LifeStateComp& life,
                                  const Ecs::DynamicBuffer<ShieldBuffer>& shields) {
    const int count = shields.Length();
    for (int i = 0; i < count; ++i) {
        const float rest = shields[0].shieldData.value - damage;
        if (rest < 0.0f) {
            shields.RemoveAt(0);
            damage = -rest;
            continue;
        }
        if (rest == 0.0f) {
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
    if (energy.point > energy.maxPoint) {
        energy.point = energy.maxPoint;
    }
}

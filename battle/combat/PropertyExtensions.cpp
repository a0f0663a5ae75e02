/*
 * Gives access to the fields of Property and PropertyAdd by enum value, and sums additions on top
 * of that. Two tables of member pointers map a kind to its field, and a third links each property
 * kind to its fixed addition kind. Range checks come before the table lookups by kind, and a kind
 * outside the range throws an ArgumentException. The summing functions change the record passed in
 * and return a copy of it. No state is kept between calls.
 */
#include "battle/combat/PropertyExtensions.h"

#include <string>
#include <string_view>

#include "platform/runtime/Errors.h"

namespace {

// Position is the enum value minus 2, so the order must follow EPropertyType exactly: MaxLife (2)
// is entry 0 and the last kind (56) is entry 54. A field inserted or moved here without the same
// change in the enum would silently redirect every kind after it.
constexpr float Property::*kPropertyFields[] = {
    &Property::maxLife,
    &Property::lifeRegen,
    &Property::healWhenCrit,
    &Property::healWhenDodge,
    &Property::healWhenHit,
    &Property::healWhenBlock,
    &Property::healWhenPrecise,
    &Property::maxEnergy,
    &Property::energyRegen,
    &Property::attackDamage,
    &Property::abilityPower,
    &Property::defence,
    &Property::damageResist,
    &Property::debuffTough,
    &Property::debuffResist,
    &Property::healPower,
    &Property::attackSpeedPower,
    &Property::abilityCooldownPower,
    &Property::shieldPower,
    &Property::elementDamage_Water,
    &Property::elementDamage_Fire,
    &Property::elementDamage_Storm,
    &Property::elementDamage_Light,
    &Property::elementDamage_Dark,
    &Property::elementPower_Water,
    &Property::elementPower_Fire,
    &Property::elementPower_Storm,
    &Property::elementPower_Light,
    &Property::elementPower_Dark,
    &Property::elementResist_Water,
    &Property::elementResist_Fire,
    &Property::elementResist_Storm,
    &Property::elementResist_Light,
    &Property::elementResist_Dark,
    &Property::damageCritChance,
    &Property::healCritChance,
    &Property::critEffect,
    &Property::critResist,
    &Property::wreckChance,
    &Property::blockChance,
    &Property::blockValue,
    &Property::crackValue,
    &Property::preciseChance,
    &Property::preciseValue,
    &Property::chaosAtkChance,
    &Property::chaosAtkMinAdd,
    &Property::chaosAtkMaxAdd,
    &Property::hitRate,
    &Property::dodgeRate,
    &Property::speed,
    &Property::summonDurationPower,
    &Property::linkageAreaScalePower,
    &Property::amplifyDamagePercent,
    &Property::absAttackSpeedPower,
    &Property::absEnergyRegenPercent,
};
// Position is the enum value minus 1, in the order of EPropertyAddType. AddProperty and Reset also
// walk this table, so a float field left out of it would be neither summed nor cleared. The source
// type is not a float field and is not listed, hence both leave it alone.
constexpr float PropertyAdd::*kPropertyAddFields[] = {
    &PropertyAdd::maxLife,
    &PropertyAdd::maxLifePercent,
    &PropertyAdd::lifeRegen,
    &PropertyAdd::healWhenCrit,
    &PropertyAdd::healWhenDodge,
    &PropertyAdd::healWhenHit,
    &PropertyAdd::healWhenBlock,
    &PropertyAdd::healWhenPrecise,
    &PropertyAdd::maxEnergy,
    &PropertyAdd::energyRegen,
    &PropertyAdd::energyRegenPercent,
    &PropertyAdd::attackDamage,
    &PropertyAdd::attackDamagePercent,
    &PropertyAdd::abilityPower,
    &PropertyAdd::defence,
    &PropertyAdd::defencePercent,
    &PropertyAdd::damageResist,
    &PropertyAdd::debuffTough,
    &PropertyAdd::debuffResist,
    &PropertyAdd::healPower,
    &PropertyAdd::attackSpeedPower,
    &PropertyAdd::abilityCooldownPower,
    &PropertyAdd::shieldPower,
    &PropertyAdd::elementDamage_Water,
    &PropertyAdd::elementDamage_WaterPercent,
    &PropertyAdd::elementDamage_Fire,
    &PropertyAdd::elementDamage_FirePercent,
    &PropertyAdd::elementDamage_Storm,
    &PropertyAdd::elementDamage_StormPercent,
    &PropertyAdd::elementDamage_Light,
    &PropertyAdd::elementDamage_LightPercent,
    &PropertyAdd::elementDamage_Dark,
    &PropertyAdd::elementDamage_DarkPercent,
    &PropertyAdd::elementPower_Water,
    &PropertyAdd::elementPower_Fire,
    &PropertyAdd::elementPower_Storm,
    &PropertyAdd::elementPower_Light,
    &PropertyAdd::elementPower_Dark,
    &PropertyAdd::elementResist_Water,
    &PropertyAdd::elementResist_Fire,
    &PropertyAdd::elementResist_Storm,
    &PropertyAdd::elementResist_Light,
    &PropertyAdd::elementResist_Dark,
    &PropertyAdd::elementDamage,
    &PropertyAdd::elementDamagePercent,
    &PropertyAdd::damageCritChance,
    &PropertyAdd::healCritChance,
    &PropertyAdd::critEffect,
    &PropertyAdd::critResist,
    &PropertyAdd::wreckChance,
    &PropertyAdd::blockChance,
    &PropertyAdd::blockValue,
    &PropertyAdd::crackValue,
    &PropertyAdd::preciseChance,
    &PropertyAdd::preciseValue,
    &PropertyAdd::chaosAtkChance,
    &PropertyAdd::chaosAtkMinAdd,
    &PropertyAdd::chaosAtkMaxAdd,
    &PropertyAdd::hitRate,
    &PropertyAdd::dodgeRate,
    &PropertyAdd::speed,
    &PropertyAdd::speedPercent,
    &PropertyAdd::summonDurationPower,
    &PropertyAdd::linkageAreaScalePower,
    &PropertyAdd::amplifyDamagePercent,
    &PropertyAdd::absAttackSpeedPower,
    &PropertyAdd::absEnergyRegenPercent,
    &PropertyAdd::randomElementDamage,
    &PropertyAdd::randomElementDamagePercent,
};
// The fixed addition kind of each property kind from MaxLife 2 on.
constexpr uint8_t kFixedAddTypes[] = {1,  3,  4,  5,  6,  7,  8,  9,  10, 12, 14, 15, 17, 18,
                                      19, 20, 21, 22, 23, 24, 26, 28, 30, 32, 34, 35, 36, 37,
                                      38, 39, 40, 41, 42, 43, 46, 47, 48, 49, 50, 51, 52, 53,
                                      54, 55, 56, 57, 58, 59, 60, 61, 63, 64, 65, 66, 67};

// Shared failure path of the checked lookups. The message holds the operation, the enum's name and
// the value, given as a number when EnumName has no name for it. Being noreturn, it can end a
// function that has a return value.
template <class E>
[[noreturn]] void Unknown(const char* operation, const char* kind, E value) {
    const std::string_view name = EnumName(value);
    throw Runtime::ArgumentException(std::string(operation) + " " + kind + " 未知参数: " +
                                     (name.empty() ? std::to_string(int(value)) : std::string(name)));
}

// Accepts exactly the kinds that have an entry in kPropertyFields and kFixedAddTypes, so
// subtracting 2 after this check cannot leave either table.
bool IsProperty(EPropertyType type) {
    return uint8_t(type) >= uint8_t(EPropertyType::MaxLife) &&
           uint8_t(type) <= uint8_t(EPropertyType::AbsEnergyRegenPercent);
}

// The same guard for kPropertyAddFields, where 1 is subtracted; values below MaxLife would
// otherwise wrap or miss the table.
bool IsAddition(EPropertyAddType type) {
    return uint8_t(type) >= uint8_t(EPropertyAddType::MaxLife) &&
           uint8_t(type) <= uint8_t(EPropertyAddType::RandomElementDamagePercent);
}

}  // namespace

float PropertyExtensions::GetValue(const Property& property, EPropertyType type) {
    if (!IsProperty(type)) {
        Unknown("GetValue", "EPropertyType", type);
    }
    // The subtraction is done in int after promotion, and the check above has ruled out a negative
    // index.
    return property.*kPropertyFields[uint8_t(type) - 2];
}

// The reference points into the caller's record, so it is valid only as long as that record is.
// The property rebuild writes its capped results through it.
float& PropertyExtensions::GetValueRef(Property& property, EPropertyType type) {
    if (!IsProperty(type)) {
        Unknown("GetValueRef", "EPropertyType", type);
    }
    return property.*kPropertyFields[uint8_t(type) - 2];
}

// Reads a single addition field; fixed and percent kinds are separate fields and are not combined
// here.
float PropertyExtensions::GetValue(const PropertyAdd& add, EPropertyAddType type) {
    if (!IsAddition(type)) {
        Unknown("GetValue", "EPropertyAddType", type);
    }
    return add.*kPropertyAddFields[uint8_t(type) - 1];
}

// The summing functions below go through this check, so an entry with an unknown kind throws
// before anything is added.
float& PropertyExtensions::GetValueRef(PropertyAdd& add, EPropertyAddType type) {
    if (!IsAddition(type)) {
        Unknown("GetValueRef", "EPropertyAddType", type);
    }
    return add.*kPropertyAddFields[uint8_t(type) - 1];
}

// Gives the flat addition kind of a property, which is also the key the rebuild uses to find
// upgraded base values. For MaxLife, value 2, entry 0 yields addition kind 1.
EPropertyAddType PropertyExtensions::GetPropertyAddType(EPropertyType type) {
    if (!IsProperty(type)) {
        Unknown("GetPropertyAddType", "EPropertyType", type);
    }
    return EPropertyAddType(kFixedAddTypes[uint8_t(type) - 2]);
}

// Only the ten properties listed have a percent addition. Any other value, even one outside the
// enum's range, gives Invalid and not an exception, so callers have to test for it before using
// the result.
EPropertyAddType PropertyExtensions::GetPercentPropertyAddType(EPropertyType type) {
    switch (type) {
        case EPropertyType::MaxLife:
            return EPropertyAddType::MaxLifePercent;
        case EPropertyType::EnergyRegen:
            return EPropertyAddType::EnergyRegenPercent;
        case EPropertyType::AttackDamage:
            return EPropertyAddType::AttackDamagePercent;
        case EPropertyType::Defence:
            return EPropertyAddType::DefencePercent;
        case EPropertyType::ElementDamage_Water:
            return EPropertyAddType::ElementDamage_WaterPercent;
        case EPropertyType::ElementDamage_Fire:
            return EPropertyAddType::ElementDamage_FirePercent;
        case EPropertyType::ElementDamage_Storm:
            return EPropertyAddType::ElementDamage_StormPercent;
        case EPropertyType::ElementDamage_Light:
            return EPropertyAddType::ElementDamage_LightPercent;
        case EPropertyType::ElementDamage_Dark:
            return EPropertyAddType::ElementDamage_DarkPercent;
        case EPropertyType::Speed:
            return EPropertyAddType::SpeedPercent;
        default:
            return EPropertyAddType::Invalid;
    }
}

// Inverse of GetPropertyAddType, found by searching the table. Its entries are all different, so
// at most one property matches.
EPropertyType PropertyExtensions::GetPropertyType(EPropertyAddType type) {
    for (uint8_t property = 2; property <= 56; ++property) {
        if (kFixedAddTypes[property - 2] == uint8_t(type)) {
            return EPropertyType(property);
        }
    }
    // Reached by kinds that are no property's fixed addition. MaxLifePercent, for instance, has no
    // entry in the table and throws instead of mapping back to MaxLife.
    Unknown("GetPropertyType", "EPropertyAddType", type);
}

// Searches from the end, so with duplicate sources the most recently appended one is found. An
// empty buffer or an absent source gives -1, which callers must test before indexing.
int PropertyExtensions::IndexOf(const Ecs::DynamicBuffer<PropertyAddBuffer>& buffer, uint8_t srcType) {
    for (int i = buffer.Length() - 1; i >= 0; --i) {
        if (buffer[i].propertyAdd.srcType == srcType) {
            return i;
        }
    }
    return -1;
}

// Source type and id must both match, since one source type can hold several singles with
// different ids.
int PropertyExtensions::IndexOf(const Ecs::DynamicBuffer<PropertyAddSingleBuffer>& buffer, uint8_t srcType,
                                int32_t id) {
    for (int i = buffer.Length() - 1; i >= 0; --i) {
        const PropertyAddSingle& single = buffer[i].singleProperty;
        if (single.srcType == srcType && single.id == id) {
            return i;
        }
    }
    return -1;
}

// The sum is made in place through the reference; the returned value is a separate copy, and
// changing it does not affect the record. The kind is stored as a plain number and is checked only
// when GetValueRef receives it.
PropertyAdd PropertyExtensions::AddProperty(PropertyAdd& add, const PropertyAddSingle& single) {
    GetValueRef(add, EPropertyAddType(single.type)) += single.value;
    return add;
}

// Same in-place sum for the entry type without a source or id, as used for upgrades and growth.
PropertyAdd PropertyExtensions::AddProperty(PropertyAdd& add, const SimplePropertyAddSingle& single) {
    GetValueRef(add, EPropertyAddType(single.type)) += single.value;
    return add;
}

PropertyAdd PropertyExtensions::AddProperty(PropertyAdd& add, uint32_t level,
                                            const SimplePropertyAddSingle& single) {
    // The level multiplies the value before the sum, so level 4 with 1.5 adds 6. Level 0 adds
    // nothing but still rejects an unknown kind.
    GetValueRef(add, EPropertyAddType(single.type)) += float(level) * single.value;
    return add;
}

// Adds field by field, percent and random-element fields included. The source type of the
// receiving record stays, so item or team bonuses can be gathered into one element without
// changing what it is labelled as.
PropertyAdd PropertyExtensions::AddProperty(PropertyAdd& add, const PropertyAdd& other) {
    for (float PropertyAdd::*field : kPropertyAddFields) {
        add.*field += other.*field;
    }
    return add;
}

// Clears the numbers but not the source type. The property rebuild relies on this when it reuses a
// buffer element, as the element would otherwise no longer be found by its source.
PropertyAdd PropertyExtensions::Reset(PropertyAdd& add) {
    for (float PropertyAdd::*field : kPropertyAddFields) {
        add.*field = 0.0f;
    }
    return add;
}

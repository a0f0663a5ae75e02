#pragma once

#include <cstdint>

#include "platform/ecs/Blob.h"

// A unit's element and 55 property values. The field order is the record's own, not the order of the
// property kinds: absEnergyRegenPercent follows energyRegen and absAttackSpeedPower follows
// attackSpeedPower.
struct Property {
    uint8_t elementType = 0;  // EElementType
    float maxLife = 0.0f, lifeRegen = 0.0f, healWhenCrit = 0.0f, healWhenDodge = 0.0f;
    float healWhenHit = 0.0f, healWhenBlock = 0.0f, healWhenPrecise = 0.0f, maxEnergy = 0.0f;
    float energyRegen = 0.0f, absEnergyRegenPercent = 0.0f, attackDamage = 0.0f, abilityPower = 0.0f;
    float defence = 0.0f, damageResist = 0.0f, debuffTough = 0.0f, debuffResist = 0.0f;
    float healPower = 0.0f, attackSpeedPower = 0.0f, absAttackSpeedPower = 0.0f, abilityCooldownPower = 0.0f;
    float shieldPower = 0.0f, elementDamage_Water = 0.0f, elementDamage_Fire = 0.0f,
          elementDamage_Storm = 0.0f;
    float elementDamage_Light = 0.0f, elementDamage_Dark = 0.0f, elementPower_Water = 0.0f,
          elementPower_Fire = 0.0f;
    float elementPower_Storm = 0.0f, elementPower_Light = 0.0f, elementPower_Dark = 0.0f,
          elementResist_Water = 0.0f;
    float elementResist_Fire = 0.0f, elementResist_Storm = 0.0f, elementResist_Light = 0.0f,
          elementResist_Dark = 0.0f;
    float damageCritChance = 0.0f, healCritChance = 0.0f, critEffect = 0.0f, critResist = 0.0f;
    float wreckChance = 0.0f, blockChance = 0.0f, blockValue = 0.0f, crackValue = 0.0f;
    float preciseChance = 0.0f, preciseValue = 0.0f, chaosAtkChance = 0.0f, chaosAtkMinAdd = 0.0f;
    float chaosAtkMaxAdd = 0.0f, hitRate = 0.0f, dodgeRate = 0.0f, speed = 0.0f;
    float summonDurationPower = 0.0f, linkageAreaScalePower = 0.0f, amplifyDamagePercent = 0.0f;
};

// A unit's base record (shared by every unit of its kind) and its rebuilt final values.
struct PropertyComp {
    Ecs::BlobRef<Property> rawPropertyRef;
    Property finalProperty;
};

// One source system's additions to a unit's properties: the source, then one value per addition kind
// 1 to 69 in the record's order.
struct PropertyAdd {
    uint8_t srcType = 0;  // EPropertyAddSrcType
    float maxLife = 0.0f, maxLifePercent = 0.0f, lifeRegen = 0.0f, healWhenCrit = 0.0f;
    float healWhenDodge = 0.0f, healWhenHit = 0.0f, healWhenBlock = 0.0f, healWhenPrecise = 0.0f;
    float maxEnergy = 0.0f, energyRegen = 0.0f, energyRegenPercent = 0.0f, absEnergyRegenPercent = 0.0f;
    float attackDamage = 0.0f, attackDamagePercent = 0.0f, abilityPower = 0.0f, defence = 0.0f;
    float defencePercent = 0.0f, damageResist = 0.0f, debuffTough = 0.0f, debuffResist = 0.0f;
    float healPower = 0.0f, attackSpeedPower = 0.0f, absAttackSpeedPower = 0.0f, abilityCooldownPower = 0.0f;
    float shieldPower = 0.0f, elementDamage_Water = 0.0f, elementDamage_WaterPercent = 0.0f,
          elementDamage_Fire = 0.0f;
    float elementDamage_FirePercent = 0.0f, elementDamage_Storm = 0.0f, elementDamage_StormPercent = 0.0f,
          elementDamage_Light = 0.0f;
    float elementDamage_LightPercent = 0.0f, elementDamage_Dark = 0.0f, elementDamage_DarkPercent = 0.0f,
          elementPower_Water = 0.0f;
    float elementPower_Fire = 0.0f, elementPower_Storm = 0.0f, elementPower_Light = 0.0f,
          elementPower_Dark = 0.0f;
    float elementResist_Water = 0.0f, elementResist_Fire = 0.0f, elementResist_Storm = 0.0f,
          elementResist_Light = 0.0f;
    float elementResist_Dark = 0.0f, elementDamage = 0.0f, elementDamagePercent = 0.0f,
          damageCritChance = 0.0f;
    float healCritChance = 0.0f, critEffect = 0.0f, critResist = 0.0f, wreckChance = 0.0f;
    float blockChance = 0.0f, blockValue = 0.0f, crackValue = 0.0f, preciseChance = 0.0f;
    float preciseValue = 0.0f, chaosAtkChance = 0.0f, chaosAtkMinAdd = 0.0f, chaosAtkMaxAdd = 0.0f;
    float hitRate = 0.0f, dodgeRate = 0.0f, speed = 0.0f, speedPercent = 0.0f;
    float summonDurationPower = 0.0f, linkageAreaScalePower = 0.0f, amplifyDamagePercent = 0.0f,
          randomElementDamage = 0.0f;
    float randomElementDamagePercent = 0.0f;
};

enum class EPropertyAddSingleSrcType : uint8_t { Captain = 0, Buff = 1, Linkage = 2, Gm = 255 };

// One addition from one buff, linkage effect, captain bonus or game-master source.
struct PropertyAddSingle {
    uint8_t srcType = 0;  // EPropertyAddSingleSrcType
    int32_t id = 0;
    uint8_t type = 0;  // EPropertyAddType
    float value = 0.0f;
    bool multiProp = false;
};

// An addition without a source.
struct SimplePropertyAddSingle {
    uint8_t type = 0;  // EPropertyAddType
    float value = 0.0f;
};

#pragma once

#include <cstdint>

#include "battle/world/CombatRecords.h"
#include "battle/world/Property.h"
#include "battle/world/SourceData.h"
#include "platform/ecs/Blob.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"

// A unit's fighting state: life, energy, negative effects, shields, properties and their bonus
// sources, abilities, buffs, items, remembered entities, kept numbers and the death prevention.

struct ItemSetting;

struct LifeStateComp {
    float maxLife = 0.0f;
    float currentLife = 0.0f;
};

struct EnergyComp {
    float point = 0.0f;
    float maxPoint = 0.0f;
};

// Each mask counts the active effects of its kind.
struct NegativeEffectComp {
    bool isSlowed = false;
    uint8_t silentMask = 0;
    uint8_t stunMask = 0;
    uint8_t tauntMask = 0;
    uint8_t tieMask = 0;
    Ecs::Entity tauntSrcEntity;

    // Silence and taunt do not stop movement.
    bool CanMove() const { return stunMask == 0 && tieMask == 0; }
};

enum class EShieldAddSrcType : uint8_t { Ability = 0, Buff = 1, Item = 2 };

struct ShieldData {
    int32_t id = 0;
    uint8_t srcType = 0;  // EShieldAddSrcType
    float value = 0.0f;
};

// Damage is taken from element 0 first.
struct ShieldBuffer {
    ShieldData shieldData;
};

struct PropertyAddBuffer {
    PropertyAdd propertyAdd;
};

struct PropertyAddSingleBuffer {
    PropertyAddSingle singleProperty;
};

struct AbilityBuffer {
    AbilityInstance abilityInstance;
};

struct BuffBuffer {
    BuffInstance buffInstance;
};

struct ItemInstance {
    Ecs::BlobRef<ItemSetting> settingRef;
    uint64_t uid = 0;
    PropertyAdd property;
    bool isBeginEquip = false;
    bool isDead = false;
    bool isBeginUnequip = false;
    Ecs::Math::int2 tempInt2Params;
    Ecs::Math::float2 tempFloat2Params;
};

struct ItemBuffer {
    ItemInstance itemInstance;
};

enum class EStorageDirectSrcType : uint8_t {
    Buff = 0,
    Ability = 1,
    DurativeDamage = 2,
    DurativeHeal = 3,
    DurativeBuff = 4,
    Linkage = 5
};

enum class EStorageUseType : uint8_t {
    LivingProof = 0,
    StoreHitsEntity = 1,
    StoreTrigger = 2,
    CacheEntity = 3
};

struct StorageData {
    SourceData srcData;
    Ecs::Entity entity;
    uint8_t directSrcType = 0;  // EStorageDirectSrcType
    int32_t directId = 0;
    uint8_t useType = 0;  // EStorageUseType
};

struct EntityStorageBuffer {
    StorageData storageData;
};

struct FloatData {
    SourceData srcData;
    float value = 0.0f;
};

struct FloatDataBuffer {
    FloatData floatData;
};

// Its countdown runs on the plain frame time, also while paused.
struct AvoidDieComp {
    int32_t abilityId = 0;
    uint8_t index = 0;
    Ecs::Entity srcEntity;
    Ecs::Entity victimEntity;
    float healPoint = 0.0f;
    uint8_t elementType = 0;
    float remainingTime = 0.0f;
};

#pragma once

#include <cstdint>

#include "battle/world/BattleEnums.h"
#include "battle/world/Property.h"
#include "platform/ecs/Blob.h"

// The immutable settings records built from the tables at battle entry (CoreData). Each is one block of
// plain values whose arrays live in the same store, so jobs read them through a plain reference.

struct AbilitySpellData {
    EAbilitySpellTarget target{};
    EAbilitySpellCondition condition{};
};

// One level's parameters of an ability or a linkage effect.
struct AbilityParams {
    Ecs::BlobArray<bool> boolParams;
    Ecs::BlobArray<int32_t> intParams;
    Ecs::BlobArray<float> floatParams;
    Ecs::BlobArray<int32_t> prefabIdParams;  // template ids
};

struct AbilitySetting {
    int32_t id = 0;
    int32_t animNameId = 0;
    float beginSpellTime = 0.0f;
    float endSpellTime = 0.0f;
    float cooldown = 0.0f;
    float costEnergy = 0.0f;
    uint8_t abilityType = 0;  // EAbilityType
    bool isPassive = false;
    bool isDurativeSpell = false;
    bool canMoveWhenSpell = false;
    bool canInterruptWhenMove = false;
    float spellRange = 0.0f;
    Ecs::BlobArray<AbilitySpellData> priorityCheckArr;
    uint8_t abilityActType = 0;  // EAbilityActType flags
    EAbilityTemplateType abilityTemplate{};
    Ecs::BlobArray<AbilityParams> paramsEachLevel;
};

struct BuffSetting {
    int32_t id = 0;
    EBuffEffect buffEffect{};
    float duration = 0.0f;
    float triggerInterval = 0.0f;
    bool resetTrigger = false;
    bool resetTriggerTimer = false;
    bool resetDurationTimer = false;
    bool tauntSrcEntity = false;
    int32_t effectId = 0;
    bool isDebuff = false;
    Ecs::BlobArray<PropertyAddSingle> addProperties;
};

struct ItemSetting {
    int32_t id = 0;
    EElementType elementType{};
    EItemAbilityType abilityTemplate{};
    Ecs::BlobArray<int32_t> intParams;
    Ecs::BlobArray<float> floatParams;
    Ecs::BlobArray<int32_t> prefabIdParams;
};

struct LinkageEffectSetting {
    int32_t id = 0;
    Ecs::BlobArray<AbilityParams> paramsEachLevel;
};

struct RoleConfig {
    Ecs::BlobArray<SimplePropertyAddSingle> growthProperties;
    float fightRadius = 0.0f;
    float attackRange = 0.0f;
    float FAPMaxDistance = 0.0f;
    float FAPBackDistance = 0.0f;
};

// An authored curve sampled at size + 1 evenly spaced positions from 0 to 1.
struct BlobCurveData {
    int32_t size = 0;  // intervals
    Ecs::BlobArray<float> array;

    // The sample at or below the position; positions outside 0..1 give the first or last sample.
    float Evaluate(float percent) const {
        // A float-to-int conversion out of range is undefined; clamp in float first.
        const float scaled = float(size) * percent;
        if (!(scaled > 0.0f)) {
            return array[0];
        }
        if (scaled >= float(size)) {
            return array[size];
        }
        return array[int32_t(scaled)];
    }
};

#pragma once

#include <cstdint>

#include "battle/world/ShapeComp.h"
#include "battle/world/SourceData.h"
#include "platform/ecs/Blob.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"

// The layouts of the combat and ability records that components and buffers of the battle carry. What
// is done with them belongs to the combat rules and the ability runtime.

struct AbilitySetting;
struct BuffSetting;

// The scaling of one damage, heal or shield effect.
struct EffectValue {
    float effectRate = 0.0f;
    float elementRate = 0.0f;
    float abilityRatio = 0.0f;
    float maxLifeRate = 0.0f;

    EffectValue() = default;
    EffectValue(float effect, float element, float ratio) : EffectValue(effect, element, ratio, 0.0f) {}
    EffectValue(float effect, float element, float ratio, float maxLife)
        : effectRate(effect), elementRate(element), abilityRatio(ratio), maxLifeRate(maxLife) {}
};

// The caster's final values that a buff keeps.
struct BuffProperty {
    float maxLife = 0.0f, attackDamage = 0.0f, abilityPower = 0.0f, healPower = 0.0f, shieldPower = 0.0f;
    float crackValue = 0.0f;
    float elementDamage_Water = 0.0f, elementDamage_Fire = 0.0f, elementDamage_Storm = 0.0f;
    float elementDamage_Light = 0.0f, elementDamage_Dark = 0.0f;
    float elementPower_Water = 0.0f, elementPower_Fire = 0.0f, elementPower_Storm = 0.0f;
    float elementPower_Light = 0.0f, elementPower_Dark = 0.0f;
    float amplifyDamagePercent = 0.0f;
};

// One active buff on a unit.
struct BuffInstance {
    Ecs::BlobRef<BuffSetting> settingRef;
    bool isInited = false;
    bool isInterrupt = false;
    bool waitForDestroy = false;
    Ecs::Entity buffSrc;
    float durationTimer = 0.0f;
    float triggerTimer = 0.0f;
    bool isTriggered = false;
    bool isSilent = false;
    bool isStun = false;
    bool isTaunt = false;
    bool isTie = false;
    bool createdEffect = false;
    BuffProperty property;
    uint8_t elementType = 0;
    EffectValue effectValue;
    SourceData srcData;
};

// One effect to apply later or elsewhere.
struct ActionData {
    enum class ETargetType : uint8_t { Owner = 0, EventTarget = 1, Friend = 2, Enemy = 3 };
    enum class EActionType : uint8_t { Heal = 0, Damage = 1, Buff = 2 };

    uint8_t targetType = 0;  // ETargetType
    uint8_t type = 0;        // EActionType
    bool isBurst = false;
    bool isSlash = false;
    ShapeComp effectShape;
    uint8_t elementType = 0;
    EffectValue effectValue;
    int32_t buffId = 0;
    int32_t effectId = 0;
};

enum class EDurativeStopMode : uint8_t { Resident = 0, FixedTime = 1, Once = 2, FixedCount = 3 };

// One queued or repeating action of a summon or zone.
struct DurativeActionData {
    bool _inited = false;  // "__inited"; C++ reserves double underscores
    bool completed = false;
    int32_t triggerCount = 0;
    bool isTrigger = false;
    uint8_t stopMode = 0;  // EDurativeStopMode
    int32_t hitCount = 0;
    float duration = 0.0f;
    float delay = 0.0f;
    bool once = false;
    float interval = 0.0f;
    float chanceToDo = 0.0f;
    bool detectOnly = false;
    ActionData actionData;
    SourceData srcData;
};

// The runtime record of one ability of a unit.
struct AbilityInstance {
    enum class State : uint8_t { Idle = 0, BeginSpell = 1, Spelling = 2 };

    Ecs::BlobRef<AbilitySetting> settingRef;
    uint8_t level = 0;
    bool isInit = false;
    bool isDestroy = false;
    bool isBeginSpell = false;
    bool isEnterSpelling = false;
    bool isExitSpelling = false;
    bool isInterrupt = false;
    bool isDead = false;
    bool finishAbility = false;
    bool interruptAbility = false;
    uint8_t state = 0;  // State
    float stateTimer = 0.0f;
    float currentCooldown = 0.0f;
    Ecs::Math::float2 aimPos;
    Ecs::Entity aimTarget;
    Ecs::Math::bool2 tempBool2Params;
    Ecs::Math::int2 tempInt2Params;
    Ecs::Math::float4 tempFloat4Params;
};

#pragma once

#include <cstdint>

#include "battle/world/BattleEnums.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/ShapeComp.h"
#include "battle/world/SourceData.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/TypeSet.h"

// Summons and projectiles (their life, the actions they carry, what they do on arrival or at their
// end), forced movement zones, and the linkage side: domains, triggers, updaters and enchantments.

// The end takes three steps of the summon upkeep: waitForDestroy, then isDestroy, then destruction.
struct SummonData {
    float timer = 0.0f;
    bool isDerivant = false;
    bool _inited = false;     // "__inited"; C++ reserves double underscores
    bool _destroyed = false;  // "__destroyed"
    bool isDestroy = false;
    bool waitForDestroy = false;
    float duration = 0.0f;  // 0 or less: unlimited
    bool destroyOnHit = false;
    bool destroyOnFixHitEnd = false;

    // Keeps the settings and the age, clears the run state.
    SummonData Clone() const {
        SummonData copy;
        copy.timer = timer;
        copy.isDerivant = isDerivant;
        copy.duration = duration;
        copy.destroyOnHit = destroyOnHit;
        copy.destroyOnFixHitEnd = destroyOnFixHitEnd;
        return copy;
    }
    void Destroy() { waitForDestroy = true; }
};

struct FixedTimeLifeComp {
    float currentTime = 0.0f;
    float time = 0.0f;
};

struct DurativeActionBuffer {
    DurativeActionData durativeActionData;
};

struct ActionDataAfterDestroy {
    SourceData srcData;
    ActionData actionData;
};

struct ActionAfterDestroyBuffer {
    ActionDataAfterDestroy destroyActionData;
};

struct ActionDataAfterLockTrace {
    SourceData srcData;
    ActionData actionData;
};

// Taken last to first on arrival.
struct ActionAfterLockTraceBuffer {
    ActionDataAfterLockTrace traceActionData;
};

struct DamageWhenNoInjectAfterTraceComp {
    SourceData srcData;
    ShapeComp effectShape;
    uint8_t elementType = 0;
    EffectValue effectValue;
    int32_t effectId = 0;
};

struct LinkageEffectUpdateComp {
    int32_t linkageId = 0;
    int32_t linkageLevel = 0;  // the parameter level; every updater carries 0
    EElementType elementType{};
    EDomainType domainType{};
    ELinkageTriggerType triggerType{};
    Ecs::Entity domain;
    Ecs::Math::float2 domainPos;
    Ecs::Entity trigger;
    Ecs::Math::float2 triggerPos;
    float timer = 0.0f;
    Ecs::Math::bool2 tempBool2Params;
    Ecs::Math::int2 tempInt2Params;
    Ecs::Math::float4 tempFloat4Params;
    bool isCompleted = false;

    // The updater tick destroys a completed updater at its next tick.
    void Destroy() { isCompleted = true; }
};

struct AddBuffAndAddLinkageEffectUpdaterWhenIsAddAfterTraceComp {
    bool simpleBuff = false;
    int32_t buffId = 0;
    int32_t effectId = 0;
    EffectValue effectValue;
    uint8_t elementType = 0;
    SourceData srcData;
    Ecs::Archetype linkageEffectUpdaterArchetype;
    LinkageEffectUpdateComp updateComp;
};

// A moving summon that turns back once when its durative actions reach their duration.
struct TurnBackAndClearDamageWhenEndComp {};

struct DurativeAttractComp {
    bool completed = false;
    float timer = 0.0f;
    float duration = 0.0f;
    uint8_t stopMode = 0;  // EDurativeStopMode
    ShapeComp effectShape;
    bool isSpiral = false;
    bool isLine = false;
    bool isSlowAttract = false;
    float speed = 0.0f;
};

struct DurativeRepelComp {
    bool completed = false;
    float timer = 0.0f;
    float duration = 0.0f;
    uint8_t stopMode = 0;  // EDurativeStopMode
    ShapeComp effectShape;
    float speed = 0.0f;
};

struct AutoUpScaleDurativeActionComp {
    float delay = 0.0f;
    float scaleUpSpeed = 0.0f;
    float maxScaleUp = 0.0f;
};
struct AutoUpScaleDurativeAttractComp {
    float delay = 0.0f;
    float scaleUpSpeed = 0.0f;
    float maxScaleUp = 0.0f;
};
struct AutoUpScaleDurativeRepelComp {
    float delay = 0.0f;
    float scaleUpSpeed = 0.0f;
    float maxScaleUp = 0.0f;
};

struct LinkageDomainData {
    uint8_t elementType = 0;  // EElementType
    uint8_t domainType = 0;   // EDomainType
    ShapeComp effectShape;
    bool isFixedTime = false;
    float duration = 0.0f;
    Ecs::Entity dependency;
};

struct LinkageAreaTag {};
struct LinkageRingTag {};
// Ends after firing once.
struct LinkageMagicTag {};
struct BurstLinkageTag {};
struct SlashLinkageTag {};
struct ThroughLinkageTag {};

struct DamageAfterDomainDestroyComp {
    int32_t linkageId = 0;
    EffectValue effectValue;
    int32_t effectId = 0;
};

// An action a summon carries after passing a domain: it acts when the summon hits, kills or disappears.
struct EnchantData {
    enum class ETriggerType : uint8_t { Hit = 0, Killing = 1, Disappear = 2 };
    enum class ESpecialEffect : uint8_t { None = 0 };

    bool once = false;        // removed after its first trigger pass
    uint8_t triggerType = 0;  // ETriggerType
    ActionData actionData;
    bool _inited = false;       // "__inited"
    uint8_t specialEffect = 0;  // ESpecialEffect, always None
    SourceData srcData;
};

struct EnchantBuffer {
    EnchantData enchantData;
};

struct AlreadyEnchantBuffer {
    int32_t enchantId = 0;
};

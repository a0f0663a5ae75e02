#pragma once

#include <cstdint>

#include "battle/world/ShapeComp.h"
#include "battle/world/SourceData.h"
#include "platform/ecs/Blob.h"
#include "platform/ecs/BufferLookup.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/ComponentLookup.h"
#include "platform/ecs/DynamicBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/Random.h"

// The layouts of the combat and ability records that components and buffers of the battle carry. What
// is done with them belongs to the combat rules and the ability runtime.

struct AbilitySetting;
struct BuffSetting;
struct Property;
struct LifeStateComp;
struct ShieldBuffer;
struct BuffBuffer;
struct MovementComp;
struct SimpleMovementComp;
struct FixTag;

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

    // The 17 fields of the same names of a final property.
    static BuffProperty Build(const Property& property);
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

    bool IsValid() const { return !isInterrupt && !waitForDestroy; }
    // A refresh: timers and marks as the setting asks, the end flags cleared.
    void Reset();
};

// One effect to apply later or elsewhere. The primitives that apply one action to one target are the
// combat rules' (battle/combat/ActionData.cpp); they write life, shields, buffs and movement of any
// entity in place, so they run on the main thread or in a single-worker job, and record their events
// under sort key 0 in calling order.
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

    struct DamageResult {
        Ecs::Math::bool4 flags;  // missed, critical, precise, blocked
        float damage = 0.0f;
    };
    using Random = Ecs::Math::Random;
    using Writer = Ecs::CommandBuffer::ParallelWriter;

    // A MissEvent on a miss, else the damage through shields and life and a DamageEvent.
    static DamageResult Damage(const SourceData& srcData, const EffectValue& effectValue, uint8_t elementType,
                               Ecs::Entity source, Ecs::Entity target, const Property& mProperty,
                               const Property& tProperty,
                               const Ecs::ComponentLookup<LifeStateComp>& lifeFromEntity,
                               const Ecs::BufferLookup<ShieldBuffer>& shieldBufferFromEntity, Writer& ecb,
                               Random& random);
    // The heal up to the maximum life and a HealEvent; the computed points.
    static float Heal(const SourceData& srcData, const EffectValue& effectValue, uint8_t elementType,
                      Ecs::Entity source, Ecs::Entity target, const Property& mProperty,
                      const Property& tProperty, const Ecs::ComponentLookup<LifeStateComp>& lifeFromEntity,
                      Writer& ecb, Random& random);
    // True when a new instance was appended, false on a refresh or when the setting is missing (an
    // unknown buff id is logged and nothing is added).
    static bool AddBuff(int32_t buffId, const SourceData& srcData, const EffectValue& effectValue,
                        uint8_t elementType, Ecs::Entity source, const BuffProperty& buffProperty,
                        Ecs::BlobRef<BuffSetting> buffSettingRef,
                        const Ecs::DynamicBuffer<BuffBuffer>& buffs);
    static bool AddBuff(int32_t buffId, const SourceData& srcData, Ecs::Entity source,
                        Ecs::BlobRef<BuffSetting> buffSettingRef,
                        const Ecs::DynamicBuffer<BuffBuffer>& buffs);
    static void SetVelocity(Ecs::Entity target, Ecs::Math::float2 velocity,
                            const Ecs::ComponentLookup<MovementComp>& movementFromEntity,
                            const Ecs::ComponentLookup<SimpleMovementComp>& simpleMovementFromEntity,
                            const Ecs::ComponentLookup<FixTag>& fixTagFromEntity);
    // The current velocity moved toward `velocity` by at most `accSpeed`.
    static void SetVelocityLerp(Ecs::Entity target, Ecs::Math::float2 velocity, float accSpeed,
                                const Ecs::ComponentLookup<MovementComp>& movementFromEntity,
                                const Ecs::ComponentLookup<SimpleMovementComp>& simpleMovementFromEntity,
                                const Ecs::ComponentLookup<FixTag>& fixTagFromEntity);
    // `property` keeps the given element afterwards.
    static void CreateBurstLinkage(const SourceData& srcData, const Ecs::Archetype& burstArchetype,
                                   Ecs::Entity owner, bool isFriend, Ecs::Math::float2 point,
                                   uint8_t elementType, Property& property, Writer& ecb);
    static void CreateSlashLinkage(const SourceData& srcData, const Ecs::Archetype& slashArchetype,
                                   Ecs::Entity owner, bool isFriend, Ecs::Math::float2 point,
                                   float eulerAngle, const ShapeComp& shapeComp, uint8_t elementType,
                                   Property& property, Writer& ecb);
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

    // Re-arms the action; the trigger mark and the init mark stay.
    void ClearTrigger() {
        triggerCount = 0;
        hitCount = 0;
        completed = false;
    }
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

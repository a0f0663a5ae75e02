/*
 * Defines the plain records through which battle systems report results and make requests across a
 * frame boundary. For combat results such as a hit, a heal or a miss, a buffer type wraps the same
 * record, so that several can be kept for one frame's listeners. The display events carry a
 * position and the values to show. An element starts as 0, which ElementField rejects, so the
 * writer must set it before it is used there.
 */
#pragma once

#include <cstdint>

#include "battle/world/BattleEnums.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/Property.h"
#include "battle/world/ShapeComp.h"
#include "battle/world/SourceData.h"
#include "platform/ecs/Blob.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"

// Events written through the deferred command buffer in one frame and consumed by the event hub in
// the next, requests to the view and the linkage side, and the event entity's per-frame buffers.

struct LinkageEffectSetting;

// Serves deaths as well: DeadEventBuffer holds this same record, so a listener to a death also
// gets the murder, the flags and the source.
struct DamageEvent {
    Ecs::Entity murder;
    Ecs::Entity victim;
    float rawLife = 0.0f;
    float damage = 0.0f;
    bool isCrit = false;
    bool isPrecise = false;
    bool isBlocked = false;
    uint8_t elementType = 0;  // EElementType
    SourceData srcData;
};

struct HealEvent {
    Ecs::Entity doctor;
    Ecs::Entity patient;
    float rawLife = 0.0f;
    float healPoint = 0.0f;
    bool isCrit = false;
    uint8_t elementType = 0;
    SourceData srcData;
};

struct MissEvent {
    Ecs::Entity murder;
    Ecs::Entity victim;
    uint8_t elementType = 0;
    SourceData srcData;
};

struct SpellEvent {
    Ecs::BlobRef<AbilitySetting> settingRef;
    Ecs::Entity self;
    Ecs::Entity target;
    Ecs::Math::float2 targetPos;
};

// The enums keep their own types here and start at value 0; the uint8_t element fields of the
// other events need a cast back to EElementType.
struct LinkageTriggerEvent {
    Ecs::BlobRef<LinkageEffectSetting> settingRef;
    EElementType elementType{};
    EDomainType domainType{};
    ELinkageTriggerType triggerType{};
    Ecs::Entity domain;
    Ecs::Math::float2 domainPos;
    Ecs::Entity trigger;
    Ecs::Math::float2 triggerPos;
};

struct DestroyEntityEvent {
    Ecs::Entity entity;
};

// Handed on from the timer entity to TimerExpiredEventBuffer. That entity is destroyed on expiry,
// so whatever a listener needs afterwards must be stored in here.
struct TimerExpiredEventData {
    Ecs::Entity source;
    SourceData srcData;
    Ecs::Entity cacheEntity;
    Ecs::Math::float4 cacheFloat4Params;
};

// On a timer entity: destroyed when `time` runs out, its data handed to the next frame's buffer.
struct EcsTimerEvent {
    TimerExpiredEventData eventData;
    float time = 0.0f;
};

struct EquipItemEvent {
    Ecs::Entity entity;
    uint64_t uid = 0;
    int32_t itemId = 0;
    PropertyAdd perperty;  // spelled so
};

// The uid tells which item goes; unlike EquipItemEvent, it brings neither the item id nor the
// properties.
struct UnequipItemEvent {
    Ecs::Entity entity;
    uint64_t uid = 0;
};

struct PickItemEvent {
    uint64_t uid = 0;
};

struct PickResourceEvent {
    uint8_t type = 0;
    int32_t value = 0;
};

// SpawnEffectEvent::recycleType stores these values as a byte, so the numbers matter: its default
// of 0 means EndAnimation.
enum class EEffectRecycleType : uint8_t { EndAnimation = 0, Duration = 1, DependOnEntity = 2 };

struct SpawnEffectEvent {
    int32_t id = 0;
    Ecs::Math::float2 point;
    float eulerAngle = 0.0f;
    Ecs::Math::float4 scaleOffset;
    Ecs::Math::float4 color;
    bool isFollowEntity = false;
    Ecs::Entity followedEntity;
    bool isLinkEffect = false;
    Ecs::Entity start;
    Ecs::Entity end;
    uint8_t recycleType = 0;  // EEffectRecycleType
    float duration = 0.0f;
    Ecs::Entity dependency;
};

struct RecycleEffectEvent {
    Ecs::Entity entity;
};

// effectShape and property are held by value, so the request carries the figures as they were when
// it was written.
struct SpawnDomainEvent {
    uint8_t domainType = 0;  // EDomainType
    uint8_t elementType = 0;
    Ecs::Math::float2 point;
    float eulerAngle = 0.0f;
    ShapeComp effectShape;
    bool isFriend = false;
    bool isFollowEntity = false;
    Ecs::Entity followedEntity;
    bool isFixedTime = false;
    float duration = 0.0f;
    Ecs::Entity dependency;
    Property property;
};

// Carries the position itself and has no victim field, so placing the number does not depend on
// the victim still existing.
struct DamageDisplayEvent {
    Ecs::Math::float3 pos;
    float damage = 0.0f;
    bool isBlocked = false;
    uint8_t elementType = 0;
    SourceData srcData;
};

// Same fields as DamageDisplayEvent; the type alone marks the crit, as there is no isCrit here.
struct CritDamageDisplayEvent {
    Ecs::Math::float3 pos;
    float damage = 0.0f;
    bool isBlocked = false;
    uint8_t elementType = 0;
    SourceData srcData;
};

struct HealDisplayEvent {
    Ecs::Math::float3 pos;
    float healPoint = 0.0f;
    uint8_t elementType = 0;
    SourceData srcData;
};

struct MissDisplayEvent {
    Ecs::Math::float3 pos;
};

struct HPBarDisplayEvent {
    Ecs::Math::float3 pos;
    float startPercent = 0.0f;
    Ecs::Entity entity;
};

struct MPBarDisplayEvent {
    Ecs::Math::float3 pos;
    float startPercent = 0.0f;
    Ecs::Entity entity;
};

struct DropItemEventData {
    uint64_t uid = 0;
};

struct DropItemDisplayEvent {
    int32_t iconIndex = 0;
    Ecs::Math::float3 pos;
    Ecs::Math::float2 startVel;
    DropItemEventData dropData;
};

struct DropResourceEventData {
    Ecs::Entity entity;
    uint8_t type = 0;
    int32_t value = 0;
};

struct DropResourceDisplayEvent {
    int32_t iconIndex = 0;
    Ecs::Math::float3 pos;
    Ecs::Math::float2 startVel;
    DropResourceEventData dropData;
};

struct DamageEventBuffer {
    DamageEvent eventData;
};
// Same content as DamageEventBuffer under another type, because the type is what tells a death
// from a hit.
struct DeadEventBuffer {
    DamageEvent eventData;
};
struct MissEventBuffer {
    MissEvent eventData;
};
struct HealEventBuffer {
    HealEvent eventData;
};
struct SpellEventBuffer {
    SpellEvent eventData;
};
struct AvoidDieEventBuffer {
    AvoidDieComp eventData;
};
struct TimerExpiredEventBuffer {
    TimerExpiredEventData eventData;
};

// Creation and destruction share this record; the buffer type tells which of the two happened.
struct SummonEventData {
    Ecs::Entity owner;
    Ecs::Entity summon;
};

struct SummonCreateEventBuffer {
    SummonEventData eventData;
};
struct SummonDestroyEventBuffer {
    SummonEventData eventData;
};
// The hub fills it wherever the hot-update code has placed it; the game gives it to no entity.
struct LinkageTriggerEventBuffer {
    LinkageTriggerEvent eventData;
};

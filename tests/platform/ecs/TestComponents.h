/*
 * Supplies the component and buffer types shared by the ECS tests, and a fixture with an empty
 * entity manager. The types vary in what matters to storage and remapping: entity references at
 * the top level or nested, tags without data, small elements and padding. One function registers
 * them all, together with the engine's own types, and fixtures call it before they create
 * entities.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/ecs/Entity.h"
#include "platform/ecs/EntityManager.h"

// Small stand-ins for catalogue types, shaped like the game's where a test depends on the shape.
struct SummonData {
    float timer;
    bool isDestroy;
};
struct SpawnDomainEvent {
    Ecs::Entity dependency;
    Ecs::Entity followedEntity;
    int32_t domainType;
};
struct StorageData {
    int32_t directId;
    Ecs::Entity entity;
    uint8_t useType;
};
struct EntityStorageBuffer {
    StorageData storageData;
};
struct HPBarCarrier {
    Ecs::Entity hpBar;
};
struct TimerExpiredEventData {
    Ecs::Entity source;
    Ecs::Entity cacheEntity;
    int32_t id;
};
struct EcsTimerEvent {
    float time;
    TimerExpiredEventData eventData;
};
struct FollowComp {
    Ecs::Entity target;
};
struct Foo {
    int32_t value;
};
struct Velocity {
    Ecs::Math::float3 Value;
};
struct AlreadyEnchantBuffer {
    int32_t enchantId;
};
struct DurativeActionBuffer {
    int32_t actionId;
};
struct LetterBuffer {
    char letter;
};
struct LivingProof {};
struct Bar {};
struct EventTag {};
struct AvoidDieComp {
    float remainingTime;
};
// Fifteen bytes of padding after its one member.
struct alignas(16) PaddedFlag {
    uint8_t flag = 0;
};
// Registered without its entity field, which no remap therefore reaches.
struct UnregisteredRef {
    Ecs::Entity target;
};

inline void RegisterTestTypes() {
    ECS_COMPONENT(SummonData);
    ECS_COMPONENT(SpawnDomainEvent, ECS_ENTITY_FIELD(SpawnDomainEvent, dependency),
                  ECS_ENTITY_FIELD(SpawnDomainEvent, followedEntity));
    // The entity sits inside a nested struct, so the field is named by its full path; the offset
    // of storageData alone would point at directId.
    ECS_BUFFER_ELEMENT(EntityStorageBuffer, ECS_ENTITY_FIELD(EntityStorageBuffer, storageData.entity));
    ECS_COMPONENT(HPBarCarrier, ECS_ENTITY_FIELD(HPBarCarrier, hpBar));
    ECS_COMPONENT(EcsTimerEvent, ECS_ENTITY_FIELD(EcsTimerEvent, eventData.source),
                  ECS_ENTITY_FIELD(EcsTimerEvent, eventData.cacheEntity));
    ECS_COMPONENT(FollowComp, ECS_ENTITY_FIELD(FollowComp, target));
    ECS_COMPONENT(Foo);
    ECS_COMPONENT(Velocity);
    ECS_BUFFER_ELEMENT(AlreadyEnchantBuffer);
    ECS_BUFFER_ELEMENT(DurativeActionBuffer);
    ECS_BUFFER_ELEMENT(LetterBuffer);
    ECS_COMPONENT(LivingProof);
    ECS_COMPONENT(Bar);
    ECS_COMPONENT(EventTag);
    ECS_COMPONENT(AvoidDieComp);
    ECS_COMPONENT(PaddedFlag);
    ECS_COMPONENT(UnregisteredRef);
    Ecs::RegisterEngineTypes();
}

// A fresh world with the test types registered.
class EcsTest : public ::testing::Test {
protected:
    // The comma operator registers the types first, discards that result and initialises the
    // manager with the second operand. Registering in the constructor body would come after the
    // manager was made.
    EcsTest() : em((RegisterTestTypes(), Ecs::EntityManager::Create())) {}
    Ecs::EntityManager em;
};

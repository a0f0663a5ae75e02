/*
 * Gathers in one struct the step time, settings, target tables and access to other entities, so
 * job code can work without a system at hand. It is filled in two stages: SetTargetTables belongs
 * to the shared half, and Complete, being const, returns a finished copy and leaves that half as
 * it was for the next consumer. Routines then read settings and targets from their copy, record
 * structural changes in the command buffer and use the event buffers for what happened.
 */
#pragma once

#include <cstdint>

#include "battle/world/Area.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/EventComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "battle/world/ValidTargetTables.h"
#include "platform/ecs/BufferLookup.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/ComponentLookup.h"
#include "platform/ecs/DynamicBuffer.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/NativeHashMap.h"
#include "platform/ecs/Random.h"

// A declaration is enough while the type is only named inside BlobRef; code that reads a curve
// needs the full definition.
struct BlobCurveData;

// What every ability, item and linkage routine receives. The event hub fills the shared half each
// frame (archetypes, template and settings maps, hero levels, the collider grid, the target tables);
// each system that runs routines completes a copy for its job with Complete.
struct BaseComponentData {
    // Already scaled once Complete has run: a 0.02 s frame at speed 2 arrives as 0.04, so routines
    // must not apply the speed again.
    float deltaTime = 0.0f;
    Ecs::Math::Random random;
    // Changes recorded here take effect at playback, so an entity created through it cannot be
    // looked up in the same job.
    Ecs::CommandBuffer::ParallelWriter ecb;
    Ecs::Archetype livingProofArchetype;
    Ecs::Archetype burstEffectArchetype;
    Ecs::Archetype slashEffectArchetype;
    // This and the next eight buffers belong to one event entity, so the events of different
    // routines meet in the same lists.
    Ecs::DynamicBuffer<DamageEventBuffer> allDamageBuffer;
    Ecs::DynamicBuffer<DeadEventBuffer> allDeadBuffer;
    Ecs::DynamicBuffer<MissEventBuffer> allMissBuffer;
    Ecs::DynamicBuffer<HealEventBuffer> allHealBuffer;
    Ecs::DynamicBuffer<SpellEventBuffer> allSpellBuffer;
    Ecs::DynamicBuffer<AvoidDieEventBuffer> allAvoidDieBuffer;
    Ecs::DynamicBuffer<TimerExpiredEventBuffer> allTimerExpiredBuffer;
    Ecs::DynamicBuffer<SummonDestroyEventBuffer> allSummonDestroyBuffer;
    Ecs::DynamicBuffer<SummonCreateEventBuffer> allSummonCreateBuffer;
    // Keyed by int32 like the four maps after it; the next three yield blob references, so a copy
    // of this struct does not duplicate the settings records.
    Ecs::NativeHashMap<int32_t, Ecs::Entity> entityTemplateMap;
    Ecs::NativeHashMap<int32_t, Ecs::BlobRef<BuffSetting>> buffSettingMap;
    Ecs::NativeHashMap<int32_t, Ecs::BlobRef<AbilitySetting>> abilitySettingMap;
    Ecs::NativeHashMap<int32_t, Ecs::BlobRef<BlobCurveData>> blobCurveMap;
    // For an entry {3, 5}, x = 3 is the basic attack's level and y = 5 the final ability's.
    Ecs::NativeHashMap<int32_t, Ecs::Math::int2> abilityLevelMap;  // hero id: basic attack, final ability
    Area colliderArea;
    // A multi-map because several targets can share a cell: a range search visits just the cells
    // it covers, while the flat array below suits a pass over the whole side.
    Ecs::NativeMultiHashMap<Ecs::Math::int2, ValidTargetData> validFriendTargetWithGridMap;
    Ecs::NativeArray<ValidTargetData>::ReadOnly validFriendTargets;
    Ecs::NativeMultiHashMap<Ecs::Math::int2, ValidTargetData> validEnemyTargetWithGridMap;
    Ecs::NativeArray<ValidTargetData>::ReadOnly validEnemyTargets;
    // Lookups reach entities other than the one a job is visiting. Two workers may therefore reach
    // the same entity, so a write needs a rule that gives each entity to one worker.
    Ecs::BufferLookup<AbilityBuffer> abilityBufferFromEntity;
    Ecs::BufferLookup<BuffBuffer> buffBufferFromEntity;
    Ecs::BufferLookup<ItemBuffer> itemBufferFromEntity;
    Ecs::BufferLookup<EntityStorageBuffer> entityStorageBufferFromEntity;
    Ecs::ComponentLookup<Ecs::Translation> posFromEntity;
    Ecs::ComponentLookup<EulerAngle2D> eulerAngleFromEntity;
    Ecs::ComponentLookup<LifeStateComp> lifeFromEntity;
    // A buffer lookup yields a list per entity where a component lookup yields one value: a unit
    // can hold several shields but one LifeStateComp.
    Ecs::BufferLookup<ShieldBuffer> shieldBufferFromEntity;
    Ecs::ComponentLookup<IdentityComp> identityFromEntity;
    Ecs::ComponentLookup<SummonData> summonDataFromEntity;
    Ecs::ComponentLookup<OwnerComp> ownerFromEntity;
    Ecs::ComponentLookup<MovementComp> movementFromEntity;
    Ecs::ComponentLookup<SimpleMovementComp> simpleMovementFromEntity;
    Ecs::BufferLookup<DurativeActionBuffer> durativeActionBufferFromEntity;
    Ecs::BufferLookup<FloatDataBuffer> floatBufferFromEntity;
    Ecs::ComponentLookup<NegativeEffectComp> negativeEffectFromEntity;
    Ecs::ComponentLookup<RoleData> roleDataFromEntity;
    Ecs::ComponentLookup<AroundComp> aroundFromEntity;
    Ecs::ComponentLookup<ShapeComp> shapeFromEntity;
    Ecs::ComponentLookup<EnergyComp> energyFromEntity;
    Ecs::ComponentLookup<AvoidDieComp> avoidDieFromEntity;
    Ecs::ComponentLookup<LockTraceComp> lockTraceFromEntity;
    Ecs::ComponentLookup<MaterialScaleOffset> materialScaleOffsetFromEntity;
    Ecs::ComponentLookup<MaterialAlpha> materialAlphaFromEntity;
    Ecs::ComponentLookup<MaterialScale> materialScaleFromEntity;
    Ecs::ComponentLookup<MaterialWidth> materialWidthFromEntity;
    Ecs::ComponentLookup<FriendForcesTag> friendTagFromEntity;
    Ecs::ComponentLookup<NoSenseTag> noSenseTagFromEntity;
    Ecs::ComponentLookup<FixTag> fixTagFromEntity;
    Ecs::ComponentLookup<PropertyComp> propertyFromEntity;
    Ecs::BufferLookup<PropertyAddSingleBuffer> propertySingleBufferFromEntity;

    // The hub's views of this frame's target tables.
    void SetTargetTables(const ValidTargetTables& tables);
    // A consumer's copy of the shared half: `frameTime` × game speed, a generator from a fresh seed, the
    // command buffer, every lookup with its access and the event entity's nine buffers.
    BaseComponentData Complete(const Ecs::EntityManager& entities, float frameTime, float gameSpeed,
                               Ecs::CommandBuffer ecbSource, Ecs::Entity eventEntity) const;
};

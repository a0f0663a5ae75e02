/*
 * Fills the bundle of frame values, component lookups and event buffers that battle code works
 * with. SetTargetTables stores the target tables in the object itself; Complete leaves its object
 * unchanged and returns a copy with the rest added. The tables therefore have to be set before
 * Complete is called, or the copy carries the earlier ones.
 */
#include "battle/world/BaseComponentData.h"

// Takes both sides together, so the grid map and the target list of a side come from the same
// tables. The lists are stored as read-only views.
void BaseComponentData::SetTargetTables(const ValidTargetTables& tables) {
    validFriendTargetWithGridMap = tables.friends.gridMap;
    validFriendTargets = tables.friends.targets.AsReadOnly();
    validEnemyTargetWithGridMap = tables.enemies.gridMap;
    validEnemyTargets = tables.enemies.targets.AsReadOnly();
}

BaseComponentData BaseComponentData::Complete(const Ecs::EntityManager& entities, float frameTime,
                                              float gameSpeed, Ecs::CommandBuffer ecbSource,
                                              Ecs::Entity eventEntity) const {
    // Whatever is not assigned below, the target tables included, comes over from this object as
    // it stands.
    BaseComponentData data = *this;
    // Game time, not frame time: 0.02 s at speed 2 gives 0.04, and speed 0 gives 0.
    data.deltaTime = frameTime * gameSpeed;
    // Seeded anew in each call; the generator held by the source object is not carried on.
    data.random = Ecs::Math::Random(Ecs::Math::Random::GenerateSeed());
    // The parallel form lets several workers record commands at the same time.
    data.ecb = ecbSource.AsParallelWriter();
    // Passed where the bundle must not write. A lookup taken without it has write access, so a job
    // using the bundle has to be ordered against other users of those components.
    constexpr bool kReadOnly = true;
    data.abilityBufferFromEntity = entities.GetBufferLookup<AbilityBuffer>(kReadOnly);
    // Buffs can be changed in place through the bundle, unlike the abilities above and the items
    // below.
    data.buffBufferFromEntity = entities.GetBufferLookup<BuffBuffer>();
    data.itemBufferFromEntity = entities.GetBufferLookup<ItemBuffer>(kReadOnly);
    data.entityStorageBufferFromEntity = entities.GetBufferLookup<EntityStorageBuffer>();
    data.posFromEntity = entities.GetComponentLookup<Ecs::Translation>();
    data.eulerAngleFromEntity = entities.GetComponentLookup<EulerAngle2D>();
    data.lifeFromEntity = entities.GetComponentLookup<LifeStateComp>();
    data.shieldBufferFromEntity = entities.GetBufferLookup<ShieldBuffer>();
    data.identityFromEntity = entities.GetComponentLookup<IdentityComp>();
    data.summonDataFromEntity = entities.GetComponentLookup<SummonData>();
    data.ownerFromEntity = entities.GetComponentLookup<OwnerComp>();
    data.movementFromEntity = entities.GetComponentLookup<MovementComp>();
    data.simpleMovementFromEntity = entities.GetComponentLookup<SimpleMovementComp>();
    data.durativeActionBufferFromEntity = entities.GetBufferLookup<DurativeActionBuffer>();
    data.floatBufferFromEntity = entities.GetBufferLookup<FloatDataBuffer>();
    data.negativeEffectFromEntity = entities.GetComponentLookup<NegativeEffectComp>();
    data.roleDataFromEntity = entities.GetComponentLookup<RoleData>();
    data.aroundFromEntity = entities.GetComponentLookup<AroundComp>();
    data.shapeFromEntity = entities.GetComponentLookup<ShapeComp>();
    data.energyFromEntity = entities.GetComponentLookup<EnergyComp>();
    data.avoidDieFromEntity = entities.GetComponentLookup<AvoidDieComp>();
    data.lockTraceFromEntity = entities.GetComponentLookup<LockTraceComp>();
    data.materialScaleOffsetFromEntity = entities.GetComponentLookup<MaterialScaleOffset>();
    data.materialAlphaFromEntity = entities.GetComponentLookup<MaterialAlpha>();
    data.materialScaleFromEntity = entities.GetComponentLookup<MaterialScale>();
    data.materialWidthFromEntity = entities.GetComponentLookup<MaterialWidth>();
    // From here to the single-property buffer the lookups are read only: tags and properties can
    // be consulted through the bundle but not changed through these lookups.
    data.friendTagFromEntity = entities.GetComponentLookup<FriendForcesTag>(kReadOnly);
    data.noSenseTagFromEntity = entities.GetComponentLookup<NoSenseTag>(kReadOnly);
    data.fixTagFromEntity = entities.GetComponentLookup<FixTag>(kReadOnly);
    data.propertyFromEntity = entities.GetComponentLookup<PropertyComp>(kReadOnly);
    data.propertySingleBufferFromEntity = entities.GetBufferLookup<PropertyAddSingleBuffer>(kReadOnly);
    // Unlike the lookups, which find their data by entity, these nine buffers are all fetched from
    // eventEntity, which must therefore carry every one of the event buffer types. Code holding
    // the bundle adds its events there without having to know the entity.
    data.allDamageBuffer = entities.GetBuffer<DamageEventBuffer>(eventEntity);
    data.allDeadBuffer = entities.GetBuffer<DeadEventBuffer>(eventEntity);
    data.allMissBuffer = entities.GetBuffer<MissEventBuffer>(eventEntity);
    data.allHealBuffer = entities.GetBuffer<HealEventBuffer>(eventEntity);
    data.allSpellBuffer = entities.GetBuffer<SpellEventBuffer>(eventEntity);
    data.allAvoidDieBuffer = entities.GetBuffer<AvoidDieEventBuffer>(eventEntity);
    data.allTimerExpiredBuffer = entities.GetBuffer<TimerExpiredEventBuffer>(eventEntity);
    data.allSummonDestroyBuffer = entities.GetBuffer<SummonDestroyEventBuffer>(eventEntity);
    data.allSummonCreateBuffer = entities.GetBuffer<SummonCreateEventBuffer>(eventEntity);
    // Returned by value, so the source object can be completed again for another frame, with
    // nothing left over from this call.
    return data;
}

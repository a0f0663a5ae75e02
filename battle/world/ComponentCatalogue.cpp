/*
 * Lists the battle's data types for the entity store in six group functions, which
 * RegisterBattleComponents calls in a fixed sequence. The place of a call matters as well as its
 * presence, since a type put in the middle moves those after it. ECS_COMPONENT takes types that an
 * entity carries directly, ECS_BUFFER_ELEMENT the elements of a buffer, and an ECS_ENTITY_FIELD
 * names a member that holds an entity reference.
 */
#include "battle/world/ComponentCatalogue.h"

#include <cstddef>

#include "battle/world/CombatComponents.h"
#include "battle/world/EventComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/ShapeComp.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/TypeRegistry.h"

namespace {

// These 39 calls run first, so RoleData opens the catalogue and LifeStateComp, the first combat
// type, is the 40th call. One more type added at the end of this group shifts the combat, motion,
// event, presentation and summon types by one place.
void RegisterUnitComponents() {
    ECS_COMPONENT(RoleData);
    ECS_COMPONENT(IdentityComp);
    // The field is given by its member name, so renaming owner in OwnerComp has to be followed
    // here.
    ECS_COMPONENT(OwnerComp, ECS_ENTITY_FIELD(OwnerComp, owner));
    ECS_COMPONENT(TeamComp, ECS_ENTITY_FIELD(TeamComp, captain));
    ECS_COMPONENT(CommonData);
    ECS_COMPONENT(FriendForcesTag);
    ECS_COMPONENT(EnemyForcesTag);
    ECS_COMPONENT(HeroTag);
    ECS_COMPONENT(MonsterTag);
    ECS_COMPONENT(NormalMonsterTag);
    ECS_COMPONENT(StrongMonsterTag);
    ECS_COMPONENT(BossTag);
    ECS_COMPONENT(BuildingTag);
    ECS_COMPONENT(SummonTag);
    ECS_COMPONENT(ProjectileTag);
    ECS_COMPONENT(VillageTag);
    ECS_COMPONENT(CaptainTag);
    ECS_COMPONENT(CameraCenterTag);
    ECS_COMPONENT(NoSenseTag);
    ECS_COMPONENT(FixTag);
    ECS_COMPONENT(BlockerTag);
    ECS_COMPONENT(DisableAutoUseFinalAbilityTag);
    ECS_COMPONENT(TryUseFinalAbilityTag);
    ECS_COMPONENT(OutOfScreenTag);
    ECS_COMPONENT(EventTag);
    ECS_COMPONENT(DropTag);
    // This is the component type; EStorageUseType::LivingProof is a scoped enumerator and does not
    // clash with it.
    ECS_COMPONENT(LivingProof);
    ECS_COMPONENT(SharedStateComp);
    ECS_COMPONENT(IdleState);
    ECS_COMPONENT(PathInterpretState);
    ECS_COMPONENT(SpellState, ECS_ENTITY_FIELD(SpellState, target));
    ECS_COMPONENT(DeadState);
    ECS_COMPONENT(SharedBehaviourComp);
    ECS_COMPONENT(WaitReviveComp);
    ECS_COMPONENT(PatrolBehaviour);
    ECS_COMPONENT(FollowAndPatrolBehaviour, ECS_ENTITY_FIELD(FollowAndPatrolBehaviour, followedEntity));
    ECS_COMPONENT(FollowNearestPlayerBehaviour);
    ECS_COMPONENT(GoBehaviour);
    ECS_COMPONENT(GoAndPatrolBehaviour);
}

void RegisterCombatComponents() {
    ECS_COMPONENT(LifeStateComp);
    ECS_COMPONENT(EnergyComp);
    ECS_COMPONENT(NegativeEffectComp, ECS_ENTITY_FIELD(NegativeEffectComp, tauntSrcEntity));
    // Registered as a buffer element because a unit can hold several shields at once;
    // CommonConverter attaches it with AddBuffer, not AddComponent.
    ECS_BUFFER_ELEMENT(ShieldBuffer);
    ECS_COMPONENT(PropertyComp);
    ECS_BUFFER_ELEMENT(PropertyAddBuffer);
    ECS_BUFFER_ELEMENT(PropertyAddSingleBuffer);
    // The entity sits one level down, so the path starts at the registered wrapper: AbilityBuffer,
    // then abilityInstance, then aimTarget. Naming AbilityInstance as the type would describe a
    // record that is not itself the buffer element.
    ECS_BUFFER_ELEMENT(AbilityBuffer, ECS_ENTITY_FIELD(AbilityBuffer, abilityInstance.aimTarget));
    ECS_BUFFER_ELEMENT(BuffBuffer, ECS_ENTITY_FIELD(BuffBuffer, buffInstance.buffSrc));
    ECS_BUFFER_ELEMENT(ItemBuffer);
    // Only the remembered entity is named; directSrcType, directId and useType beside it are plain
    // numbers.
    ECS_BUFFER_ELEMENT(EntityStorageBuffer, ECS_ENTITY_FIELD(EntityStorageBuffer, storageData.entity));
    ECS_BUFFER_ELEMENT(FloatDataBuffer);
    // Both references are listed, as one ECS_ENTITY_FIELD describes a single member.
    ECS_COMPONENT(AvoidDieComp, ECS_ENTITY_FIELD(AvoidDieComp, srcEntity),
                  ECS_ENTITY_FIELD(AvoidDieComp, victimEntity));
}

// Calls 53 to 69. The follow, orbit and trace types name the entity they refer to, while types
// such as MovementComp and ColliderComp are registered without an entity field.
void RegisterMotionComponents() {
    ECS_COMPONENT(EulerAngle2D);
    ECS_COMPONENT(ShapeComp);
    ECS_COMPONENT(MovementComp);
    ECS_COMPONENT(SimpleMovementComp);
    ECS_COMPONENT(ColliderComp);
    // PathInterpretState stands with the unit states.
    ECS_COMPONENT(PathfindingComp);
    // Path points are buffer elements, whereas PathfindingComp before them is a plain component;
    // the collector pair below is split in the same way.
    ECS_BUFFER_ELEMENT(PathPointBuffer);
    ECS_COMPONENT(PathCollector);
    ECS_BUFFER_ELEMENT(PathCollectorPointBuffer);
    ECS_COMPONENT(PathCollectRecorder, ECS_ENTITY_FIELD(PathCollectRecorder, collector));
    ECS_COMPONENT(CommandComp);
    ECS_COMPONENT(FollowComp, ECS_ENTITY_FIELD(FollowComp, entity));
    ECS_COMPONENT(AroundComp, ECS_ENTITY_FIELD(AroundComp, entity));
    ECS_COMPONENT(LockTraceComp, ECS_ENTITY_FIELD(LockTraceComp, target));
    ECS_COMPONENT(CurveLockTraceComp, ECS_ENTITY_FIELD(CurveLockTraceComp, target));
    ECS_COMPONENT(AutoRotateComp);
    ECS_COMPONENT(MannedEntityComp);
}

// Calls 70 to 101. Events come in two forms: components first, then buffer elements whose
// references lie inside an eventData member. A kind with both forms, such as DamageEvent and
// DamageEventBuffer, needs a changed entity member updated in both places.
void RegisterEventComponents() {
    ECS_COMPONENT(DamageEvent, ECS_ENTITY_FIELD(DamageEvent, murder), ECS_ENTITY_FIELD(DamageEvent, victim));
    ECS_COMPONENT(HealEvent, ECS_ENTITY_FIELD(HealEvent, doctor), ECS_ENTITY_FIELD(HealEvent, patient));
    ECS_COMPONENT(MissEvent, ECS_ENTITY_FIELD(MissEvent, murder), ECS_ENTITY_FIELD(MissEvent, victim));
    ECS_COMPONENT(SpellEvent, ECS_ENTITY_FIELD(SpellEvent, self), ECS_ENTITY_FIELD(SpellEvent, target));
    ECS_COMPONENT(LinkageTriggerEvent, ECS_ENTITY_FIELD(LinkageTriggerEvent, domain),
                  ECS_ENTITY_FIELD(LinkageTriggerEvent, trigger));
    ECS_COMPONENT(DestroyEntityEvent, ECS_ENTITY_FIELD(DestroyEntityEvent, entity));
    // Although this is a component and not a buffer element, its references are nested in
    // eventData too, and TimerExpiredEventBuffer below names the same two, source and cacheEntity.
    ECS_COMPONENT(EcsTimerEvent, ECS_ENTITY_FIELD(EcsTimerEvent, eventData.source),
                  ECS_ENTITY_FIELD(EcsTimerEvent, eventData.cacheEntity));
    ECS_COMPONENT(EquipItemEvent, ECS_ENTITY_FIELD(EquipItemEvent, entity));
    ECS_COMPONENT(UnequipItemEvent, ECS_ENTITY_FIELD(UnequipItemEvent, entity));
    ECS_COMPONENT(PickItemEvent);
    ECS_COMPONENT(PickResourceEvent);
    // With four references this is the longest entry of the catalogue; each is a separate member
    // and has to be listed separately.
    ECS_COMPONENT(SpawnEffectEvent, ECS_ENTITY_FIELD(SpawnEffectEvent, followedEntity),
                  ECS_ENTITY_FIELD(SpawnEffectEvent, start), ECS_ENTITY_FIELD(SpawnEffectEvent, end),
                  ECS_ENTITY_FIELD(SpawnEffectEvent, dependency));
    ECS_COMPONENT(RecycleEffectEvent, ECS_ENTITY_FIELD(RecycleEffectEvent, entity));
    ECS_COMPONENT(SpawnDomainEvent, ECS_ENTITY_FIELD(SpawnDomainEvent, followedEntity),
                  ECS_ENTITY_FIELD(SpawnDomainEvent, dependency));
    // The four number and miss displays name no entity, unlike the two bar displays after them,
    // which refer to the entity concerned.
    ECS_COMPONENT(DamageDisplayEvent);
    ECS_COMPONENT(CritDamageDisplayEvent);
    ECS_COMPONENT(HealDisplayEvent);
    ECS_COMPONENT(MissDisplayEvent);
    ECS_COMPONENT(HPBarDisplayEvent, ECS_ENTITY_FIELD(HPBarDisplayEvent, entity));
    ECS_COMPONENT(MPBarDisplayEvent, ECS_ENTITY_FIELD(MPBarDisplayEvent, entity));
    ECS_COMPONENT(DropItemDisplayEvent);
    ECS_COMPONENT(DropResourceDisplayEvent, ECS_ENTITY_FIELD(DropResourceDisplayEvent, dropData.entity));
    ECS_BUFFER_ELEMENT(DamageEventBuffer, ECS_ENTITY_FIELD(DamageEventBuffer, eventData.murder),
                       ECS_ENTITY_FIELD(DamageEventBuffer, eventData.victim));
    // Deaths are registered only in buffer form, with the same murder and victim names as the
    // damage entry above.
    ECS_BUFFER_ELEMENT(DeadEventBuffer, ECS_ENTITY_FIELD(DeadEventBuffer, eventData.murder),
                       ECS_ENTITY_FIELD(DeadEventBuffer, eventData.victim));
    ECS_BUFFER_ELEMENT(MissEventBuffer, ECS_ENTITY_FIELD(MissEventBuffer, eventData.murder),
                       ECS_ENTITY_FIELD(MissEventBuffer, eventData.victim));
    ECS_BUFFER_ELEMENT(HealEventBuffer, ECS_ENTITY_FIELD(HealEventBuffer, eventData.doctor),
                       ECS_ENTITY_FIELD(HealEventBuffer, eventData.patient));
    ECS_BUFFER_ELEMENT(SpellEventBuffer, ECS_ENTITY_FIELD(SpellEventBuffer, eventData.self),
                       ECS_ENTITY_FIELD(SpellEventBuffer, eventData.target));
    ECS_BUFFER_ELEMENT(AvoidDieEventBuffer, ECS_ENTITY_FIELD(AvoidDieEventBuffer, eventData.srcEntity),
                       ECS_ENTITY_FIELD(AvoidDieEventBuffer, eventData.victimEntity));
    ECS_BUFFER_ELEMENT(TimerExpiredEventBuffer, ECS_ENTITY_FIELD(TimerExpiredEventBuffer, eventData.source),
                       ECS_ENTITY_FIELD(TimerExpiredEventBuffer, eventData.cacheEntity));
    ECS_BUFFER_ELEMENT(SummonCreateEventBuffer, ECS_ENTITY_FIELD(SummonCreateEventBuffer, eventData.owner),
                       ECS_ENTITY_FIELD(SummonCreateEventBuffer, eventData.summon));
    ECS_BUFFER_ELEMENT(SummonDestroyEventBuffer, ECS_ENTITY_FIELD(SummonDestroyEventBuffer, eventData.owner),
                       ECS_ENTITY_FIELD(SummonDestroyEventBuffer, eventData.summon));
    ECS_BUFFER_ELEMENT(LinkageTriggerEventBuffer,
                       ECS_ENTITY_FIELD(LinkageTriggerEventBuffer, eventData.domain),
                       ECS_ENTITY_FIELD(LinkageTriggerEventBuffer, eventData.trigger));
}

// Calls 102 to 129, all plain components. Most hold no entity field; the exceptions are the effect
// types tied to other entities and the life and energy bars.
void RegisterPresentationComponents() {
    ECS_COMPONENT(MaterialScaleOffset);
    ECS_COMPONENT(MaterialMulColor);
    ECS_COMPONENT(MaterialAddColor);
    ECS_COMPONENT(MaterialArrIndex);
    ECS_COMPONENT(MaterialAlpha);
    ECS_COMPONENT(MaterialScale);
    ECS_COMPONENT(MaterialWidth);
    ECS_COMPONENT(MaterialPercent);
    ECS_COMPONENT(MaterialShieldPercent);
    ECS_COMPONENT(MaterialFlipX);
    ECS_COMPONENT(MaterialTextData1);
    ECS_COMPONENT(MaterialTextData2);
    ECS_COMPONENT(MaterialTextData3);
    ECS_COMPONENT(AnimationComp);
    ECS_COMPONENT(SimpleAnimationComp);
    ECS_COMPONENT(EffectComp);
    ECS_COMPONENT(EffectCycleComp, ECS_ENTITY_FIELD(EffectCycleComp, dependency));
    ECS_COMPONENT(DynamicLinkEffectComp, ECS_ENTITY_FIELD(DynamicLinkEffectComp, start),
                  ECS_ENTITY_FIELD(DynamicLinkEffectComp, end));
    ECS_COMPONENT(AutoUpScaleComp);
    ECS_COMPONENT(DamageTextComp);
    // The link between bar and carrier is declared from both sides: HpBarComp names carrier, and
    // HPBarCarrier below names hpBar. The spelling differs between Hp and HP, so a search for one
    // form misses the other; the Mp pair does the same.
    ECS_COMPONENT(HpBarComp, ECS_ENTITY_FIELD(HpBarComp, carrier));
    ECS_COMPONENT(MpBarComp, ECS_ENTITY_FIELD(MpBarComp, carrier));
    ECS_COMPONENT(HPBarCarrier, ECS_ENTITY_FIELD(HPBarCarrier, hpBar));
    ECS_COMPONENT(MPBarCarrier, ECS_ENTITY_FIELD(MPBarCarrier, mpBar));
    ECS_COMPONENT(ZAxisSortComp);
    ECS_COMPONENT(FlipXTag);
    ECS_COMPONENT(DropItemData);
    ECS_COMPONENT(DropResourceData);
}

// The last group, from call 130 on. A type added at its very end leaves the place of the existing
// ones unchanged.
void RegisterSummonComponents() {
    ECS_COMPONENT(SummonData);
    ECS_COMPONENT(FixedTimeLifeComp);
    // CommonConverter can add this buffer and the next two to a template, each under its own flag.
    ECS_BUFFER_ELEMENT(DurativeActionBuffer);
    ECS_BUFFER_ELEMENT(ActionAfterDestroyBuffer);
    ECS_BUFFER_ELEMENT(ActionAfterLockTraceBuffer);
    ECS_COMPONENT(DamageWhenNoInjectAfterTraceComp);
    // The references are reached through updateComp and carry the names that
    // LinkageEffectUpdateComp registers directly further down, so a rename of domain or trigger
    // may concern both entries.
    ECS_COMPONENT(
        AddBuffAndAddLinkageEffectUpdaterWhenIsAddAfterTraceComp,
        ECS_ENTITY_FIELD(AddBuffAndAddLinkageEffectUpdaterWhenIsAddAfterTraceComp, updateComp.domain),
        ECS_ENTITY_FIELD(AddBuffAndAddLinkageEffectUpdaterWhenIsAddAfterTraceComp, updateComp.trigger));
    ECS_COMPONENT(TurnBackAndClearDamageWhenEndComp);
    ECS_COMPONENT(DurativeAttractComp);
    ECS_COMPONENT(DurativeRepelComp);
    ECS_COMPONENT(AutoUpScaleDurativeActionComp);
    ECS_COMPONENT(AutoUpScaleDurativeAttractComp);
    ECS_COMPONENT(AutoUpScaleDurativeRepelComp);
    ECS_COMPONENT(LinkageDomainData, ECS_ENTITY_FIELD(LinkageDomainData, dependency));
    ECS_COMPONENT(LinkageAreaTag);
    ECS_COMPONENT(LinkageRingTag);
    ECS_COMPONENT(LinkageMagicTag);
    ECS_COMPONENT(BurstLinkageTag);
    ECS_COMPONENT(SlashLinkageTag);
    ECS_COMPONENT(ThroughLinkageTag);
    ECS_COMPONENT(DamageAfterDomainDestroyComp);
    ECS_COMPONENT(LinkageEffectUpdateComp, ECS_ENTITY_FIELD(LinkageEffectUpdateComp, domain),
                  ECS_ENTITY_FIELD(LinkageEffectUpdateComp, trigger));
    ECS_BUFFER_ELEMENT(EnchantBuffer);
    ECS_BUFFER_ELEMENT(AlreadyEnchantBuffer);
}

}  // namespace

// The sequence of these six calls is part of the numbering: swapping the first two would put
// LifeStateComp at call 1 and RoleData at call 14.
void RegisterBattleComponents() {
    RegisterUnitComponents();
    RegisterCombatComponents();
    RegisterMotionComponents();
    RegisterEventComponents();
    RegisterPresentationComponents();
    RegisterSummonComponents();
}

/*
 * Tells the engine which types an authored template may carry and which of their members can be
 * set by name. The public function registers the battle components, the settings kind and the
 * converters, then calls the file-local one for the component types. An entry with fields pairs a
 * text name with a member pointer, which links authored data to the C++ member. All of it has to
 * run before templates are loaded, hence before EntityData::Initialize. A new component that
 * authors may place needs an entry here too.
 */
#include "battle/world/EntityDataKinds.h"

#include "battle/world/CombatComponents.h"
#include "battle/world/CommonConverter.h"
#include "battle/world/ComponentCatalogue.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/RoleConverter.h"
#include "battle/world/SerializableData.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "battle/world/VillageConverter.h"
#include "platform/ecs/ComponentAuthoring.h"

namespace {

using Ecs::ComponentAuthoring;

// T and M are both deduced from the member pointer, but the result depends on T alone, so members
// of different types fit in one list. F("time", &SharedStateComp::time) yields a
// Field<SharedStateComp>. A member inherited from a base would deduce the base as T and not match
// the derived type's list.
template <class T, class M>
ComponentAuthoring::Field<T> F(const char* name, M T::*member) {
    return ComponentAuthoring::FieldOf(name, member);
}

// The strings are a contract with the authored templates: a C++ member can be renamed freely, but
// a changed string no longer matches what the templates use. Types registered without a list offer
// no member to set by name.
void RegisterAuthoredTypes() {
    // Tags.
    ComponentAuthoring::Register<FriendForcesTag>();
    ComponentAuthoring::Register<EnemyForcesTag>();
    ComponentAuthoring::Register<HeroTag>();
    ComponentAuthoring::Register<MonsterTag>();
    ComponentAuthoring::Register<NormalMonsterTag>();
    ComponentAuthoring::Register<StrongMonsterTag>();
    ComponentAuthoring::Register<BossTag>();
    ComponentAuthoring::Register<BuildingTag>();
    ComponentAuthoring::Register<SummonTag>();
    ComponentAuthoring::Register<ProjectileTag>();
    ComponentAuthoring::Register<VillageTag>();
    ComponentAuthoring::Register<CaptainTag>();
    ComponentAuthoring::Register<CameraCenterTag>();
    ComponentAuthoring::Register<NoSenseTag>();
    ComponentAuthoring::Register<FixTag>();
    ComponentAuthoring::Register<BlockerTag>();
    ComponentAuthoring::Register<DropTag>();
    // From here on some types are not named as tags, yet they too are registered without fields:
    // an author can place them but not give them values.
    ComponentAuthoring::Register<IdleState>();
    ComponentAuthoring::Register<DeadState>();
    ComponentAuthoring::Register<MannedEntityComp>();
    ComponentAuthoring::Register<FlipXTag>();
    ComponentAuthoring::Register<TurnBackAndClearDamageWhenEndComp>();
    ComponentAuthoring::Register<LinkageAreaTag>();
    ComponentAuthoring::Register<LinkageRingTag>();
    ComponentAuthoring::Register<LinkageMagicTag>();
    ComponentAuthoring::Register<ThroughLinkageTag>();

    // Components with editor values.
    ComponentAuthoring::Register<IdentityComp>({F("prefabId", &IdentityComp::prefabId)});
    ComponentAuthoring::Register<CommonData>(
        {F("hpBarOffset", &CommonData::hpBarOffset), F("mpBarOffset", &CommonData::mpBarOffset)});
    ComponentAuthoring::Register<SharedStateComp>(
        {F("time", &SharedStateComp::time), F("waitNext", &SharedStateComp::waitNext),
         F("completed", &SharedStateComp::completed), F("stateTypeIndex", &SharedStateComp::stateTypeIndex)});
    ComponentAuthoring::Register<SharedBehaviourComp>(
        {F("behaviourTypeIndex", &SharedBehaviourComp::behaviourTypeIndex)});
    ComponentAuthoring::Register<WaitReviveComp>(
        {F("timer", &WaitReviveComp::timer), F("totalTime", &WaitReviveComp::totalTime)});
    // Names belong to their component, so fightRadius and attackRange can appear again under
    // GoAndPatrolBehaviour, bound there to that type's own members.
    ComponentAuthoring::Register<PatrolBehaviour>(
        {F("fightRadius", &PatrolBehaviour::fightRadius), F("attackRange", &PatrolBehaviour::attackRange)});
    ComponentAuthoring::Register<FollowNearestPlayerBehaviour>(
        {F("stopDistance", &FollowNearestPlayerBehaviour::stopDistance)});
    ComponentAuthoring::Register<GoAndPatrolBehaviour>(
        {F("destination", &GoAndPatrolBehaviour::destination),
         F("fightRadius", &GoAndPatrolBehaviour::fightRadius),
         F("attackRange", &GoAndPatrolBehaviour::attackRange)});
    ComponentAuthoring::Register<LifeStateComp>(
        {F("maxLife", &LifeStateComp::maxLife), F("currentLife", &LifeStateComp::currentLife)});
    ComponentAuthoring::Register<EnergyComp>(
        {F("point", &EnergyComp::point), F("maxPoint", &EnergyComp::maxPoint)});
    ComponentAuthoring::Register<EulerAngle2D>({F("Value", &EulerAngle2D::Value)});
    // auto deduces an initializer_list of Field<ShapeComp>, whose array lives as long as this
    // variable, so the list can serve twice: for ShapeComp itself and for the shape nested in
    // LinkageDomainData. A field added here reaches both. The entries must have one common type
    // for the deduction to work.
    const auto shapeFields = {F("isCircle", &ShapeComp::isCircle),
                              F("float2Params", &ShapeComp::float2Params)};
    ComponentAuthoring::Register<ShapeComp>(shapeFields);
    ComponentAuthoring::Register<MovementComp>({F("sleep", &MovementComp::sleep)});
    ComponentAuthoring::Register<SimpleMovementComp>(
        {F("canDecay", &SimpleMovementComp::canDecay), F("velocity", &SimpleMovementComp::velocity)});
    ComponentAuthoring::Register<ColliderComp>(
        {F("index", &ColliderComp::index), F("onlyCollideObstacle", &ColliderComp::onlyCollideObstacle),
         F("radius", &ColliderComp::radius), F("belongsTo", &ColliderComp::belongsTo),
         F("collidesWith", &ColliderComp::collidesWith)});
    ComponentAuthoring::Register<AutoRotateComp>({F("anglePerSecond", &AutoRotateComp::anglePerSecond)});
    // SimpleAnimationComp and EffectComp both list loop, length and interval but share no
    // registration, so a change to one does not reach the other.
    ComponentAuthoring::Register<SimpleAnimationComp>({F("loop", &SimpleAnimationComp::loop),
                                                       F("length", &SimpleAnimationComp::length),
                                                       F("interval", &SimpleAnimationComp::interval)});
    ComponentAuthoring::Register<EffectComp>(
        {F("loop", &EffectComp::loop), F("length", &EffectComp::length), F("interval", &EffectComp::interval),
         F("skipFrame", &EffectComp::skipFrame), F("linkRatio", &EffectComp::linkRatio)});
    // id has no entry because EntityData::Initialize overwrites it with the template's key; an
    // authored recycleType and duration are kept there.
    ComponentAuthoring::Register<EffectCycleComp>(
        {F("recycleType", &EffectCycleComp::recycleType), F("duration", &EffectCycleComp::duration)});
    ComponentAuthoring::Register<SummonData>({F("isDerivant", &SummonData::isDerivant),
                                              F("duration", &SummonData::duration),
                                              F("destroyOnHit", &SummonData::destroyOnHit),
                                              F("destroyOnFixHitEnd", &SummonData::destroyOnFixHitEnd)});
    ComponentAuthoring::Register<FixedTimeLifeComp>(
        {F("currentTime", &FixedTimeLifeComp::currentTime), F("time", &FixedTimeLifeComp::time)});
    // Domains: the request fills the record and the property; the template gives their types.
    ComponentAuthoring::Register<PropertyComp>();
    // effectShape is a record inside the component, so RecordOf gives it a list of its own:
    // isCircle is a name within effectShape, not one beside elementType.
    ComponentAuthoring::Register<LinkageDomainData>(
        {F("elementType", &LinkageDomainData::elementType), F("domainType", &LinkageDomainData::domainType),
         ComponentAuthoring::RecordOf("effectShape", &LinkageDomainData::effectShape, shapeFields),
         F("isFixedTime", &LinkageDomainData::isFixedTime), F("duration", &LinkageDomainData::duration)});
    // The inner list names members of EffectValue, the outer one members of the component. Their
    // Field types differ, so an entry moved from one list to the other does not compile.
    ComponentAuthoring::Register<DamageAfterDomainDestroyComp>(
        {F("linkageId", &DamageAfterDomainDestroyComp::linkageId),
         ComponentAuthoring::RecordOf(
             "effectValue", &DamageAfterDomainDestroyComp::effectValue,
             {F("effectRate", &EffectValue::effectRate), F("elementRate", &EffectValue::elementRate),
              F("abilityRatio", &EffectValue::abilityRatio), F("maxLifeRate", &EffectValue::maxLifeRate)}),
         F("effectId", &DamageAfterDomainDestroyComp::effectId)});
    ComponentAuthoring::Register<MaterialScaleOffset>({F("Value", &MaterialScaleOffset::Value)});
    ComponentAuthoring::Register<MaterialMulColor>({F("Value", &MaterialMulColor::Value)});
    ComponentAuthoring::Register<MaterialAddColor>({F("Value", &MaterialAddColor::Value)});
    // What casts set on the templates they spawn; the entity fields stay null until then.
    ComponentAuthoring::Register<OwnerComp>();
    ComponentAuthoring::Register<FollowComp>();
    ComponentAuthoring::Register<AroundComp>({F("angle", &AroundComp::angle),
                                              F("aroundSpeed", &AroundComp::aroundSpeed),
                                              F("distance", &AroundComp::distance)});
    ComponentAuthoring::Register<LockTraceComp>(
        {F("isCompleted", &LockTraceComp::isCompleted), F("duration", &LockTraceComp::duration),
         F("timer", &LockTraceComp::timer), F("lastPos", &LockTraceComp::lastPos),
         F("lockRotation", &LockTraceComp::lockRotation), F("mode", &LockTraceComp::mode),
         F("floatParams", &LockTraceComp::floatParams)});
    // Close to LockTraceComp but registered on its own: isCompleted, timer and lastPos are listed
    // again, while duration, lockRotation, mode and floatParams have no entry here.
    ComponentAuthoring::Register<CurveLockTraceComp>(
        {F("isCompleted", &CurveLockTraceComp::isCompleted), F("timer", &CurveLockTraceComp::timer),
         F("lastPos", &CurveLockTraceComp::lastPos), F("moveSpeed", &CurveLockTraceComp::moveSpeed),
         F("rotateSpeed", &CurveLockTraceComp::rotateSpeed)});
}

}  // namespace

void RegisterEntityDataKinds() {
    // Goes first, so that the engine knows the component types before the authoring entries below
    // refer to them.
    RegisterBattleComponents();
    SerializableData::RegisterKind();
    // The field list is empty: roleId is not authored but written by EntityData::Initialize from
    // the config row, just before it converts the prefab.
    ComponentAuthoring::RegisterBehaviour<RoleConverter>("RoleConverter", {});
    ComponentAuthoring::RegisterBehaviour<VillageConverter>("VillageConverter", {});
    // These fields belong to the converter, not to an entity component. The strings follow its
    // members' spelling, so collider_belongTo stands here while ColliderComp lists belongsTo.
    ComponentAuthoring::RegisterBehaviour<CommonConverter>(
        "CommonConverter",
        {F("addAbilityBuffer", &CommonConverter::addAbilityBuffer),
         F("addPropertyAddBuffer", &CommonConverter::addPropertyAddBuffer),
         F("addBuffBuffer", &CommonConverter::addBuffBuffer),
         F("addShieldBuffer", &CommonConverter::addShieldBuffer),
         F("addItemBuffer", &CommonConverter::addItemBuffer),
         F("addActionAfterDestroyBuffer", &CommonConverter::addActionAfterDestroyBuffer),
         F("addActionAfterLockTraceBuffer", &CommonConverter::addActionAfterLockTraceBuffer),
         F("addDurativeActionBuffer", &CommonConverter::addDurativeActionBuffer),
         F("addEntityStorageBuffer", &CommonConverter::addEntityStorageBuffer),
         F("addFloatDataBuffer", &CommonConverter::addFloatDataBuffer),
         F("addColliderComp", &CommonConverter::addColliderComp),
         F("collider_radius", &CommonConverter::collider_radius),
         F("collider_belongTo", &CommonConverter::collider_belongTo),
         F("collider_collidesWith", &CommonConverter::collider_collidesWith)});
    RegisterAuthoredTypes();
}

/*
 * Carries out the basic effects of an action on one target: damage, heal, buff and velocity, plus
 * the linkage entities. Damage and Heal change the target's life at once through the lookups and
 * record an event entity that tells of the change; the AfterBeginSimulationSystem reads those
 * events later to decide deaths, keep statistics and show numbers. So life and event are out of
 * step until the command buffer is played back. Buffs and velocities are written in place and
 * record no event.
 */
#include <string>

#include "battle/combat/PropertyUtility.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/EventComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"

using Ecs::Entity;
using Ecs::Math::float2;

namespace {

// The entity is made from an archetype of just the event type, so SetComponent has a place to
// write to. Everything uses sort key 0, which leaves the order of recording as the order of
// playback.
template <class Event>
void RecordEvent(ActionData::Writer& ecb, const Event& event) {
    const Entity e = ecb.CreateEntity(0, Ecs::Archetype::Of<Event>());
    ecb.SetComponent(0, e, event);
}

void RecordLinkage(const SourceData& srcData, const Ecs::Archetype& archetype, ESpecialPrefabId prefabId,
                   Entity owner, bool isFriend, float2 point, uint8_t elementType, Property& property,
                   ActionData::Writer& ecb, const EulerAngle2D* eulerAngle, const ShapeComp* shape) {
    // Written into the caller's property before it is copied into the entity, so the linkage and
    // the caller both end up with this element.
    property.elementType = elementType;
    const Entity e = ecb.CreateEntity(0, archetype);
    ecb.SetComponent(0, e, OwnerComp{owner});
    ecb.SetComponent(0, e, IdentityComp{int32_t(prefabId), srcData});
    // The side is added as a tag because one archetype serves both sides. The other components are
    // set and not added, so the archetype must already hold them, and for a slash also
    // EulerAngle2D and ShapeComp.
    if (isFriend)
        ecb.AddComponent<FriendForcesTag>(0, e);
    else
        ecb.AddComponent<EnemyForcesTag>(0, e);
    ecb.SetComponent(0, e, Ecs::Translation{{point, 0.0f}});
    ecb.SetComponent(0, e, PropertyComp{{}, property});
    if (eulerAngle)
        ecb.SetComponent(0, e, *eulerAngle);
    if (shape)
        ecb.SetComponent(0, e, *shape);
}

}  // namespace

ActionData::DamageResult ActionData::Damage(const SourceData& srcData, const EffectValue& effectValue,
                                            uint8_t elementType, Entity source, Entity target,
                                            const Property& mProperty, const Property& tProperty,
                                            const Ecs::ComponentLookup<LifeStateComp>& lifeFromEntity,
                                            const Ecs::BufferLookup<ShieldBuffer>& shieldBufferFromEntity,
                                            Writer& ecb, Random& random) {
    DamageResult result;
    // Fills the flags as well as the amount: x is a miss, y a crit, z precise and w blocked.
    PropertyUtility::CalculateDamage(EElementType(elementType), effectValue, result.damage, mProperty,
                                     tProperty, random, result.flags);
    // A miss ends here with a MissEvent: life and shield stay untouched and no DamageEvent is
    // recorded.
    if (result.flags.x) {
        RecordEvent(ecb, MissEvent{source, target, elementType, srcData});
        return result;
    }
    LifeStateComp& life = lifeFromEntity[target];
    DamageEvent event;
    event.murder = source;
    event.victim = target;
    // Must be read before ApplyDamage, which changes `life` through the reference; afterwards the
    // life before the hit is lost. The event's damage is the calculated amount, not the life
    // actually taken, so a shield does not lower it.
    event.rawLife = life.currentLife;
    event.damage = result.damage;
    event.isCrit = result.flags.y;
    event.isPrecise = result.flags.z;
    event.isBlocked = result.flags.w;
    event.elementType = elementType;
    event.srcData = srcData;
    PropertyUtility::ApplyDamage(result.damage, life, shieldBufferFromEntity[target]);
    RecordEvent(ecb, event);
    return result;
}

float ActionData::Heal(const SourceData& srcData, const EffectValue& effectValue, uint8_t elementType,
                       Entity source, Entity target, const Property& mProperty, const Property& tProperty,
                       const Ecs::ComponentLookup<LifeStateComp>& lifeFromEntity, Writer& ecb,
                       Random& random) {
    float heal = 0.0f;
    const bool isCrit = PropertyUtility::CalculateHeal(EElementType(elementType), effectValue, heal,
                                                       mProperty, tProperty, random);
    LifeStateComp& life = lifeFromEntity[target];
    // Taken before ApplyHeal for the same reason as in Damage. The event and the return value
    // carry the calculated heal, not the difference in life.
    const float rawLife = life.currentLife;
    PropertyUtility::ApplyHeal(heal, life);
    RecordEvent(ecb, HealEvent{source, target, rawLife, heal, isCrit, elementType, srcData});
    return heal;
}

// Returns true when a new instance was appended; both an unknown setting and a buff the unit
// already has give false.
bool ActionData::AddBuff(int32_t buffId, const SourceData& srcData, const EffectValue& effectValue,
                         uint8_t elementType, Entity source, const BuffProperty& buffProperty,
                         Ecs::BlobRef<BuffSetting> buffSettingRef,
                         const Ecs::DynamicBuffer<BuffBuffer>& buffs) {
    if (!buffSettingRef.IsCreated()) {
        Engine::Debug::LogError(Runtime::Format("buff {0} is not in the buff settings: not added", buffId));
        return false;
    }
    // A view of the same buffer under the inner type, so writing to an element or adding one
    // changes the unit's own buff list.
    const auto instances = buffs.Reinterpret<BuffInstance>();
    for (int i = 0; i < instances.Length(); ++i) {
        BuffInstance& instance = instances[i];
        if (instance.settingRef->id != buffId)
            continue;
        // A unit holds one instance per id as far as this method adds them: a second application
        // takes over the source and resets the instance. The property, element and value passed in
        // are not stored in this case.
        instance.buffSrc = source;
        instance.srcData = srcData;
        instance.Reset();
        return false;
    }
    BuffInstance instance;
    instance.settingRef = buffSettingRef;
    instance.buffSrc = source;
    instance.property = buffProperty;
    instance.elementType = elementType;
    instance.effectValue = effectValue;
    instance.srcData = srcData;
    instances.Add(instance);
    return true;
}

// The short form for a buff without caster values: value, element and property are passed on empty
// or zero.
bool ActionData::AddBuff(int32_t buffId, const SourceData& srcData, Entity source,
                         Ecs::BlobRef<BuffSetting> buffSettingRef,
                         const Ecs::DynamicBuffer<BuffBuffer>& buffs) {
    return AddBuff(buffId, srcData, EffectValue{}, 0, source, BuffProperty{}, buffSettingRef, buffs);
}

void ActionData::SetVelocity(Entity target, float2 velocity,
                             const Ecs::ComponentLookup<MovementComp>& movementFromEntity,
                             const Ecs::ComponentLookup<SimpleMovementComp>& simpleMovementFromEntity,
                             const Ecs::ComponentLookup<FixTag>& fixTagFromEntity) {
    // A unit with FixTag keeps its velocity, and SetVelocityLerp relies on this test because it
    // makes none of its own.
    if (fixTagFromEntity.HasComponent(target))
        return;
    // Written directly: the component's setter would let a zero velocity through unchanged.
    if (movementFromEntity.HasComponent(target)) {
        // A sleeping unit is woken together with the write. MovementComp wins when a unit has both
        // components.
        MovementComp& movement = movementFromEntity[target];
        movement.sleep = false;
        movement.velocity = velocity;
    } else if (simpleMovementFromEntity.HasComponent(target)) {
        simpleMovementFromEntity[target].velocity = velocity;
    }
}

void ActionData::SetVelocityLerp(Entity target, float2 velocity, float accSpeed,
                                 const Ecs::ComponentLookup<MovementComp>& movementFromEntity,
                                 const Ecs::ComponentLookup<SimpleMovementComp>& simpleMovementFromEntity,
                                 const Ecs::ComponentLookup<FixTag>& fixTagFromEntity) {
    // Starts from whichever velocity SetVelocity would write, in the same order of preference, so
    // the eased value goes back to the component it came from. A unit with neither component is
    // left alone.
    float2 current;
    if (movementFromEntity.HasComponent(target))
        current = movementFromEntity[target].velocity;
    else if (simpleMovementFromEntity.HasComponent(target))
        current = simpleMovementFromEntity[target].velocity;
    else
        return;
    float2 eased;
    ECSUtility::MoveTowards(current, velocity, accSpeed, eased);
    SetVelocity(target, eased, movementFromEntity, simpleMovementFromEntity, fixTagFromEntity);
}

// Passes null for angle and shape, so RecordLinkage does not write those two components.
void ActionData::CreateBurstLinkage(const SourceData& srcData, const Ecs::Archetype& burstArchetype,
                                    Entity owner, bool isFriend, float2 point, uint8_t elementType,
                                    Property& property, Writer& ecb) {
    RecordLinkage(srcData, burstArchetype, ESpecialPrefabId::LinkageBurst, owner, isFriend, point,
                  elementType, property, ecb, nullptr, nullptr);
}

void ActionData::CreateSlashLinkage(const SourceData& srcData, const Ecs::Archetype& slashArchetype,
                                    Entity owner, bool isFriend, float2 point, float eulerAngle,
                                    const ShapeComp& shapeComp, uint8_t elementType, Property& property,
                                    Writer& ecb) {
    // A local is enough for the pointer, since RecordLinkage reads the angle before it returns.
    const EulerAngle2D angle{eulerAngle};
    RecordLinkage(srcData, slashArchetype, ESpecialPrefabId::LinkageSlash, owner, isFriend, point,
                  elementType, property, ecb, &angle, &shapeComp);
}

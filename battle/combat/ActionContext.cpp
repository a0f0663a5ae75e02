/*
 * Gathers what an action needs for one frame and carries actions out against single targets.
 * Create takes the static target tables, the settings and the component lookups. A caller then
 * picks a side with SideOf or Opposing, gathers the units in a shape with Collect, and calls Apply
 * for each target and Tail for what the action leaves behind. Life, shields and buffs change at
 * once through the lookups, while new entities are recorded in the command buffer and appear when
 * it is played back.
 */
#include "battle/combat/ActionContext.h"

#include "battle/presentation/EffectBuilder.h"
#include "battle/world/BattleContext.h"
#include "battle/world/EventComponents.h"
#include "battle/world/LinkageTriggerArchetypes.h"

using Ecs::Entity;
using EActionType = ActionData::EActionType;
using ETargetType = ActionData::ETargetType;

ActionContext ActionContext::Create(const Ecs::EntityManager& em, const Area& colliderArea,
                                    Ecs::CommandBuffer buffer) {
    ActionContext context;
    context.colliderArea = colliderArea;
    // The sides point into these static tables and do not own them, so a context must not outlive
    // the tables' next rebuild or disposal.
    const ValidTargetTables& tables = BattleContext::s_validTargetTables;
    context.friends = {&tables.friends.gridMap, tables.friends.targets.AsReadOnly()};
    context.enemies = {&tables.enemies.gridMap, tables.enemies.targets.AsReadOnly()};
    context.buffSettingMap = CoreData::BuffSettingMap;
    context.burstArchetype = LinkageTriggerArchetypes::s_burstEffectArchetype;
    context.slashArchetype = LinkageTriggerArchetypes::s_slashEffectArchetype;
    constexpr bool kReadOnly = true;
    context.posFromEntity = em.GetComponentLookup<Ecs::Translation>(kReadOnly);
    // Life, shields, buffs and both movement components are looked up writable because actions
    // change them in place; the read-only lookups serve values that are just read.
    context.lifeFromEntity = em.GetComponentLookup<LifeStateComp>();
    context.shieldBufferFromEntity = em.GetBufferLookup<ShieldBuffer>();
    context.buffBufferFromEntity = em.GetBufferLookup<BuffBuffer>();
    context.propertyFromEntity = em.GetComponentLookup<PropertyComp>(kReadOnly);
    context.friendTagFromEntity = em.GetComponentLookup<FriendForcesTag>(kReadOnly);
    context.movementFromEntity = em.GetComponentLookup<MovementComp>();
    context.simpleMovementFromEntity = em.GetComponentLookup<SimpleMovementComp>();
    context.fixTagFromEntity = em.GetComponentLookup<FixTag>(kReadOnly);
    context.ecb = buffer.AsParallelWriter();
    context.random = Ecs::Math::Random(Ecs::Math::Random::GenerateSeed());
    return context;
}

const ActionContext::Side& ActionContext::SideOf(uint8_t targetType, bool isFriend) const {
    // Two matches or two mismatches both mean the friendly side: a Friend action of a friendly
    // carrier gives true == true, and another target type with a hostile carrier gives false ==
    // false. A Friend action of a hostile carrier gives true == false, hence the enemies.
    const bool toFriends = (targetType == uint8_t(ETargetType::Friend)) == isFriend;
    return toFriends ? friends : enemies;
}

Ecs::NativeList<ValidTargetData> ActionContext::Collect(const Side& side, float2 center,
                                                        const ShapeComp& shape, float eulerAngle) const {
    Ecs::NativeList<ValidTargetData> found;
    // Before the first rebuild, or with nobody on that side, the search is skipped and an empty
    // list is made instead, so the caller can loop over the result and dispose it the same way in
    // both cases.
    if (side.map && side.map->IsCreated() && side.array.IsCreated() && side.array.Length() > 0)
        ECSUtility::GetValidTargets(colliderArea, *side.map, side.array, center, shape, eulerAngle, found);
    else
        found = Ecs::NativeList<ValidTargetData>(0, Ecs::Allocator::Temp);
    return found;
}

Ecs::BlobRef<BuffSetting> ActionContext::Setting(int32_t buffId) const {
    Ecs::BlobRef<BuffSetting> setting;
    if (buffSettingMap.IsCreated())
        buffSettingMap.TryGetValue(buffId, setting);
    return setting;
}

void ActionContext::Apply(const ActionData& action, const SourceData& srcData, Entity carrier, Entity buffSrc,
                          const Property& property, const BuffProperty& snapshot,
                          Ecs::BlobRef<BuffSetting> setting, Entity target) {
    // The target's components are indexed without a presence check: a heal or a damage needs
    // PropertyComp and LifeStateComp on it, a damage also a ShieldBuffer, and a buff a BuffBuffer.
    // A kind outside these three does nothing.
    switch (EActionType(action.type)) {
        case EActionType::Heal:
            ActionData::Heal(srcData, action.effectValue, action.elementType, carrier, target, property,
                             propertyFromEntity[target].finalProperty, lifeFromEntity, ecb, random);
            break;
        case EActionType::Damage:
            ActionData::Damage(srcData, action.effectValue, action.elementType, carrier, target, property,
                               propertyFromEntity[target].finalProperty, lifeFromEntity,
                               shieldBufferFromEntity, ecb, random);
            break;
        case EActionType::Buff:
            ActionData::AddBuff(action.buffId, srcData, action.effectValue, action.elementType, buffSrc,
                                snapshot, setting, buffBufferFromEntity[target]);
            break;
    }
}

// `property` is taken by reference and changed: when a linkage is made, its element is overwritten
// with the action's, and the caller sees that afterwards.
void ActionContext::Tail(const ActionData& action, const SourceData& srcData, Entity owner, bool isFriend,
                         float2 burstPoint, float2 slashPoint, float eulerAngle, float2 effectPoint,
                         Property& property) {
    if (action.isBurst)
        ActionData::CreateBurstLinkage(srcData, burstArchetype, owner, isFriend, burstPoint,
                                       action.elementType, property, ecb);
    if (action.isSlash)
        ActionData::CreateSlashLinkage(srcData, slashArchetype, owner, isFriend, slashPoint, eulerAngle,
                                       action.effectShape, action.elementType, property, ecb);
    RequestEffect(action.effectId, effectPoint);
}

void ActionContext::RequestEffect(int32_t effectId, float2 point) {
    EffectBuilder::Create(effectId, point, 0.0f).Recycle_Once().Build(ecb, 0);
}

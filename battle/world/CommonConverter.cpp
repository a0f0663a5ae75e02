/*
 * Turns the flags set on a template into empty buffers and an optional collider on the converted
 * entity. Each flag is tested on its own, so they combine freely, and with none set the entity is
 * left as it was.
 */
#include "battle/world/CommonConverter.h"

#include "battle/world/CombatComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/SummonComponents.h"

void CommonConverter::Convert(Ecs::Entity entity, Ecs::EntityManager& dstManager,
                              Ecs::ConversionContext& conversionSystem) {
    if (hotfix_Convert) {
        // A bound hotfix replaces the whole conversion: the flags below are not looked at
        // afterwards.
        return hotfix_Convert.Invoke<void>(this, entity, dstManager, conversionSystem);
    }
    if (addAbilityBuffer) {
        dstManager.AddBuffer<AbilityBuffer>(entity);
    }
    // One flag covers both property buffers, so this conversion adds the two together or not at
    // all.
    if (addPropertyAddBuffer) {
        dstManager.AddBuffer<PropertyAddBuffer>(entity);
        dstManager.AddBuffer<PropertyAddSingleBuffer>(entity);
    }
    if (addItemBuffer) {
        dstManager.AddBuffer<ItemBuffer>(entity);
    }
    if (addBuffBuffer) {
        dstManager.AddBuffer<BuffBuffer>(entity);
    }
    if (addShieldBuffer) {
        dstManager.AddBuffer<ShieldBuffer>(entity);
    }
    if (addActionAfterDestroyBuffer) {
        dstManager.AddBuffer<ActionAfterDestroyBuffer>(entity);
    }
    if (addActionAfterLockTraceBuffer) {
        dstManager.AddBuffer<ActionAfterLockTraceBuffer>(entity);
    }
    if (addDurativeActionBuffer) {
        dstManager.AddBuffer<DurativeActionBuffer>(entity);
    }
    if (addEntityStorageBuffer) {
        dstManager.AddBuffer<EntityStorageBuffer>(entity);
    }
    if (addFloatDataBuffer) {
        dstManager.AddBuffer<FloatDataBuffer>(entity);
    }
    if (addColliderComp) {
        // The collider fields count only under this flag; without it a radius set on the template
        // has no effect.
        ColliderComp collider;
        collider.radius = collider_radius;
        collider.belongsTo = collider_belongTo;
        collider.collidesWith = collider_collidesWith;
        dstManager.AddComponent(entity, collider);
    }
}

/*
 * Collects a request in eventData and stores it as a component on a new entity; no effect is
 * spawned here. Each step changes the builder it is called on and returns a copy, so steps chain,
 * but later links change only the copies: after b.Color(c).Follow(e), b itself holds just the
 * colour.
 */
#include "battle/presentation/EffectBuilder.h"

EffectBuilder EffectBuilder::Create(int32_t effectId, Ecs::Math::float2 pos, float eulerAngle) {
    EffectBuilder builder;
    builder.eventData.id = effectId;
    builder.eventData.point = pos;
    builder.eventData.eulerAngle = eulerAngle;
    return builder;
}

EffectBuilder EffectBuilder::ScaleOffset(Ecs::Math::float4 scaleOffset) {
    eventData.scaleOffset = scaleOffset;
    return *this;
}

EffectBuilder EffectBuilder::Color(Ecs::Math::float4 color) {
    eventData.color = color;
    return *this;
}

EffectBuilder EffectBuilder::Follow(Ecs::Entity entity) {
    eventData.followedEntity = entity;
    // The flag, not the entity value, decides whether the spawned effect gets a FollowComp.
    eventData.isFollowEntity = true;
    return *this;
}

EffectBuilder EffectBuilder::Recycle_Once() {
    eventData.recycleType = uint8_t(EEffectRecycleType::EndAnimation);
    return *this;
}

EffectBuilder EffectBuilder::Recycle_FixTime(float duration) {
    eventData.recycleType = uint8_t(EEffectRecycleType::Duration);
    eventData.duration = duration;
    return *this;
}

// The effect ends once this entity no longer has a Translation.
EffectBuilder EffectBuilder::Recycle_Depend(Ecs::Entity depend) {
    eventData.recycleType = uint8_t(EEffectRecycleType::DependOnEntity);
    eventData.dependency = depend;
    return *this;
}

// Both ends need a Translation for the stretch; the effect is then moved to their midpoint,
// replacing the point given to Create.
EffectBuilder EffectBuilder::Link(Ecs::Entity start, Ecs::Entity end) {
    eventData.start = start;
    eventData.end = end;
    eventData.isLinkEffect = true;
    return *this;
}

void EffectBuilder::Build(Ecs::CommandBuffer& ecb) const {
    if (eventData.id == 0)
        return;
    const Ecs::Entity request = ecb.CreateEntity();
    ecb.AddComponent(request, eventData);
}

void EffectBuilder::Build(Ecs::CommandBuffer::ParallelWriter& ecb, int sortKey) const {
    if (eventData.id == 0)
        return;
    // Both commands use the same sort key, so they play back in the order recorded.
    const Ecs::Entity request = ecb.CreateEntity(sortKey);
    ecb.AddComponent(sortKey, request, eventData);
}

void EffectBuilder::Build(Ecs::EntityManager& entityManager) const {
    if (eventData.id == 0)
        return;
    const Ecs::Entity request = entityManager.CreateEntity();
    entityManager.AddComponent(request, eventData);
}

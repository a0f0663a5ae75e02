/*
 * Gathers the fields of a domain request and records them as one new entity. Each fluent step
 * changes the builder it is called on and returns a copy, so later steps of a chain reach only
 * that copy. Create stores the caster's properties first, because the shape steps scale by them.
 */
#include "battle/linkage/DomainBuilder.h"

DomainBuilder DomainBuilder::Create(EDomainType domainType, uint8_t elementType, bool isFriend,
                                    const Ecs::Math::float2& position, const Property& caster) {
    DomainBuilder builder;
    builder.eventData.domainType = uint8_t(domainType);
    builder.eventData.elementType = elementType;
    builder.eventData.point = position;
    builder.eventData.isFriend = isFriend;
    builder.eventData.property = caster;
    return builder;
}

DomainBuilder DomainBuilder::Circle(float radius) {
    // A radius of 2 with an area power of 0.5 becomes 3.
    eventData.effectShape = ShapeComp(radius * Scale());
    return *this;
}

DomainBuilder DomainBuilder::Rect(float halfExtentX, float halfExtentY, float eulerAngle) {
    // Both half extents scale alike, the angle does not.
    const float s = Scale();
    eventData.effectShape = ShapeComp(Ecs::Math::float2(halfExtentX * s, halfExtentY * s));
    eventData.eulerAngle = eulerAngle;
    return *this;
}

DomainBuilder DomainBuilder::FixedTime(float duration) {
    eventData.isFixedTime = true;
    eventData.duration = duration;
    return *this;
}

DomainBuilder DomainBuilder::DependWith(const Ecs::Entity& entity) {
    eventData.isFixedTime = false;
    eventData.dependency = entity;
    return *this;
}

DomainBuilder DomainBuilder::Follow(const Ecs::Entity& entity) {
    eventData.isFollowEntity = true;
    eventData.followedEntity = entity;
    return *this;
}

void DomainBuilder::Build(Ecs::CommandBuffer& ecb) const {
    const Ecs::Entity request = ecb.CreateEntity();
    ecb.AddComponent(request, eventData);
}

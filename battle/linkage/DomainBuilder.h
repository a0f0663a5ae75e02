#pragma once

#include <cstdint>

#include "battle/world/BattleEnums.h"
#include "battle/world/EventComponents.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"

// Fills one domain request fluently and records it as an event entity, which the linkage effect system
// turns into a domain in the frame after the playback. Shapes scale with the linkage area power of the
// property snapshot that Create takes.
struct DomainBuilder {
    SpawnDomainEvent eventData;

    // No shape, heading 0, not following, neither fixed in time nor dependent: a domain that ends in
    // its first tick unless FixedTime or DependWith follows.
    static DomainBuilder Create(EDomainType domainType, uint8_t elementType, bool isFriend,
                                const Ecs::Math::float2& position, const Property& caster);

    DomainBuilder Circle(float radius);
    DomainBuilder Rect(float halfExtentX, float halfExtentY, float eulerAngle);
    // The last of FixedTime and DependWith decides; DependWith keeps its entity either way.
    DomainBuilder FixedTime(float duration);
    DomainBuilder DependWith(const Ecs::Entity& entity);
    DomainBuilder Follow(const Ecs::Entity& entity);

    void Build(Ecs::CommandBuffer& ecb) const;

private:
    float Scale() const { return 1.0f + eventData.property.linkageAreaScalePower; }
};

#pragma once

#include <cstdint>

#include "battle/world/EventComponents.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/Math.h"

// Fills one effect request fluently and turns it into an event entity, which the event hub serves when
// it next consumes events. A recycle step sets only its own field; the last chosen type decides.
struct EffectBuilder {
    SpawnEffectEvent eventData;

    // Every other field zero: no scale-offset or colour, no follow or link, recycled at the end of
    // its flipbook.
    static EffectBuilder Create(int32_t effectId, Ecs::Math::float2 pos, float eulerAngle);

    EffectBuilder ScaleOffset(Ecs::Math::float4 scaleOffset);
    EffectBuilder Color(Ecs::Math::float4 color);
    EffectBuilder Follow(Ecs::Entity entity);
    EffectBuilder Recycle_Once();
    EffectBuilder Recycle_FixTime(float duration);
    EffectBuilder Recycle_Depend(Ecs::Entity depend);
    EffectBuilder Link(Ecs::Entity start, Ecs::Entity end);

    // Records a new entity carrying the request; an id of 0 records nothing.
    void Build(Ecs::CommandBuffer& ecb) const;
    // The same from a job, under its sort key.
    void Build(Ecs::CommandBuffer::ParallelWriter& ecb, int sortKey) const;
    // The same at once, on the main thread.
    void Build(Ecs::EntityManager& entityManager) const;
};

/*
 * Checks the chained builder for effect spawn requests. Each step fills fields of one
 * SpawnEffectEvent and passes the builder on; Build then makes an entity with the event, at once
 * through the EntityManager or later through a command buffer. Id 0 makes nothing.
 */
#include "battle/presentation/EffectBuilder.h"

#include <gtest/gtest.h>

#include "battle/world/DefaultWorld.h"
#include "platform/ecs/CommandBuffer.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;

TEST(EffectBuilderTest, StepsChainAndTheLastRecycleTypeDecides) {
    // Plain handles are enough, since the steps just store them; no world exists in this test.
    const Entity unit{3, 1};
    const Entity other{4, 1};
    const SpawnEffectEvent event = EffectBuilder::Create(9, float2(1, 2), 45.0f)
                                       .Recycle_FixTime(2.0f)
                                       .Recycle_Depend(unit)
                                       .Follow(unit)
                                       .Link(unit, other)
                                       .eventData;
    EXPECT_EQ(event.id, 9);
    EXPECT_EQ(event.point, float2(1, 2));
    EXPECT_EQ(event.eulerAngle, 45.0f);
    EXPECT_EQ(event.recycleType, uint8_t(EEffectRecycleType::DependOnEntity));
    EXPECT_EQ(event.dependency, unit);
    EXPECT_EQ(event.duration, 2.0f);  // kept, though no longer read
    EXPECT_TRUE(event.isFollowEntity);
    EXPECT_EQ(event.followedEntity, unit);
    EXPECT_TRUE(event.isLinkEffect);
    EXPECT_EQ(event.start, unit);
    EXPECT_EQ(event.end, other);
    // In the other order Recycle_Once wins over Recycle_Depend, so the last call decides and not a
    // fixed priority.
    EXPECT_EQ(
        EffectBuilder::Create(9, float2(), 0.0f).Recycle_Depend(unit).Recycle_Once().eventData.recycleType,
        uint8_t(EEffectRecycleType::EndAnimation));
}

TEST(EffectBuilderTest, BuildMakesOneRequestUnlessTheIdIsZero) {
    // The world has no systems, so nothing consumes the requests before they are counted.
    const auto world = DefaultWorld::Create(SystemList<>{});
    Ecs::EntityManager& em = world->GetEntityManager();
    const Ecs::Query requests = em.CreateQuery(Ecs::QueryDesc().All<SpawnEffectEvent>());
    Ecs::CommandBuffer ecb = Ecs::CommandBuffer::Create();
    // Both overloads get id 0, and the buffer is played back before the check, as a recorded
    // request would otherwise stay unseen.
    EffectBuilder::Create(0, float2(), 0.0f).Build(ecb);
    EffectBuilder::Create(0, float2(), 0.0f).Build(em);
    ecb.Playback(em);
    EXPECT_TRUE(requests.IsEmpty());

    ecb = Ecs::CommandBuffer::Create();
    EffectBuilder::Create(5, float2(1, 1), 0.0f).Build(ecb);
    EXPECT_TRUE(requests.IsEmpty()) << "recorded, not made";
    ecb.Playback(em);
    EffectBuilder::Create(6, float2(), 0.0f).Build(em);
    ASSERT_EQ(requests.Count(), 2);
    // The buffer is played back before the direct Build, which puts id 5 ahead of 6.
    EXPECT_EQ(em.GetComponent<SpawnEffectEvent>(requests.Entities()[0]).id, 5);
    EXPECT_EQ(em.GetComponent<SpawnEffectEvent>(requests.Entities()[1]).id, 6);
}

}  // namespace

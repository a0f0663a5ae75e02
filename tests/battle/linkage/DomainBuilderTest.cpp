/*
 * A domain request is put together by chained builder calls, and the tests check both the finished
 * request and the way it reaches the world. The first test runs a table of chains from the same
 * starting builder and compares the fields of `eventData` without any entity manager. The second
 * records one request into a command buffer and looks for the entity before and after playback.
 */
#include "battle/linkage/DomainBuilder.h"

#include <gtest/gtest.h>

#include <functional>

#include "battle/world/ComponentCatalogue.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/Query.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;

// The attack damage of 12 is a marker: finding it in the request shows that the caster's property
// was taken along.
Property ScaledCaster(float linkageAreaScalePower) {
    Property caster;
    caster.linkageAreaScalePower = linkageAreaScalePower;
    caster.attackDamage = 12.0f;
    return caster;
}

TEST(DomainBuilderTest, ChainsFillTheRequest) {
    const Entity e{7, 1};
    // One chain and the fields it may change. A row gives default values for whatever its chain
    // leaves alone, so unwanted side effects fail too.
    struct Case {
        const char* name;
        std::function<DomainBuilder(DomainBuilder)> chain;
        ShapeComp shape;
        float eulerAngle;
        // The last call decides this flag. `DependWith` after `FixedTime` clears it but keeps the
        // duration of 5; `FixedTime` after `DependWith` sets it and keeps the dependency.
        bool isFixedTime;
        float duration;
        Entity dependency;
        bool isFollowEntity;
    };
    // Sizes grow with the caster's scale power of 0.5: a circle of 2 becomes 3, and a rectangle of
    // 1 by 2 becomes 1.5 by 3. The angle of 30 is passed on unscaled.
    const Case cases[] = {
        {"create alone", [](DomainBuilder b) { return b; }, ShapeComp(), 0.0f, false, 0.0f, {}, false},
        {"circle",
         [](DomainBuilder b) { return b.Circle(2.0f); },
         ShapeComp(3.0f),
         0.0f,
         false,
         0.0f,
         {},
         false},
        {"rect",
         [](DomainBuilder b) { return b.Rect(1.0f, 2.0f, 30.0f); },
         ShapeComp(float2(1.5f, 3.0f)),
         30.0f,
         false,
         0.0f,
         {},
         false},
        {"fixed then depend", [&](DomainBuilder b) { return b.FixedTime(5.0f).DependWith(e); }, ShapeComp(),
         0.0f, false, 5.0f, e, false},
        {"depend then fixed", [&](DomainBuilder b) { return b.DependWith(e).FixedTime(5.0f); }, ShapeComp(),
         0.0f, true, 5.0f, e, false},
        {"follow", [&](DomainBuilder b) { return b.Follow(e); }, ShapeComp(), 0.0f, false, 0.0f, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DomainBuilder start =
            DomainBuilder::Create(EDomainType::Ring, 2, false, float2(4.0f, -1.0f), ScaledCaster(0.5f));
        // The chain takes its builder by value, so its calls work on a copy and `start` keeps its
        // own shape. The request is copied out in the same statement, before the returned builder
        // is destroyed.
        const SpawnDomainEvent request = c.chain(start).eventData;
        EXPECT_EQ(request.domainType, uint8_t(EDomainType::Ring));
        EXPECT_EQ(request.elementType, 2);
        EXPECT_FALSE(request.isFriend);
        EXPECT_EQ(request.point, float2(4.0f, -1.0f));
        EXPECT_EQ(request.property.attackDamage, 12.0f);
        EXPECT_EQ(request.effectShape.isCircle, c.shape.isCircle);
        EXPECT_EQ(request.effectShape.float2Params, c.shape.float2Params);
        EXPECT_EQ(request.eulerAngle, c.eulerAngle);
        EXPECT_EQ(request.isFixedTime, c.isFixedTime);
        EXPECT_EQ(request.duration, c.duration);
        EXPECT_EQ(request.dependency, c.dependency);
        EXPECT_EQ(request.isFollowEntity, c.isFollowEntity);
        // Following and depending are separate links: `Follow` leaves `dependency` empty, and the
        // `DependWith` rows leave `followedEntity` empty.
        EXPECT_EQ(request.followedEntity, c.isFollowEntity ? e : Entity{});
        // The chain changes the builder it runs on, too.
        EXPECT_EQ(start.eventData.effectShape.isCircle, false);
    }
}

TEST(DomainBuilderTest, BuildRecordsOneRequestEntity) {
    RegisterBattleComponents();
    Ecs::EntityManager entities = Ecs::EntityManager::Create();
    Ecs::CommandBuffer ecb = Ecs::CommandBuffer::Create();
    // A scale power of 0 leaves the radius at 2. The result of the chain is stored as a value, so
    // it outlives the temporary that `Create` returned.
    const DomainBuilder builder =
        DomainBuilder::Create(EDomainType::Area, 1, true, float2(1.0f, 2.0f), ScaledCaster(0.0f))
            .Circle(2.0f)
            .FixedTime(3.0f);
    builder.Build(ecb);
    // `Build` only records. The manager holds no request until the buffer is played back.
    EXPECT_EQ(entities.CreateQuery(Ecs::QueryDesc().All<SpawnDomainEvent>()).Count(), 0);
    ecb.Playback(entities);
    const Ecs::Query requests = entities.CreateQuery(Ecs::QueryDesc().All<SpawnDomainEvent>());
    // Checked with an assertion first, because the next line needs an entity to read.
    ASSERT_EQ(requests.Count(), 1);
    const SpawnDomainEvent request = entities.GetComponent<SpawnDomainEvent>(requests.FirstEntity());
    EXPECT_EQ(request.effectShape.float2Params.x, 2.0f);
    EXPECT_EQ(request.duration, 3.0f);
    EXPECT_TRUE(request.isFriend);
}

}  // namespace

/*
 * One call for a magic domain triangle is recorded, played back into a bare entity manager and
 * read back as separate spawn requests. No battle system runs, so what is checked is the requests
 * themselves and not the domains they lead to.
 */
#include "battle/behaviour/CommonHelper.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/linkage/LinkageEffectSystem.h"
#include "battle/world/ComponentCatalogue.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/Query.h"

namespace {

using Ecs::Math::float2;

TEST(CommonHelperTest, TheMagicTriangleStandsAroundTheCenter) {
    RegisterBattleComponents();
    Ecs::EntityManager entities = Ecs::EntityManager::Create();
    Ecs::CommandBuffer ecb = Ecs::CommandBuffer::Create();
    Property caster;
    // The power of 0.5 enlarges the radius by half, which gives the 1.5 expected below. The
    // distance of the points from the centre stays 2.
    caster.linkageAreaScalePower = 0.5f;
    CommonHelper::SpawnStandardMagicDomain(ecb, float2(1.0f, 2.0f), caster, 4, false, 2.0f, 30.0f);
    ecb.Playback(entities);

    const Ecs::Query query = entities.CreateQuery(Ecs::QueryDesc().All<SpawnDomainEvent>());
    std::vector<SpawnDomainEvent> requests;
    for (const Ecs::Entity e : query.Entities())
        requests.push_back(entities.GetComponent<SpawnDomainEvent>(e));
    ASSERT_EQ(int(requests.size()), LinkageEffectSystem::DOMAIN_MAGIC_COUNT);
    // Headings 30, 150 and 270 degrees, 0 facing +y and turning counter-clockwise.
    const float2 points[] = {
        {1.0f - 1.0f, 2.0f + 1.7320508f}, {1.0f - 1.0f, 2.0f - 1.7320508f}, {1.0f + 2.0f, 2.0f}};
    // At distance 2 a heading h adds (-2 sin h, 2 cos h) to the centre (1, 2). Heading 30 gives
    // (-1, 1.732), 150 gives (-1, -1.732) and 270 gives (2, 0). The comparison by index also fixes
    // the order of the requests.
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        const SpawnDomainEvent& r = requests[i];
        EXPECT_NEAR(r.point.x, points[i].x, 1e-5f);
        EXPECT_NEAR(r.point.y, points[i].y, 1e-5f);
        EXPECT_EQ(r.domainType, uint8_t(EDomainType::Magic));
        EXPECT_EQ(r.elementType, 4);
        EXPECT_FALSE(r.isFriend);
        EXPECT_EQ(r.eulerAngle, 0.0f);
        EXPECT_TRUE(r.effectShape.isCircle);
        EXPECT_EQ(r.effectShape.float2Params.x, 1.5f);
        EXPECT_TRUE(r.isFixedTime);
        EXPECT_EQ(r.duration, 10.0f);
    }
}

}  // namespace

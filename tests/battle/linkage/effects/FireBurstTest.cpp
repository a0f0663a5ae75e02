/*
 * Fires the FireBurst3 linkage effect through the shared harness, checking the missiles it creates
 * and how far it advances the random generator. The fixture's Fire builds the scene and runs the
 * linkage, leaving the advanced generator in m_data.random; Play then has to run before missiles
 * or events are counted. Expected draws come from replaying a second generator with the same seed,
 * so an extra or missing draw fails a test even when the missiles look right.
 */
#include "battle/linkage/effects/FireBurst.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/world/ECSUtility.h"
#include "tests/battle/linkage/LinkageHarness.h"

namespace {

// The first seed whose first index draw over `n` gives `index`.
uint32_t SeedForIndex(int n, int index) {
    // The loop has no bound, so `index` must be a value NextInt(n) can return, from 0 to n - 1.
    for (uint32_t seed = 1;; ++seed)
        if (Ecs::Math::Random(seed).NextInt(n) == index)
            return seed;
}

class FireBurstTest : public LinkageHarness {
protected:
    // f0 chance, f1 effect rate, f2 element rate, f3 search radius, f4 speed; i0 missiles; p0 template.
    void Fire(float chance, int missiles, uint32_t seed) {
        Owner({0.0f, -4.0f});
        Trigger({0.0f, 0.0f});
        Domain({0.0f, 0.0f});
        Template(120);
        Setting(int32_t(ELinkageEffectType::FireBurst3),
                {{{chance, 1.5f, 0.5f, 3.0f, 7.0f}, {missiles}, {120}, {}}});
        // Seeding comes just before the linkage runs, so the effect's first draw is the seed's
        // first draw; the tests' replayed generators rely on this.
        Data(seed);
        Linkage();
    }
    // The enemies in the search circle, in the query's order.
    std::vector<Entity> Listed() {
        // Reads the job data and trigger position that Fire prepares, so call it afterwards. The
        // radius 3.0 must match f3 there, or the list would differ from the one the effect walks.
        Targets found;
        ECSUtility::GetValidTargets_Circle(m_data.colliderArea, m_data.validEnemyTargetWithGridMap,
                                           m_data.validEnemyTargets, m_triggerPos, 3.0f, 0.0f, 0.0f, found);
        std::vector<Entity> listed;
        for (int i = 0; i < found.Length(); ++i)
            listed.push_back(found[i].entity);
        found.Dispose();
        return listed;
    }
};

// Five missiles over two enemies from start index 1: entries 1, 0, 1, 0, 1.
TEST_F(FireBurstTest, VolleyWalksTheListFromARandomStartAndWraps) {
    Enemy({1.5f, 0.0f});
    Enemy({-1.0f, 1.5f});
    Enemy({6.0f, 0.0f});  // beyond the search radius
    // The bound 2 is the number of enemies within the radius, not the three created.
    const uint32_t seed = SeedForIndex(2, 1);
    Fire(1.0f, 5, seed);
    Ecs::Math::Random expected(seed);
    expected.NextInt(2);
    EXPECT_EQ(m_data.random, expected);  // no chance draw at f0 1
    const std::vector<Entity> listed = Listed();
    ASSERT_EQ(listed.size(), 2u);
    Play();
    const auto missiles = All<LockTraceComp>();
    ASSERT_EQ(missiles.size(), 5u);
    std::vector<int> toFirst(2, 0);
    for (const Entity missile : missiles) {
        const LockTraceComp trace = m_battle.Get<LockTraceComp>(missile);
        const int entry = trace.target == listed[0] ? 0 : 1;
        // Any target other than listed[0] was counted as entry 1, so this check is what catches a
        // missile aimed outside the list.
        ASSERT_EQ(trace.target, listed[size_t(entry)]);
        ++toFirst[size_t(entry)];
        EXPECT_FALSE(trace.isCompleted);
        EXPECT_EQ(trace.duration, 0.0f);
        EXPECT_TRUE(trace.lockRotation);
        EXPECT_EQ(trace.mode, uint8_t(LockTraceComp::ETraceMode::Speed));
        EXPECT_EQ(trace.floatParams, float2(7.0f, 7.0f));
        const float2 to = m_battle.Get<Ecs::Translation>(trace.target).Value.xy() - m_triggerPos;
        // 57.29578 is 180 / pi: the angle component holds degrees, the helper returns radians.
        EXPECT_EQ(m_battle.Get<EulerAngle2D>(missile).Value, ECSUtility::VectorToRadians(to) * 57.29578f);
        EXPECT_EQ(m_battle.Get<Ecs::Translation>(missile).Value, Ecs::Math::float3(m_triggerPos, 0.0f));
        EXPECT_EQ(m_battle.Get<OwnerComp>(missile).owner, m_owner);
        EXPECT_EQ(m_battle.Get<IdentityComp>(missile).prefabId, 120);
        EXPECT_EQ(m_battle.Get<SummonData>(missile).duration, 0.0f);
        EXPECT_TRUE(m_battle.Em().HasComponent<FriendForcesTag>(missile));
        const auto actions = m_battle.Em().GetBuffer<ActionAfterLockTraceBuffer>(missile);
        ASSERT_EQ(actions.Length(), 1);
        const ActionData& hit = actions[0].traceActionData.actionData;
        EXPECT_EQ(hit.targetType, uint8_t(ActionData::ETargetType::EventTarget));
        EXPECT_EQ(hit.type, uint8_t(ActionData::EActionType::Damage));
        EXPECT_EQ(hit.effectValue.effectRate, 1.5f);
        EXPECT_EQ(hit.effectValue.elementRate, 0.5f);
        EXPECT_EQ(actions[0].traceActionData.srcData.id, int32_t(ELinkageEffectType::FireBurst3));
    }
    // Entry 1 takes missiles 0, 2 and 4, entry 0 takes 1 and 3. A start at index 0 would give {3,
    // 2}, so the counts also prove the start.
    EXPECT_EQ(toFirst, (std::vector<int>{2, 3}));
}

struct DrawCase {
    const char* name;
    bool enemies;
    bool always;  // f0 1; otherwise f0 = the seed's first draw + offset
    float chanceOffset;
    int missiles;
    // Generator steps expected in total: one for the chance when f0 is below 1, one for the index
    // when the chance passes and enemies are found.
    int draws;
    int sent;
};
class FireBurstDrawTest : public FireBurstTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(FireBurstDrawTest, DrawsTheChanceBelowOneAndTheIndexOnlyWithEnemies) {
    const DrawCase& c = GetParam();
    if (c.enemies) {
        Enemy({1.5f, 0.0f});
        Enemy({-1.0f, 1.5f});
    }
    constexpr uint32_t kSeed = 4242;
    // The same seed makes r the very value the chance roll will see, so offset 0 tests exact
    // equality. With offset 0.5 the sum must stay below 1, or no chance would be drawn.
    const float r = Ecs::Math::Random(kSeed).NextFloat();
    Fire(c.always ? 1.0f : r + c.chanceOffset, c.missiles, kSeed);
    Ecs::Math::Random expected(kSeed);
    // One NextUInt stands for either kind of draw, as NextFloat and NextInt each advance the state
    // by one step.
    for (int i = 0; i < c.draws; ++i)
        expected.NextUInt();
    EXPECT_EQ(m_data.random, expected);
    Play();
    EXPECT_EQ(Count<LockTraceComp>(), c.sent);
    // The trigger event is expected once in every case, even when the chance fails or no missile
    // leaves.
    EXPECT_EQ(Count<LinkageTriggerEvent>(), 1);
}

// An equal chance passes, giving 2 draws and 3 missiles; 0.01 less stops after the chance draw,
// giving 1 and 0. Zero missiles with enemies present still costs the index draw.
INSTANTIATE_TEST_SUITE_P(
    Draws, FireBurstDrawTest,
    ::testing::Values(DrawCase{"AlwaysWithEnemies", true, true, 0.0f, 3, 1, 3},
                      DrawCase{"AlwaysWithoutEnemies", false, true, 0.0f, 3, 0, 0},
                      DrawCase{"ChanceEqualToTheDrawFires", true, false, 0.0f, 3, 2, 3},
                      DrawCase{"ChanceBelowTheDrawStops", true, false, -0.01f, 3, 1, 0},
                      DrawCase{"ChanceWithoutEnemiesDrawsOnce", false, false, 0.5f, 3, 1, 0},
                      DrawCase{"NoMissilesStillDrawTheIndex", true, true, 0.0f, 0, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

/*
 * Tests floating damage numbers, whose size, drift and fade follow from their age. A frame applies
 * the values for the age at its start and then adds its own length. When the life time is over the
 * entity goes into a static recycler, one for normal and one for critical numbers, and is disabled
 * a frame later. The fixture enters and leaves the game on the system around each test.
 */
#include "battle/presentation/DamageTextSystem.h"

#include <gtest/gtest.h>

#include "battle/world/PresentationComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "tests/battle/world/BattleWorldTest.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;
using Ecs::Math::float4;

class DamageTextSystemTest : public BattleWorldTest<WorldRenderSystemGroup, DamageTextSystem> {
protected:
    DamageTextSystemTest() {
        m_world->GetExistingSystem<DamageTextSystem>()->OnEnterGame(EGameMode::NormalMode);
    }
    ~DamageTextSystemTest() override { m_world->GetExistingSystem<DamageTextSystem>()->OnExitGame(); }

    // 0.36 is the resting height, 3 the factor that widens it and 0.0 the starting age.
    Entity Number(bool isCrit, float lifeTime, float2 velocity = float2()) {
        const Entity e =
            Em().CreateEntity(Ecs::Archetype::Of<DamageTextComp, Ecs::MaterialColor, MaterialScaleOffset>());
        Em().SetComponent(e, DamageTextComp{isCrit, 0.36f, velocity, 3, 0.0f, lifeTime});
        Em().SetComponent(e, Ecs::MaterialColor{float4(1, 1, 1, 1)});
        return e;
    }
    float4 ScaleOffset(Entity e) { return Em().GetComponent<MaterialScaleOffset>(e).Value; }
    float Alpha(Entity e) { return Em().GetComponent<Ecs::MaterialColor>(e).Value.w; }
};

INSTANTIATE_TEST_SUITE_P(Executors, DamageTextSystemTest, ::testing::Values(0, 4), BattleWorldTestName);

TEST_P(DamageTextSystemTest, NumbersPulseDriftAndFadeByTheirAge) {
    const Entity normal = Number(false, DamageTextSystem::DAMAGE_LIFE_TIME, float2(1, 2));
    const Entity crit = Number(true, DamageTextSystem::DAMAGE_LIFE_TIME);
    BattleFlags::SetGamePaused(true);  // numbers move paused too
    Frame(0.12f);                      // the step of age 0
    // At age 0 a normal number stands 0.25 above its resting 0.36, and its width is three times
    // the height: 0.61 * 3 = 1.83.
    EXPECT_FLOAT_EQ(ScaleOffset(normal).y, 0.61f);
    EXPECT_FLOAT_EQ(ScaleOffset(normal).x, 1.83f);
    // The offset uses the velocity from before this step: 1 * 0.12 and 2 * 0.12. The y velocity
    // drops to 1.4 only afterwards; the reverse order would give 0.168 in w.
    EXPECT_FLOAT_EQ(ScaleOffset(normal).z, 0.12f);
    EXPECT_FLOAT_EQ(ScaleOffset(normal).w, 0.24f);
    EXPECT_FLOAT_EQ(Em().GetComponent<DamageTextComp>(normal).velocity.y, 2.0f - 5.0f * 0.12f);
    EXPECT_EQ(Alpha(normal), 1.0f) << "left as made before the fade";
    Frame(0.12f);  // age 0.12
    Frame(0.12f);  // age 0.24: the pulse is gone, the critical swell full
    EXPECT_FLOAT_EQ(ScaleOffset(normal).y, 0.36f);
    EXPECT_FLOAT_EQ(ScaleOffset(crit).y, 0.36f + 0.45f);
    // A critical number is narrower for its height, hence the extra factor 0.79166.
    EXPECT_FLOAT_EQ(ScaleOffset(crit).x, (0.36f + 0.45f) * 0.79166f * 3);
    EXPECT_FLOAT_EQ(Alpha(normal), 1.0f);
    Frame(0.12f);  // age 0.36
    // 0.12 s after the fade began at age 0.24, half the alpha is left.
    EXPECT_FLOAT_EQ(Alpha(normal), 0.5f);
}

// A miss lives 0.28 s: full until 0.24 s, then linearly to nothing at 0.28 s.
TEST_P(DamageTextSystemTest, AMissFadesFromFullToNothingBetweenItsLastTwoFrames) {
    EXPECT_FLOAT_EQ(DamageTextSystem::MISS_LIFE_TIME, 0.28f);
    const Entity miss = Number(false, 0.28f);
    Frame(0.12f);
    Frame(0.12f);  // age 0.24
    Frame(0.02f);
    EXPECT_NEAR(Alpha(miss), 1.0f, 1e-4f);
    Frame(0.02f);  // faded from age 0.26
    // (0.28 - 0.26) / (0.28 - 0.24) = 0.5.
    EXPECT_NEAR(Alpha(miss), 0.5f, 1e-4f);
    Frame(0.02f);  // from age 0.28
    EXPECT_NEAR(Alpha(miss), 0.0f, 1e-4f);
}

TEST_P(DamageTextSystemTest, AnEndedNumberGoesBackToItsPoolDisabledNextFrame) {
    const Entity normal = Number(false, 0.28f);
    const Entity crit = Number(true, 0.28f);
    Frame(0.25f);
    EXPECT_EQ(DamageTextSystem::s_damageTextRecycler.Count(), 0);
    Frame(0.25f);  // past 0.28
    EXPECT_EQ(DamageTextSystem::s_damageTextRecycler.Count(), 1);
    EXPECT_EQ(DamageTextSystem::s_critDamageTextRecycler.Count(), 1);
    // The number is already in its pool here but not yet disabled; the tag follows in the next
    // frame.
    EXPECT_FALSE(Em().HasComponent<Ecs::Disabled>(normal));
    Frame(0.25f);
    EXPECT_TRUE(Em().HasComponent<Ecs::Disabled>(normal));
    EXPECT_TRUE(Em().HasComponent<Ecs::Disabled>(crit));
    Entity taken;
    ASSERT_TRUE(DamageTextSystem::s_damageTextRecycler.TryGet(taken));
    EXPECT_EQ(taken, normal);
}

}  // namespace

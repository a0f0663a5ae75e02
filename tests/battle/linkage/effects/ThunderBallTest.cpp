#include "battle/linkage/effects/ThunderBall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/linkage/ELinkageEffectType.h"
#include "battle/world/ECSUtility.h"
#include "tests/battle/linkage/LinkageUpdaterHarness.h"

namespace {

using T = ELinkageEffectType;

constexpr int32_t kBall = 60;
constexpr int32_t kBeamEffect = 600;
constexpr uint32_t kBallSeed = 2654435769u;

class ThunderBallTest : public LinkageUpdaterHarness {
protected:
    // A ball template, the owner's burst at the origin and the family's parameters: the ball strikes in a
    // circle of 1.5 every 0.4 and rolls at 2 for 3 seconds; a beam every 0.5, (1, 0), 1 wide and 4 long.
    void Fire(T id) {
        Template(kBall, /*canDecay*/ true);
        Owner();
        Trigger({0.0f, 0.0f});
        Domain({0.0f, 0.0f});
        m_property.finalProperty.summonDurationPower = 0.5f;
        Setting(
            int32_t(id),
            {{{1.0f, 0.5f, 1.5f, 2.0f, 3.0f, 0.4f, 0.5f, 1.0f, 0.0f, 1.0f, 4.0f}, {}, {kBall, kBeamEffect}}});
    }
    // The unit vector of the generator's next draw, as the effects turn it.
    static float2 Direction(Ecs::Math::Random random) {
        const float a = random.NextFloat() * 3.1415927f * 2.0f;
        return {float(std::cos(double(a))), float(std::sin(double(a)))};
    }
};

struct BallCase {
    const char* name;
    T id;
    bool beams;
};
class ThunderBallVariantTest : public ThunderBallTest, public ::testing::WithParamInterface<BallCase> {};

// Every variant rolls the same ball in a random direction; only variant 5 drives it from an updater.
TEST_P(ThunderBallVariantTest, RollsOneBallFromTheTrigger) {
    const BallCase& c = GetParam();
    Fire(c.id);
    Data(kBallSeed);
    const float2 d = Direction(m_data.random);
    Linkage();
    Play();
    const auto balls = All<DurativeActionBuffer>();
    ASSERT_EQ(balls.size(), 1u);
    const Entity ball = balls[0];
    const auto pos = m_battle.Get<Ecs::Translation>(ball).Value;
    EXPECT_EQ(pos.x, m_triggerPos.x + 0.1f * d.x);
    EXPECT_EQ(pos.y, m_triggerPos.y + 0.1f * d.y);
    EXPECT_EQ(m_battle.Get<EulerAngle2D>(ball).Value, ECSUtility::VectorToRadians(d) * 57.29578f);
    const auto movement = m_battle.Get<SimpleMovementComp>(ball);
    EXPECT_TRUE(movement.canDecay);
    EXPECT_EQ(movement.velocity, 2.0f * d);
    EXPECT_EQ(m_battle.Get<SummonData>(ball).duration, 4.5f);
    EXPECT_EQ(m_battle.Get<OwnerComp>(ball).owner, m_owner);
    EXPECT_EQ(m_battle.Get<IdentityComp>(ball).prefabId, kBall);
    const auto durative = m_battle.Em().GetBuffer<DurativeActionBuffer>(ball);
    ASSERT_EQ(durative.Length(), 1);
    const DurativeActionData& strike = durative[0].durativeActionData;
    EXPECT_FALSE(strike.once);
    EXPECT_EQ(strike.interval, 0.4f);
    EXPECT_EQ(strike.actionData.targetType, uint8_t(ActionData::ETargetType::Enemy));
    EXPECT_EQ(strike.actionData.type, uint8_t(ActionData::EActionType::Damage));
    EXPECT_EQ(strike.actionData.effectShape.float2Params.x, 1.5f);
    EXPECT_EQ(strike.actionData.effectValue.elementRate, 0.5f);
    EXPECT_EQ(strike.actionData.elementType, uint8_t(EElementType::Fire));
    EXPECT_EQ(strike.srcData.id, int32_t(c.id));
    const auto updaters = All<LinkageEffectUpdateComp>();
    ASSERT_EQ(updaters.size(), c.beams ? 1u : 0u);
    if (c.beams) {
        EXPECT_EQ(m_battle.Em().GetBuffer<EntityStorageBuffer>(updaters[0])[0].storageData.entity, ball);
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, ThunderBallVariantTest,
                         ::testing::Values(BallCase{"ThunderBall1", T::ThunderBall1, false},
                                           BallCase{"ThunderBall3", T::ThunderBall3, false},
                                           BallCase{"ThunderBall5", T::ThunderBall5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A beam drawn toward (1, 0) is the rectangle 4 long and 1 wide from the ball toward +x, heading -90; its
// effect follows the ball. The updater ends on the first tick after the ball is gone.
TEST_F(ThunderBallTest, BeamsStrikeFromTheBallUntilItIsGone) {
    Fire(T::ThunderBall5);
    const float2 b(1.0f, 1.0f);
    const Entity inside = Enemy(b + float2(3.5f, 0.0f));
    Enemy(b + float2(2.0f, 1.2f));
    Enemy(b + float2(-1.0f, 0.0f));
    Data(kBallSeed);
    Linkage();
    Play();
    const Entity updater = TheUpdater();
    const Entity ball = All<DurativeActionBuffer>().at(0);
    m_battle.Em().SetComponent(ball, Ecs::Translation{{b, 0.0f}});
    m_data.random.state = 1;  // the next draw is 0: direction (1, 0)
    Tick(updater);
    Play();
    const auto damages = Events<DamageEvent>();
    ASSERT_EQ(damages.size(), 1u);
    EXPECT_EQ(damages[0].victim, inside);
    EXPECT_EQ(damages[0].murder, updater);
    const auto effects = Events<SpawnEffectEvent>();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].id, kBeamEffect);
    EXPECT_EQ(effects[0].point, b);
    EXPECT_NEAR(effects[0].eulerAngle, -90.0f, 1e-4f);
    EXPECT_TRUE(effects[0].isFollowEntity);
    EXPECT_EQ(effects[0].followedEntity, ball);
    EXPECT_EQ(m_battle.Get<LinkageEffectUpdateComp>(updater).tempFloat4Params.z, 0.5f);

    // Not due yet at 0.25: nothing.
    Tick(updater);
    Play();
    EXPECT_EQ(Count<SpawnEffectEvent>(), 1);

    m_battle.Em().DestroyEntity(ball);
    Tick(updater);
    Play();
    EXPECT_TRUE(m_battle.Get<LinkageEffectUpdateComp>(updater).isCompleted);
    EXPECT_EQ(Count<SpawnEffectEvent>(), 1);
    Tick(updater);
    Play();
    EXPECT_FALSE(m_battle.Em().Exists(updater));
}

}  // namespace

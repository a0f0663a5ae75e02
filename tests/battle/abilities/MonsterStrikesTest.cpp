#include "battle/abilities/MonsterStrikes.h"

#include <gtest/gtest.h>

#include "battle/combat/PropertyUtility.h"
#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using T = EAbilityTemplateType;

class MonsterStrikesTest : public AbilityHarness {};

// fp4 0.5 s between strikes over fp2 2 s, in frames of 0.1 s: strikes in the first frame and when the
// clock reaches 0.5, 1.0, 1.5 and 2.0, the fifth in the finishing frame.
TEST_F(MonsterStrikesTest, DurativeRangeDamageStrikesFiveTimesTheLastBeforeTheFinish) {
    Caster<EnemyForcesTag>();
    Target<FriendForcesTag>({0.5f, -6.0f});
    Buff(301);
    Setting(1011, T::Monster_DurativeRangeDamage, {{1.0f, 0.0f, 2.0f, 0.0f, 0.5f, 1.0f}, {301}, {7}, {}});
    Data();
    AbilityInstance instance = Spelling(true, 0.1f);
    std::vector<int> strikeFrames;
    for (int frame = 0; frame < 30 && !instance.finishAbility; ++frame) {
        const uint32_t before = m_data.random.state;
        Update(instance);
        if (m_data.random.state != before)
            strikeFrames.push_back(frame);
        instance.isEnterSpelling = false;
        if (!instance.finishAbility)
            instance.stateTimer += 0.1f;
    }
    EXPECT_EQ(strikeFrames, (std::vector<int>{0, 4, 9, 14, 19}));
    EXPECT_TRUE(instance.finishAbility);
    Play();
    EXPECT_EQ(Effects().size(), 5u);
    EXPECT_EQ(Count<DamageEvent>() + Count<MissEvent>(), 5);
}

// A striking frame draws the angle, the distance, the blow's draws and the heading, in that order; fp3 0
// strikes at the caster.
TEST_F(MonsterStrikesTest, DurativeRangeDamageDrawsAngleDistanceDamageAndHeading) {
    Caster<EnemyForcesTag>();
    Target<FriendForcesTag>({0.5f, -6.0f});
    Setting(1011, T::Monster_DurativeRangeDamage, {{1.0f, 0.0f, 2.0f, 0.0f, 0.5f, 1.0f}, {}, {7}, {}});
    Data(4242);
    Ecs::Math::Random expected(4242);
    expected.NextFloat();  // angle
    expected.NextFloat();  // distance
    Ecs::Math::Random blow = expected;
    float damage = 0.0f;
    Ecs::Math::bool4 flags;
    PropertyUtility::CalculateDamage(EElementType::Water, EffectValue(1.0f, 0.0f, 0.0f), damage,
                                     m_property.finalProperty, Property{}, blow, flags);
    expected = blow;
    const float heading = expected.NextFloat() * 20.0f - 10.0f;
    AbilityInstance instance = Spelling();
    Update(instance);
    Play();
    EXPECT_EQ(m_data.random.state, expected.state);
    const std::vector<SpawnEffectEvent> effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_FLOAT_EQ(effects[0].eulerAngle, heading);
    EXPECT_FLOAT_EQ(effects[0].point.x, 0.0f);
    EXPECT_FLOAT_EQ(effects[0].point.y, -6.0f);
}

// The aim point's circle strikes with the attack at fp0 and the element damage at fp1, and stamps; an
// empty table still shows the effect there.
TEST_F(MonsterStrikesTest, LockCircleAttackStrikesAtTheAimPoint) {
    const Entity caster = Caster<EnemyForcesTag>();
    PropertyComp property = m_battle.Get<PropertyComp>(caster);
    property.finalProperty.elementDamage_Water = 20.0f;
    m_battle.Em().SetComponent(caster, property);
    const Entity near = Target<FriendForcesTag>({3.0f, -6.0f});
    const Entity away = Target<FriendForcesTag>({0.3f, -6.0f});
    Buff(301);
    Setting(1008, T::Monster_LockCircleAttack, {{1.0f, 0.5f, 1.0f}, {301}, {7}, {}});
    Data(987654321);
    AbilityInstance instance = Spelling();
    instance.aimPos = {3.0f, -6.0f};
    Update(instance);
    Play();
    EXPECT_TRUE(instance.finishAbility);
    EXPECT_FLOAT_EQ(m_battle.Life(near), 100.0f - (10.0f * 1.0f + 20.0f * 0.5f));
    EXPECT_EQ(Buffs(near).size(), 1u);
    EXPECT_EQ(m_battle.Life(away), 100.0f);
    const std::vector<SpawnEffectEvent> effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].point.x, 3.0f);
    EXPECT_EQ(effects[0].color.w, 0.0f) << "untinted";
}

// Without a living aim target the locked strikes only finish.
TEST_F(MonsterStrikesTest, LockedStrikesOnAGoneTargetOnlyFinish) {
    const struct { EAbilityTemplateType type; } cases[] = {{T::Monster_LockAttack}, {T::Monster_LockBuff}};
    Caster<EnemyForcesTag>();
    const Entity target = Target<FriendForcesTag>({0.5f, -6.0f});
    Buff(301);
    m_battle.Em().RemoveComponent<LifeStateComp>(target);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        Setting(1, c.type, {{1.0f, 0.0f}, {301}, {}, {}});
        Data();
        AbilityInstance instance = Spelling();
        instance.aimTarget = target;
        Update(instance);
        Play();
        EXPECT_TRUE(instance.finishAbility);
        EXPECT_EQ(Count<DamageEvent>() + Count<MissEvent>(), 0);
        EXPECT_TRUE(Buffs(target).empty());
    }
}

// An empty effect list is no effect and is not a fault; the blow is the attack at fp0 over radius fp1.
TEST_F(MonsterStrikesTest, CircleAttackWithoutEffectsStrikesQuietly) {
    Caster<EnemyForcesTag>();
    const Entity target = Target<FriendForcesTag>({0.5f, -6.0f});
    const Entity beyond = Target<FriendForcesTag>({2.0f, -6.0f});
    Setting(1016, T::Monster_CircleAttack, {{1.5f, 1.0f}, {}, {}, {}});
    Data(987654321);
    AbilityInstance instance = Spelling();
    Update(instance);
    Play();
    EXPECT_TRUE(instance.finishAbility);
    EXPECT_FLOAT_EQ(m_battle.Life(target), 100.0f - 10.0f * 1.5f);
    EXPECT_EQ(m_battle.Life(beyond), 100.0f);
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 0u);
}

}  // namespace

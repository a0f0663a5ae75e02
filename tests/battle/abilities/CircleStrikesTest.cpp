#include "battle/abilities/CircleStrikes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using T = EAbilityTemplateType;

class CircleStrikesTest : public AbilityHarness {
protected:
    // The damage one unit at `offset` from the caster takes from Monster_CircleRangeAttack of radius 2.
    float RangeDamage(float2 offset, float centre, float rim) {
        const Entity target = Target(float2(0.0f, -6.0f) + offset);
        Setting(1005, T::Monster_CircleRangeAttack, {{centre, rim, 0.0f, 0.0f, 2.0f}, {}, {}, {}});
        Data(987654321);
        AbilityInstance instance = Spelling();
        Update(instance);
        EXPECT_TRUE(instance.finishAbility);
        const float damage = 100.0f - m_battle.Life(target);
        m_battle.Em().DestroyEntity(target);
        Play();
        return damage;
    }
};

// The factor grows with the squared distance: half the radius is a quarter of the way to the rim.
TEST_F(CircleStrikesTest, CircleRangeAttackScalesFromCentreToRimBySquaredDistance) {
    Caster();
    const float quarter = RangeDamage({1.0f, 0.0f}, 1.0f, 5.0f);
    EXPECT_FLOAT_EQ(quarter, RangeDamage({1.0f, 0.0f}, 2.0f, 2.0f));
    // Counted in the circle by its shape, recorded beyond the radius: the rim values.
    EXPECT_FLOAT_EQ(RangeDamage({2.3f, 0.0f}, 1.0f, 5.0f), RangeDamage({2.3f, 0.0f}, 5.0f, 5.0f));
    EXPECT_GT(RangeDamage({2.3f, 0.0f}, 1.0f, 5.0f), quarter);
}

// A radius of 0 makes the factor not a number for a unit on the caster's point: the rim values.
TEST_F(CircleStrikesTest, CircleRangeAttackTakesTheRimWhenTheFactorIsNotANumber) {
    Caster();
    const Entity target = Target({0.0f, -6.0f});
    Setting(1005, T::Monster_CircleRangeAttack, {{1.0f, 5.0f, 0.0f, 0.0f, 0.0f}, {}, {}, {}});
    Data(987654321);
    AbilityInstance instance = Spelling();
    Update(instance);
    const float rim = 100.0f - m_battle.Life(target);
    m_battle.Em().SetComponent(target, LifeStateComp{100.0f, 100.0f});
    Setting(1005, T::Monster_CircleRangeAttack, {{5.0f, 5.0f, 0.0f, 0.0f, 0.0f}, {}, {}, {}});
    Data(987654321);
    instance = Spelling();
    Update(instance);
    EXPECT_FLOAT_EQ(100.0f - m_battle.Life(target), rim);
}

// Alone, the frozen warrior still shows its effect and buffs itself with the valued form; a second cast
// only refreshes that buff.
TEST_F(CircleStrikesTest, FrozenWarriorBuffsItselfWithoutAnEnemy) {
    const Entity caster = Caster();
    Buff(103);
    Buff(102);
    Setting(16, T::FrozenWarrior_BasicAttack,
            {{1.0f, 1.0f, 0.2f, 1.6f, 0.5f, 0.1f, 0.05f}, {103, 102}, {4}, {}});
    Data();
    AbilityInstance instance = Spelling();
    Update(instance);
    Play();
    EXPECT_TRUE(instance.finishAbility);
    EXPECT_EQ(Effects().size(), 1u);
    std::vector<BuffInstance> buffs = Buffs(caster);
    ASSERT_EQ(buffs.size(), 1u);
    EXPECT_EQ(buffs[0].settingRef->id, 103);
    EXPECT_EQ(buffs[0].elementType, 1);
    EXPECT_FLOAT_EQ(buffs[0].effectValue.effectRate, 0.5f);
    EXPECT_FLOAT_EQ(buffs[0].effectValue.elementRate, 0.1f);
    EXPECT_FLOAT_EQ(buffs[0].effectValue.abilityRatio, 1.0f);  // fp0
    EXPECT_FLOAT_EQ(buffs[0].effectValue.maxLifeRate, 0.05f);
    EXPECT_FLOAT_EQ(buffs[0].property.attackDamage, 10.0f);
    m_battle.Em().GetBuffer<BuffBuffer>(caster)[0].buffInstance.property.attackDamage = 77.0f;
    Data();
    instance = Spelling();
    Update(instance);
    buffs = Buffs(caster);
    ASSERT_EQ(buffs.size(), 1u);
    EXPECT_FLOAT_EQ(buffs[0].property.attackDamage, 77.0f) << "the first snapshot stays";
}

// The dark wolf strikes no one: every friend in the circle, itself included, gets the valued buff, and no
// number is drawn.
TEST_F(CircleStrikesTest, WolfOfDarkBuffsEveryFriendInTheCircleItselfIncluded) {
    const Entity caster = Caster();
    const Entity ally = Target<FriendForcesTag>({1.0f, -6.0f});
    const Entity far = Target<FriendForcesTag>({6.0f, -6.0f});
    const Entity enemy = Target({0.5f, -6.0f});
    Buff(201);
    Setting(76, T::WolfOfDark_BasicAttack, {{0.3f, 2.0f}, {201}, {5}, {}});
    Data(99);
    AbilityInstance instance = Spelling();
    Update(instance);
    Play();
    EXPECT_TRUE(instance.finishAbility);
    EXPECT_EQ(m_data.random.state, Ecs::Math::Random(99).state);
    EXPECT_EQ(Count<DamageEvent>() + Count<MissEvent>(), 0);
    for (const Entity e : {caster, ally}) {
        const std::vector<BuffInstance> buffs = Buffs(e);
        ASSERT_EQ(buffs.size(), 1u);
        EXPECT_FLOAT_EQ(buffs[0].effectValue.elementRate, 0.3f);
        EXPECT_EQ(buffs[0].elementType, 1);
    }
    EXPECT_TRUE(Buffs(far).empty());
    EXPECT_TRUE(Buffs(enemy).empty());
}

// The ring strikes round the dancer without a buff and leaves its slash over the circle and its tinted
// effect, whether anyone was in range or not.
TEST_F(CircleStrikesTest, TheWaveDancersRingLeavesItsSlashWithOrWithoutAHit) {
    for (const bool inRange : {true, false}) {
        SCOPED_TRACE(inRange);
        const Entity dancer = Caster({0.0f, -6.0f});
        Buff(8);
        const Entity enemy = Target({inRange ? 1.5f : 3.0f, -6.0f});
        Setting(46, T::WaveDancer_BasicAttack, {{0.0f, 1.0f, 0.0f, 1.2f}, {8}, {5}, {}});
        Data();
        AbilityInstance instance = Spelling();
        Update(instance);
        Play();
        EXPECT_TRUE(instance.finishAbility);
        EXPECT_EQ(m_battle.Life(enemy) < 100.0f, inRange);
        EXPECT_TRUE(Buffs(enemy).empty());
        const std::vector<Entity> slashes = m_battle.All<SlashLinkageTag>();
        ASSERT_EQ(slashes.size(), 1u);
        EXPECT_EQ(m_battle.Get<Ecs::Translation>(slashes[0]).Value.xy(), float2(0.0f, -6.0f));
        EXPECT_EQ(m_battle.Get<EulerAngle2D>(slashes[0]).Value, 0.0f);
        EXPECT_TRUE(m_battle.Get<ShapeComp>(slashes[0]).isCircle);
        EXPECT_EQ(m_battle.Get<ShapeComp>(slashes[0]).float2Params.x, 1.2f);
        EXPECT_EQ(m_battle.Get<OwnerComp>(slashes[0]).owner, dancer);
        const std::vector<SpawnEffectEvent> effects = Effects();
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].id, 5);
        EXPECT_EQ(effects[0].color, Ecs::Math::float4(0.0f, 0.5f, 1.0f, 1.0f));
        for (const Entity e : m_battle.All<SlashLinkageTag>())
            m_battle.Em().DestroyEntity(e);
        for (const Entity e : m_battle.All<SpawnEffectEvent>())
            m_battle.Em().DestroyEntity(e);
        for (const Entity e : {dancer, enemy})
            m_battle.Em().DestroyEntity(e);
    }
}

}  // namespace

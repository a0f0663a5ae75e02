#include "battle/abilities/CircleStrikes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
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

// The dark knight's blow scales the attack damage by fp1 and the element damage by fp2, the whole by
// fp0 of the ability power, over radius fp3; the wind seeker's only the element damage by fp0, over
// radius fp1. Each marks every unit it hits in the circle with buff ip0 and nobody beyond.
TEST_F(CircleStrikesTest, DarkKnightAndWindSeekerStrikeWithTheirOwnRatesAndRadius) {
    struct Case {
        const char* name;
        T type;
        Params params;
        float damage;  // attack damage 10, Water damage 20, ability power 2
        float radius;
    };
    const Case cases[] = {
        // (10 x 1.5 + 20 x 0.25) x (2 x 0.5 + 1)
        {"DarkKnight", T::DarkKnight_BasicAttack, {{0.5f, 1.5f, 0.25f, 2.0f}, {101}, {9}, {}}, 40.0f, 2.0f},
        // 20 x 0.75, no ability scaling
        {"WindSeeker", T::WindSeeker_BasicAttack, {{0.75f, 3.0f}, {101}, {9}, {}}, 15.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entity caster = Caster();
        PropertyComp property = m_battle.Get<PropertyComp>(caster);
        property.finalProperty.elementDamage_Water = 20.0f;
        property.finalProperty.abilityPower = 2.0f;
        m_battle.Em().SetComponent(caster, property);
        Buff(101);
        const Entity inside = Target({c.radius - 0.2f, -6.0f});
        const Entity beyond = Target({c.radius + 1.0f, -6.0f});
        Setting(50, c.type, c.params);
        Data(kHitSeed);
        AbilityInstance instance = Spelling();
        Update(instance);
        Play();
        EXPECT_TRUE(instance.finishAbility);
        EXPECT_FLOAT_EQ(100.0f - m_battle.Life(inside), c.damage);
        ASSERT_EQ(Buffs(inside).size(), 1u);
        EXPECT_EQ(Buffs(inside)[0].settingRef->id, 101);
        EXPECT_EQ(Buffs(inside)[0].buffSrc, caster);
        EXPECT_EQ(m_battle.Life(beyond), 100.0f);
        EXPECT_TRUE(Buffs(beyond).empty());
        const std::vector<SpawnEffectEvent> effects = Effects();
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].id, 9);
        EXPECT_EQ(effects[0].point, float2(0.0f, -6.0f));
        EXPECT_EQ(effects[0].color, Ecs::Math::float4(0.0f, 0.5f, 1.0f, 1.0f));
        for (const Entity e : m_battle.All<DamageEvent>())
            m_battle.Em().DestroyEntity(e);
        for (const Entity e : m_battle.All<SpawnEffectEvent>())
            m_battle.Em().DestroyEntity(e);
        for (const Entity e : {caster, inside, beyond})
            m_battle.Em().DestroyEntity(e);
    }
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

namespace {

// The pulses of the Tanker's channel and the area heal, with units that dodge, stand fixed or only drift.
class CircleChannelsTest : public AbilityHarness {
protected:
    // A unit that dodges everything: with the miss seed its one blow misses.
    Entity Dodger(float2 pos) {
        const Entity e = Target(pos);
        Property dodger;
        dodger.dodgeRate = 1.0f;
        m_battle.Em().SetComponent(e, PropertyComp{{}, dodger});
        return e;
    }
    AbilityInstance Pulse(AbilityInstance instance, uint32_t seed = 7) {
        Data(seed);
        Update(instance);
        Play();
        return instance;
    }
};

// Tanker's basic attack is the dark knight's and the wolf tank's the wind seeker's: a missed unit gets its
// MissEvent and no buff, a hit unit the buff, and the tinted effect shows either way.
TEST_F(CircleChannelsTest, TankerAndWolfTankBasicAttacksBuffOnlyWhatTheyHit) {
    struct Case {
        const char* name;
        T type;
        Params params;
    };
    const Case cases[] = {{"Tanker", T::Tanker_BasicAttack, {{1.0f, 1.0f, 0.0f, 2.0f}, {101}, {9}, {}}},
                          {"WolfTank", T::WolfTank_BasicAttack, {{0.5f, 2.0f}, {101}, {9}, {}}}};
    Caster();
    Buff(101);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool dodges : {true, false}) {
            const Entity target = dodges ? Dodger({1.0f, -6.0f}) : Target({1.0f, -6.0f});
            Setting(50, c.type, c.params);
            const AbilityInstance instance = Pulse(Spelling(), dodges ? kMissSeed : kHitSeed);
            EXPECT_TRUE(instance.finishAbility);
            EXPECT_EQ(Count<MissEvent>(), dodges ? 1 : 0);
            EXPECT_EQ(Count<DamageEvent>(), dodges ? 0 : 1);
            EXPECT_EQ(Buffs(target).size(), dodges ? 0u : 1u);
            ASSERT_EQ(Effects().size(), 1u);
            EXPECT_EQ(Effects()[0].id, 9);
            EXPECT_EQ(Effects()[0].color, Ecs::Math::float4(0.0f, 0.5f, 1.0f, 1.0f));
            for (const Entity e : m_battle.All<MissEvent>())
                m_battle.Em().DestroyEntity(e);
            for (const Entity e : m_battle.All<DamageEvent>())
                m_battle.Em().DestroyEntity(e);
            for (const Entity e : m_battle.All<SpawnEffectEvent>())
                m_battle.Em().DestroyEntity(e);
            m_battle.Em().DestroyEntity(target);
        }
    }
}

// Three pulses 0.5 s apart, due at 0, 0.5 and 1.0 of the state timer, the last one finishing; the caster's
// buff once, at the start. With no enemy about each pulse still shows its untinted effect and counts.
TEST_F(CircleChannelsTest, TankerPulsesAtEachIntervalAndFinishesWithTheLast) {
    const Entity caster = Caster();
    Buff(102);
    Setting(57, T::Tanker_FinalSkill, {{1.0f, 1.0f, 0.0f, 2.0f, 4.0f, 0.5f}, {101, 3, 102}, {9}, {}});
    const struct {
        float stateTimer;
        bool pulse;
    } frames[] = {{0.1f, true},  {0.3f, false},  {0.49f, false}, {0.5f, true},
                  {0.7f, false}, {0.99f, false}, {1.0f, true}};
    AbilityInstance instance = Spelling();
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.stateTimer);
        ASSERT_FALSE(instance.finishAbility);
        instance.stateTimer = frame.stateTimer;
        instance = Pulse(instance);
        instance.isEnterSpelling = false;
        // The hub takes each frame's requests in the next.
        ASSERT_EQ(Effects().size(), frame.pulse ? 1u : 0u);
        if (!frame.pulse)
            continue;
        EXPECT_EQ(Effects()[0].color, Ecs::Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_EQ(Effects()[0].point, float2(0.0f, -6.0f));
    }
    EXPECT_TRUE(instance.finishAbility);
    EXPECT_EQ(instance.tempInt2Params.x, 3);
    EXPECT_EQ(Buffs(caster).size(), 1u);
    EXPECT_EQ(Count<DamageEvent>() + Count<MissEvent>(), 0);
    // A new cast counts from 0 again.
    instance = Pulse(Spelling());
    EXPECT_EQ(instance.tempInt2Params.x, 1);
    EXPECT_FALSE(instance.finishAbility);
}

struct PushCase {
    const char* name;
    float2 offset;  // from the caster
    float radius;
    enum { Walker, Fixed, Dodger, Drifter } unit;
    float2 velocity;  // after the pulse; walkers start at (7, 7), asleep
};

class ATankerPushTest : public CircleChannelsTest, public ::testing::WithParamInterface<PushCase> {};

// Push speed 4 at the centre of a circle of radius 2, falling with the squared distance, a tenth at least.
TEST_P(ATankerPushTest, PushesEveryUnitFoundAwayFromTheCaster) {
    const PushCase& c = GetParam();
    Caster();
    Buff(101);
    const float2 at = float2(0.0f, -6.0f) + c.offset;
    const Entity unit = c.unit == PushCase::Dodger ? Dodger(at) : Target(at);
    m_battle.Em().SetComponent(unit, MovementComp{true, {7.0f, 7.0f}, {5.0f, 5.0f}});
    if (c.unit == PushCase::Fixed)
        m_battle.Em().AddComponent<FixTag>(unit);
    if (c.unit == PushCase::Drifter) {
        m_battle.Em().RemoveComponent<MovementComp>(unit);
        m_battle.Em().AddComponent(unit, SimpleMovementComp{true, {7.0f, 7.0f}});
    }
    Setting(57, T::Tanker_FinalSkill, {{1.0f, 1.0f, 0.0f, c.radius, 4.0f, 0.5f}, {101, 3, 0}, {9}, {}});
    Pulse(Spelling(), c.unit == PushCase::Dodger ? kMissSeed : kHitSeed);
    const bool missed = c.unit == PushCase::Dodger;
    EXPECT_EQ(Count<MissEvent>(), missed ? 1 : 0);
    EXPECT_EQ(Count<DamageEvent>(), missed ? 0 : 1) << "fixed units are hit too";
    EXPECT_EQ(Buffs(unit).size(), missed ? 0u : 1u);
    if (c.unit == PushCase::Drifter) {
        const SimpleMovementComp drift = m_battle.Get<SimpleMovementComp>(unit);
        EXPECT_FLOAT_EQ(drift.velocity.x, c.velocity.x);
        EXPECT_FLOAT_EQ(drift.velocity.y, c.velocity.y);
        EXPECT_TRUE(drift.canDecay);
        return;
    }
    const MovementComp movement = m_battle.Get<MovementComp>(unit);
    EXPECT_FLOAT_EQ(movement.velocity.x, c.velocity.x);
    EXPECT_FLOAT_EQ(movement.velocity.y, c.velocity.y);
    EXPECT_EQ(movement.sleep, c.unit == PushCase::Fixed);
    EXPECT_EQ(movement.pushVelocity, float2(5.0f, 5.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ATankerPushTest,
    ::testing::Values(PushCase{"OnTheCaster", {0.0f, 0.0f}, 2.0f, PushCase::Walker, {4.0f, 0.0f}},
                      PushCase{"HalfwayOut", {1.0f, 0.0f}, 2.0f, PushCase::Walker, {3.0f, 0.0f}},
                      PushCase{"NearTheRim", {0.0f, -1.9f}, 2.0f, PushCase::Walker, {0.0f, -0.4f}},
                      PushCase{"CentreBeyondTheRim", {2.3f, 0.0f}, 2.0f, PushCase::Walker, {0.4f, 0.0f}},
                      PushCase{"NotANumber", {0.0f, 0.0f}, 0.0f, PushCase::Walker, {0.4f, 0.0f}},
                      PushCase{"Fixed", {1.0f, 0.0f}, 2.0f, PushCase::Fixed, {7.0f, 7.0f}},
                      PushCase{"Missed", {1.0f, 0.0f}, 2.0f, PushCase::Dodger, {3.0f, 0.0f}},
                      PushCase{"Drifter", {1.0f, 0.0f}, 2.0f, PushCase::Drifter, {3.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

// The heal reaches the caster's own side, whichever it is, the caster included, and nobody else.
TEST_F(CircleChannelsTest, BigMotherHealsItsOwnSide) {
    for (const bool friendly : {true, false}) {
        SCOPED_TRACE(friendly);
        const Entity caster = friendly ? Caster({0.0f, -6.0f}) : Caster<EnemyForcesTag>({0.0f, -6.0f});
        const Entity ally = friendly ? Target<FriendForcesTag>({1.0f, -6.0f}) : Target({1.0f, -6.0f});
        const Entity far = friendly ? Target<FriendForcesTag>({5.0f, -6.0f}) : Target({5.0f, -6.0f});
        const Entity opponent = friendly ? Target({-1.0f, -6.0f}) : Target<FriendForcesTag>({-1.0f, -6.0f});
        for (const Entity e : {caster, ally, far, opponent})
            m_battle.Em().SetComponent(e, LifeStateComp{100.0f, 50.0f});
        Setting(18, T::BigMother_BasicAttack, {{1.0f, 1.0f, 0.0f, 2.0f}, {}, {9}, {}});
        const AbilityInstance instance = Pulse(Spelling());
        EXPECT_TRUE(instance.finishAbility);
        EXPECT_EQ(Count<HealEvent>(), 2);
        EXPECT_GT(m_battle.Life(caster), 50.0f);
        EXPECT_GT(m_battle.Life(ally), 50.0f);
        EXPECT_EQ(m_battle.Life(far), 50.0f);
        EXPECT_EQ(m_battle.Life(opponent), 50.0f);
        ASSERT_EQ(Effects().size(), 1u);
        EXPECT_EQ(Effects()[0].color, Ecs::Math::float4(0.0f, 0.5f, 1.0f, 1.0f));
        for (const Entity e : m_battle.All<HealEvent>())
            m_battle.Em().DestroyEntity(e);
        for (const Entity e : m_battle.All<SpawnEffectEvent>())
            m_battle.Em().DestroyEntity(e);
        for (const Entity e : {caster, ally, far, opponent})
            m_battle.Em().DestroyEntity(e);
    }
}

}  // namespace

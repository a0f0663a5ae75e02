/*
 * Pins the combat formulas to worked numbers: damage, heals, shields, their effect on life and
 * energy, and the final value of a property built from its additions. The random generator is
 * passed by reference, and its state afterwards is compared with a copy advanced by a known count,
 * so an added or dropped draw fails even when the amount is right. A Property as the source takes
 * the rolling path for damage and heals, while a BuffProperty leaves the generator untouched. The
 * formula tests at the end fill two buffers on one unit and run the normal and the upgradeable
 * calculation over the same contents.
 */
#include "battle/combat/PropertyUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "battle/world/ComponentCatalogue.h"
#include "platform/ecs/EntityManager.h"
#include "platform/runtime/Errors.h"

namespace {

using E = EElementType;
using Ecs::Math::Random;

// Chances of 0 and 1 decide every roll whatever the draw, so the cases below need no chosen seed.
Property Attacker() {
    // A hit rate of 1 against a target without dodge makes the hit certain, and an attack of 100
    // lets most expected amounts be read as percentages.
    Property a;
    a.hitRate = 1.0f;
    a.attackDamage = 100.0f;
    return a;
}

// The generator is taken by value, so the caller's own stays where it was and can still be passed
// to the code under test.
Random Advanced(Random random, int draws) {
    for (int i = 0; i < draws; ++i) {
        random.NextFloat();
    }
    return random;
}

// A seed whose first draw is below or at least the bound.
Random SeedWithFirstDraw(bool below, float bound) {
    // The search has no other way out, so the bound must lie strictly between 0 and 1. With a
    // bound of 0 no draw is below it and the loop would not end.
    for (uint32_t seed = 1;; ++seed) {
        Random random(seed);
        // The draw is made on a copy. The generator returned has not moved, and its next draw is
        // the one that was tested.
        if ((Random(random).NextFloat() < bound) == below) {
            return random;
        }
    }
}

// One row of the damage table. setUp changes fresh records, and result holds the expected flags: x
// for a miss, y for a critical, z for a precise hit and w for a block. draws is how far the
// generator must have moved.
struct DamageCase {
    const char* name;
    std::function<void(Property& attacker, Property& target, EffectValue& v, E& element)> setUp;
    float damage;
    Ecs::Math::bool4 result;
    int draws;
};

// Every row expects five draws, even where the chances are 0 or 1, because a roll uses up its draw
// whatever its chance. Skipping a roll for a chance of 0 would shift the later results of the same
// generator.
TEST(PropertyUtilityTest, HitDamageFollowsEachStepOfItsFormula) {
    const DamageCase cases[] = {
        {"plain hit", [](Property&, Property&, EffectValue&, E&) {}, 100.0f, {}, 5},
        // 100^2 / ((10 - 0) x 5 + 100 + 1)
        {"defence",
         [](Property&, Property& t, EffectValue&, E&) { t.defence = 10; },
         10000.0f / 151.0f,
         {},
         5},
        {"crack as high as the defence",
         [](Property& a, Property& t, EffectValue&, E&) {
             // With no defence left after the crack, the division is skipped altogether. Using it
             // anyway would give 100^2 / (0 x 5 + 100 + 1), about 99, instead of 100.
             t.defence = 10;
             a.crackValue = 10;
         },
         100.0f,
         {},
         5},
        {"zero and negative defence",
         [](Property& a, Property& t, EffectValue&, E&) {
             // Negative defence must not raise the damage. Put into the formula, -5 would make the
             // divisor 76 and the damage about 131.6.
             t.defence = -5;
             a.crackValue = 0;
         },
         100.0f,
         {},
         5},
        {"precise",
         [](Property& a, Property&, EffectValue&, E&) {
             // The precise value is a flat addition, 100 + 20, and not a factor.
             a.preciseChance = 1;
             a.preciseValue = 20;
         },
         120.0f,
         {false, false, true, false},
         5},
        // The block floor of 1 comes before the amplification: 1 x (1 + 1).
        {"block below 1",
         [](Property& a, Property& t, EffectValue&, E&) {
             t.blockChance = 1;
             t.blockValue = 500;
             a.amplifyDamagePercent = 1;
         },
         2.0f,
         {false, false, false, true},
         5},
        {"wreck beyond the block chance",
         [](Property& a, Property& t, EffectValue&, E&) {
             // Wreck is taken from the block chance: 0.5 - 0.6 is below 0, so no draw can block
             // and the w flag stays clear.
             t.blockChance = 0.5f;
             t.blockValue = 50;
             a.wreckChance = 0.6f;
         },
         100.0f,
         {},
         5},
        {"critical",
         [](Property& a, Property&, EffectValue&, E&) {
             a.damageCritChance = 1;
             a.critEffect = 0.5f;
         },
         150.0f,
         {false, true, false, false},
         5},
        {"critical fully resisted",
         [](Property& a, Property& t, EffectValue&, E&) {
             // The critical is still reported in the y flag although the resistance removes all of
             // its extra damage.
             a.damageCritChance = 1;
             a.critEffect = 0.5f;
             t.critResist = 1;
         },
         100.0f,
         {false, true, false, false},
         5},
        {"block then critical",
         [](Property& a, Property& t, EffectValue&, E&) {
             // The block comes first: (100 - 40) x (1 + 1) = 120. In the other order it would be
             // 100 x 2 - 40 = 160.
             t.blockChance = 1;
             t.blockValue = 40;
             a.damageCritChance = 1;
             a.critEffect = 1;
         },
         120.0f,
         {false, true, false, true},
         5},
        // (100 x 1 + 10 x 2) x (0.4 x 0.5 + 1)
        {"element damage and ability power",
         [](Property& a, Property&, EffectValue& v, E&) {
             // The numbers of EffectValue weigh, in order, attack, element damage, ability power
             // and maximum life. Ability power acts as a factor on the sum of the first two, not
             // as a further term.
             v = EffectValue(1, 2, 0.5f);
             a.elementDamage_Fire = 10;
             a.abilityPower = 0.4f;
         },
         144.0f,
         {},
         5},
        {"share of the attacker's life",
         [](Property& a, Property&, EffectValue& v, E&) {
             // Only the fourth share is set, so the attack of 100 drops out and 0.1 x 500 remains.
             v = EffectValue(0, 0, 0, 0.1f);
             a.maxLife = 500;
         },
         50.0f,
         {},
         5},
        {"nothing to deal still hurts",
         [](Property&, Property&, EffectValue& v, E&) { v = EffectValue(); },
         1.0f,
         {},
         5},
        // 100 x (1 + 0.5) x (1 - 0.2)
        {"element power and resistance",
         [](Property& a, Property& t, EffectValue&, E&) {
             a.elementPower_Fire = 0.5f;
             t.elementResist_Fire = 0.2f;
         },
         120.0f,
         {},
         5},
        {"fire counters storm",
         [](Property&, Property& t, EffectValue&, E&) { t.elementType = uint8_t(E::Storm); },
         130.0f,
         {},
         5},
        {"storm counters water",
         [](Property&, Property& t, EffectValue&, E& e) {
             // The attack is water and the target storm, so this is the losing side of the
             // counter: 100 x 0.7. The winning side of a pair gets 1.3, as fire does against
             // storm.
             e = E::Water;
             t.elementType = uint8_t(E::Storm);
         },
         70.0f,
         {},
         5},
        {"water counters fire",
         [](Property&, Property& t, EffectValue&, E& e) {
             e = E::Water;
             t.elementType = uint8_t(E::Fire);
         },
         130.0f,
         {},
         5},
        {"light counters dark",
         [](Property&, Property& t, EffectValue&, E& e) {
             e = E::Light;
             t.elementType = uint8_t(E::Dark);
         },
         130.0f,
         {},
         5},
        {"dark counters light",
         [](Property&, Property& t, EffectValue&, E& e) {
             // Light and dark counter each other, so both directions give 1.3 and neither has a
             // losing side.
             e = E::Dark;
             t.elementType = uint8_t(E::Light);
         },
         130.0f,
         {},
         5},
        {"damage resistance",
         [](Property&, Property& t, EffectValue&, E&) { t.damageResist = 0.25f; },
         75.0f,
         {},
         5},
        {"chaos with equal bounds",
         [](Property& a, Property&, EffectValue&, E&) {
             // Equal bounds leave nothing to choose, so the amount is 100 x (1 + 0.5) and no draw
             // is spent on the range.
             a.chaosAtkChance = 1;
             a.chaosAtkMinAdd = 0.5f;
             a.chaosAtkMaxAdd = 0.5f;
         },
         150.0f,
         {},
         5},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Property attacker = Attacker();
        Property target;
        // The defaults for every row are the full attack share and a fire attack; setUp may
        // replace either.
        EffectValue v(1, 0, 0);
        E element = E::Fire;
        c.setUp(attacker, target, v, element);
        Random random(12345);
        float damage = -1;
        // All flags start as true, so the call has to clear the ones that do not apply. Starting
        // from false would hide a flag that is never written.
        Ecs::Math::bool4 result{true, true, true, true};
        PropertyUtility::CalculateDamage(element, v, damage, attacker, target, random, result);
        EXPECT_FLOAT_EQ(damage, c.damage);
        EXPECT_EQ(result.x, c.result.x);
        EXPECT_EQ(result.y, c.result.y);
        EXPECT_EQ(result.z, c.result.z);
        EXPECT_EQ(result.w, c.result.w);
        EXPECT_EQ(random, Advanced(Random(12345), c.draws));
    }
}

TEST(PropertyUtilityTest, AChaosRangeTakesASixthDraw) {
    Property attacker = Attacker();
    attacker.chaosAtkChance = 1;
    attacker.chaosAtkMinAdd = 0.0f;
    attacker.chaosAtkMaxAdd = 1.0f;
    Random random(777);
    // Read from an advanced copy before the call, because the call moves the generator itself.
    // Five draws are skipped, so this is the value the range will use.
    const float sixth = Advanced(random, 5).NextFloat();
    float damage = 0;
    Ecs::Math::bool4 result;
    PropertyUtility::CalculateDamage(E::Fire, EffectValue(1, 0, 0), damage, attacker, Property{}, random,
                                     result);
    // With bounds 0 and 1 the added share equals the draw itself, so a draw of 0.25 would give 100
    // x 1.25 = 125.
    EXPECT_FLOAT_EQ(damage, 100.0f * (sixth + 1.0f));
    EXPECT_EQ(random, Advanced(Random(777), 6));
}

// All three raw chances are unusable, 1 - 1 = 0, 0 and NaN, and each must end up as 0.2. NaN is
// the delicate one: comparisons with it are false, so a floor written as "if below 0.2, use 0.2"
// would let it through.
TEST(PropertyUtilityTest, TheHitChanceNeverFallsBelowOneFifth) {
    const struct {
        const char* name;
        float hitRate, dodgeRate;
    } cases[] = {{"dodge 1", 1, 1}, {"hit rate 0", 0, 0}, {"not a number", NAN, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Property attacker = Attacker();
        attacker.hitRate = c.hitRate;
        Property target;
        target.dodgeRate = c.dodgeRate;
        // The two seeds sit on either side of the floor. A first draw below 0.2 must hit although
        // the raw chance is 0, and one of at least 0.2 must miss.
        for (const bool below : {true, false}) {
            const Random seed = SeedWithFirstDraw(below, 0.2f);
            Random random = seed;
            float damage = -1;
            Ecs::Math::bool4 result;
            PropertyUtility::CalculateDamage(E::Fire, EffectValue(1, 0, 0), damage, attacker, target, random,
                                             result);
            EXPECT_EQ(result.x, !below);
            if (below) {
                EXPECT_EQ(damage, 100.0f);
            } else {
                // A miss draws once, deals nothing and sets nothing else.
                EXPECT_EQ(damage, 0.0f);
                EXPECT_FALSE(result.y || result.z || result.w);
                EXPECT_EQ(random, Advanced(seed, 1));
            }
        }
    }
}

// Neither E(0) nor COUNT is an element. Where the error appears depends on the effect: with an
// attack share it comes from the base amount, and with an empty effect only from the later element
// step.
TEST(PropertyUtilityTest, AnUnknownElementRaisesWhereItIsFirstNeeded) {
    Random random(5);
    float damage = 0;
    Ecs::Math::bool4 result;
    EXPECT_THROW(PropertyUtility::CalculateDamage(E(0), EffectValue(1, 0, 0), damage, Attacker(), Property{},
                                                  random, result),
                 Runtime::ArgumentException);
    EXPECT_EQ(random, Advanced(Random(5), 1));  // the hit roll was made before the base amount
    EXPECT_THROW(
        PropertyUtility::CalculateDamage(E::COUNT, EffectValue(), damage, BuffProperty{}, Property{}, random),
        Runtime::ArgumentException);  // no base term: the element step raises
}

// Damage from a buff has no hit, precise, block, critical or chaos roll. It keeps the steps for
// defence, counters, element power and amplification.
TEST(PropertyUtilityTest, BuffDamageSkipsEveryRollAndLeavesTheGeneratorAlone) {
    BuffProperty caster;
    caster.attackDamage = 100;
    const struct {
        const char* name;
        std::function<void(BuffProperty&, Property&)> setUp;
        float damage;
    } cases[] = {
        {"plain", [](BuffProperty&, Property&) {}, 100.0f},
        {"defence", [](BuffProperty&, Property& t) { t.defence = 10; }, 10000.0f / 151.0f},
        {"crack as high as the defence",
         [](BuffProperty& c, Property& t) {
             t.defence = 10;
             c.crackValue = 10;
         },
         100.0f},
        {"counter and amplification",
         [](BuffProperty& c, Property& t) {
             // Both factors apply: 100 x 1.3 for fire against storm, then x 2 for the
             // amplification.
             t.elementType = uint8_t(E::Storm);
             c.amplifyDamagePercent = 1;
         },
         260.0f},
        {"life share and power",
         [](BuffProperty& c, Property&) {
             c.maxLife = 1000;
             c.elementPower_Fire = 1;
         },
         (100.0f + 0.1f * 1000.0f) * 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy for each row, so that a crack value or maximum life set by one row does not reach
        // the next.
        BuffProperty source = caster;
        Property target;
        c.setUp(source, target);
        Random random(99);
        float damage = 0;
        // The life share of 0.1 is passed for every row but only shows in the last one, the only
        // row that gives the caster a maximum life.
        PropertyUtility::CalculateDamage(E::Fire, EffectValue(1, 0, 0, 0.1f), damage, source, target, random);
        EXPECT_FLOAT_EQ(damage, c.damage);
        EXPECT_EQ(random, Random(99));
    }
}

// A heal from a Property spends one draw, for its critical roll. Shields spend none, and neither
// does a heal or shield from a BuffProperty.
TEST(PropertyUtilityTest, HealsAndShields) {
    Property source;
    source.attackDamage = 100;
    source.healPower = 0.5f;
    source.shieldPower = 1;
    source.elementPower_Fire = 0.2f;
    source.critEffect = 0.5f;
    Property receiver;
    receiver.maxLife = 1000;
    receiver.critResist = 1;  // never read by heals

    Random random(3);
    float heal = 0;
    // 100 x (0.5 + 1) x (0.2 + 1)
    EXPECT_FALSE(
        PropertyUtility::CalculateHeal(E::Fire, EffectValue(1, 0, 0), heal, source, receiver, random));
    EXPECT_FLOAT_EQ(heal, 180.0f);
    EXPECT_EQ(random, Advanced(Random(3), 1));

    source.healCritChance = 1;
    // The life share is taken from the receiver, 0.1 x 1000 = 100, since the source sets no
    // maximum life. In full: 200 x 1.5 x 1.2 x 1.5 = 540, and the returned true reports the
    // critical.
    EXPECT_TRUE(
        PropertyUtility::CalculateHeal(E::Fire, EffectValue(1, 0, 0, 0.1f), heal, source, receiver, random));
    EXPECT_FLOAT_EQ(heal,
                    (100.0f + 100.0f) * 1.5f * 1.2f * 1.5f);  // the receiver's life share, then critical

    float shield = 0;
    const Random before = random;
    // Only shield power and element power count: 100 x 2 x 1.2 = 240. The heal power and the
    // certain heal critical set above must not leak in.
    PropertyUtility::CalculateShield(E::Fire, EffectValue(1, 0, 0), shield, source, receiver, random);
    EXPECT_FLOAT_EQ(shield, 100.0f * 2.0f * 1.2f);
    EXPECT_EQ(random, before);

    BuffProperty caster;
    caster.attackDamage = 100;
    caster.healPower = 1;
    caster.shieldPower = 3;
    PropertyUtility::CalculateHeal(E::Water, EffectValue(1, 0, 0), heal, caster, receiver, random);
    EXPECT_FLOAT_EQ(heal, 200.0f);
    // Again the receiver's life: 0.5 x 1000 = 500, then x (1 + 3) = 2000.
    PropertyUtility::CalculateShield(E::Water, EffectValue(0, 0, 0, 0.5f), shield, caster, receiver, random);
    EXPECT_FLOAT_EQ(shield, 500.0f * 4.0f);
    EXPECT_EQ(random, before);
}

// Shields are used from the front of the buffer, and a used-up one is removed rather than left at
// 0. For 12 damage against 5 and 10, the first goes, 7 comes off the second, 3 is left and life is
// untouched.
TEST(PropertyUtilityTest, DamageIsTakenFromShieldsInOrderThenFromLife) {
    RegisterBattleComponents();
    Ecs::EntityManager entities = Ecs::EntityManager::Create();
    const struct {
        const char* name;
        std::vector<float> shields;
        float damage;
        std::vector<float> left;
        float life;
    } cases[] = {
        {"the second shield holds", {5, 10}, 12, {3}, 100},
        {"a shield used up exactly", {5}, 5, {}, 100},
        {"every shield used up", {5, 10}, 20, {}, 95},
        {"no shields", {}, 107, {}, -7},
        {"nothing to take", {4}, 0, {4}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new unit for each row, so the shield buffer starts empty.
        const Ecs::Entity unit = entities.CreateEntity();
        auto shields = entities.AddBuffer<ShieldBuffer>(unit);
        for (float value : c.shields) {
            shields.Add({ShieldData{1, 0, value}});
        }
        LifeStateComp life{100, 100};
        PropertyUtility::ApplyDamage(c.damage, life, shields);
        EXPECT_EQ(life.currentLife, c.life);
        // The lengths have to agree before the loop, which indexes the expected values by the
        // position in the buffer. ASSERT stops the test there instead of reading past their end.
        ASSERT_EQ(size_t(shields.Length()), c.left.size());
        for (int i = 0; i < shields.Length(); ++i) {
            EXPECT_EQ(shields[i].shieldData.value, c.left[size_t(i)]);
        }
    }
}

// Only the upper end is limited here: 100 + 30 stays at 100, and 90 + 25 stops at 100. A negative
// amount is accepted for energy and lowers it, 100 - 40 = 60.
TEST(PropertyUtilityTest, HealAndEnergyStopAtTheirMaximum) {
    LifeStateComp life{100, 100};
    PropertyUtility::ApplyHeal(30, life);
    EXPECT_EQ(life.currentLife, 100.0f);
    life.currentLife = 50;
    PropertyUtility::ApplyHeal(30, life);
    EXPECT_EQ(life.currentLife, 80.0f);
    EnergyComp energy{90, 100};
    PropertyUtility::ApplyRegenEnergy(25, energy);
    EXPECT_EQ(energy.point, 100.0f);
    PropertyUtility::ApplyRegenEnergy(-40, energy);
    EXPECT_EQ(energy.point, 60.0f);
}

// A unit's addition buffers, filled by each case.
class PropertyFormulaTest : public ::testing::Test {
protected:
    // m_entities is initialised before this body runs, so the components are registered after the
    // manager exists but before its first entity and buffers. Googletest builds a new fixture for
    // each test, so both buffers start empty.
    PropertyFormulaTest() {
        RegisterBattleComponents();
        m_unit = m_entities.CreateEntity();
        m_entities.AddBuffer<PropertyAddBuffer>(m_unit);
        m_entities.AddBuffer<PropertyAddSingleBuffer>(m_unit);
    }
    Ecs::DynamicBuffer<PropertyAddBuffer> Adds() { return m_entities.GetBuffer<PropertyAddBuffer>(m_unit); }
    Ecs::DynamicBuffer<PropertyAddSingleBuffer> Singles() {
        return m_entities.GetBuffer<PropertyAddSingleBuffer>(m_unit);
    }
    void Add(EPropertyAddSrcType source, const std::function<void(PropertyAdd&)>& fill) {
        PropertyAddBuffer element;
        element.propertyAdd.srcType = uint8_t(source);
        fill(element.propertyAdd);
        Adds().Add(element);
    }
    // The source and id are fixed, since the formula tests vary only the kind, the value and
    // whether a percentage multiplies or is summed.
    void Single(EPropertyAddType type, float value, bool multiProp) {
        Singles().Add(PropertyAddSingleBuffer{
            {uint8_t(EPropertyAddSingleSrcType::Buff), 7, uint8_t(type), value, multiProp}});
    }
    // This and Upgradeable read the same two buffers, so one set of additions can be compared on
    // both paths.
    float Normal(EPropertyType type, float raw) {
        return PropertyUtility::CalculateNormalProperty(type, raw, Adds(), Singles());
    }
    float Upgradeable(EPropertyType type, float base) {
        return PropertyUtility::CalculateUpgradeableProperty(type, base, Adds(), Singles());
    }

    Ecs::EntityManager m_entities = Ecs::EntityManager::Create();
    Ecs::Entity m_unit;
};

TEST_F(PropertyFormulaTest, AttackOnBothPathsScalesOnlyWhatEachPathScales) {
    using Src = EPropertyAddSrcType;
    Add(Src::Artifact, [](PropertyAdd& a) {
        a.attackDamage = 10.0f;
        a.attackDamagePercent = 0.1f;
    });
    // PropLevelGrow is not an upgradeable system, while Artifact is. On the upgradeable path the
    // artifact percentage therefore scales only the base, and this one scales everything gathered
    // so far, its own 5 included.
    Add(Src::PropLevelGrow, [](PropertyAdd& a) {
        a.attackDamage = 5.0f;
        a.attackDamagePercent = 0.2f;
    });
    // Normal: (100 + 10 + 5) x (1 + 0.3). Upgradeable: 10 + 100 x 1.1 = 120, then (120 + 5) x 1.2.
    EXPECT_FLOAT_EQ(Normal(EPropertyType::AttackDamage, 100.0f), 149.5f);
    EXPECT_FLOAT_EQ(Upgradeable(EPropertyType::AttackDamage, 100.0f), 150.0f);
    // A multiplying single percentage multiplies by 1.5 where a plain one adds 0.5 to the sum.
    Single(EPropertyAddType::AttackDamagePercent, 0.5f, true);
    EXPECT_FLOAT_EQ(Normal(EPropertyType::AttackDamage, 100.0f), 115.0f * 1.5f * 1.3f);
    // Without this the multiplying percentage would still be in the buffer and the next result
    // would hold both effects.
    Singles().Clear();
    Single(EPropertyAddType::AttackDamagePercent, 0.5f, false);
    EXPECT_FLOAT_EQ(Normal(EPropertyType::AttackDamage, 100.0f), 115.0f * 1.8f);
    // A kind the additions leave alone keeps its raw value.
    EXPECT_EQ(Normal(EPropertyType::Speed, 2.5f), 2.5f);
}

TEST_F(PropertyFormulaTest, EnergyRegenerationIsCappedOnlyOnTheNormalPath) {
    Add(EPropertyAddSrcType::Artifact, [](PropertyAdd& a) { a.energyRegen = 20.0f; });
    // This percentage is applied after the cap, so the result may pass 1.5 times the raw value: 18
    // from a raw 10.
    Single(EPropertyAddType::AbsEnergyRegenPercent, 0.2f, false);
    // Normal: 10 + 20 = 30, lowered to 1.5 x 10 = 15, then x 1.2. Upgradeable: (20 + 10) x 1.2.
    EXPECT_FLOAT_EQ(Normal(EPropertyType::EnergyRegen, 10.0f), 18.0f);
    EXPECT_FLOAT_EQ(Upgradeable(EPropertyType::EnergyRegen, 10.0f), 36.0f);
}

// Additions to element damage as a whole count for each element, next to the ones for its own
// kind. On the upgradeable path the percentage scales only the base of 20, and the single addition
// joins afterwards without being scaled by it.
TEST_F(PropertyFormulaTest, ElementDamageTakesTheWholeElementAdditions) {
    using Src = EPropertyAddSrcType;
    Add(Src::Artifact, [](PropertyAdd& a) {
        a.elementDamage_Fire = 4.0f;
        a.elementDamage = 6.0f;
        a.elementDamagePercent = 0.5f;
        a.elementDamage_Water = 100.0f;  // another element's
    });
    Single(EPropertyAddType::ElementDamage, 10.0f, false);
    // (raw 20 + 6 + 10 + 4) x (1 + 0.5).
    EXPECT_FLOAT_EQ(Normal(EPropertyType::ElementDamage_Fire, 20.0f), 60.0f);
    // Upgradeable: 4 + 6 + 20 x 1.5 = 40, then + 10 from the single.
    EXPECT_FLOAT_EQ(Upgradeable(EPropertyType::ElementDamage_Fire, 20.0f), 50.0f);
}

// This split decides which additions the upgradeable path folds into the base first and which it
// applies to the result.
TEST(PropertyUtilityTest, LevelAndStageGrowthAreNotUpgradeableSystems) {
    using Src = EPropertyAddSrcType;
    for (const Src source : {Src::TeamEffect, Src::ItemSystem, Src::Artifact, Src::Gm})
        EXPECT_TRUE(PropertyUtility::IsUpgradeablePropSystem(source)) << int(source);
    EXPECT_FALSE(PropertyUtility::IsUpgradeablePropSystem(Src::PropLevelGrow));
    EXPECT_FALSE(PropertyUtility::IsUpgradeablePropSystem(Src::StagePropGrow));
}

TEST(PropertyUtilityTest, NoSourceAddsSeveralValuesOfAKind) {
    using Src = EPropertyAddSrcType;
    using Add = EPropertyAddType;
    // Five sources by four kinds, twenty pairs, all answered with false. Invalid is included on
    // both sides, so the question must be answered for it too and must not raise.
    for (const Src source :
         {Src::Invalid, Src::TeamEffect, Src::ItemSystem, Src::PropLevelGrow, Src::Artifact})
        for (const Add kind : {Add::Invalid, Add::MaxLife, Add::MaxLifePercent, Add::HealWhenBlock})
            EXPECT_FALSE(PropertyUtility::IsMultiValue(source, kind)) << int(source) << " " << int(kind);
}

}  // namespace

/*
 * Casts each directed strike once against units placed round a caster, then checks who was hit and
 * what the strike left behind. A test places the caster and its targets, registers a setting, and
 * calls Cast, which runs one update and then plays the recorded commands. Damage, miss, heal and
 * effect events and the slash and burst marks are read from the battle's entities after that
 * playback. The caster, the setting data and the random state are shared through the harness, so
 * the units and the setting must be in place before the cast. Parameter tables supply the shapes,
 * elements and double-strike chances.
 */
#include "battle/abilities/DirectedStrikes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;
using float4 = Ecs::Math::float4;

// Lies off the origin, so a shape built from an absolute position instead of an offset from the
// caster would miss its probes.
constexpr float2 kStrikeCaster{0.0f, -6.0f};

// Compares each axis on its own within 1e-4, because directions and centres come from normalised
// vectors and carry rounding; `what` names the failing quantity.
void ExpectNear(float2 actual, float2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

class DirectedStrikesTest : public AbilityHarness {
protected:
    // One cast of the current setting aimed at `aim`, its commands played.
    AbilityInstance Cast(float2 aim, uint32_t seed = 7) {
        // The data is prepared with the seed first, since the update draws its random numbers from
        // it; the same seed therefore gives the same cast.
        Data(seed);
        AbilityInstance instance = Spelling();
        instance.aimPos = aim;
        Update(instance);
        // The update only records its commands, so the event and mark entities can be queried only
        // after this playback.
        Play();
        return instance;
    }
    // Returns the single entity carrying the tag. The count is an EXPECT because a fatal ASSERT
    // needs a function returning void, so a wrong count is reported and the test runs on; callers
    // that depend on the count assert it beforehand.
    template <class Tag>
    Entity Only() {
        EXPECT_EQ(Count<Tag>(), 1);
        return m_battle.Em().CreateQuery(Ecs::QueryDesc().All<Tag>()).FirstEntity();
    }
    // Copies the damage records out in query order, which says nothing about the order of the
    // blows; a caller that needs that order must sort them.
    std::vector<DamageEvent> Damages() {
        std::vector<DamageEvent> damages;
        auto query = m_battle.Em().CreateQuery(Ecs::QueryDesc().All<DamageEvent>());
        for (const Entity e : query.Entities())
            damages.push_back(m_battle.Em().GetComponent<DamageEvent>(e));
        return damages;
    }
};

struct Probe {
    float2 offset;  // from the caster
    // The unit's own radius of 0.5 counts. In a half disc of radius 2 a unit 3 ahead is missed, as
    // 3 - 0.5 = 2.5 is still outside; in the 1 by 3 rectangle a unit 3.8 ahead is missed (3.3 >
    // 3), and so is one 1.5 to the side (1.0 > 0.5, half the width).
    bool hit;
};

struct ShapeCase {
    const char* name;
    T type;
    AbilityHarness::Params params;
    float2 aim;  // from the caster
    std::vector<Probe> probes;
    // In degrees, 0 along +y and growing counterclockwise: +x is -90, -x is 90, the diagonal (5,
    // 5) is -45 and (-3, 3) is 45.
    float heading;
    // The half discs and rectangles put their effect on the caster, the fan 1.5 ahead: on the
    // diagonal that is 1.5 * 0.70711 = 1.06066 along each axis.
    float2 effectAt;  // from the caster; the effect is id 5 when there is one
    // `tinted` stands for two expectations: a tinted effect is also turned to the heading, while
    // an untinted one keeps angle 0 and colour zero.
    bool effect, tinted, slash;
};

// GoogleTest finds this overload by argument type and prints the case's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class ShapesTest : public DirectedStrikesTest, public ::testing::WithParamInterface<ShapeCase> {};

// Each shape opens from the caster toward the aim point (along +x, heading -90, when the aim point is the
// caster's own); the rectangles leave their slash over the rectangle, centred l/2 ahead.
TEST_P(ShapesTest, OpenTowardTheAimPoint) {
    const ShapeCase& c = GetParam();
    Caster(kStrikeCaster);
    std::vector<Entity> units;
    // Units are created in probe order, so index i means the same unit in both lists.
    for (const Probe& probe : c.probes)
        units.push_back(Target(kStrikeCaster + probe.offset));
    const AbilitySetting& setting = Setting(40, c.type, c.params);
    const AbilityInstance instance = Cast(kStrikeCaster + c.aim);
    EXPECT_TRUE(instance.finishAbility);
    // A hit is read from lost life, since the targets start at 100; a blow that missed by chance
    // would fail a probe marked as hit.
    for (size_t i = 0; i < units.size(); ++i)
        EXPECT_EQ(m_battle.Life(units[i]) < 100.0f, c.probes[i].hit) << "probe " << i;
    // Misses are counted with the damages, so this holds the number of blows to one for each unit
    // inside the shape and none for those outside.
    EXPECT_EQ(Count<DamageEvent>() + Count<MissEvent>(),
              std::count_if(c.probes.begin(), c.probes.end(), [](const Probe& p) { return p.hit; }));

    const std::vector<SpawnEffectEvent> effects = Effects();
    // Fatal on a mismatch, because the checks below index the first effect.
    ASSERT_EQ(effects.size(), c.effect ? 1u : 0u);
    if (c.effect) {
        EXPECT_EQ(effects[0].id, 5);
        ExpectNear(effects[0].point, kStrikeCaster + c.effectAt, "effect point");
        // The fan on the diagonal has heading -45, yet its untinted effect is expected at angle 0.
        EXPECT_NEAR(effects[0].eulerAngle, c.tinted ? c.heading : 0.0f, 1e-3f);
        EXPECT_EQ(effects[0].color,
                  c.tinted ? float4(0.0f, 0.5f, 1.0f, 1.0f) : float4(0.0f, 0.0f, 0.0f, 0.0f));
    }
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 0u) << "a fan without effect ids is no fault";

    EXPECT_EQ(Count<BurstLinkageTag>(), 0);
    ASSERT_EQ(Count<SlashLinkageTag>(), c.slash ? 1 : 0);
    if (!c.slash)
        return;
    const Entity slash = Only<SlashLinkageTag>();
    // The aim is relative to the caster, so length 0 means the caster aimed at its own position.
    // Dividing by it would give no direction, and +x is used instead, matching heading -90. For
    // (-3, 3) the length is 4.243 and d is (-0.707, 0.707).
    const float length = std::sqrt(c.aim.x * c.aim.x + c.aim.y * c.aim.y);
    const float2 d = length > 0.0f ? c.aim / length : float2(1.0f, 0.0f);
    // The half disc's slash lies over the half disc, from the caster.
    const bool halfDisc = c.type == T::Shipmaster_BasicAttack || c.type == T::Ruffina_BasicAttack;
    // 1.5 is half of the rectangle's length 3, so a rectangle aimed along (-3, 3) has its slash
    // centred at (-1.061, 1.061) from the caster.
    ExpectNear(m_battle.Get<Ecs::Translation>(slash).Value.xy(),
               kStrikeCaster + (halfDisc ? float2() : d * 1.5f), "slash centre");
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(slash).Value.z, 0.0f);
    EXPECT_NEAR(m_battle.Get<EulerAngle2D>(slash).Value, c.heading, 1e-3f);
    const ShapeComp shape = m_battle.Get<ShapeComp>(slash);
    EXPECT_EQ(shape.isCircle, halfDisc);
    // For a circle the pair holds the radius 2 and pi/2, half of the half disc's opening of pi.
    // For a rectangle it holds half extents, so 1 wide and 3 long becomes (0.5, 1.5).
    ExpectNear(shape.float2Params, halfDisc ? float2(2.0f, 1.5707964f) : float2(0.5f, 1.5f), "shape");
    EXPECT_EQ(m_battle.Get<OwnerComp>(slash).owner, m_caster);
    // The mark carries the caster's side as well as its owner.
    EXPECT_TRUE(m_battle.Em().HasComponent<FriendForcesTag>(slash));
    const IdentityComp identity = m_battle.Get<IdentityComp>(slash);
    EXPECT_EQ(identity.prefabId, int32_t(ESpecialPrefabId::LinkageSlash));
    // The source data leads back from the mark to the ability setting that made it, here the one
    // registered with id 40.
    EXPECT_EQ(identity.srcData.fromType, uint8_t(EFromType::Ability));
    EXPECT_EQ(identity.srcData.id, setting.id);
    EXPECT_EQ(identity.srcData.index, 0);
    EXPECT_FLOAT_EQ(m_battle.Get<PropertyComp>(slash).finalProperty.attackDamage, 10.0f);
    EXPECT_EQ(m_battle.Get<PropertyComp>(slash).finalProperty.elementType, 1);
}

// Unit radius 0.5; rectangles 1 wide and 3 long.
INSTANTIATE_TEST_SUITE_P(
    DirectedStrikes, ShapesTest,
    ::testing::Values(
        ShapeCase{"HalfDiscAlongX",
                  T::Necromancer_BasicAttack,
                  {{1.0f, 1.0f, 0.0f, 2.0f}, {}, {5}, {}},
                  {0.0f, 0.0f},
                  {{{1.5f, 0.8f}, true}, {{-1.5f, 0.0f}, false}, {{3.0f, 0.0f}, false}},
                  -90.0f,
                  {0.0f, 0.0f},
                  true,
                  true,
                  false},
        ShapeCase{"HalfDiscUpward",
                  T::Necromancer_BasicAttack,
                  {{1.0f, 1.0f, 0.0f, 2.0f}, {}, {5}, {}},
                  {0.0f, 4.0f},
                  {{{0.0f, 1.5f}, true}, {{1.2f, -0.8f}, false}, {{0.0f, -1.5f}, false}},
                  0.0f,
                  {0.0f, 0.0f},
                  true,
                  true,
                  false},
        ShapeCase{"ShipmastersHalfDiscAlongXWithItsSlash",
                  T::Shipmaster_BasicAttack,
                  {{0.5f, 2.0f}, {}, {5}, {}},
                  {0.0f, 0.0f},
                  {{{1.5f, 0.8f}, true}, {{-1.5f, 0.0f}, false}, {{3.0f, 0.0f}, false}},
                  -90.0f,
                  {0.0f, 0.0f},
                  true,
                  true,
                  true},
        ShapeCase{"RuffinasHalfDiscUpwardWithItsSlash",
                  T::Ruffina_BasicAttack,
                  {{1.0f, 1.0f, 0.0f, 2.0f, 0.5f, 0.0f}, {}, {5}, {}},
                  {0.0f, 4.0f},
                  {{{0.0f, 1.5f}, true}, {{1.2f, -0.8f}, false}, {{0.0f, -1.5f}, false}},
                  0.0f,
                  {0.0f, 0.0f},
                  true,
                  true,
                  true},
        ShapeCase{"FanOf60OnTheDiagonal",
                  T::Monster_FanRangeAttack,
                  {{1.0f, 3.0f, 60.0f}, {}, {5}, {}},
                  {5.0f, 5.0f},
                  {{{1.5f, 1.5f}, true}, {{2.0f, -1.0f}, false}, {{-1.0f, 1.0f}, false}},
                  -45.0f,
                  {1.06066f, 1.06066f},
                  true,
                  false,
                  false},
        ShapeCase{"FanOf360WithoutEffectIds",
                  T::Monster_FanRangeAttack,
                  {{1.0f, 3.0f, 360.0f}, {}, {}, {}},
                  {0.0f, 0.0f},
                  {{{1.5f, 0.0f}, true}, {{-1.5f, 0.0f}, true}, {{0.0f, -2.0f}, true}},
                  -90.0f,
                  {},
                  false,
                  false,
                  false},
        ShapeCase{
            "RectangleUpward",
            T::Berserker_BasicAttack,
            {{1.0f, 1.0f, 0.0f, 1.0f, 3.0f}, {}, {5}, {}},
            {0.0f, 7.0f},
            {{{0.0f, 2.5f}, true}, {{1.5f, 1.5f}, false}, {{0.0f, -1.2f}, false}, {{0.0f, 3.8f}, false}},
            0.0f,
            {0.0f, 0.0f},
            true,
            true,
            true},
        ShapeCase{"RectangleAlongX",
                  T::AtomSamurai_BasicAttack,
                  {{1.0f, 1.0f, 0.0f, 1.0f, 3.0f}, {}, {5}, {}},
                  {0.0f, 0.0f},
                  {{{2.5f, 0.0f}, true}, {{0.0f, 2.0f}, false}, {{-1.2f, 0.0f}, false}},
                  -90.0f,
                  {0.0f, 0.0f},
                  true,
                  true,
                  true},
        ShapeCase{"DevilHeraldsRectangleDiagonally",
                  T::DevilHerald_BasicAttack,
                  {{1.0f, 1.0f, 0.0f, 1.0f, 3.0f, 0.0f}, {}, {5}, {}},
                  {-3.0f, 3.0f},
                  {{{-1.8f, 1.8f}, true}, {{1.0f, 1.0f}, false}, {{-2.9f, 2.9f}, false}},
                  45.0f,
                  {0.0f, 0.0f},
                  true,
                  true,
                  true},
        ShapeCase{"RectangleWithNoOneInRange",
                  T::Berserker_BasicAttack,
                  {{1.0f, 1.0f, 0.0f, 1.0f, 3.0f}, {}, {5}, {}},
                  {-3.0f, 0.0f},
                  {{{2.5f, 0.0f}, false}},
                  90.0f,
                  {0.0f, 0.0f},
                  true,
                  true,
                  true}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// After its strike the caster heals itself by (fp4, fp5, fp0), healer and patient both itself; an element
// without a colour leaves the effect untinted (logged once) and neither the heal nor the finish is lost.
class RuffinaTest : public DirectedStrikesTest, public ::testing::WithParamInterface<uint8_t> {};

// The parameter is the element handed to the update. RefreshAbility is called directly because
// Cast offers no way to pass an element that differs from the one in the caster's property.
TEST_P(RuffinaTest, HealsItselfAfterItsStrikeWhateverTheEffectsColour) {
    const uint8_t element = GetParam();
    const Entity caster = Caster(kStrikeCaster);
    LifeStateComp life = m_battle.Get<LifeStateComp>(caster);
    // The caster starts hurt, so that the heal shows as a gain in life above 50.
    life.currentLife = 50.0f;
    m_battle.Em().SetComponent(caster, life);
    const Entity enemy = Target(kStrikeCaster + float2(1.0f, 0.0f));
    const AbilitySetting& setting =
        Setting(36, T::Ruffina_BasicAttack, {{1.0f, 1.0f, 0.0f, 2.0f, 0.5f, 0.0f}, {}, {5}, {}});
    Data();
    AbilityInstance instance = Spelling();
    // The element is an argument apart from m_property, so only what reads the argument can change
    // between the two runs.
    RefreshAbility(EAbilityState::Update, 0.1f, caster, true, m_property, element, instance, setting,
                   setting.paramsEachLevel[0], m_data, m_ecb, m_data.random);
    Play();
    EXPECT_TRUE(instance.finishAbility);
    EXPECT_LT(m_battle.Life(enemy), 100.0f);
    EXPECT_GT(m_battle.Life(caster), 50.0f);
    const HealEvent heal = m_battle.Get<HealEvent>(Only<HealEvent>());
    EXPECT_EQ(heal.doctor, caster);
    EXPECT_EQ(heal.patient, caster);
    // rawLife is the patient's life before the heal, so it stays at 50 although the event is read
    // after the life has risen.
    EXPECT_FLOAT_EQ(heal.rawLife, 50.0f);
    // The expected amount is the life actually gained, which ties the record to its result without
    // repeating the heal formula.
    EXPECT_FLOAT_EQ(heal.healPoint, m_battle.Life(caster) - 50.0f);
    // The heal is of element 1 in both runs, even when the update was given 7; the effect's colour
    // is what follows the argument.
    EXPECT_EQ(heal.elementType, 1);
    EXPECT_EQ(heal.srcData.id, 36);
    const std::vector<SpawnEffectEvent> effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].color,
              element == 1 ? float4(0.0f, 0.5f, 1.0f, 1.0f) : float4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), element == 1 ? 0u : 1u);
}

// Element 1 has a colour; element 7 has none and takes the untinted path with its one logged
// error.
INSTANTIATE_TEST_SUITE_P(DirectedStrikes, RuffinaTest, ::testing::Values(uint8_t(1), uint8_t(7)));

struct RangerCase {
    const char* name;
    T type;
    float chance;  // fp5, or fp5 minus the cast's first draw when `aboveDraw`
    bool aboveDraw;
    // `twice` is the outcome of the draw, not the number of blows: with no enemy it can be true
    // while nobody is struck, and then shows only in the ranger's burst.
    bool enemy, twice;
};

void PrintTo(const RangerCase& c, std::ostream* os) {
    *os << c.name;
}

class RangerTest : public DirectedStrikesTest, public ::testing::WithParamInterface<RangerCase> {};

// The first draw of the cast, before any blow, decides the double strike: every unit takes two full blows,
// the second on the life the first left; the ranger's double strike adds a burst and an untinted effect
// at the rectangle's centre, with or without an enemy in range. The slash is made either way.
TEST_P(RangerTest, FirstDrawDecidesTheDoubleStrike) {
    constexpr uint32_t kSeed = 4242;
    const RangerCase& c = GetParam();
    // A second generator with the cast's seed is advanced once. It gives the value the cast will
    // draw first, and its state afterwards shows how far the cast's own generator should have
    // moved.
    Ecs::Math::Random afterOneDraw(kSeed);
    const float draw = afterOneDraw.NextFloat();
    // Sets the chance relative to the known draw: draw + 0.0001 must double the strike, while a
    // chance equal to the draw must not, so the comparison is strict (draw < chance).
    const float chance = c.aboveDraw ? draw + c.chance : c.chance;
    Caster(kStrikeCaster);
    // Stands 2 ahead in a rectangle 3 long, well inside it; without an enemy the null entity is
    // never read.
    const Entity target = c.enemy ? Target(kStrikeCaster + float2(0.0f, 2.0f)) : Entity();
    Setting(12, c.type, {{1.0f, 1.0f, 0.0f, 1.0f, 3.0f, chance}, {}, {5, 6}, {}});
    const AbilityInstance instance = Cast(kStrikeCaster + float2(0.0f, 3.0f), kSeed);
    EXPECT_TRUE(instance.finishAbility);
    EXPECT_EQ(Count<SlashLinkageTag>(), 1);
    // Checked only without an enemy, because resolving blows may take further draws from the same
    // generator.
    if (!c.enemy) {
        EXPECT_EQ(m_data.random, afterOneDraw) << "one draw, whoever is in range";
    }
    // Devil Herald doubles its blows too, but is expected to add neither the burst nor the second
    // effect.
    const bool bursts = c.twice && c.type == T::Ranger_BasicAttack;

    std::vector<DamageEvent> damages = Damages();
    EXPECT_EQ(damages.size() + size_t(Count<MissEvent>()), c.enemy ? (c.twice ? 2u : 1u) : 0u);
    if (c.enemy && c.twice) {
        ASSERT_EQ(damages.size(), 2u) << "hit rate 1, no dodge";
        // Sorting by the life found before each blow puts the first blow first, whatever order the
        // query gave.
        std::sort(damages.begin(), damages.end(),
                  [](const DamageEvent& a, const DamageEvent& b) { return a.rawLife > b.rawLife; });
        EXPECT_FLOAT_EQ(damages[0].rawLife, 100.0f);
        // If each blow took 10, the records would read 100 and 90 and the target would end at 80;
        // two blows both reckoned from 100 would fail here.
        EXPECT_FLOAT_EQ(damages[1].rawLife, 100.0f - damages[0].damage);
        EXPECT_FLOAT_EQ(m_battle.Life(target), damages[1].rawLife - damages[1].damage);
    }

    // Half of the rectangle's length 3 along +y, which is the point (0, -4.5).
    const float2 m = kStrikeCaster + float2(0.0f, 1.5f);
    std::vector<SpawnEffectEvent> effects = Effects();
    ASSERT_EQ(effects.size(), bursts ? 2u : 1u);
    // Sorted by id, so the strike's own effect 5 comes before the burst's effect 6 in whatever
    // order they were spawned.
    std::sort(effects.begin(), effects.end(),
              [](const SpawnEffectEvent& a, const SpawnEffectEvent& b) { return a.id < b.id; });
    EXPECT_EQ(effects[0].id, 5);
    EXPECT_EQ(effects[0].color, float4(0.0f, 0.5f, 1.0f, 1.0f));
    ASSERT_EQ(Count<BurstLinkageTag>(), bursts ? 1 : 0);
    if (!bursts)
        return;
    EXPECT_EQ(effects[1].id, 6);
    ExpectNear(effects[1].point, m, "second effect");
    // The second effect is neither turned nor tinted, unlike the first one.
    EXPECT_EQ(effects[1].eulerAngle, 0.0f);
    EXPECT_EQ(effects[1].color, float4(0.0f, 0.0f, 0.0f, 0.0f));
    const Entity burst = Only<BurstLinkageTag>();
    ExpectNear(m_battle.Get<Ecs::Translation>(burst).Value.xy(), m, "burst");
    EXPECT_EQ(m_battle.Get<IdentityComp>(burst).prefabId, int32_t(ESpecialPrefabId::LinkageBurst));
    // 12 is the id the setting was registered with above, so the burst names the ability as its
    // source.
    EXPECT_EQ(m_battle.Get<IdentityComp>(burst).srcData.id, 12);
    EXPECT_EQ(m_battle.Get<OwnerComp>(burst).owner, m_caster);
    EXPECT_TRUE(m_battle.Em().HasComponent<FriendForcesTag>(burst));
    EXPECT_EQ(m_battle.Get<PropertyComp>(burst).finalProperty.elementType, 1);
}

// Each type is tried just above and exactly at the draw, the two sides of the strict comparison.
// Chance 0 must not double the strike and chance 1 must.
INSTANTIATE_TEST_SUITE_P(
    DirectedStrikes, RangerTest,
    ::testing::Values(
        RangerCase{"JustAboveTheDraw", T::Ranger_BasicAttack, 1e-4f, true, true, true},
        RangerCase{"EqualToTheDraw", T::Ranger_BasicAttack, 0.0f, true, true, false},
        RangerCase{"NoEnemy", T::Ranger_BasicAttack, 1e-4f, true, false, true},
        RangerCase{"Never", T::Ranger_BasicAttack, 0.0f, false, false, false},
        RangerCase{"DevilHeraldJustAboveTheDraw", T::DevilHerald_BasicAttack, 1e-4f, true, true, true},
        RangerCase{"DevilHeraldEqualToTheDraw", T::DevilHerald_BasicAttack, 0.0f, true, true, false},
        RangerCase{"DevilHeraldNoEnemy", T::DevilHerald_BasicAttack, 1e-4f, true, false, true},
        RangerCase{"DevilHeraldNever", T::DevilHerald_BasicAttack, 0.0f, false, true, false},
        RangerCase{"DevilHeraldAlways", T::DevilHerald_BasicAttack, 1.0f, false, true, true}),
    [](const ::testing::TestParamInfo<RangerCase>& info) { return info.param.name; });

}  // namespace

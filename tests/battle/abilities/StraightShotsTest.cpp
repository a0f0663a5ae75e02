/*
 * Casts abilities that send shots straight ahead and checks the shots' start, heading, speed,
 * lifetime, colour and contact records, and then what they do in flight. StraightShotsTest updates
 * the ability directly, plays the recorded commands and reads the components of the new entities,
 * so its shots neither move nor age. ShotFlightTest casts the same way but runs the summon,
 * contact, destroy and movement systems, and judges by the life of the units around. Both build
 * their shots from the prefab under key 60, which has to be put into the frame's data before the
 * update.
 */
#include "battle/abilities/StraightShots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/combat/DestroyActionSystem.h"
#include "battle/combat/DurativeSystem.h"
#include "battle/combat/ElementExtensions.h"
#include "battle/combat/SummonSystem.h"
#include "battle/world/MovementSystem.h"
#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;
using float4 = Ecs::Math::float4;

constexpr float4 kWaterColour{0.0f, 0.5f, 1.0f, 1.0f};
// Differs from the water colour in every channel but alpha, so a recoloured shot cannot be
// confused with one left as the template made it.
constexpr float4 kTemplateColour{0.3f, 0.3f, 0.3f, 1.0f};

// A friendly shot that drifts with decay, records what its contact records reached and acts when it ends.
Ecs::Entity ShotTemplate(Ecs::EntityManager& em) {
    // The prefab brings the components and buffers the tests later read from a shot. Its velocity
    // starts at zero, so the speed found on a shot must come from the cast, while the decay flag
    // set here has to survive the cast's write of the velocity.
    const Ecs::Entity prefab = em.CreatePrefab(
        Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, SimpleMovementComp, PropertyComp, IdentityComp,
                           OwnerComp, SummonData, Ecs::MaterialColor, FriendForcesTag>());
    em.SetComponent(prefab, SimpleMovementComp{true, {}});
    em.SetComponent(prefab, Ecs::MaterialColor{kTemplateColour});
    // Contact records land in the first buffer and the Guard's burst in the last; the tests fetch
    // both from the spawned shots.
    em.AddBuffer<DurativeActionBuffer>(prefab);
    em.AddBuffer<EntityStorageBuffer>(prefab);
    em.AddBuffer<ActionAfterDestroyBuffer>(prefab);
    return prefab;
}

// Shots of a mover template under key 60 that drifts with decay, from a Water caster at (0, -6) whose
// summons last half as long again.
class StraightShotsTest : public AbilityHarness {
protected:
    // The base class has already built the battle when the member map is filled, so the prefab can
    // be created here. The map is allocated as persistent and is given back in the destructor.
    StraightShotsTest() : m_templates(1, Ecs::Allocator::Persistent) {
        m_templates.TryAdd(60, ShotTemplate(m_battle.Em()));
        Hero();
    }
    ~StraightShotsTest() override { m_templates.Dispose(); }

    void Hero() {
        const Entity hero = Caster({0.0f, -6.0f});
        PropertyComp property = m_battle.Get<PropertyComp>(hero);
        // Settings in this fixture give a duration of 2, which becomes 2 × (1 + 0.5) = 3 on the
        // shot. A cast that ignored the caster's power would leave 2 and fail the duration checks.
        property.finalProperty.summonDurationPower = 0.5f;
        m_battle.Em().SetComponent(hero, property);
    }
    // One update in `instance`'s state aimed at `aim`, its commands played.
    AbilityInstance Cast(AbilityInstance instance, float2 aim, uint8_t element = 1) {
        // The instance comes in and goes out by value, so a caller sees finishAbility and the
        // volley time only in the returned copy, and a cast over several frames must feed that
        // copy back in. The default element 1 is the one expected to give kWaterColour.
        Data().entityTemplateMap = m_templates;
        m_property.finalProperty.elementType = element;
        instance.aimPos = aim;
        Update(instance);
        Play();
        return instance;
    }
    // The shots, lowest y first.
    std::vector<Entity> Shots() {
        // Sorting makes the result independent of the order in which the battle lists its
        // entities. The prefab carries SummonData as well, yet the counts expected by the tests
        // leave it out.
        std::vector<Entity> shots = m_battle.All<SummonData>();
        std::sort(shots.begin(), shots.end(), [&](Entity a, Entity b) { return Where(a).y < Where(b).y; });
        return shots;
    }
    float2 Where(Entity e) { return m_battle.Get<Ecs::Translation>(e).Value.xy(); }
    // Copies the records in buffer order. That order is part of what is tested, since callers
    // expect a given record at index 0 or 1.
    std::vector<DurativeActionData> Records(Entity shot) {
        std::vector<DurativeActionData> records;
        const auto buffer = m_battle.Em().GetBuffer<DurativeActionBuffer>(shot);
        for (int i = 0; i < buffer.Length(); ++i)
            records.push_back(buffer[i].durativeActionData);
        return records;
    }
    // Short form for the common case: an enemy target, a rectangle given by its half extents, and
    // a value with nothing but an element rate.
    void ExpectContact(const DurativeActionData& record, ActionData::EActionType type, float elementRate,
                       float2 halfExtents, uint8_t element = 1) {
        ExpectContact(record, ActionData::ETargetType::Enemy, type, EffectValue(0.0f, elementRate, 0.0f),
                      ShapeComp(halfExtents), element);
    }
    // The first checks are the same for every contact record whatever the ability: resident, no
    // delay or duration of its own, once, and an interval of 0.05. What differs between abilities
    // comes in as arguments.
    void ExpectContact(const DurativeActionData& record, ActionData::ETargetType target,
                       ActionData::EActionType type, const EffectValue& value, const ShapeComp& shape,
                       uint8_t element = 1, bool detectOnly = false) {
        EXPECT_EQ(record.stopMode, uint8_t(EDurativeStopMode::Resident));
        EXPECT_EQ(record.duration, 0.0f);
        EXPECT_EQ(record.delay, 0.0f);
        EXPECT_TRUE(record.once);
        EXPECT_EQ(record.interval, 0.05f);
        EXPECT_EQ(record.chanceToDo, -1.0f);
        EXPECT_EQ(record.detectOnly, detectOnly);
        // Compares with the setting made last, so the records have to be checked before the test
        // calls Setting again.
        EXPECT_EQ(record.srcData.id, m_setting->id);
        EXPECT_EQ(record.actionData.targetType, uint8_t(target));
        EXPECT_EQ(record.actionData.type, uint8_t(type));
        EXPECT_EQ(record.actionData.effectShape.isCircle, shape.isCircle);
        EXPECT_EQ(record.actionData.effectShape.float2Params, shape.float2Params);
        EXPECT_EQ(record.actionData.elementType, element);
        EXPECT_EQ(record.actionData.effectValue.effectRate, value.effectRate);
        EXPECT_EQ(record.actionData.effectValue.elementRate, value.elementRate);
        EXPECT_EQ(record.actionData.effectValue.abilityRatio, value.abilityRatio);
    }
    // Shots are counted over the whole battle, so a test that casts a second time with another
    // setting must first remove those of the first cast. The template has to remain, as the next
    // cast builds from it.
    void Clear() {
        for (const Entity e : m_battle.All<SummonData>())
            m_battle.Em().DestroyEntity(e);
    }

    Ecs::NativeHashMap<int32_t, Entity> m_templates;
};

struct StraightShotCase {
    const char* name;
    T type;
    // The one expectation in which the two abilities differ; everything else in the test is
    // shared.
    bool destroyOnHit;
};

class ABasicShotTest : public StraightShotsTest, public ::testing::WithParamInterface<StraightShotCase> {};

// From 0.1 in front of the caster toward the aim, heading it, in the element's colour, with one contact
// record over the rectangle 1 across and 3 along the flight; only the demon hunter's ends at its first hit.
TEST_P(ABasicShotTest, FliesTowardTheAimWithItsContactRecord) {
    const StraightShotCase& c = GetParam();
    Setting(82, c.type, {{0.5f, 1.0f, 3.0f, 5.0f, 2.0f}, {}, {60}, {}});
    // The aim lies at (-4, -6) and the caster at (0, -6), so the direction is (-1, 0). The start
    // is then 0 - 0.1 = -0.1 in x, and speed 5 gives the velocity (-5, 0).
    const AbilityInstance instance = Cast(Spelling(), {-4.0f, -6.0f});
    EXPECT_TRUE(instance.finishAbility);
    const std::vector<Entity> shots = Shots();
    ASSERT_EQ(shots.size(), 1u);
    const Entity shot = shots[0];
    EXPECT_FLOAT_EQ(Where(shot).x, -0.1f);
    EXPECT_FLOAT_EQ(Where(shot).y, -6.0f);
    EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(shot).Value, 90.0f) << "-x is a quarter turn from +y";
    const SimpleMovementComp movement = m_battle.Get<SimpleMovementComp>(shot);
    EXPECT_FLOAT_EQ(movement.velocity.x, -5.0f);
    EXPECT_FLOAT_EQ(movement.velocity.y, 0.0f);
    EXPECT_TRUE(movement.canDecay);
    const SummonData summon = m_battle.Get<SummonData>(shot);
    EXPECT_FLOAT_EQ(summon.duration, 3.0f);
    EXPECT_EQ(summon.destroyOnHit, c.destroyOnHit);
    EXPECT_FALSE(summon.destroyOnFixHitEnd);
    EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(shot).Value, kWaterColour);
    const std::vector<DurativeActionData> records = Records(shot);
    ASSERT_EQ(records.size(), 1u);
    // The record holds half extents: width 1 and length 3 from the setting become 0.5 and 1.5.
    ExpectContact(records[0], ActionData::EActionType::Damage, 0.5f, {0.5f, 1.5f});
}

INSTANTIATE_TEST_SUITE_P(Cases, ABasicShotTest,
                         ::testing::Values(StraightShotCase{"Ice", T::Ice_BasicAttack, false},
                                           StraightShotCase{"DemonHunter", T::DemonHunter_BasicAttack, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An element without a colour leaves the template's colour, logged once; the shots keep their records and
// the casts finish.
TEST_F(StraightShotsTest, AnElementWithoutAColourStillGivesEveryShotItsRecords) {
    Setting(82, T::Ice_BasicAttack, {{0.5f, 1.0f, 3.0f, 5.0f, 2.0f}, {}, {60}, {}});
    AbilityInstance instance = Cast(Spelling(), {0.0f, 0.0f}, 9);
    EXPECT_TRUE(instance.finishAbility);
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(Shots()[0]).Value, kTemplateColour);
    ASSERT_EQ(Records(Shots()[0]).size(), 1u);
    // The element without a colour is still written into the record, so only the tint is given up
    // and not the contact itself.
    ExpectContact(Records(Shots()[0])[0], ActionData::EActionType::Damage, 0.5f, {0.5f, 1.5f}, 9);
    Clear();
    Setting(69, T::DemonHunter_FinalSkill,
            {{0.5f, 0.25f, 1.0f, 3.0f, 5.0f, 2.0f, 1.0f, 0.5f, 0.05f}, {1, 7}, {60}, {}});
    instance = Cast(Spelling(), {0.0f, 0.0f}, 9);
    EXPECT_TRUE(instance.finishAbility);
    // No attack speed is set on this caster, so the period of 0.5 counts in full and the next
    // volley is due at 0 + 0.5. The channel of 0.05 is already over in this frame, which is why
    // the cast finishes at once.
    EXPECT_EQ(instance.tempFloat4Params.x, 0.5f);
    ASSERT_EQ(Shots().size(), 2u);
    for (const Entity shot : Shots())
        EXPECT_EQ(Records(shot).size(), 2u);
    // The second cast makes two shots but adds a single error, so two errors stand for two
    // settings and not for three shots.
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 2u) << "once per setting";
    EXPECT_TRUE(m_log->Contains("未知参数: 9"));
}

// Aimed along +x, q is +y: shot k of n leaves at q × spacing × (n / 2 − k) + 0.1 along the aim, so one shot
// sits half a spacing off the aim line and three at 1.5, 0.5 and −0.5 spacings.
TEST_F(StraightShotsTest, AVolleysRowSitsHalfASpacingOffTheAimLine) {
    // The first number is added to one shot, so 0 gives n = 1 and 2 gives n = 3. The half of n
    // must keep its fraction: for three shots 1.5 - k yields 1.5, 0.5 and -0.5, listed here in
    // rising order to match Shots. With spacing 2 they stand at y = -7, -5 and -3.
    for (const auto& [extra, offsets] :
         {std::pair{0, std::vector<float>{0.5f}}, std::pair{2, std::vector<float>{-0.5f, 0.5f, 1.5f}}}) {
        SCOPED_TRACE(extra);
        Setting(69, T::DemonHunter_FinalSkill,
                {{0.5f, 0.25f, 1.0f, 3.0f, 5.0f, 2.0f, 2.0f, 0.5f, 10.0f}, {extra, 7}, {60}, {}});
        const AbilityInstance instance = Cast(Spelling(), {3.0f, -6.0f});
        // The channel lasts 10 here, far beyond this frame, so the cast has to stay open after its
        // first volley.
        EXPECT_FALSE(instance.finishAbility);
        const std::vector<Entity> shots = Shots();
        ASSERT_EQ(shots.size(), offsets.size());
        for (size_t k = 0; k < shots.size(); ++k) {
            EXPECT_FLOAT_EQ(Where(shots[k]).x, 0.1f);
            EXPECT_FLOAT_EQ(Where(shots[k]).y, -6.0f + 2.0f * offsets[k]);
            // Headings turn from +y toward -x, so flying along +x is minus a quarter turn.
            EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(shots[k]).Value, -90.0f);
            EXPECT_EQ(m_battle.Get<SimpleMovementComp>(shots[k]).velocity, float2(5.0f, 0.0f));
            const SummonData summon = m_battle.Get<SummonData>(shots[k]);
            EXPECT_FLOAT_EQ(summon.duration, 3.0f);
            EXPECT_FALSE(summon.destroyOnHit) << "the volleys' shots fly on through";
            EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(shots[k]).Value, kWaterColour);
            const std::vector<DurativeActionData> records = Records(shots[k]);
            ASSERT_EQ(records.size(), 2u);
            ExpectContact(records[0], ActionData::EActionType::Damage, 0.5f, {0.5f, 1.5f});
            // The second record carries the second rate of the setting, 0.25, and the buff id 7
            // from its int list; the damage record before it uses the first rate.
            ExpectContact(records[1], ActionData::EActionType::Buff, 0.25f, {0.5f, 1.5f});
            EXPECT_EQ(records[1].actionData.buffId, 7);
        }
        Clear();
    }
}

// The two lists run in parallel and need the same length, because the test indexes volleys by the
// position in stateTimers. The counts add up over the cast, as no shot is removed between frames.
struct VolleyCase {
    const char* name;
    float period;  // f7
    float attackSpeedPower;
    float channel;  // f8
    std::vector<float> stateTimers;
    std::vector<int> volleys;  // shots after each frame
    float nextVolley;          // tempFloat4Params.x at the end
};

class AVolleyTest : public StraightShotsTest, public ::testing::WithParamInterface<VolleyCase> {};

// One volley at most per frame, whenever the state timer has reached the next volley's time; that time
// grows by f7 × (1 − attack speed) × (1 − absolute attack speed), never by less than 0; the channel ends
// when the state timer reaches f8.
TEST_P(AVolleyTest, LeavesWhenItsTimeHasComeUntilTheChannelEnds) {
    const VolleyCase& c = GetParam();
    // The absolute attack speed stays at 0.5 in every case, so the step to the next volley is the
    // period × (1 - attackSpeedPower) × 0.5.
    m_battle.Em().SetComponent(m_caster, [&] {
        PropertyComp property = m_battle.Get<PropertyComp>(m_caster);
        property.finalProperty.attackSpeedPower = c.attackSpeedPower;
        property.finalProperty.absAttackSpeedPower = 0.5f;
        return property;
    }());
    Setting(69, T::DemonHunter_FinalSkill,
            {{0.5f, 0.25f, 1.0f, 3.0f, 5.0f, 2.0f, 1.0f, c.period, c.channel}, {0, 7}, {60}, {}});
    AbilityInstance instance = Spelling();
    // The entering frame has to reset this. If 5 were kept, no volley would leave at any of the
    // listed timers, which all lie below 1.
    instance.tempFloat4Params.x = 5.0f;  // left by an earlier cast
    // For EveryPointFourSeconds the step is 1 × 0.8 × 0.5 = 0.4. The volley at 0.1 moves the due
    // time from 0 to 0.4, so 0.2 and 0.39 add nothing; 0.4 fires and sets 0.8, 0.8 fires and sets
    // 1.2, and 0.85 ends the channel. The due time grows from its own last value and not from the
    // timer, so a late frame does not shift the rhythm.
    for (size_t i = 0; i < c.stateTimers.size(); ++i) {
        SCOPED_TRACE(c.stateTimers[i]);
        // Together with the check after the loop this pins the end to the last listed timer:
        // finishing any earlier stops the test here.
        ASSERT_FALSE(instance.finishAbility);
        instance.stateTimer = c.stateTimers[i];
        instance = Cast(instance, {3.0f, -6.0f});
        // The flag belongs to the first frame alone; left set, the later frames would count as
        // entering too and start the volley times afresh.
        instance.isEnterSpelling = false;
        EXPECT_EQ(int(Shots().size()), c.volleys[i]);
    }
    EXPECT_TRUE(instance.finishAbility);
    EXPECT_FLOAT_EQ(instance.tempFloat4Params.x, c.nextVolley);
}

// Full attack speed makes the step 1 × 0 × 0.5 = 0, so each frame fires and the due time stays 0.
// Beyond it the product is -0.5 and must be held at 0, or the due time would end below zero. A NaN
// period must count as 0 as well, since a NaN due time would fail every comparison and stop the
// volleys. The last case has its channel end at 0.05, before the first frame at 0.1, and still
// gets one volley.
INSTANTIATE_TEST_SUITE_P(
    Cases, AVolleyTest,
    ::testing::Values(
        VolleyCase{"EveryPointFourSeconds",
                   1.0f,
                   0.2f,
                   0.85f,
                   {0.1f, 0.2f, 0.39f, 0.4f, 0.79f, 0.8f, 0.85f},
                   {1, 1, 1, 2, 2, 3, 3},
                   1.2f},
        VolleyCase{"FullAttackSpeed", 1.0f, 1.0f, 0.3f, {0.1f, 0.2f, 0.3f}, {1, 2, 3}, 0.0f},
        VolleyCase{"BeyondFullAttackSpeed", 1.0f, 2.0f, 0.3f, {0.1f, 0.2f, 0.3f}, {1, 2, 3}, 0.0f},
        VolleyCase{"PeriodNotANumber", std::nanf(""), 0.2f, 0.3f, {0.1f, 0.2f, 0.3f}, {1, 2, 3}, 0.0f},
        VolleyCase{"ChannelShorterThanTheFirstFrame", 1.0f, 0.2f, 0.05f, {0.1f}, {1}, 0.4f}),
    [](const auto& info) { return std::string(info.param.name); });

// The Guard's shot only detects the first enemy in its circle, which ends it, and bursts wherever it ends.
TEST_F(StraightShotsTest, TheGuardsShotDetectsAndBurstsAtItsEnd) {
    Setting(78, T::Guard_BasicAttack, {{0.3f, 5.0f, 2.0f, 0.5f, 1.5f}, {}, {60, 12}, {}});
    const AbilityInstance instance = Cast(Spelling(), {0.0f, -2.0f});
    EXPECT_TRUE(instance.finishAbility);
    ASSERT_EQ(Shots().size(), 1u);
    const Entity shot = Shots()[0];
    EXPECT_FLOAT_EQ(Where(shot).y, -5.9f);
    EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(shot).Value, 0.0f);
    EXPECT_EQ(m_battle.Get<SimpleMovementComp>(shot).velocity, float2(0.0f, 5.0f));
    EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(shot).duration, 3.0f);
    EXPECT_TRUE(m_battle.Get<SummonData>(shot).destroyOnHit);
    EXPECT_FALSE(m_battle.Get<SummonData>(shot).destroyOnFixHitEnd);
    EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(shot).Value, kWaterColour);
    const std::vector<DurativeActionData> records = Records(shot);
    ASSERT_EQ(records.size(), 1u);
    // The contact record is marked detectOnly and carries an empty value and element 0. The damage
    // is checked further down, in the buffer of actions run when the shot is destroyed.
    ExpectContact(records[0], ActionData::ETargetType::Enemy, ActionData::EActionType::Heal, EffectValue(),
                  ShapeComp(0.3f), 0, true);
    const auto bursts = m_battle.Em().GetBuffer<ActionAfterDestroyBuffer>(shot);
    ASSERT_EQ(bursts.Length(), 1);
    const ActionDataAfterDestroy burst = bursts[0].destroyActionData;
    EXPECT_EQ(burst.srcData.id, 78);
    EXPECT_EQ(burst.actionData.targetType, uint8_t(ActionData::ETargetType::Enemy));
    EXPECT_EQ(burst.actionData.type, uint8_t(ActionData::EActionType::Damage));
    EXPECT_TRUE(burst.actionData.isBurst);
    EXPECT_TRUE(burst.actionData.effectShape.isCircle);
    // For a circle the radius is in x; 1.5 is the burst's own radius, apart from the 0.3 of the
    // contact circle.
    EXPECT_EQ(burst.actionData.effectShape.float2Params.x, 1.5f);
    EXPECT_EQ(burst.actionData.elementType, 1);
    EXPECT_EQ(burst.actionData.effectValue.elementRate, 0.5f);
    EXPECT_EQ(burst.actionData.effectId, 12);
}

// The Palmer's shot damages the enemies and heals the friends its circle meets, in that order.
TEST_F(StraightShotsTest, ThePalmersShotDamagesEnemiesAndHealsFriends) {
    Setting(85, T::Palmer_BasicAttack, {{0.5f, 0.25f, 0.8f, 5.0f, 2.0f}, {}, {60}, {}});
    const AbilityInstance instance = Cast(Spelling(), {0.0f, -2.0f});
    EXPECT_TRUE(instance.finishAbility);
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(Shots()[0]).Value, kWaterColour);
    const std::vector<DurativeActionData> records = Records(Shots()[0]);
    // Both records share the circle of 0.8, and each has its own rate: 0.5 for the damage and 0.25
    // for the heal.
    ASSERT_EQ(records.size(), 2u);
    ExpectContact(records[0], ActionData::ETargetType::Enemy, ActionData::EActionType::Damage,
                  EffectValue(0.0f, 0.5f, 0.0f), ShapeComp(0.8f));
    ExpectContact(records[1], ActionData::ETargetType::Friend, ActionData::EActionType::Heal,
                  EffectValue(0.0f, 0.25f, 0.0f), ShapeComp(0.8f));
}

struct FanCase {
    const char* name;
    int32_t extra;  // ip0
    // Listed in rising order. With extra = 2 there are three shots: the fan starts at 0 - 10 × 3 /
    // 2 = -15 and goes on by 10 to -5 and 5. A single shot starts at -10 × 1 / 2 = -5, so even
    // that one misses the aim line.
    std::vector<float> headings;
};

class AFanTest : public StraightShotsTest, public ::testing::WithParamInterface<FanCase> {};

// Aimed up (A = 0), fp7 = 10: the fan starts at A − 10 × n / 2, so it leans half a spread to one side.
TEST_P(AFanTest, StartsHalfTheCountOfSpreadsBeforeTheAim) {
    const FanCase& c = GetParam();
    Setting(11, T::Marksman_BasicAttackEx,
            {{1.0f, 2.0f, 0.5f, 1.0f, 3.0f, 5.0f, 2.0f, 10.0f}, {c.extra}, {60}, {}});
    const AbilityInstance instance = Cast(Spelling(), {0.0f, -2.0f});
    // Holds for the case with extra = -1 too: its count is 0, no shot is made, and the cast must
    // still come to its end.
    EXPECT_TRUE(instance.finishAbility);
    std::vector<Entity> shots = Shots();
    ASSERT_EQ(shots.size(), c.headings.size());
    // Sorted again by heading, because the order by y does not settle the fan: -5 and 5 degrees
    // have the same cosine and so start at the same height.
    std::sort(shots.begin(), shots.end(), [&](Entity a, Entity b) {
        return m_battle.Get<EulerAngle2D>(a).Value < m_battle.Get<EulerAngle2D>(b).Value;
    });
    for (size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(c.headings[i]);
        // Degrees to radians. A heading of -15 gives d of about (0.259, 0.966), so that shot
        // starts near (0.026, -5.903) and flies at about (1.29, 4.83). The sines and cosines are
        // rounded, hence the tolerances below.
        const float a = c.headings[i] * 0.017453292f;
        const float2 d(-std::sin(a), std::cos(a));
        EXPECT_NEAR(m_battle.Get<EulerAngle2D>(shots[i]).Value, c.headings[i], 1e-3f);
        EXPECT_NEAR(Where(shots[i]).x, 0.1f * d.x, 1e-5f);
        EXPECT_NEAR(Where(shots[i]).y, -6.0f + 0.1f * d.y, 1e-5f);
        const float2 v = m_battle.Get<SimpleMovementComp>(shots[i]).velocity;
        EXPECT_NEAR(v.x, 5.0f * d.x, 1e-4f);
        EXPECT_NEAR(v.y, 5.0f * d.y, 1e-4f);
        EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(shots[i]).duration, 3.0f);
        EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(shots[i]).Value, kWaterColour);
        const std::vector<DurativeActionData> records = Records(shots[i]);
        ASSERT_EQ(records.size(), 1u);
        ExpectContact(records[0], ActionData::ETargetType::Enemy, ActionData::EActionType::Damage,
                      EffectValue(2.0f, 0.5f, 1.0f), ShapeComp(float2(0.5f, 1.5f)));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AFanTest,
                         ::testing::Values(FanCase{"Three", 2, {-15.0f, -5.0f, 5.0f}},
                                           FanCase{"One", 0, {-5.0f}}, FanCase{"None", -1, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shots fly and end in a battle whose summons age, move, run their records and act when they end.
class ShotFlightTest : public AbilityHarnessOf<SummonSystem, DurativeSystem, DestroyActionSystem,
                                               PhysicsSystemGroup, MovementSystem> {
protected:
    ShotFlightTest() : m_templates(1, Ecs::Allocator::Persistent) {
        m_templates.TryAdd(60, ShotTemplate(m_battle.Em()));
        // Water damage 20, so that element rates heal too.
        const Entity hero = Caster({0.0f, -6.0f});
        // This caster gets no summonDurationPower, so durations from the settings apply unchanged
        // in the flight tests. The damage is written through a reference into this local copy and
        // reaches the battle only with SetComponent.
        PropertyComp property = m_battle.Get<PropertyComp>(hero);
        ElementExtensions::GetDamageRef(EElementType(1), property.finalProperty) = 20.0f;
        m_battle.Em().SetComponent(hero, property);
    }
    ~ShotFlightTest() override { m_templates.Dispose(); }
    void Cast(float2 aim) {
        // The instance is dropped after its one update; from here on the shots live by the systems
        // that Step runs.
        Data().entityTemplateMap = m_templates;
        AbilityInstance instance = Spelling();
        instance.aimPos = aim;
        Update(instance);
        Play();
    }

    Ecs::NativeHashMap<int32_t, Entity> m_templates;
};

// Flying up past nobody for its 0.6 s, the Guard's shot bursts half the burst's radius ahead of where it
// ends: the enemy beside that point takes the blow, the one beside the start none.
TEST_F(ShotFlightTest, AGuardShotThatMeetsNoEnemyStillBurstsWhereItEnds) {
    // Both enemies stand 1.6 to the side of the flight line, well off the shot's contact circle of
    // 0.3. Only their place along the line tells whether the burst went off at the start or at the
    // end.
    const Entity nearStart = Target({1.6f, -5.9f});
    const Entity nearEnd = Target({1.6f, -2.6f});
    Setting(78, T::Guard_BasicAttack, {{0.3f, 5.0f, 0.6f, 0.5f, 1.5f}, {}, {60, 12}, {}});
    Cast({0.0f, -2.0f});
    std::vector<Entity> shots = m_battle.All<SummonData>();
    ASSERT_EQ(shots.size(), 1u);
    const Entity shot = shots[0];
    float2 last;
    int frames = 0;
    while (m_battle.Em().Exists(shot)) {
        // Read before each step, because the shot may be gone after it; the last value kept is the
        // final position seen.
        last = m_battle.Get<Ecs::Translation>(shot).Value.xy();
        if (frames < 6) {
            // A burst that came early would already have cost this enemy life in one of the first
            // six frames.
            EXPECT_EQ(m_battle.Life(nearEnd), 100.0f) << "frame " << frames;
        }
        m_battle.Step();
        // Bounds the loop, so a shot that never ends fails the test instead of hanging it.
        ASSERT_LT(++frames, 30);
    }
    EXPECT_GE(frames, 6) << "it lives its whole life";
    EXPECT_NEAR(last.x, 0.0f, 1e-4f);
    // Speed 5 over 0.6 would carry the shot 3 units without decay, from -5.9 to -2.9. The check
    // leaves room for the slowing and asks for a little over 2.4.
    EXPECT_GT(last.y, -3.5f);
    // The blow may reach the life a step after the shot has gone, so one more step runs before the
    // lives are compared.
    m_battle.Step();
    EXPECT_LT(m_battle.Life(nearEnd), 100.0f);
    EXPECT_EQ(m_battle.Life(nearStart), 100.0f);
}

// A standing Palmer shot: the enemy that walks in, out and in again is damaged once, the friend healed once.
TEST_F(ShotFlightTest, APalmerShotMeetingAUnitTwiceActsOnItOnce) {
    const Entity enemy = Target({0.0f, -5.0f});
    const Entity ally = Target<FriendForcesTag>({0.3f, -5.0f});
    // The friend starts at half its life, as a heal on a full one would not show.
    m_battle.Em().SetComponent(ally, LifeStateComp{100.0f, 50.0f});
    // Speed 0 and a duration of 5 keep the shot in its place over both visits.
    Setting(85, T::Palmer_BasicAttack, {{0.5f, 0.25f, 0.8f, 0.0f, 5.0f}, {}, {60}, {}});
    Cast({0.0f, -5.0f});
    float enemyLife = 100.0f, allyLife = 50.0f;
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(frame);
        // The units are in reach in frames 0 to 3, five units away in 4 to 7 and back from 8 to
        // 11. Their positions are set anew before every step, so nothing that moved them in the
        // step before carries over.
        const bool inside = frame < 4 || frame >= 8;
        for (const Entity e : {enemy, ally})
            m_battle.Em().SetComponent(e, Ecs::Translation{{float2(inside ? 0.0f : 5.0f, -5.0f), 0.0f}});
        m_battle.Step();
        // The lives are noted after the first frame outside, when the effect of the first visit
        // has arrived. That it arrived is checked at once, since otherwise the equality at the end
        // would also hold for a shot that did nothing.
        if (frame == 4) {
            enemyLife = m_battle.Life(enemy);
            allyLife = m_battle.Life(ally);
            EXPECT_LT(enemyLife, 100.0f);
            EXPECT_GT(allyLife, 50.0f);
        }
    }
    // Compared exactly with the noted values: a second hit or heal in frames 8 to 11 would change
    // them.
    EXPECT_EQ(m_battle.Life(enemy), enemyLife);
    EXPECT_EQ(m_battle.Life(ally), allyLife);
}

}  // namespace

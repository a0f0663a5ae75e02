/*
 * The building blocks that linkage effects are made of are called directly here, one at a time,
 * without the effect system choosing them. `Fire` sets the scene of owner, trigger, domain and
 * settings, `Data` prepares the frame's inputs with a seeded random generator, and `Frame` ties
 * these together for the call under test. Entities and events are recorded and appear after
 * `Play`, while buffs and energy change at once. Several tests compare the generator's state too,
 * since one draw more or less would shift all later random results.
 */
#include "battle/linkage/LinkageEffectBuildingBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/combat/ActionBuilder.h"
#include "battle/world/ECSUtility.h"
#include "tests/battle/linkage/LinkageHarness.h"

namespace {

using Ecs::Math::float4;

// The id of the settings record, expected back as the source id in damage, buffs, actions and
// identities.
constexpr int32_t kId = 7;

class LinkageEffectBuildingBlocksTest : public LinkageHarness {
protected:
    // An owner, a burst beside it and a domain around both, with one parameter set per level.
    void Fire(const std::vector<Params>& levels = {{}}) {
        // The owner stands 2 away from the common centre of the trigger and the domain, so it is
        // inside both circles of radius 3. Queries for the player's side therefore find the owner
        // as well, and the tests below count on that.
        Owner({0.0f, -2.0f});
        Trigger({0.0f, 0.0f}, ShapeComp(3.0f));
        Domain({0.0f, 0.0f}, ShapeComp(3.0f));
        Setting(kId, levels);
    }
    // The state a generator has after this many draws from a seed. Comparing it with the frame's
    // generator tells how many draws a call made.
    static Ecs::Math::Random Advanced(uint32_t seed, int draws) {
        Ecs::Math::Random random(seed);
        for (int i = 0; i < draws; ++i)
            random.NextFloat();
        return random;
    }
};

// `hits` is the number of damage events expected, not the number of enemies placed.
struct StrikeCase {
    const char* name;
    std::vector<Ecs::Math::float2> enemies;
    int hits;
};
class LinkageStrikeTest : public LinkageEffectBuildingBlocksTest,
                          public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(LinkageStrikeTest, HitsOnlyTheOpposingSideInItsShape) {
    const StrikeCase& c = GetParam();
    Fire();
    // Well inside the strike's shape, but on the trigger's own side, so it must take no damage.
    Friend({0.5f, 0.5f});
    std::vector<Entity> enemies;
    for (const float2 pos : c.enemies)
        enemies.push_back(Enemy(pos));
    Data(11);
    LinkageStrike(Frame(), m_trigger, m_property.finalProperty, m_triggerPos, ShapeComp(2.0f), 0.0f,
                  EffectValue(1.0f, 0.0f, 0.0f));
    // With nobody to hit the generator must be untouched. It is compared before `Play`, when only
    // the strike itself can have used it.
    if (c.hits == 0) {
        EXPECT_EQ(m_data.random, Ecs::Math::Random(11));
    }
    Play();
    const auto damages = Events<DamageEvent>();
    ASSERT_EQ(int(damages.size()), c.hits);
    EXPECT_EQ(Count<MissEvent>(), 0);
    // Life was 100 before the strike and is 100 minus the event's damage after it, so each victim
    // was hit once and the damage was really applied.
    for (const DamageEvent& damage : damages) {
        EXPECT_EQ(damage.murder, m_trigger);
        EXPECT_EQ(damage.rawLife, 100.0f);
        EXPECT_EQ(damage.elementType, uint8_t(EElementType::Fire));
        EXPECT_EQ(damage.srcData.fromType, uint8_t(EFromType::Linkage));
        EXPECT_EQ(damage.srcData.id, kId);
        EXPECT_EQ(m_battle.Life(damage.victim), 100.0f - damage.damage);
        // Rules out the friend and the owner, who both stand within reach of the strike.
        EXPECT_NE(std::find(enemies.begin(), enemies.end(), damage.victim), enemies.end());
    }
}

// The enemy at (6, 0) is beyond the radius of 2. Test names are made from the index, because the
// descriptions contain spaces and punctuation that GoogleTest does not accept in names.
INSTANTIATE_TEST_SUITE_P(Sides, LinkageStrikeTest,
                         ::testing::Values(StrikeCase{"no enemy: no query, no draw", {}, 0},
                                           StrikeCase{"two inside, one beyond the radius",
                                                      {{1.0f, 0.0f}, {-1.0f, 0.5f}, {6.0f, 0.0f}},
                                                      2}),
                         [](const auto& info) { return info.index == 0 ? "NoEnemy" : "TwoInside"; });

TEST_F(LinkageEffectBuildingBlocksTest, ParametersBeyondTheirArraysReadAsZeroLoggedOnce) {
    // The four lists are read by `F`, `I`, `P` and `B` in this order. Each holds one value, so
    // index 0 is the only valid one.
    Fire({{{1.5f}, {4}, {99}, {1}}});
    Data();
    const EffectFrame frame = Frame();
    EXPECT_EQ(frame.F(0), 1.5f);
    EXPECT_EQ(frame.I(0), 4);
    EXPECT_EQ(frame.P(0), 99);
    EXPECT_TRUE(frame.B(0));
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 0u);
    // Four reads outside the arrays name three different places, since `F(3)` is asked twice. That
    // gives three errors, and a negative index is treated like one past the end.
    EXPECT_EQ(frame.F(3), 0.0f);
    EXPECT_EQ(frame.F(3), 0.0f);
    EXPECT_EQ(frame.I(1), 0);
    EXPECT_FALSE(frame.B(-1));
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 3u);
    EXPECT_TRUE(m_log->Contains("linkage effect 7: floatParams[3]"));
}

TEST_F(LinkageEffectBuildingBlocksTest, GrantAddsThenRefreshesAndSkipsUnknownBuffs) {
    Fire();
    Buff(30, /*resetDuration*/ true);
    Data();
    const EffectFrame frame = Frame();
    // The optional last argument of `GrantBuff` carries the effect value for the new instance; the
    // grants further down leave it out.
    const FullBuff full{EffectValue(0.5f, 2.0f, 0.0f)};
    // Changed after `Frame()` was called, and the buff still receives 12: the frame refers to the
    // property and does not hold a copy from when it was made.
    m_property.finalProperty.attackDamage = 12.0f;
    // True means that a new instance was added. The buff is in the unit's buffer right away,
    // without a playback.
    EXPECT_TRUE(GrantBuff(frame, 30, m_owner, m_owner, &full));
    auto buffs = Buffs(m_owner);
    ASSERT_EQ(buffs.size(), 1u);
    EXPECT_EQ(buffs[0].property.attackDamage, 12.0f);
    EXPECT_EQ(buffs[0].effectValue.elementRate, 2.0f);
    EXPECT_EQ(buffs[0].elementType, uint8_t(EElementType::Fire));
    EXPECT_EQ(buffs[0].srcData.id, kId);

    // A refresh replaces the source, resets what the setting asks and keeps snapshot and value.
    auto buffer = m_battle.Em().GetBuffer<BuffBuffer>(m_owner);
    // Makes the instance look half expired and about to end, so that the refresh has something to
    // undo.
    buffer[0].buffInstance.durationTimer = 3.0f;
    buffer[0].buffInstance.waitForDestroy = true;
    const Entity other = Friend({3.0f, 3.0f});
    // False although the grant took effect: the existing instance was refreshed and none was
    // added. Callers use this to decide whether an updater is needed.
    EXPECT_FALSE(GrantBuff(frame, 30, m_owner, other));
    buffs = Buffs(m_owner);
    ASSERT_EQ(buffs.size(), 1u);
    EXPECT_EQ(buffs[0].buffSrc, other);
    EXPECT_EQ(buffs[0].durationTimer, 0.0f);
    EXPECT_FALSE(buffs[0].waitForDestroy);
    EXPECT_EQ(buffs[0].property.attackDamage, 12.0f);

    // Buff 31 has no setting. Both calls return false and add nothing, but the missing id is
    // logged once.
    EXPECT_FALSE(GrantBuff(frame, 31, m_owner, m_owner));
    EXPECT_FALSE(GrantBuff(frame, 31, m_owner, m_owner));
    EXPECT_EQ(Buffs(m_owner).size(), 1u);
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(m_log->Contains("buff 31"));
}

// Friends in the trigger's shape get the buff from themselves; only new instances get an updater.
TEST_F(LinkageEffectBuildingBlocksTest, FriendSpreadSkipsTheOwnerAndWatchesOnlyNewInstances) {
    Fire();
    Buff(30);
    const Entity a = Friend({1.0f, 0.0f});
    const Entity b = Friend({-1.0f, 1.0f});
    // About 7.1 away from the centre, outside the trigger's radius of 3. The owner is inside it
    // and is left out for being the owner.
    const Entity away = Friend({5.0f, 5.0f});
    Data();
    FriendSpread(Frame(), 30, true);
    Play();
    EXPECT_TRUE(Buffs(m_owner).empty());
    EXPECT_TRUE(Buffs(away).empty());
    for (const Entity unit : {a, b}) {
        ASSERT_EQ(Buffs(unit).size(), 1u);
        EXPECT_EQ(Buffs(unit)[0].buffSrc, unit);
    }
    auto updaters = All<LinkageEffectUpdateComp>();
    ASSERT_EQ(updaters.size(), 2u);
    // The updater belongs to the unit it watches, not to the owner of the linkage.
    for (const Entity updater : updaters) {
        const Entity watched = m_battle.Em().GetBuffer<EntityStorageBuffer>(updater)[0].storageData.entity;
        EXPECT_EQ(m_battle.Get<OwnerComp>(updater).owner, watched);
    }

    Data();
    // Both friends still have buff 30, so this spread refreshes it and adds no updaters. The count
    // stays at 2 and each friend keeps a single instance.
    FriendSpread(Frame(), 30, true);
    FriendSpread(Frame(), 31, true);  // unknown: nothing
    Play();
    EXPECT_EQ(Count<LinkageEffectUpdateComp>(), 2);
    EXPECT_EQ(Buffs(a).size(), 1u);
}

// Fired at level 2, the updater still reads the first parameter set.
TEST_F(LinkageEffectBuildingBlocksTest, UpdaterCarriesLevelZeroAndWatchesOneUnit) {
    // The first integer is 30, 31 or 32 depending on the level, so reading it tells which
    // parameter set is in use.
    Fire({{{}, {30}}, {{}, {31}}, {{}, {32}}});
    Data();
    const EffectFrame frame = Frame(2);
    EXPECT_EQ(frame.I(0), 32);
    const Entity watched = Friend({2.0f, 2.0f});
    CreateBuffUpdater(frame, watched, m_owner);
    Play();
    const Entity updater = All<LinkageEffectUpdateComp>().at(0);
    const auto comp = m_battle.Get<LinkageEffectUpdateComp>(updater);
    EXPECT_EQ(comp.linkageId, kId);
    // The level is stored as 0 even though the frame was made for level 2, so a later update reads
    // 30 where this frame reads 32.
    EXPECT_EQ(comp.linkageLevel, 0);
    EXPECT_EQ(comp.elementType, EElementType::Fire);
    EXPECT_EQ(comp.domain, m_domain);
    EXPECT_EQ(comp.trigger, m_trigger);
    EXPECT_EQ(comp.triggerPos, m_triggerPos);
    EXPECT_EQ(comp.timer, 0.0f);
    EXPECT_FALSE(comp.isCompleted);
    EXPECT_EQ(m_battle.Get<OwnerComp>(updater).owner, m_owner);
    const auto identity = m_battle.Get<IdentityComp>(updater);
    EXPECT_EQ(identity.prefabId, int32_t(ESpecialPrefabId::LinkageEffectUpdater));
    EXPECT_EQ(identity.srcData.id, kId);
    // The updater gets the property of the linkage as its own component, here with the fixture's
    // attack damage of 10.
    EXPECT_EQ(m_battle.Get<PropertyComp>(updater).finalProperty.attackDamage, 10.0f);
    const auto storage = m_battle.Em().GetBuffer<EntityStorageBuffer>(updater);
    // The single storage entry is the updater's link to the watched unit. `OwnerComp` names the
    // owner, which can be a different unit, as it is here.
    ASSERT_EQ(storage.Length(), 1);
    EXPECT_EQ(storage[0].storageData.entity, watched);
    EXPECT_EQ(storage[0].storageData.directSrcType, uint8_t(EStorageDirectSrcType::Linkage));
    EXPECT_EQ(storage[0].storageData.useType, uint8_t(EStorageUseType::CacheEntity));
}

// `index` is a position in the unit's whole buff buffer, and -1 stands for no match.
struct WatchCase {
    const char* name;
    bool removeUnit;
    std::vector<char> interrupted;  // instances of buff 30 after one of buff 29, interrupted or not
    bool validOnly;
    int index;
};
class WatchBuffTest : public LinkageEffectBuildingBlocksTest,
                      public ::testing::WithParamInterface<WatchCase> {};

TEST_P(WatchBuffTest, CompletesWithoutUnitOrMatch) {
    const WatchCase& c = GetParam();
    Fire({{{}, {30}}});
    const auto watchedBuff = Buff(30);
    const auto otherBuff = Buff(29);
    const Entity watched = Friend({2.0f, 2.0f});
    auto buffer = m_battle.Em().GetBuffer<BuffBuffer>(watched);
    // The other buff takes position 0. An index counted among the matching instances alone would
    // come out one too low and fail.
    BuffInstance other;
    other.settingRef = otherBuff;
    buffer.Add(BuffBuffer{other});
    for (const char interrupted : c.interrupted) {
        BuffInstance instance;
        instance.settingRef = watchedBuff;
        instance.isInterrupt = interrupted != 0;
        buffer.Add(BuffBuffer{instance});
    }
    // The entity itself stays. Losing `LifeStateComp` is what makes the unit count as gone, and
    // the result still names it.
    if (c.removeUnit)
        m_battle.Em().RemoveComponent<LifeStateComp>(watched);
    Data();
    CreateBuffUpdater(Frame(), watched, m_owner);
    Play();
    const Entity updater = All<LinkageEffectUpdateComp>().at(0);
    // A local copy, to which the frame below refers. `WatchBuff` marks this copy as completed, and
    // the component in the world is not written.
    LinkageEffectUpdateComp comp = m_battle.Get<LinkageEffectUpdateComp>(updater);
    // Put together by hand from the first parameter set, because an update runs with an updater
    // and its component, which `Frame()` does not supply.
    const UpdateFrame frame{{kId, m_setting.Value().paramsEachLevel[0], m_property, true, m_element, m_data,
                             m_ecb, m_data.random},
                            updater,
                            comp};
    const WatchedBuff result = WatchBuff(frame, c.validOnly);
    EXPECT_EQ(result.unit, watched);
    EXPECT_EQ(result.unitGone, c.removeUnit);
    EXPECT_EQ(result.index, c.index);
    // Without a match there is nothing left to watch, so the updater completes; with a match it
    // must keep running.
    EXPECT_EQ(comp.isCompleted, c.index == -1);
}

// With the buffer 29, 30 interrupted, 30 valid, the plain search stops at index 1 and the search
// for valid instances goes on to 2. If the unit is gone, a valid instance in its buffer does not
// help and the result is -1.
INSTANTIATE_TEST_SUITE_P(Matches, WatchBuffTest,
                         ::testing::Values(WatchCase{"UnitGone", true, {0}, false, -1},
                                           WatchCase{"NoInstanceOfI0", false, {}, false, -1},
                                           WatchCase{"FirstInstance", false, {1, 0}, false, 1},
                                           WatchCase{"FirstValidInstance", false, {1, 0}, true, 2},
                                           WatchCase{"NoValidInstance", false, {1}, true, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every listed unit draws a heading, the owner too; only the others get a courier.
TEST_F(LinkageEffectBuildingBlocksTest, CouriersDrawForEveryListedUnitAndSkipTheOwner) {
    Fire();
    Template(40);
    const Entity a = Friend({1.5f, 0.0f});
    const Entity b = Friend({-1.5f, 1.0f});
    Enemy({0.5f, 0.5f});
    Data(1234);
    const EffectFrame frame = Frame();
    Targets listed;
    // Runs a query for the same side and shape as the courier call to learn the order of the
    // units, since that order decides which draw belongs to whom. The query itself takes nothing
    // from the generator, as the count of three draws below confirms.
    ASSERT_TRUE(QueryTargets(frame, ESide::Player, m_domainPos, m_domainData.effectShape, 0.0f, listed));
    std::vector<Entity> order;
    for (int i = 0; i < listed.Length(); ++i)
        order.push_back(listed[i].entity);
    // The list owns memory that is released by hand, so the entities are copied out first.
    listed.Dispose();
    ASSERT_EQ(order.size(), 3u);

    const ActionData action = ActionBuilder::Create(ActionData::ETargetType::EventTarget)
                                  .Heal(EffectValue(1.0f, 0.0f, 0.0f), 2)
                                  .Build();
    BuffCourier(frame, m_domainData, 40, 6.0f, CourierPayload::Action(action));
    // One draw for each listed unit, including the owner, who gets no courier. Skipping the
    // owner's draw would change the headings of the units listed after it.
    EXPECT_EQ(m_data.random, Advanced(1234, 3));
    Play();

    // Repeats the draws from the same seed. Each becomes an angle within a full turn, then a
    // direction and then a heading in degrees. The casts and the order of operations matter,
    // because the headings are compared exactly.
    Ecs::Math::Random random(1234);
    std::vector<float> headings;
    for (size_t i = 0; i < order.size(); ++i) {
        // Inside this loop `a` is the angle in radians and hides the entity of the same name.
        const float a = random.NextFloat() * 3.1415927f * 2.0f;
        const float2 d{float(std::cos(double(a))), float(std::sin(double(a)))};
        headings.push_back(ECSUtility::VectorToRadians(d) * 57.29578f);
    }
    const auto couriers = All<CurveLockTraceComp>();
    // Three units were listed and the owner is skipped, which leaves two couriers.
    ASSERT_EQ(couriers.size(), 2u);
    for (const Entity courier : couriers) {
        const auto trace = m_battle.Get<CurveLockTraceComp>(courier);
        ASSERT_TRUE(trace.target == a || trace.target == b);
        EXPECT_EQ(trace.moveSpeed, 6.0f);
        // The test passes a move speed of 6 but no rotate speed, so this value comes from the
        // courier code.
        EXPECT_EQ(trace.rotateSpeed, 4.0f);
        // The position of the courier's target in the listed order picks the draw that must have
        // set its heading.
        const size_t drawn = size_t(std::find(order.begin(), order.end(), trace.target) - order.begin());
        EXPECT_EQ(m_battle.Get<EulerAngle2D>(courier).Value, headings[drawn]);
        EXPECT_EQ(m_battle.Get<Ecs::Translation>(courier).Value, Ecs::Math::float3(m_triggerPos, 0.0f));
        EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(courier).Value, float4(1.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_EQ(m_battle.Get<OwnerComp>(courier).owner, m_owner);
        EXPECT_EQ(m_battle.Get<IdentityComp>(courier).prefabId, 40);
        EXPECT_EQ(m_battle.Get<SummonData>(courier).duration, 0.0f);
        EXPECT_TRUE(m_battle.Em().HasComponent<FriendForcesTag>(courier));
        const auto actions = m_battle.Em().GetBuffer<ActionAfterLockTraceBuffer>(courier);
        ASSERT_EQ(actions.Length(), 1);
        EXPECT_EQ(actions[0].traceActionData.srcData.id, kId);
        EXPECT_EQ(actions[0].traceActionData.actionData.type, uint8_t(ActionData::EActionType::Heal));
    }

    // The other payload: a grant with an updater of level 0 on arrival.
    Data(1234);
    // The second payload brings a buff and, if the buff turns out to be new on arrival, an
    // updater. The data for that updater is carried along from the start.
    BuffCourier(Frame(), m_domainData, 40, 6.0f,
                CourierPayload::BuffAndUpdater(true, 30, 8, EffectValue(1.0f, 2.0f, 0.0f)));
    Play();
    // Couriers of the first round are still in the world but lack this component, so the query
    // finds the two new ones.
    const auto arrivals = All<AddBuffAndAddLinkageEffectUpdaterWhenIsAddAfterTraceComp>();
    ASSERT_EQ(arrivals.size(), 2u);
    const auto arrival = m_battle.Get<AddBuffAndAddLinkageEffectUpdaterWhenIsAddAfterTraceComp>(arrivals[0]);
    EXPECT_TRUE(arrival.simpleBuff);
    EXPECT_EQ(arrival.buffId, 30);
    EXPECT_EQ(arrival.effectId, 8);
    EXPECT_EQ(arrival.elementType, uint8_t(EElementType::Fire));
    EXPECT_EQ(arrival.updateComp.linkageId, kId);
    // Level 0 again, as for updaters that are created directly.
    EXPECT_EQ(arrival.updateComp.linkageLevel, 0);
    EXPECT_EQ(arrival.updateComp.domain, m_domain);
}

TEST_F(LinkageEffectBuildingBlocksTest, CouriersOutsideTheDomainDrawNothing) {
    Fire();
    Template(40);
    // About 8.9 from the centre and so outside the domain's radius of 3. It is not listed and must
    // not use up a draw.
    Friend({8.0f, 4.0f});
    Data(1234);
    BuffCourier(Frame(), m_domainData, 40, 6.0f, CourierPayload::Action(ActionData{}));
    EXPECT_EQ(m_data.random, Advanced(1234, 1));  // the owner alone
    Play();
    EXPECT_EQ(Count<CurveLockTraceComp>(), 0);
}

TEST_F(LinkageEffectBuildingBlocksTest, SpellReactionTakesTheUnitsLastCastOfTheFrame) {
    Fire();
    const Entity other = Friend({3.0f, 0.0f});
    Data();
    // Without a cast in the buffer the result is an empty reference, which callers have to test
    // before they use it.
    EXPECT_FALSE(SpellReaction(Frame(), m_owner).IsCreated());
    // Writes the record straight into the event buffer, so it can be seen without a playback.
    const auto cast = [&](int32_t id, Entity self) {
        const auto setting =
            m_store.Create<AbilitySetting>([&](Ecs::BlobBuilder&, AbilitySetting& s) { s.id = id; });
        m_battle.Em()
            .GetBuffer<SpellEventBuffer>(m_battle.EventEntity())
            .Add(SpellEventBuffer{{setting, self, {}, {}}});
    };
    // The order tells the possible answers apart: 101 is the owner's first cast, 102 the owner's
    // last, and 103 the last of all but by another unit.
    cast(101, m_owner);
    cast(102, m_owner);
    cast(103, other);
    const auto reaction = SpellReaction(Frame(), m_owner);
    ASSERT_TRUE(reaction.IsCreated());
    EXPECT_EQ(reaction->id, 102);
}

TEST_F(LinkageEffectBuildingBlocksTest, FlyingAndZoneSummonsCarryTheirDurativeAction) {
    Fire();
    Template(60, /*canDecay*/ true);
    // Raises both durations by half: 2 becomes 3 for the flying summon and 4 becomes 6 for the
    // zone.
    m_property.finalProperty.summonDurationPower = 0.5f;
    Data();
    const EffectFrame frame = Frame();
    const ActionData action = ActionBuilder::Create(ActionData::ETargetType::Enemy)
                                  .Shape(ShapeComp(1.0f))
                                  .Damage(EffectValue(0.0f, 1.0f, 0.0f), 2)
                                  .Build();
    FlyingStrikeSummon(frame, 60, {1.0f, 1.0f}, {-1.0f, 0.0f}, 4.0f, 2.0f, m_owner, action, true, 0.05f);
    ZoneSummon(frame, 60, {3.0f, 0.0f}, 4.0f, action, 0.5f);
    // No template has the id 61. The call returns null and logs it, and the count of two summons
    // after playback shows that nothing was recorded for it.
    EXPECT_TRUE(
        FlyingStrikeSummon(frame, 61, {}, {1.0f, 0.0f}, 1.0f, 1.0f, m_owner, action, true, 0.05f).IsNull());
    EXPECT_TRUE(m_log->Contains("template 61"));
    Play();
    const auto summons = All<DurativeActionBuffer>();
    ASSERT_EQ(summons.size(), 2u);
    for (const Entity e : summons) {
        // The flying summon starts at x = 0.9 and the zone at x = 3, so a limit of 2 separates
        // them whatever order the query returns.
        const bool isFlying = m_battle.Get<Ecs::Translation>(e).Value.x < 2.0f;
        SCOPED_TRACE(isFlying ? "flying" : "zone");
        const auto durative = m_battle.Em().GetBuffer<DurativeActionBuffer>(e)[0].durativeActionData;
        // Both kinds share these settings; they differ in `once` and in the interval.
        EXPECT_EQ(durative.stopMode, uint8_t(EDurativeStopMode::Resident));
        EXPECT_EQ(durative.chanceToDo, -1.0f);
        EXPECT_EQ(durative.srcData.id, kId);
        EXPECT_EQ(durative.actionData.type, uint8_t(ActionData::EActionType::Damage));
        EXPECT_EQ(m_battle.Get<IdentityComp>(e).prefabId, 60);
        if (isFlying) {
            // It starts a tenth of its direction ahead: 1.0 - 0.1 = 0.9. The velocity is the same
            // direction times the speed of 4.
            EXPECT_EQ(m_battle.Get<Ecs::Translation>(e).Value, Ecs::Math::float3(0.9f, 1.0f, 0.0f));
            EXPECT_EQ(m_battle.Get<EulerAngle2D>(e).Value,
                      ECSUtility::VectorToRadians({-1.0f, 0.0f}) * 57.29578f);
            const auto movement = m_battle.Get<SimpleMovementComp>(e);
            EXPECT_TRUE(movement.canDecay);
            EXPECT_EQ(movement.velocity, float2(-4.0f, 0.0f));
            EXPECT_EQ(m_battle.Get<SummonData>(e).duration, 3.0f);
            EXPECT_TRUE(durative.once);
            EXPECT_EQ(durative.interval, 0.05f);
            // The flying summon has no side tag, while the zone carries the player's. Code that
            // looks for summons by side will not find the flying one.
            EXPECT_FALSE(m_battle.Em().HasComponent<FriendForcesTag>(e));
            EXPECT_FALSE(m_battle.Em().HasComponent<EnemyForcesTag>(e));
        } else {
            // The zone starts exactly at the given point, without the step ahead that the flying
            // summon gets.
            EXPECT_EQ(m_battle.Get<Ecs::Translation>(e).Value, Ecs::Math::float3(3.0f, 0.0f, 0.0f));
            EXPECT_EQ(m_battle.Get<OwnerComp>(e).owner, m_owner);
            EXPECT_EQ(m_battle.Get<SummonData>(e).duration, 6.0f);
            EXPECT_FALSE(durative.once);
            EXPECT_EQ(durative.interval, 0.5f);
            EXPECT_TRUE(m_battle.Em().HasComponent<FriendForcesTag>(e));
        }
    }
}

// `shown` counts the effects for one call, `errors` the log entries for both calls together.
struct EffectCase {
    const char* name;
    bool coloured;
    EElementType element;
    int32_t id;
    int shown;
    float4 color;
    size_t errors;
};
class LinkageEffectRequestTest : public LinkageEffectBuildingBlocksTest,
                                 public ::testing::WithParamInterface<EffectCase> {};

// Shown twice: an unknown element is logged once.
TEST_P(LinkageEffectRequestTest, TintedOnlyForKnownElementsAndNeverForIdZero) {
    const EffectCase& c = GetParam();
    // Set before the scene and the data are built, so that everything made from it uses the case's
    // element.
    m_element = c.element;
    Fire();
    Data();
    for (int i = 0; i < 2; ++i) {
        if (c.coloured)
            ColouredEffect(Frame(), c.id, {1.0f, 2.0f});
        else
            PlainEffect(Frame(), c.id, {1.0f, 2.0f});
    }
    Play();
    const auto effects = Events<SpawnEffectEvent>();
    // Two calls were made, so a visible effect appears twice. An error for an unknown element is
    // still expected once.
    ASSERT_EQ(int(effects.size()), 2 * c.shown);
    for (const SpawnEffectEvent& effect : effects) {
        EXPECT_EQ(effect.id, c.id);
        // For plain effects and unknown elements the expected colour is the default value, which
        // means no tint.
        EXPECT_EQ(effect.color, c.color);
        EXPECT_EQ(effect.point, float2(1.0f, 2.0f));
        EXPECT_EQ(effect.eulerAngle, 0.0f);
        EXPECT_EQ(effect.recycleType, uint8_t(EEffectRecycleType::EndAnimation));
    }
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), c.errors);
    if (c.errors) {
        // The number at the end of the message is the element's value, 0 in both failing cases.
        EXPECT_TRUE(m_log->Contains("未知参数: 0"));
    }
}

// The last row shows that the element is looked up even when the id is 0: no effect appears, but
// the unknown element is still logged. A known element with id 0 stays silent.
INSTANTIATE_TEST_SUITE_P(
    Elements, LinkageEffectRequestTest,
    ::testing::Values(EffectCase{"ColouredIdZero", true, EElementType::Fire, 0, 0, {}, 0},
                      EffectCase{"ColouredFire", true, EElementType::Fire, 5, 1, {1.0f, 0.0f, 0.0f, 1.0f}, 0},
                      EffectCase{
                          "ColouredStorm", true, EElementType::Storm, 5, 1, {0.0f, 0.7f, 0.0f, 1.0f}, 0},
                      EffectCase{"Plain", false, EElementType::Fire, 5, 1, {}, 0},
                      EffectCase{"UnknownElementUntinted", true, EElementType(0), 5, 1, {}, 1},
                      EffectCase{"UnknownElementIdZero", true, EElementType(0), 0, 0, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkageEffectBuildingBlocksTest, EnergyRisesToItsMaximumAtOnce) {
    Fire();
    const Entity plain = Enemy({4.0f, 0.0f});
    Data();
    const EffectFrame frame = Frame();
    GrantEnergy(frame, m_owner, 30.0f);
    EXPECT_EQ(m_battle.Get<EnergyComp>(m_owner).point, 30.0f);
    // 30 + 90 would be 120, and the result stops at the maximum of 100. Both grants can be read
    // without a call to `Play`.
    GrantEnergy(frame, m_owner, 90.0f);
    EXPECT_EQ(m_battle.Get<EnergyComp>(m_owner).point, 100.0f);
    // A unit without `EnergyComp` is passed over, and the grant does not add the component.
    GrantEnergy(frame, plain, 10.0f);
    EXPECT_FALSE(m_battle.Em().HasComponent<EnergyComp>(plain));
}

}  // namespace

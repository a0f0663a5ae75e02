/*
 * Checks abilities whose thrown summons come back when a timer expires: the dancer's waves with
 * their closing ring, and the ninja's shuriken with its blades. A test makes a Hero, chooses the
 * ability with Setting and calls Cast, then inspects the summons and the timer events created. No
 * timer runs down here. Instead the test builds records with Expired, passes them to Frame, which
 * replaces the content of the hub's buffer, and calls Tick to let the ability react. Ages,
 * positions and earlier hits are likewise written straight into the components.
 */
#include "battle/abilities/TimedReturns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "battle/world/ECSUtility.h"
#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;
using Target = ActionData::ETargetType;
using Kind = ActionData::EActionType;

// The position of the caster in all tests of this file, the ninja's included.
constexpr float2 kDancer{0.0f, -6.0f};

// Uses the same conversion helper as the game code, so expected directions share its convention: 0
// points along +y and 90 along -x.
float2 ForwardOf(float degrees) {
    float2 forward;
    ECSUtility::DegreesToForward(degrees, forward);
    return forward;
}

// Compares per axis with a small tolerance, because directions built from angles carry rounding
// errors; the label tells which quantity was off.
void ExpectClose(float2 actual, float2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// A hero of summon power 0.5 throwing templates 100 and 101 (decaying movers with their own storage);
// the expired timers of the last frame are written into the hub's buffer by hand.
class TimedReturnsTest : public AbilityHarness {
protected:
    // Builds two equal templates, so a summon can be told apart only by the key stored in its
    // identity, which is what Thrown relies on.
    TimedReturnsTest() : m_templates(2, Ecs::Allocator::Persistent), m_curves(2, Ecs::Allocator::Persistent) {
        for (const int32_t key : {100, 101}) {
            const Entity prefab = m_battle.Em().CreatePrefab(
                Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, SimpleMovementComp, PropertyComp,
                                   IdentityComp, OwnerComp, SummonData, SummonTag, FriendForcesTag>());
            // Decay is switched on in the template. The waves keep it, and the shuriken test can
            // therefore see that the ability turns it off.
            m_battle.Em().SetComponent(prefab, SimpleMovementComp{true, {}});
            m_battle.Em().AddBuffer<DurativeActionBuffer>(prefab);
            m_battle.Em().AddBuffer<EntityStorageBuffer>(prefab);
            m_templates.TryAdd(key, prefab);
        }
        // Buffs 8 and 9 go to the hero when the ring is released, and 10 is stamped by returning
        // waves.
        Buff(8);
        Buff(9);
        Buff(10);
    }
    // Both maps are Persistent allocations and have to be released by hand.
    ~TimedReturnsTest() override {
        m_templates.Dispose();
        m_curves.Dispose();
    }

    // The power of 0.5 makes summon durations 1.5 times as long. The heading matters to the ring,
    // which is laid out from it, and the storage buffer is where the ability notes the blades it
    // made.
    Entity Hero(float heading = 0.0f) {
        const Entity hero = Caster(kDancer);
        PropertyComp property = m_battle.Get<PropertyComp>(hero);
        property.finalProperty.summonDurationPower = 0.5f;
        m_battle.Em().SetComponent(hero, property);
        m_battle.Em().SetComponent(hero, EulerAngle2D{heading});
        m_battle.Em().AddBuffer<EntityStorageBuffer>(hero);
        return hero;
    }
    // Stores evenly numbered samples under a key. The size is the index of the last sample, not
    // their count: {0, 1} gives size 1, so a curve needs at least one sample.
    void AddCurve(int32_t key, std::vector<float> samples) {
        m_curves.TryAdd(key, m_store.Create<BlobCurveData>([&](Ecs::BlobBuilder& b, BlobCurveData& c) {
            c.size = int32_t(samples.size()) - 1;
            c.array = b.Array(std::span<const float>(samples));
        }));
    }
    // A frame whose expired timers are `expired`.
    void Frame(std::initializer_list<TimerExpiredEventData> expired = {}) {
        // Must run before each Tick, since it supplies the templates and curves as well as the
        // timers.
        BaseComponentData& data = Data();
        data.entityTemplateMap = m_templates;
        data.blobCurveMap = m_curves;
        const auto buffer = m_battle.Em().GetBuffer<TimerExpiredEventBuffer>(m_battle.EventEntity());
        // Drops the records of the frame before; otherwise a timer would be handled a second time.
        buffer.Clear();
        for (const TimerExpiredEventData& record : expired)
            buffer.Add(TimerExpiredEventBuffer{record});
    }
    // Works on a copy and returns it updated. Tests pass a default instance after the cast, so
    // whatever happens then comes from the expired timers and the blades in flight rather than
    // from a new cast.
    AbilityInstance Tick(AbilityInstance instance) {
        Update(instance);
        Play();
        return instance;
    }
    // Begins with a Frame without expired timers, so a cast is not mixed with a return.
    AbilityInstance Cast(float2 aim) {
        Frame();
        AbilityInstance instance = Spelling();
        instance.aimPos = aim;
        return Tick(instance);
    }
    // Reads the id from the current setting, so Setting must have been called first. Index 0 marks
    // the timer of a wave or the shuriken, with the entity it belongs to, and index 1 the closing
    // timer, which carries none.
    TimerExpiredEventData Expired(uint8_t index, Entity cached) const {
        return {m_caster, {uint8_t(EFromType::Ability), m_setting->id, index}, cached, {}};
    }
    std::vector<EcsTimerEvent> Timers() {
        std::vector<EcsTimerEvent> timers;
        for (const Entity e : m_battle.All<EcsTimerEvent>())
            timers.push_back(m_battle.Get<EcsTimerEvent>(e));
        return timers;
    }
    // Keeps the order in which the battle lists the summons; the tests match that order against
    // the order of throwing.
    std::vector<Entity> Thrown(int32_t key) {
        std::vector<Entity> found;
        for (const Entity e : m_battle.All<SummonTag>())
            if (m_battle.Get<IdentityComp>(e).prefabId == key)
                found.push_back(e);
        return found;
    }
    // The shuriken is instantiated bare: no identity of its own.
    Entity TheShuriken() {
        // Key 0 is the value of an identity that was never filled in. The size check is not fatal,
        // so the next line guards against indexing an empty vector.
        const std::vector<Entity> bare = Thrown(0);
        EXPECT_EQ(bare.size(), 1u);
        return bare.empty() ? Entity() : bare[0];
    }
    // Returns copies, so a record read before a Tick does not change with it.
    std::vector<DurativeActionData> Records(Entity e) {
        std::vector<DurativeActionData> records;
        const auto buffer = m_battle.Em().GetBuffer<DurativeActionBuffer>(e);
        for (int i = 0; i < buffer.Length(); ++i)
            records.push_back(buffer[i].durativeActionData);
        return records;
    }
    // What a wave or blade has hit so far, and a record that has fired.
    void HasHit(Entity e) {
        // Writes one damage entry and one buff entry, because the return should clear only the
        // first kind. The trigger count of 3 is any value other than 0, chosen so that a reset can
        // be seen.
        const auto storage = m_battle.Em().GetBuffer<EntityStorageBuffer>(e);
        storage.Add({StorageData{{}, m_caster, uint8_t(EStorageDirectSrcType::DurativeDamage), 0, 2}});
        storage.Add({StorageData{{}, m_caster, uint8_t(EStorageDirectSrcType::DurativeBuff), 0, 2}});
        m_battle.Em().GetBuffer<DurativeActionBuffer>(e)[0].durativeActionData.triggerCount = 3;
    }
    // Expects the buff entry to be the one that is left and the first record to be ready to fire
    // again. The ASSERT leaves only this helper, so the calling test continues after a failure.
    void ExpectForgotten(Entity e) {
        const auto storage = m_battle.Em().GetBuffer<EntityStorageBuffer>(e);
        ASSERT_EQ(storage.Length(), 1);
        EXPECT_EQ(storage[0].storageData.directSrcType, uint8_t(EStorageDirectSrcType::DurativeBuff));
        EXPECT_EQ(Records(e)[0].triggerCount, 0);
    }

    Ecs::NativeHashMap<int32_t, Entity> m_templates;
    // Keys 1 and 2 are the ones the ninja's parameters name; a test that ticks flying blades has
    // to add both first.
    Ecs::NativeHashMap<int32_t, Ecs::BlobRef<BlobCurveData>> m_curves;
};

// fp: ratio 0.5, fan 30°, speed 4, out 1 s, (2, 3), 1 wide and 2 long, wait 0.5 s, ring speed 5 for 2 s
// striking (6, 7) in half extents (0.4, 0.9).
AbilityHarness::Params Waves() {
    return {{0.5f, 30.0f, 4.0f, 1.0f, 2.0f, 3.0f, 1.0f, 2.0f, 0.5f, 5.0f, 2.0f, 6.0f, 7.0f, 0.4f, 0.9f},
            {8, 9, 10},
            {100, 101},
            {}};
}

// Aimed up, the waves head 30, 0 and -30 from +y, from 0.1 ahead of s; they and their timers last
// T = 1 × 1.5, the closing timer T + 0.5.
TEST_F(TimedReturnsTest, TheDancersWavesFanOutWithTheirTimers) {
    // With the hero at (0, -6) and the aim 3 above, the cast direction is exactly +y and the
    // middle wave has heading 0.
    const Entity hero = Hero();
    Setting(47, T::WaveDancer_FinalSkill, Waves());
    EXPECT_TRUE(Cast(kDancer + float2(0.0f, 3.0f)).finishAbility);
    const std::vector<Entity> waves = Thrown(100);
    ASSERT_EQ(waves.size(), 3u);
    const float headings[] = {30.0f, 0.0f, -30.0f};
    for (size_t i = 0; i < waves.size(); ++i) {
        SCOPED_TRACE(i);
        // For heading 30 the direction is about (-0.5, 0.866). The wave then starts near (-0.05,
        // -5.813) and flies at about (-2, 3.464).
        const float2 dn = ForwardOf(headings[i]);
        EXPECT_NEAR(m_battle.Get<EulerAngle2D>(waves[i]).Value, headings[i], 1e-3f);
        ExpectClose(m_battle.Get<Ecs::Translation>(waves[i]).Value.xy(),
                    kDancer + float2(0.0f, 0.1f) + dn * 0.1f, "start");
        const SimpleMovementComp movement = m_battle.Get<SimpleMovementComp>(waves[i]);
        EXPECT_TRUE(movement.canDecay);
        ExpectClose(movement.velocity, dn * 4.0f, "velocity");
        // The wave's life of 2.4 is longer than its timer of 1.5, so it is still there when it has
        // to turn back.
        EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(waves[i]).duration, 1.6f * 1.5f);
        const std::vector<DurativeActionData> records = Records(waves[i]);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_TRUE(records[0].once);
        EXPECT_EQ(records[0].actionData.type, uint8_t(Kind::Damage));
        // Width 1 and length 2 are halved into extents.
        EXPECT_EQ(records[0].actionData.effectShape.float2Params, float2(0.5f, 1.0f));
        EXPECT_EQ(records[0].actionData.effectValue.effectRate, 2.0f);
        EXPECT_EQ(records[0].srcData.index, 0);
    }
    std::vector<EcsTimerEvent> timers = Timers();
    ASSERT_EQ(timers.size(), 4u);
    // Sorting by index puts the closing timer last. The three wave timers share index 0 and
    // std::sort does not keep the order of equals, so below each one is only looked up among the
    // waves.
    std::sort(timers.begin(), timers.end(), [](const EcsTimerEvent& a, const EcsTimerEvent& b) {
        return a.eventData.srcData.index < b.eventData.srcData.index;
    });
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(timers[i].time, 1.5f);
        EXPECT_EQ(timers[i].eventData.source, hero);
        EXPECT_EQ(timers[i].eventData.srcData.id, 47);
        EXPECT_NE(std::find(waves.begin(), waves.end(), timers[i].eventData.cacheEntity), waves.end());
    }
    EXPECT_EQ(timers[3].eventData.srcData.index, 1);
    // The wait is added after scaling: 1 × 1.5 + 0.5 = 2. Scaling the sum would give 2.25.
    EXPECT_FLOAT_EQ(timers[3].time, 2.0f);
    EXPECT_TRUE(timers[3].eventData.cacheEntity.IsNull());
}

// At its timer a wave starts its life again, forgets whom it hit, stamps ip2 on its way and homes back on
// the hero carrying what it holds; a wave already gone is skipped. The closing timer buffs the hero and
// sends eight ring waves at the hero's heading + k × 45 for k = 7 .. 0, all with the closing source.
TEST_F(TimedReturnsTest, TheWavesTurnBackAndTheClosingTimerReleasesTheRing) {
    // Heading 20 is neither 0 nor a multiple of 45, so a ring laid out without the hero's heading
    // would miss every expected direction.
    const Entity hero = Hero(20.0f);
    Setting(47, T::WaveDancer_FinalSkill, Waves());
    Cast(kDancer + float2(0.0f, 3.0f));
    const std::vector<Entity> waves = Thrown(100);
    ASSERT_EQ(waves.size(), 3u);
    HasHit(waves[0]);
    // Puts the wave in the state it has when its timer runs out. Only the age should go back to 0;
    // the duration must stay at 2.4.
    m_battle.Em().SetComponent(waves[0], SummonData{.timer = 1.5f, .duration = 2.4f});
    // The record for this wave is still sent below, which checks that a timer pointing at a
    // destroyed entity is passed over.
    m_battle.Em().DestroyEntity(waves[1]);
    Frame({Expired(0, waves[0]), Expired(0, waves[1]), Expired(1, Entity())});
    Tick({});
    EXPECT_EQ(m_battle.Get<SummonData>(waves[0]).timer, 0.0f);
    EXPECT_EQ(m_battle.Get<SummonData>(waves[0]).duration, 2.4f);
    ExpectForgotten(waves[0]);
    const std::vector<DurativeActionData> records = Records(waves[0]);
    // Record 0 is the strike the wave was thrown with, and record 1 is the buff added for the way
    // back.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].actionData.targetType, uint8_t(Target::Enemy));
    EXPECT_EQ(records[1].actionData.type, uint8_t(Kind::Buff));
    EXPECT_EQ(records[1].actionData.buffId, 10);
    EXPECT_EQ(records[1].actionData.effectShape.float2Params, float2(0.5f, 1.0f));
    EXPECT_TRUE(records[1].once);
    const LockTraceComp trace = m_battle.Get<LockTraceComp>(waves[0]);
    EXPECT_EQ(trace.target, hero);
    EXPECT_EQ(trace.mode, uint8_t(LockTraceComp::ETraceMode::Speed));
    EXPECT_EQ(trace.floatParams, float2(10.0f, 10.0f));
    EXPECT_TRUE(trace.lockRotation);
    EXPECT_TRUE(m_battle.Em().HasComponent<MannedEntityComp>(waves[0]));
    EXPECT_FALSE(m_battle.Em().HasComponent<LockTraceComp>(waves[2])) << "its timer has not expired";

    // The buffs are collected in the order they were added, so the comparison checks both the set
    // and the sequence.
    std::vector<int32_t> buffs;
    for (const BuffInstance& buff : Buffs(hero)) {
        buffs.push_back(buff.settingRef->id);
        EXPECT_EQ(buff.srcData.index, 1);
    }
    EXPECT_EQ(buffs, (std::vector<int32_t>{8, 9}));
    const std::vector<Entity> ring = Thrown(101);
    ASSERT_EQ(ring.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // The ring is made from k = 7 down to 0: ring[0] heads 20 + 315 = 335 degrees and ring[7]
        // heads 20, the hero's own heading.
        const float2 dk = ForwardOf(20.0f + float(7 - i) * 45.0f);
        ExpectClose(m_battle.Get<SimpleMovementComp>(ring[i]).velocity, dk * 5.0f, "ring velocity");
        ExpectClose(m_battle.Get<Ecs::Translation>(ring[i]).Value.xy(), kDancer + dk * 0.1f, "ring start");
        // 2 × 1.5 × 1.5 = 4.5, so the factor 1.5 enters twice here.
        EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(ring[i]).duration, 2.0f * 1.5f * 1.5f);
        EXPECT_EQ(m_battle.Get<IdentityComp>(ring[i]).srcData.index, 1);
        const std::vector<DurativeActionData> strike = Records(ring[i]);
        ASSERT_EQ(strike.size(), 1u);
        EXPECT_EQ(strike[0].srcData.index, 1);
        EXPECT_EQ(strike[0].actionData.effectShape.float2Params, float2(0.4f, 0.9f)) << "not halved";
        EXPECT_EQ(strike[0].actionData.effectValue.effectRate, 6.0f);
        EXPECT_EQ(strike[0].actionData.effectValue.abilityRatio, 0.5f);
    }
}

// Two casts before the first closes: two sets of timers, each handled as it expires; the ring twice.
TEST_F(TimedReturnsTest, TwoCastsMakeTwoSetsOfTimersAndTwoRings) {
    Hero();
    Setting(47, T::WaveDancer_FinalSkill, Waves());
    Cast(kDancer + float2(0.0f, 3.0f));
    Cast(kDancer + float2(3.0f, 0.0f));
    // Each cast makes three wave timers and one closing timer, and the second cast leaves the
    // first four in place.
    EXPECT_EQ(Timers().size(), 8u);
    // One closing record per frame gives one ring. The first ring is still there at the second
    // count, hence 8 and then 16.
    Frame({Expired(1, Entity())});
    Tick({});
    EXPECT_EQ(Thrown(101).size(), 8u);
    Frame({Expired(1, Entity())});
    Tick({});
    EXPECT_EQ(Thrown(101).size(), 16u);
}

// fp: ratio 0.5, (2, 3), blade radius 0.4, shuriken speed 6, distance scale 2, out 1 s, back 0.5 s.
AbilityHarness::Params Shuriken(int32_t blades) {
    // The integers are the number of blades and the keys of the two curves; template 100 is the
    // shuriken and 101 the blade.
    return {{0.5f, 2.0f, 3.0f, 0.4f, 6.0f, 2.0f, 1.0f, 0.5f}, {blades, 1, 2}, {100, 101}, {}};
}

// The shuriken flies along the aim without decay; four blades at d turned by 0, 90, 180 and 270 circle it
// and are remembered; its timer falls at fp6.
TEST_F(TimedReturnsTest, TheNinjasShurikenLeavesRingedByItsBlades) {
    const Entity hero = Hero();
    Setting(26, T::Ninja_BasicAttackEx, Shuriken(4));
    EXPECT_TRUE(Cast(kDancer + float2(3.0f, 0.0f)).finishAbility);
    const Entity shuriken = TheShuriken();
    const SimpleMovementComp movement = m_battle.Get<SimpleMovementComp>(shuriken);
    EXPECT_FALSE(movement.canDecay);
    EXPECT_EQ(movement.velocity, float2(6.0f, 0.0f));
    // The aim lies along +x, which is -90 when headings grow from +y towards -x.
    EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(shuriken).Value, -90.0f);
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(shuriken).Value.xy(), kDancer);
    const std::vector<Entity> blades = Thrown(101);
    ASSERT_EQ(blades.size(), 4u);
    const auto stored = m_battle.Em().GetBuffer<EntityStorageBuffer>(hero);
    ASSERT_EQ(stored.Length(), 4);
    // The aim heading -90 plus 0, 90, 180 and 270.
    const float headings[] = {-90.0f, 0.0f, 90.0f, 180.0f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stored[i].storageData.entity, blades[i]);
        EXPECT_EQ(stored[i].storageData.useType, uint8_t(EStorageUseType::CacheEntity));
        const float heading = m_battle.Get<EulerAngle2D>(blades[i]).Value;
        // Compares modulo a full turn: a stored 270 and an expected -90 differ by 360, whose
        // remainder is 0.
        EXPECT_NEAR(std::remainder(heading - headings[i], 360.0f), 0.0f, 1e-3f);
        const AroundComp around = m_battle.Get<AroundComp>(blades[i]);
        EXPECT_EQ(around.entity, shuriken);
        EXPECT_EQ(around.angle, heading);
        // Speed and distance start at 0, so the blades sit on the shuriken; later their angle and
        // distance are written from the curves instead of growing by a speed.
        EXPECT_EQ(around.aroundSpeed, 0.0f);
        EXPECT_EQ(around.distance, 0.0f);
        // Out and back take 1 + 0.5 = 1.5 s, and the summon power stretches this to 2.25.
        EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(blades[i]).duration, 1.5f * 1.5f);
        const std::vector<DurativeActionData> records = Records(blades[i]);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].actionData.effectShape.float2Params.x, 0.4f);
    }
    const std::vector<EcsTimerEvent> timers = Timers();
    ASSERT_EQ(timers.size(), 1u);
    // Unlike the waves' timers, this one is not lengthened by the summon power.
    EXPECT_EQ(timers[0].time, 1.0f);
    EXPECT_EQ(timers[0].eventData.cacheEntity, shuriken);
}

// At its timer the shuriken lives fp7 more and flies back to the hero in that time, and the blades forget
// whom they hit; a shuriken already gone is skipped.
TEST_F(TimedReturnsTest, TheShurikenComesBackAndItsBladesForget) {
    const Entity hero = Hero();
    // The blades are steered in the Tick below, so both curves must exist by then.
    AddCurve(1, {0.0f, 1.0f});
    AddCurve(2, {0.0f, 1.0f});
    Setting(26, T::Ninja_BasicAttackEx, Shuriken(2));
    Cast(kDancer + float2(3.0f, 0.0f));
    const Entity shuriken = TheShuriken();
    const std::vector<Entity> blades = Thrown(101);
    ASSERT_EQ(blades.size(), 2u);
    for (const Entity blade : blades)
        HasHit(blade);
    // Moves the shuriken away from the hero, so that the start point stored in the trace can be
    // recognised as (3, -6).
    m_battle.Em().SetComponent(shuriken, Ecs::Translation{{float2(3.0f, -6.0f), 0.0f}});
    m_battle.Em().SetComponent(shuriken, SummonData{.timer = 1.0f});
    // The second record has a null entity and must be skipped without disturbing the first.
    Frame({Expired(0, shuriken), Expired(0, Entity())});
    Tick({});
    EXPECT_EQ(m_battle.Get<SummonData>(shuriken).timer, 0.0f);
    EXPECT_EQ(m_battle.Get<SummonData>(shuriken).duration, 0.5f);
    const LockTraceComp trace = m_battle.Get<LockTraceComp>(shuriken);
    EXPECT_EQ(trace.target, hero);
    EXPECT_EQ(trace.mode, uint8_t(LockTraceComp::ETraceMode::FixedTime));
    // The flight time equals the new life of 0.5, so the shuriken reaches the hero as its life
    // ends.
    EXPECT_EQ(trace.duration, 0.5f);
    EXPECT_EQ(trace.floatParams, float2(3.0f, -6.0f));
    EXPECT_TRUE(trace.lockRotation);
    // The straight flight is over: its velocity component is removed and the trace takes over the
    // movement.
    EXPECT_FALSE(m_battle.Em().HasComponent<SimpleMovementComp>(shuriken));
    for (const Entity blade : blades)
        ExpectForgotten(blade);
}

// One moment in a blade's life, given by its age and total life, with the angle and distance
// expected from it.
struct BladeCase {
    const char* name;
    float timer, duration;
    float angle;     // added to the blade's heading
    float distance;  // 2 × A(timer / duration)
    // False for a blade that must keep the angle and distance it had.
    bool steered;
};

// GoogleTest finds this function through the type's namespace and prints the name instead of the
// raw bytes of the row.
void PrintTo(const BladeCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the row to the timed return fixture, so each moment is tried on a newly cast blade.
class ABladeTest : public TimedReturnsTest, public ::testing::WithParamInterface<BladeCase> {};

// On the step curves A and B of two samples (0 below 1, then 1): outward the angle adds 90 × B(f / fp6),
// on the way back 90 × (2 - B(1 - (f - fp6) / fp7)); the distance is 2 × A(f / g). A blade past its life is
// left alone and a life of 0 reads as no progress. The blades move whether the shuriken lives or not.
TEST_P(ABladeTest, FollowsTheCurvesByItsAge) {
    const BladeCase& c = GetParam();
    Hero();
    AddCurve(1, {0.0f, 1.0f});
    AddCurve(2, {0.0f, 1.0f});
    Setting(26, T::Ninja_BasicAttackEx, Shuriken(1));
    Cast(kDancer + float2(0.0f, 3.0f));
    // With the shuriken gone before the tick, a blade that still moves proves that steering
    // depends on the blade's own age.
    m_battle.Em().DestroyEntity(TheShuriken());
    const Entity blade = Thrown(101)[0];
    m_battle.Em().SetComponent(blade, SummonData{.timer = c.timer, .duration = c.duration});
    m_battle.Em().SetComponent(blade, EulerAngle2D{10.0f});
    // Angle 5 and distance 7 are markers that no steered row produces. If the blade is left alone
    // they survive; if it is steered both are overwritten.
    m_battle.Em().SetComponent(blade, AroundComp{Entity(), 5.0f, 0.0f, 7.0f});
    Frame();
    Tick({});
    const AroundComp around = m_battle.Get<AroundComp>(blade);
    // Row Back: age 1.4 is 0.4 into a return of 0.5, so B is read at 1 - 0.8 = 0.2 and gives 0.
    // The added angle is 90 × 2 = 180, and with the heading 10 the result is 190.
    EXPECT_FLOAT_EQ(around.angle, c.steered ? 10.0f + c.angle : 5.0f);
    EXPECT_FLOAT_EQ(around.distance, c.steered ? c.distance : 7.0f);
    // Both curve keys were added, so no log entry mentioning a curve is expected.
    EXPECT_FALSE(m_log->Contains("curve"));
}

// The rows sit on the edges of the rule. At the turn, age 1, both formulas give 90, so the angle
// does not jump there. At age 1.5 of 1.5 the blade is still steered and A reaches 1, giving
// distance 2; at 1.6 it is not. With a life of 0 the blade is steered even though its age is
// larger, and its distance becomes 0.
INSTANTIATE_TEST_SUITE_P(TimedReturns, ABladeTest,
                         ::testing::Values(BladeCase{"Outward", 0.5f, 1.5f, 0.0f, 0.0f, true},
                                           BladeCase{"AtTheTurn", 1.0f, 1.5f, 90.0f, 0.0f, true},
                                           BladeCase{"Back", 1.4f, 1.5f, 180.0f, 0.0f, true},
                                           BladeCase{"AtItsEnd", 1.5f, 1.5f, 180.0f, 2.0f, true},
                                           BladeCase{"PastItsLife", 1.6f, 1.5f, 0.0f, 0.0f, false},
                                           BladeCase{"LifeOfZero", 0.5f, 0.0f, 0.0f, 0.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include "battle/abilities/TracedCasts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/world/ECSUtility.h"
#include "tests/battle/abilities/ProjectileHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;
using float4 = Ecs::Math::float4;

constexpr float2 kTracedCaster{0.0f, -6.0f};
constexpr int32_t kTracedKey = 80;
constexpr int32_t kTracedSecondKey = 81;
constexpr int32_t kTracedCurve = 5;

void ExpectAbout(float2 actual, float2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// A Water caster of summon duration power 1 with a storage, the curve kTracedCurve, and templates under
// kTracedKey (a mover) and kTracedSecondKey (a resting summon); every frame's commands are played.
class TracedCastsTest : public ProjectileHarnessOf<> {
protected:
    TracedCastsTest() : m_curves(1, Ecs::Allocator::Persistent) {
        const Entity caster = Caster(kTracedCaster);
        PropertyComp property = m_battle.Get<PropertyComp>(caster);
        property.finalProperty.summonDurationPower = 1.0f;
        m_battle.Em().SetComponent(caster, property);
        m_battle.Em().AddBuffer<EntityStorageBuffer>(caster);
        MoverTemplate<FriendForcesTag>(kTracedKey);
        Template<FriendForcesTag>(kTracedSecondKey);
        const std::vector<float> samples{1.0f, 0.5f, 0.25f, 0.0f};
        m_curves.TryAdd(kTracedCurve,
                        m_store.Create<BlobCurveData>([&](Ecs::BlobBuilder& b, BlobCurveData& c) {
                            c.size = int32_t(samples.size()) - 1;
                            c.array = b.Array(std::span<const float>(samples));
                        }));
    }
    ~TracedCastsTest() override { m_curves.Dispose(); }

    BaseComponentData& Next(uint32_t seed = 7) {
        BaseComponentData& data = Frame(seed);
        data.blobCurveMap = m_curves;
        return data;
    }
    // One update at `stateTimer`, played; Spelling flags as the instance holds them.
    void Step(AbilityInstance& instance, float stateTimer, uint32_t seed = 7) {
        Next(seed);
        instance.stateTimer = stateTimer;
        Update(instance);
        instance.isEnterSpelling = false;
        Play();
    }
    AbilityInstance Aimed(float2 aim) {
        AbilityInstance instance = Spelling();
        instance.aimPos = aim;
        return instance;
    }
    // One idle update with `records` among the frame's expired timers, played.
    void Hear(const std::vector<TimerExpiredEventData>& records) {
        Next();
        for (const TimerExpiredEventData& record : records)
            m_data.allTimerExpiredBuffer.Add(TimerExpiredEventBuffer{record});
        AbilityInstance idle;
        Update(idle);
        m_data.allTimerExpiredBuffer.Clear();
        Play();
    }
    std::vector<EcsTimerEvent> Timers() {
        std::vector<EcsTimerEvent> timers;
        for (const Entity e : m_battle.All<EcsTimerEvent>())
            timers.push_back(m_battle.Get<EcsTimerEvent>(e));
        return timers;
    }
    std::vector<SpawnDomainEvent> Domains() {
        std::vector<SpawnDomainEvent> domains;
        for (const Entity e : m_battle.All<SpawnDomainEvent>())
            domains.push_back(m_battle.Get<SpawnDomainEvent>(e));
        return domains;
    }
    void ExpectMagicDomain(const SpawnDomainEvent& domain, float2 at) {
        EXPECT_EQ(domain.domainType, uint8_t(EDomainType::Magic));
        EXPECT_EQ(domain.elementType, 1);
        EXPECT_TRUE(domain.isFriend);
        ExpectAbout(domain.point, at, "domain");
        EXPECT_TRUE(domain.effectShape.isCircle);
        EXPECT_FLOAT_EQ(domain.effectShape.float2Params.x, 1.0f);
        EXPECT_TRUE(domain.isFixedTime);
        EXPECT_FLOAT_EQ(domain.duration, 10.0f);
    }
    SourceData Mine() const { return Source(m_setting.Value()); }

    Ecs::NativeHashMap<int32_t, Ecs::BlobRef<BlobCurveData>> m_curves;
};

// ArchMage: 3 meteors, one every 0.5 s, half square 2, strike radius 1.5.
const AbilityLevelParams kArchMage{{1.0f, 1.0f, 0.0f, 0.5f, 2.0f, 1.5f}, {3}, {kTracedSecondKey, 17}, {}};

// A meteor every f3 from the start, each at the centre 2 toward the aim plus (2 f4 u − f4, 2 f4 v − f4), u
// drawn before v: it lives 0.5 s (× 1 + summon power), strikes each enemy in its circle once from 0.3 s,
// carries a timer of 0.3 s naming it and shows the effect where it falls; the third finishes.
TEST_F(TracedCastsTest, ArchMageMeteorsFallInTheSquareAheadOnTheirTimer) {
    Setting(6, T::ArchMage_FinalSkill, kArchMage);
    AbilityInstance instance = Aimed(kTracedCaster + float2(0.0f, 5.0f));
    const float2 centre = kTracedCaster + float2(0.0f, 2.0f);
    const struct {
        float stateTimer;
        int meteors;
    } frames[] = {{0.1f, 1}, {0.4f, 1}, {0.5f, 2}, {0.9f, 2}, {1.0f, 3}};
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.stateTimer);
        const size_t before = Spawned().size();
        const uint32_t seed = uint32_t(frame.meteors) * 11u;
        Step(instance, frame.stateTimer, seed);
        EXPECT_EQ(instance.finishAbility, frame.meteors == 3 && frame.stateTimer == 1.0f);
        EXPECT_EQ(instance.tempInt2Params.x, frame.meteors);
        const std::vector<Entity> meteors = Spawned();
        ASSERT_EQ(meteors.size(), size_t(frame.meteors));
        if (meteors.size() == before)
            continue;
        Ecs::Math::Random draws(seed);
        const float u = draws.NextFloat(), v = draws.NextFloat();
        const float2 m = centre + float2(4.0f * u - 2.0f, 4.0f * v - 2.0f);
        const Entity meteor = meteors.back();
        ExpectAbout(Where(meteor), m, "meteor");
        EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(meteor).Value, 33.0f);
        EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(meteor).duration, 1.0f);
        const std::vector<DurativeActionData> actions = Actions(meteor);
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0].stopMode, uint8_t(EDurativeStopMode::Resident));
        EXPECT_EQ(actions[0].duration, 0.0f);
        EXPECT_FLOAT_EQ(actions[0].delay, 0.3f);
        EXPECT_TRUE(actions[0].once);
        EXPECT_FLOAT_EQ(actions[0].interval, 0.05f);
        EXPECT_FLOAT_EQ(actions[0].chanceToDo, -1.0f);
        EXPECT_EQ(actions[0].actionData.targetType, uint8_t(ActionData::ETargetType::Enemy));
        EXPECT_EQ(actions[0].actionData.type, uint8_t(ActionData::EActionType::Damage));
        EXPECT_FLOAT_EQ(actions[0].actionData.effectShape.float2Params.x, 1.5f);
        ExpectEffectValue(actions[0].actionData.effectValue, EffectValue(1.0f, 0.0f, 1.0f));
        const std::vector<EcsTimerEvent> timers = Timers();
        ASSERT_EQ(timers.size(), size_t(frame.meteors));
        const EcsTimerEvent timer = timers.back();
        EXPECT_FLOAT_EQ(timer.time, 0.3f);
        EXPECT_EQ(timer.eventData.source, m_caster);
        EXPECT_EQ(timer.eventData.srcData.id, 6);
        EXPECT_EQ(timer.eventData.cacheEntity, meteor);
        EXPECT_EQ(timer.eventData.cacheFloat4Params, float4(0.0f, 0.0f, 0.0f, 0.0f));
        const std::vector<SpawnEffectEvent> effects = Effects();
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].id, 17);
        ExpectAbout(effects[0].point, m, "effect");
        EXPECT_EQ(effects[0].color.w, 0.0f);
    }
}

// With no time between meteors one falls in every Spelling frame; aimed at itself the shower's centre is
// f4 along +x.
TEST_F(TracedCastsTest, ArchMageWithoutIntervalDropsOneAFrameRoundPlusXWhenAimedAtItself) {
    Setting(6, T::ArchMage_FinalSkill,
            {{1.0f, 1.0f, 0.0f, 0.0f, 2.0f, 1.5f}, {3}, {kTracedSecondKey, 0}, {}});
    AbilityInstance instance = Aimed(kTracedCaster);
    for (int frame = 1; frame <= 3; ++frame) {
        Step(instance, 0.1f * float(frame));
        EXPECT_EQ(int(Spawned().size()), frame);
        EXPECT_EQ(instance.finishAbility, frame == 3);
    }
    EXPECT_EQ(float2(instance.tempFloat4Params.x, instance.tempFloat4Params.y),
              kTracedCaster + float2(2.0f, 0.0f));
    for (const Entity meteor : Spawned()) {
        const float2 at = Where(meteor) - (kTracedCaster + float2(2.0f, 0.0f));
        EXPECT_LE(std::fabs(at.x), 2.0f);
        EXPECT_LE(std::fabs(at.y), 2.0f);
    }
}

// The listening half answers this caster's timers of this ability whose meteor still stands: a burst mark
// and a Magic domain on the meteor, in any state; other casters', other abilities' and gone meteors' pass.
TEST_F(TracedCastsTest, ArchMageTimersBringTheBurstAndTheMagicDomain) {
    Setting(6, T::ArchMage_FinalSkill, kArchMage);
    const Entity meteor = m_battle.Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation>());
    m_battle.Em().SetComponent(meteor, Ecs::Translation{{1.0f, 2.0f, 0.0f}});
    const Entity gone = m_battle.Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation>());
    m_battle.Em().DestroyEntity(gone);
    const Entity other = Target<FriendForcesTag>({5.0f, 5.0f});
    Hear({{m_caster, Mine(), meteor, {}},
          {other, Mine(), meteor, {}},
          {m_caster, SourceData{uint8_t(EFromType::Ability), 7, 0}, meteor, {}},
          {m_caster, Mine(), gone, {}}});
    ASSERT_EQ(Count<BurstLinkageTag>(), 1);
    ExpectAbout(Where(m_battle.All<BurstLinkageTag>()[0]), float2(1.0f, 2.0f), "burst");
    ASSERT_EQ(Domains().size(), 1u);
    ExpectMagicDomain(Domains()[0], float2(1.0f, 2.0f));
}

// Immolator: 2 fireballs, one every 0.5 s, contact radius 0.4, speed 3, life 2.
AbilityLevelParams Immolator(float fan) {
    return {{0.5f, 0.8f, 0.4f, 3.0f, 2.0f, fan}, {2}, {kTracedKey}, {}};
}

// A fan of 0 sends every fireball along the aim from 0.1 before the caster, striking (0, f1, 1) on contact;
// the second finishes. A fan of 60 turns each by 60 r − 30 degrees, r its own draw.
TEST_F(TracedCastsTest, ImmolatorFireballsLeaveWithinTheirFan) {
    for (const float fan : {0.0f, 60.0f}) {
        SCOPED_TRACE(fan);
        for (const Entity e : Spawned())
            m_battle.Em().DestroyEntity(e);
        Setting(71, T::Immolator_FinalSkill, Immolator(fan));
        AbilityInstance instance = Aimed(kTracedCaster + float2(4.0f, 0.0f));
        const struct {
            float stateTimer;
            size_t fireballs;
        } frames[] = {{0.1f, 1}, {0.3f, 1}, {0.5f, 2}};
        for (const auto& frame : frames) {
            Step(instance, frame.stateTimer, 21);
            ASSERT_EQ(Spawned().size(), frame.fireballs);
            EXPECT_EQ(instance.finishAbility, frame.fireballs == 2);
        }
        Ecs::Math::Random draws(21);
        float2 e;
        ECSUtility::DegreesToForward(-90.0f + fan * draws.NextFloat() - fan * 0.5f, e);
        for (const Entity fireball : Spawned()) {
            ExpectAbout(Where(fireball), kTracedCaster + e * 0.1f, "start");
            ExpectAbout(m_battle.Get<SimpleMovementComp>(fireball).velocity, e * 3.0f, "velocity");
            EXPECT_TRUE(m_battle.Get<SimpleMovementComp>(fireball).canDecay);
            EXPECT_NEAR(m_battle.Get<EulerAngle2D>(fireball).Value, HeadingOf(e), 1e-3f);
            EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(fireball).duration, 4.0f);
            EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(fireball).Value, kTemplateColour) << "no colour set";
            const std::vector<DurativeActionData> actions = Actions(fireball);
            ASSERT_EQ(actions.size(), 1u);
            ExpectContactSettings(actions[0], 71);
            EXPECT_FLOAT_EQ(actions[0].actionData.effectShape.float2Params.x, 0.4f);
            ExpectEffectValue(actions[0].actionData.effectValue, EffectValue(0.0f, 0.8f, 1.0f));
        }
    }
}

// A fireball of this caster and ability that ended opens a Magic domain where it ended; ends of another
// owner's or another ability's summons do not.
TEST_F(TracedCastsTest, ImmolatorFireballEndsOpenMagicDomains) {
    Setting(71, T::Immolator_FinalSkill, Immolator(0.0f));
    const auto ended = [&](float2 at, int32_t abilityId) {
        const Entity e = m_battle.Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation, IdentityComp>());
        m_battle.Em().SetComponent(e, Ecs::Translation{{at, 0.0f}});
        m_battle.Em().SetComponent(
            e, IdentityComp{kTracedKey, SourceData{uint8_t(EFromType::Ability), abilityId, 0}});
        return e;
    };
    const Entity mine = ended({1.0f, 1.0f}, 71);
    const Entity foreign = ended({2.0f, 2.0f}, 72);
    const Entity other = Target<FriendForcesTag>({5.0f, 5.0f});
    Next();
    for (const SummonEventData record :
         {SummonEventData{m_caster, mine}, SummonEventData{other, mine}, SummonEventData{m_caster, foreign}})
        m_data.allSummonDestroyBuffer.Add(SummonDestroyEventBuffer{record});
    AbilityInstance idle;
    Update(idle);
    m_data.allSummonDestroyBuffer.Clear();
    Play();
    ASSERT_EQ(Domains().size(), 1u);
    ExpectMagicDomain(Domains()[0], float2(1.0f, 1.0f));
}

// SpritePrincess: shots 0.4 × 1.0, life 3, meeting 2 ahead; a vortex of 2 s, radius 1.5, every 0.25 s.
AbilityLevelParams Sprite(float speed) {
    return {{1.0f, 1.0f, 0.0f, 0.4f, 1.0f, speed, 3.0f, 2.0f, 2.0f, 1.5f, 0.5f, 0.0f, 0.25f},
            {},
            {kTracedKey, kTracedSecondKey},
            {}};
}

// Shots at −30, 0 and +30 degrees from the aim, each starting f7 − 0.1 short of the meeting point and
// flying at it in the element's colour; the timer holds the point and runs f7 / f5 (1 s at speed 0).
TEST_F(TracedCastsTest, SpritePrincessShotsConvergeOnTheMeetingPoint) {
    for (const float speed : {4.0f, 0.0f}) {
        SCOPED_TRACE(speed);
        for (const Entity e : Spawned())
            m_battle.Em().DestroyEntity(e);
        for (const Entity e : m_battle.All<EcsTimerEvent>())
            m_battle.Em().DestroyEntity(e);
        Setting(32, T::SpritePrincess_BasicAttackEx, Sprite(speed));
        AbilityInstance instance = Aimed(kTracedCaster + float2(0.0f, 6.0f));
        Step(instance, 0.1f);
        EXPECT_TRUE(instance.finishAbility);
        const float2 c = kTracedCaster + float2(0.0f, 2.0f);
        const std::vector<Entity> shots = Spawned();
        ASSERT_EQ(shots.size(), 3u);
        const float angles[] = {-30.0f, 0.0f, 30.0f};
        for (size_t i = 0; i < shots.size(); ++i) {
            SCOPED_TRACE(angles[i]);
            float2 t;
            ECSUtility::DirRotate(float2(0.0f, 1.0f), angles[i], t);
            ExpectAbout(Where(shots[i]), c - t * 1.9f, "start");
            ExpectAbout(m_battle.Get<SimpleMovementComp>(shots[i]).velocity, t * speed, "velocity");
            EXPECT_NEAR(m_battle.Get<EulerAngle2D>(shots[i]).Value, angles[i], 1e-3f);
            EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(shots[i]).duration, 6.0f);
            EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(shots[i]).Value, float4(0.0f, 0.5f, 1.0f, 1.0f));
            const std::vector<DurativeActionData> actions = Actions(shots[i]);
            ASSERT_EQ(actions.size(), 1u);
            ExpectContactSettings(actions[0], 32);
            EXPECT_FALSE(actions[0].actionData.effectShape.isCircle);
            ExpectAbout(actions[0].actionData.effectShape.float2Params, float2(0.2f, 0.5f), "rectangle");
        }
        const std::vector<EcsTimerEvent> timers = Timers();
        ASSERT_EQ(timers.size(), 1u);
        EXPECT_FLOAT_EQ(timers[0].time, speed == 0.0f ? 1.0f : 0.5f);
        EXPECT_EQ(timers[0].eventData.cacheEntity, m_caster);
        ExpectAbout(float2(timers[0].eventData.cacheFloat4Params.x, timers[0].eventData.cacheFloat4Params.y),
                    c, "timer point");
    }
}

// An element without a colour leaves every shot the template's colour, logged once; the timer and the
// finish still come.
TEST_F(TracedCastsTest, SpritePrincessWithAnUnknownElementStillSendsAllThree) {
    const AbilitySetting& setting = Setting(32, T::SpritePrincess_BasicAttackEx, Sprite(4.0f));
    Next();
    AbilityInstance instance = Aimed(kTracedCaster + float2(0.0f, 6.0f));
    RefreshAbility(EAbilityState::Update, 0.1f, m_caster, true, m_property, 7, instance, setting,
                   setting.paramsEachLevel[0], m_data, m_ecb, m_data.random);
    Play();
    EXPECT_TRUE(instance.finishAbility);
    ASSERT_EQ(Spawned().size(), 3u);
    for (const Entity shot : Spawned())
        EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(shot).Value, kTemplateColour);
    EXPECT_EQ(Timers().size(), 1u);
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 1u);
}

// The timer's return opens the vortex at the meeting point: f8 seconds, striking (f10, f11, f0) in radius
// f9 every f12, pulling at the fixed speed 4 without slowing, with a burst mark there; a record whose
// caster has no position any more opens nothing.
TEST_F(TracedCastsTest, SpritePrincessTimerOpensThePullingVortex) {
    Setting(32, T::SpritePrincess_BasicAttackEx, Sprite(4.0f));
    const Entity gone = m_battle.Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation>());
    m_battle.Em().DestroyEntity(gone);
    Hear({{m_caster, Mine(), m_caster, float4(3.0f, 4.0f, 0.0f, 0.0f)},
          {m_caster, Mine(), gone, float4(7.0f, 7.0f, 0.0f, 0.0f)}});
    const Entity vortex = OnlySpawned();
    ASSERT_FALSE(vortex.IsNull());
    EXPECT_EQ(Where(vortex), float2(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(vortex).Value, 33.0f);
    EXPECT_EQ(m_battle.Get<IdentityComp>(vortex).prefabId, kTracedSecondKey);
    EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(vortex).duration, 4.0f);
    const std::vector<DurativeActionData> actions = Actions(vortex);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_FALSE(actions[0].once);
    EXPECT_FLOAT_EQ(actions[0].interval, 0.25f);
    EXPECT_EQ(actions[0].delay, 0.0f);
    EXPECT_FLOAT_EQ(actions[0].actionData.effectShape.float2Params.x, 1.5f);
    ExpectEffectValue(actions[0].actionData.effectValue, EffectValue(0.5f, 0.0f, 1.0f));
    const DurativeAttractComp pull = m_battle.Get<DurativeAttractComp>(vortex);
    EXPECT_FALSE(pull.completed);
    EXPECT_EQ(pull.stopMode, uint8_t(EDurativeStopMode::Resident));
    EXPECT_TRUE(pull.effectShape.isCircle);
    EXPECT_FLOAT_EQ(pull.effectShape.float2Params.x, 1.5f);
    EXPECT_FALSE(pull.isSpiral || pull.isLine || pull.isSlowAttract);
    EXPECT_FLOAT_EQ(pull.speed, 4.0f);
    ASSERT_EQ(Count<BurstLinkageTag>(), 1);
    EXPECT_EQ(Where(m_battle.All<BurstLinkageTag>()[0]), float2(3.0f, 4.0f));
}

// Immortal: contact radius 0.6, life 2, speed 5 at curve value 1, the curve 1, 0.5, 0.25, 0 over life.
const AbilityLevelParams kImmortal{{1.0f, 1.0f, 0.0f, 0.6f, 2.0f, 5.0f}, {kTracedCurve}, {kTracedKey}, {}};

// Each cast leaves a summon along the aim, remembered in the storage; every frame each one's speed follows
// the curve at its own life fraction along its heading, a fraction above 1 leaving the last velocity.
TEST_F(TracedCastsTest, ImmortalSummonsFollowTheCurveEachByItsOwnLife) {
    Setting(59, T::Immortal_FinalSkill, kImmortal);
    AbilityInstance up = Aimed(kTracedCaster + float2(0.0f, 3.0f));
    Step(up, 0.1f);
    EXPECT_TRUE(up.finishAbility);
    AbilityInstance right = Aimed(kTracedCaster + float2(3.0f, 0.0f));
    Step(right, 0.1f);
    const std::vector<Entity> summons = Spawned();
    ASSERT_EQ(summons.size(), 2u);
    const auto storage = m_battle.Em().GetBuffer<EntityStorageBuffer>(m_caster);
    ASSERT_EQ(storage.Length(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(storage[i].storageData.useType, uint8_t(EStorageUseType::CacheEntity));
        EXPECT_EQ(storage[i].storageData.directSrcType, uint8_t(EStorageDirectSrcType::Ability));
        EXPECT_EQ(storage[i].storageData.srcData.id, 59);
    }
    const Entity first = storage[0].storageData.entity, second = storage[1].storageData.entity;
    EXPECT_EQ(Where(first), kTracedCaster);
    EXPECT_NEAR(m_battle.Get<EulerAngle2D>(first).Value, 0.0f, 1e-3f);
    EXPECT_NEAR(m_battle.Get<EulerAngle2D>(second).Value, -90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(first).duration, 4.0f);
    const std::vector<DurativeActionData> actions = Actions(first);
    ASSERT_EQ(actions.size(), 1u);
    ExpectContactSettings(actions[0], 59);
    EXPECT_FLOAT_EQ(actions[0].actionData.effectShape.float2Params.x, 0.6f);

    const auto lived = [&](Entity e, float timer, float duration) {
        SummonData summon = m_battle.Get<SummonData>(e);
        summon.timer = timer;
        summon.duration = duration;
        m_battle.Em().SetComponent(e, summon);
    };
    lived(first, 1.0f, 4.0f);   // 0.25: sample 0 → 1
    lived(second, 2.0f, 4.0f);  // 0.5: sample 1 → 0.5
    Hear({});
    ExpectAbout(m_battle.Get<SimpleMovementComp>(first).velocity, float2(0.0f, 5.0f), "first");
    ExpectAbout(m_battle.Get<SimpleMovementComp>(second).velocity, float2(2.5f, 0.0f), "second");
    EXPECT_TRUE(m_battle.Get<SimpleMovementComp>(first).canDecay);

    lived(first, 4.4f, 4.0f);   // past its life: unchanged
    lived(second, 3.0f, 0.0f);  // no duration: the curve's start
    Hear({});
    ExpectAbout(m_battle.Get<SimpleMovementComp>(first).velocity, float2(0.0f, 5.0f), "first, past 1");
    ExpectAbout(m_battle.Get<SimpleMovementComp>(second).velocity, float2(5.0f, 0.0f), "second, no duration");
}

}  // namespace

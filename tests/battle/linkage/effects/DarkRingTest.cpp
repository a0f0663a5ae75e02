/*
 * Lays a dark ring through the linkage dispatch, then sets its age by hand and ticks its updater
 * to see how the ring grows, whom a pulse strikes and what ends the updater. Fire() only prepares
 * the template, units and parameters; Ring() does the firing and returns the ring. A test
 * therefore calls Fire(), adds its enemies, calls Ring() and then Age() before ticking. The ring's
 * SummonData supplies the progress, as timer over duration, that picks values from the two curves.
 */
#include "battle/linkage/effects/DarkRing.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "battle/linkage/ELinkageEffectType.h"
#include "battle/world/CoreDataRecords.h"
#include "tests/battle/linkage/LinkageUpdaterHarness.h"

namespace {

using T = ELinkageEffectType;

constexpr int32_t kRing = 70;
constexpr int32_t kScaleCurve = 1;
constexpr int32_t kAlphaCurve = 2;
constexpr int32_t kRingBuff = 30;

class DarkRingTest : public LinkageUpdaterHarness {
protected:
    DarkRingTest() : m_curves(4, Ecs::Allocator::Persistent) {
        Curve(kScaleCurve, {0.0f, 0.5f, 1.0f});
        Curve(kAlphaCurve, {0.8f, 0.8f, 0.8f});
    }
    // A persistent container is not freed on its own, so the fixture has to dispose of the map.
    ~DarkRingTest() override { m_curves.Dispose(); }

    void Curve(int32_t id, const std::vector<float>& samples) {
        m_curves.TryAdd(id, m_store.Create<BlobCurveData>([&](Ecs::BlobBuilder& b, BlobCurveData& curve) {
            // Holds the last index, not the count: three samples give 2, so progress 0.5 lands on
            // sample 1, which is 0.5 in the scale curve.
            curve.size = int32_t(samples.size()) - 1;
            curve.array = b.Array(std::span<const float>(samples));
        }));
    }
    // A ring template with the shape and material values the updater drives, the owner's burst at the
    // origin, and the ring's parameters: life 3, radius 3, rim 1, (1, 0.5) every 0.5, the two curves and
    // buff i2.
    void Fire(T id, int32_t scaleCurve = kScaleCurve) {
        // The shape and alpha go on the template so that the ring made from it has them for the
        // updater to write.
        const Entity prefab = Template(kRing);
        m_battle.Em().AddComponent(prefab, ShapeComp(1.0f));
        m_battle.Em().AddComponent(prefab, MaterialAlpha{1.0f});
        Owner({0.0f, -5.0f});
        Trigger({0.0f, 0.0f});
        Domain({0.0f, 0.0f});
        Setting(int32_t(id),
                {{{3.0f, 3.0f, 1.0f, 1.0f, 0.5f, 0.5f}, {scaleCurve, kAlphaCurve, kRingBuff}, {kRing}}});
        Buff(kRingBuff);
    }
    // The firing and its playback; the ring.
    Entity Ring(uint32_t seed = 123456789u) {
        Data(seed);
        m_data.blobCurveMap = m_curves;
        Linkage();
        Play();
        const auto rings = All<MaterialScale>();
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning
        // void. With no ring the failure is recorded and an empty entity is returned.
        EXPECT_EQ(rings.size(), 1u);
        return rings.empty() ? Entity() : rings[0];
    }
    // Puts the ring at progress timer / duration without running frames. The component is read,
    // changed and written back whole, so its other fields survive.
    void Age(Entity ring, float timer, float duration) {
        SummonData summon = m_battle.Get<SummonData>(ring);
        summon.timer = timer;
        summon.duration = duration;
        m_battle.Em().SetComponent(ring, summon);
    }

    Ecs::NativeHashMap<int32_t, Ecs::BlobRef<BlobCurveData>> m_curves;
};

// A fixture of its own, because this suite and the ending suite take different parameter types
// while DarkRingTest serves plain tests.
class DarkRingVariantTest : public DarkRingTest, public ::testing::WithParamInterface<T> {};

// The three variants lay the same ring at the trigger and watch it from an updater.
TEST_P(DarkRingVariantTest, LaysTheRingAtTheTrigger) {
    Fire(GetParam());
    // Must be set before Ring(), which fires with this property. A power of 1 doubles the life of
    // 3, giving the duration of 6 expected below.
    m_property.finalProperty.summonDurationPower = 1.0f;
    const Entity ring = Ring();
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(ring).Value, Ecs::Math::float3(m_triggerPos, 0.0f));
    // The scale is the diameter: radius 3 gives 6.
    EXPECT_EQ(m_battle.Get<Ecs::NonUniformScale>(ring).Value, Ecs::Math::float3(6.0f, 6.0f, 6.0f));
    EXPECT_EQ(m_battle.Get<MaterialScale>(ring).Value, 0.0f);
    EXPECT_EQ(m_battle.Get<SummonData>(ring).duration, 6.0f);
    EXPECT_TRUE(m_battle.Em().HasComponent<FriendForcesTag>(ring));
    EXPECT_EQ(m_battle.Get<OwnerComp>(ring).owner, m_owner);
    EXPECT_EQ(m_battle.Get<IdentityComp>(ring).srcData.id, int32_t(GetParam()));
    const Entity updater = TheUpdater();
    const auto storage = m_battle.Em().GetBuffer<EntityStorageBuffer>(updater);
    // At first the ring is the only entry. It keeps index 0, and struck units are appended after
    // it.
    ASSERT_EQ(storage.Length(), 1);
    EXPECT_EQ(storage[0].storageData.entity, ring);
    EXPECT_EQ(storage[0].storageData.useType, uint8_t(EStorageUseType::CacheEntity));
}

INSTANTIATE_TEST_SUITE_P(Variants, DarkRingVariantTest,
                         ::testing::Values(T::DarkRing1, T::DarkRing3, T::DarkRing5),
                         [](const auto& info) { return "Id" + std::to_string(int(info.param)); });

// At progress 0.5 the scale curve gives 0.5: the ring is 1.5 wide with its rim from 0.5 out. A unit nearer
// the centre is passed over, a unit that dodges still gets buff i2 from the owner, and each struck unit is
// listed with the updater. The pulse deals the updater's element, not its property's.
TEST_F(DarkRingTest, PulseStrikesTheRimOnly) {
    // The element and the property's element are made to differ, so the damage event shows which
    // of them the pulse used.
    m_element = EElementType::Dark;
    Fire(T::DarkRing3);
    m_property.finalProperty.elementType = uint8_t(EElementType::Water);
    // Distances from the centre are 0.3, 1.2, 1 and 2.5 in the order created. Only 1.2 and 1 lie
    // in the band from 0.5 to 1.5.
    const Entity nearCentre = Enemy({0.3f, 0.0f});
    const Entity rim = Enemy({1.2f, 0.0f});
    const Entity dodger = Enemy({0.0f, -1.0f});
    PropertyComp dodging;
    dodging.finalProperty.dodgeRate = 1.0f;
    m_battle.Em().SetComponent(dodger, dodging);
    const Entity far = Enemy({2.5f, 0.0f});
    const Entity ring = Ring();
    // Progress is 1.5 / 3 = 0.5. The scale curve gives 0.5 there, and 0.5 times radius 3 is the
    // shape's 1.5.
    Age(ring, 1.5f, 3.0f);
    const Entity updater = TheUpdater();
    Tick(updater);
    Play();

    EXPECT_EQ(m_battle.Get<MaterialScale>(ring).Value, 0.5f);
    EXPECT_EQ(m_battle.Get<ShapeComp>(ring).float2Params.x, 1.5f);
    EXPECT_EQ(m_battle.Get<MaterialAlpha>(ring).Value, 0.8f);
    const auto damages = Events<DamageEvent>();
    ASSERT_EQ(damages.size(), 1u);
    EXPECT_EQ(damages[0].victim, rim);
    // The damage names the updater as its dealer, while the buffs below name the owner as their
    // source.
    EXPECT_EQ(damages[0].murder, updater);
    EXPECT_EQ(damages[0].elementType, uint8_t(EElementType::Dark));
    const auto misses = Events<MissEvent>();
    ASSERT_EQ(misses.size(), 1u);
    EXPECT_EQ(misses[0].victim, dodger);
    for (const Entity struck : {rim, dodger}) {
        const auto buffs = Buffs(struck);
        ASSERT_EQ(buffs.size(), 1u);
        EXPECT_EQ(buffs[0].buffSrc, m_owner);
    }
    EXPECT_TRUE(Buffs(nearCentre).empty());
    EXPECT_TRUE(Buffs(far).empty());
    const auto storage = m_battle.Em().GetBuffer<EntityStorageBuffer>(updater);
    // The ring plus the two struck units; the loop starts at 1 to skip the ring. The dodger is
    // listed although it took no damage.
    ASSERT_EQ(storage.Length(), 3);
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(storage[i].storageData.useType, uint8_t(EStorageUseType::StoreHitsEntity));
    EXPECT_EQ(m_battle.Get<LinkageEffectUpdateComp>(updater).tempFloat4Params.z, 0.5f);

    // Between pulses the ring still follows its curve and strikes nobody.
    Age(ring, 0.3f, 3.0f);
    Tick(updater);
    Play();
    // Progress 0.3 / 3 = 0.1 still yields the first sample, 0. The curve is read by sample and not
    // interpolated, which would give 0.1.
    EXPECT_EQ(m_battle.Get<MaterialScale>(ring).Value, 0.0f);
    EXPECT_EQ(m_battle.Get<ShapeComp>(ring).float2Params.x, 0.0f);
    // Still the one damage and the one miss of the first pulse.
    EXPECT_EQ(Count<DamageEvent>() + Count<MissEvent>(), 2);
}

struct RingEndCase {
    const char* name;
    float timer;
    float duration;
    // Stands for a vanished ring by taking away its SummonData; the entity itself stays.
    bool removeSummon;
    int32_t scaleCurve;
};
class DarkRingEndTest : public DarkRingTest, public ::testing::WithParamInterface<RingEndCase> {};

// Each ends the updater on its tick, with no pulse on the unit waiting in the rim.
TEST_P(DarkRingEndTest, CompletesWithoutAPulse) {
    const RingEndCase& c = GetParam();
    Fire(T::DarkRing1, c.scaleCurve);
    Enemy({1.0f, 0.0f});
    const Entity ring = Ring();
    // Has to come before the removal below, since Age() reads the ring's SummonData.
    Age(ring, c.timer, c.duration);
    if (c.removeSummon)
        m_battle.Em().RemoveComponent<SummonData>(ring);
    const Entity updater = TheUpdater();
    Tick(updater);
    Play();
    EXPECT_TRUE(m_battle.Get<LinkageEffectUpdateComp>(updater).isCompleted);
    EXPECT_EQ(Count<DamageEvent>() + Count<MissEvent>(), 0);
    // Only the missing curve is reported as an error; the other three endings are silent.
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), c.scaleCurve == kScaleCurve ? 0u : 1u);
    if (c.scaleCurve != kScaleCurve) {
        EXPECT_TRUE(m_log->Contains("curve 9"));
    }
}

// A zero duration must end the updater without a progress to compute from, and progress 3 / 3 = 1
// already counts as the end. Curve 9 is never added to the map.
INSTANTIATE_TEST_SUITE_P(Ends, DarkRingEndTest,
                         ::testing::Values(RingEndCase{"DurationZero", 0.0f, 0.0f, false, kScaleCurve},
                                           RingEndCase{"ProgressReachesOne", 3.0f, 3.0f, false, kScaleCurve},
                                           RingEndCase{"RingGone", 0.0f, 3.0f, true, kScaleCurve},
                                           RingEndCase{"MissingCurve", 0.0f, 3.0f, false, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

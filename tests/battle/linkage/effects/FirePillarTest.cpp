#include "battle/linkage/effects/FirePillar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/linkage/ELinkageEffectType.h"
#include "tests/battle/linkage/LinkageUpdaterHarness.h"

namespace {

using Ecs::Math::float4;
using T = ELinkageEffectType;

constexpr int32_t kPillarBurn = 30;
constexpr int32_t kPillarEffect = 500;

class FirePillarTest : public LinkageUpdaterHarness {
protected:
    // The owner, a burst at the origin inside a domain, the burning buff and one parameter set per level.
    void Fire(T id, const std::vector<Params>& levels) {
        Owner({0.0f, -2.0f});
        Trigger({0.0f, 0.0f});
        Domain({0.0f, 0.0f});
        Setting(int32_t(id), levels);
        Buff(kPillarBurn);
    }
    // f0 1, f1 0.5, radius, burn (0.2, 0.3), first wave delay, spacing; i0 burn, i1 waves; p0 effect.
    static Params Pillar(int waves = 0, float delay = 0.0f, float spacing = 1.5f, float radius = 2.0f) {
        return {{1.0f, 0.5f, radius, 0.2f, 0.3f, delay, spacing}, {kPillarBurn, waves}, {kPillarEffect}};
    }
    Entity Dodger(float2 pos) {
        const Entity e = Enemy(pos);
        PropertyComp property;
        property.finalProperty.dodgeRate = 1.0f;
        m_battle.Em().SetComponent(e, property);
        return e;
    }
};

struct VariantCase {
    const char* name;
    T id;
    bool burns;
    bool leavesUpdater;
};
class FirePillarVariantTest : public FirePillarTest, public ::testing::WithParamInterface<VariantCase> {};

// One pillar at the trigger: the units hit (not the one that dodges, not the one beyond the radius) take
// damage from the trigger and, where the variant burns, buff i0 from it; the effect shows in the element.
TEST_P(FirePillarVariantTest, StrikesAroundTheTrigger) {
    const VariantCase& c = GetParam();
    Fire(c.id, {Pillar(2)});
    const Entity hit = Enemy({1.0f, 0.0f});
    const Entity dodger = Dodger({-1.0f, 0.5f});
    const Entity away = Enemy({5.0f, 0.0f});
    Data(123456789u);  // the dodger dodges
    Linkage();
    Play();
    const auto misses = Events<MissEvent>();
    ASSERT_EQ(misses.size(), 1u);
    EXPECT_EQ(misses[0].victim, dodger);
    const auto damages = Events<DamageEvent>();
    ASSERT_EQ(damages.size(), 1u);
    EXPECT_EQ(damages[0].victim, hit);
    EXPECT_EQ(damages[0].murder, m_trigger);
    EXPECT_EQ(damages[0].srcData.id, int32_t(c.id));
    const auto burns = Buffs(hit);
    ASSERT_EQ(burns.size(), c.burns ? 1u : 0u);
    if (c.burns) {
        EXPECT_EQ(burns[0].buffSrc, m_trigger);
        EXPECT_EQ(burns[0].effectValue.effectRate, 0.2f);
        EXPECT_EQ(burns[0].effectValue.elementRate, 0.3f);
        EXPECT_EQ(burns[0].elementType, uint8_t(EElementType::Fire));
    }
    EXPECT_TRUE(Buffs(dodger).empty());
    EXPECT_TRUE(Buffs(away).empty());
    const auto effects = Events<SpawnEffectEvent>();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].id, kPillarEffect);
    EXPECT_EQ(effects[0].point, m_triggerPos);
    EXPECT_EQ(effects[0].color, float4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Count<LinkageEffectUpdateComp>(), c.leavesUpdater ? 1 : 0);
    EXPECT_EQ(Count<DamageAfterDomainDestroyComp>(), 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, FirePillarVariantTest,
                         ::testing::Values(VariantCase{"FirePillar1", T::FirePillar1, false, false},
                                           VariantCase{"FirePillar3", T::FirePillar3, true, false},
                                           VariantCase{"FirePillar5", T::FirePillar5, true, true},
                                           VariantCase{"ImpactOfLight1", T::ImpactOfLight1, false, false},
                                           VariantCase{"ImpactOfLight3", T::ImpactOfLight3, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With nobody to strike the effect still shows and the updater still starts, from the firing set: i1 waves
// to raise, the first due at its f5, along a random unit axis; level 0, no storage.
TEST_F(FirePillarTest, FirePillar5StartsItsUpdaterFromTheFiringSet) {
    Fire(T::FirePillar5, {Pillar(9, 1.0f), Pillar(3, 0.5f)});
    Data();
    Linkage(1);
    Play();
    EXPECT_EQ(Count<DamageEvent>(), 0);
    EXPECT_EQ(Count<SpawnEffectEvent>(), 1);
    const Entity updater = TheUpdater();
    const auto comp = m_battle.Get<LinkageEffectUpdateComp>(updater);
    EXPECT_EQ(comp.linkageLevel, 0);
    EXPECT_EQ(comp.tempInt2Params, Ecs::Math::int2(3, 0));
    EXPECT_EQ(comp.tempFloat4Params.z, 0.5f);
    EXPECT_NEAR(Ecs::Math::Length(Ecs::Math::float2(comp.tempFloat4Params.x, comp.tempFloat4Params.y)), 1.0f,
                1e-6f);
    EXPECT_EQ(comp.triggerPos, m_triggerPos);
    EXPECT_EQ(m_battle.Get<OwnerComp>(updater).owner, m_owner);
    EXPECT_EQ(m_battle.Get<IdentityComp>(updater).prefabId, int32_t(ESpecialPrefabId::LinkageEffectUpdater));
    EXPECT_FALSE(m_battle.Em().HasComponent<EntityStorageBuffer>(updater));
}

struct WaveCase {
    const char* name;
    int waves;
    std::vector<float> waveTimers;  // the timer of each tick that raises a wave
    float completedAt;
};
class FirePillarWaveTest : public FirePillarTest, public ::testing::WithParamInterface<WaveCase> {};

// The first wave comes at the firing set's delay (0.5), the next every interval of the first set (1); after
// i1 waves the next due tick completes the updater, and the tick after removes it.
TEST_P(FirePillarWaveTest, WavesFollowTheFiringDelayThenTheFirstSetInterval) {
    const WaveCase& c = GetParam();
    Fire(T::FirePillar5, {Pillar(9, 1.0f), Pillar(c.waves, 0.5f)});
    Data();
    Linkage(1);
    Play();
    const Entity updater = TheUpdater();
    std::vector<float> waveTimers;
    float completedAt = -1.0f;
    for (int tick = 0; tick < 40 && m_battle.Em().Exists(updater); ++tick) {
        const float timer = m_battle.Get<LinkageEffectUpdateComp>(updater).timer;
        const bool wasCompleted = m_battle.Get<LinkageEffectUpdateComp>(updater).isCompleted;
        const int before = Count<SpawnEffectEvent>();
        Tick(updater);
        Play();
        const int pillars = Count<SpawnEffectEvent>() - before;
        EXPECT_TRUE(pillars == 0 || pillars == 4) << timer;
        if (pillars == 4)
            waveTimers.push_back(timer);
        if (wasCompleted) {
            EXPECT_FALSE(m_battle.Em().Exists(updater));
        } else if (m_battle.Get<LinkageEffectUpdateComp>(updater).isCompleted) {
            completedAt = timer;
        }
    }
    EXPECT_FALSE(m_battle.Em().Exists(updater));
    EXPECT_EQ(waveTimers, c.waveTimers);
    EXPECT_EQ(completedAt, c.completedAt);
}

INSTANTIATE_TEST_SUITE_P(Waves, FirePillarWaveTest,
                         ::testing::Values(WaveCase{"ThreeWaves", 3, {0.5f, 1.5f, 2.5f}, 3.5f},
                                           WaveCase{"NoWave", 0, {}, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Wave k stands k × f6 out along the axis, its opposite and the quarter turns of both, in that order; its
// pillars strike and burn from the updater.
TEST_F(FirePillarTest, WaveTwoPillarsStandAlongTheCross) {
    Fire(T::FirePillar5, {Pillar(2, 0.0f, 1.5f, 0.4f)});
    const Entity enemy = Enemy({3.0f, 0.0f});
    Data();
    Linkage();
    Play();
    const Entity updater = TheUpdater();
    auto comp = m_battle.Get<LinkageEffectUpdateComp>(updater);
    comp.tempFloat4Params.x = 1.0f;
    comp.tempFloat4Params.y = 0.0f;
    m_battle.Em().SetComponent(updater, comp);
    Tick(updater);
    Play();
    EXPECT_EQ(Count<DamageEvent>(), 0);
    const int before = Count<SpawnEffectEvent>();
    Tick(updater);
    Play();
    const auto effects = Events<SpawnEffectEvent>();
    ASSERT_EQ(int(effects.size()), before + 4);
    const float2 expected[4] = {{3.0f, 0.0f}, {-3.0f, 0.0f}, {0.0f, 3.0f}, {0.0f, -3.0f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(effects[size_t(before + k)].point.x, expected[k].x, 1e-5f) << k;
        EXPECT_NEAR(effects[size_t(before + k)].point.y, expected[k].y, 1e-5f) << k;
    }
    const auto damages = Events<DamageEvent>();
    ASSERT_EQ(damages.size(), 1u);
    EXPECT_EQ(damages[0].victim, enemy);
    EXPECT_EQ(damages[0].murder, updater);
    const auto burns = Buffs(enemy);
    ASSERT_EQ(burns.size(), 1u);
    EXPECT_EQ(burns[0].buffSrc, updater);
}

// A burn of a buff the settings lack: the pillar still strikes, no buff, one line per id.
TEST_F(FirePillarTest, AnUnknownBurnLeavesTheStrike) {
    Fire(T::FirePillar3, {{{1.0f, 0.5f, 2.0f, 0.2f, 0.3f}, {31}, {kPillarEffect}}});
    const Entity enemy = Enemy({1.0f, 0.0f});
    Data();
    Linkage();
    Linkage();
    Play();
    EXPECT_EQ(Count<DamageEvent>(), 2);
    EXPECT_TRUE(Buffs(enemy).empty());
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(m_log->Contains("buff 31"));
}

}  // namespace

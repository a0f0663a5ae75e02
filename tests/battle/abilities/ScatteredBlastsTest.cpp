#include "battle/abilities/ScatteredBlasts.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;

constexpr float2 kMage{0.0f, -6.0f};
constexpr float2 kCentre{0.0f, -3.0f};  // 3 ahead, aiming up

// `blasts` blasts every 0.5 s of radius 1 round the centre (scatter `half`), buff 701 by chance `buff`, a
// delayed blast by chance `delay` after 2 s, effect 4.
AbilityLevelParams Mage(int blasts, float half, float buff, float delay) {
    return {{0.0f, 1.0f, 0.0f, 0.5f, 3.0f, half, 1.0f, buff, delay, 2.0f}, {701, blasts}, {4}, {}};
}

class ScatteredBlastTest : public AbilityHarness {
protected:
    Entity Enemy(float2 pos, bool slowed) {
        const Entity enemy = Target(pos);
        m_battle.Em().SetComponent(enemy, LifeStateComp{1000.0f, 1000.0f});
        m_battle.Em().AddComponent<NegativeEffectComp>(enemy);
        NegativeEffectComp effects;
        effects.isSlowed = slowed;
        m_battle.Em().SetComponent(enemy, effects);
        return enemy;
    }
    AbilityInstance Aimed() {
        AbilityInstance instance = Spelling();
        instance.aimPos = kMage + float2(0.0f, 10.0f);
        return instance;
    }
    void Blast(AbilityInstance& instance, float stateTimer, uint32_t seed = 7) {
        Data(seed);
        instance.stateTimer = stateTimer;
        Update(instance);
        instance.isEnterSpelling = false;
        Play();
    }
    std::vector<EcsTimerEvent> Timers() {
        std::vector<EcsTimerEvent> timers;
        for (const Entity e : m_battle.All<EcsTimerEvent>())
            timers.push_back(m_battle.Get<EcsTimerEvent>(e));
        return timers;
    }
    std::vector<float2> Bursts() {
        std::vector<float2> points;
        for (const Entity e : m_battle.All<BurstLinkageTag>())
            points.push_back(m_battle.Get<Ecs::Translation>(e).Value.xy());
        return points;
    }
};

// Blasts fall at the thresholds 0, t and 2t, the cast finishing with the last; without scatter on the
// centre fixed when the cast began, each with a burst and the untinted effect there. A slowed enemy hit
// gets a delayed blast at its place; one that is not slowed never does.
TEST_F(ScatteredBlastTest, BlastsOnItsThresholdsAndDelaysOnSlowedEnemies) {
    const Entity caster = Caster(kMage);
    const Entity slowed = Enemy(kCentre + float2(0.5f, 0.0f), true);
    Enemy(kCentre + float2(-0.5f, 0.0f), false);
    Buff(701);
    Setting(39, T::SpriteMage_FinalSkill, Mage(3, 0.0f, 1.0f, 1.0f));
    AbilityInstance instance = Aimed();
    const struct {
        float stateTimer;
        bool blast;
    } frames[] = {{0.1f, true}, {0.4f, false}, {0.5f, true}, {0.9f, false}, {1.0f, true}};
    size_t blasts = 0;
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.stateTimer);
        Blast(instance, frame.stateTimer);
        // The caster walks away: the centre stays.
        m_battle.Em().SetComponent(caster, Ecs::Translation{{kMage + float2(2.0f, 0.0f), 0.0f}});
        blasts += frame.blast ? 1 : 0;
        EXPECT_EQ(Bursts(), std::vector<float2>(blasts, kCentre));
        EXPECT_EQ(instance.finishAbility, blasts == 3);
        EXPECT_EQ(Count<DamageEvent>(), frame.blast ? 2 : 0);
        if (!frame.blast)
            continue;
        const std::vector<SpawnEffectEvent> effects = Effects();
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].point, kCentre);
        EXPECT_EQ(effects[0].color.w, 0.0f);
    }
    const std::vector<EcsTimerEvent> timers = Timers();
    ASSERT_EQ(timers.size(), 3u);
    for (const EcsTimerEvent& timer : timers) {
        EXPECT_EQ(timer.eventData.source, caster);
        EXPECT_TRUE(timer.eventData.srcData.EqualTo(Source(m_setting.Value())));
        EXPECT_TRUE(timer.eventData.cacheEntity.IsNull());
        EXPECT_EQ(timer.eventData.cacheFloat4Params, Ecs::Math::float4(0.5f, -3.0f, 0.0f, 0.0f));
        EXPECT_EQ(timer.time, 2.0f);
    }
    EXPECT_EQ(Buffs(slowed).size(), 1u);
}

// The draw for a delayed blast is taken for every enemy hit, slowed or not: the generator ends where it
// would have had the enemy been slowed.
TEST_F(ScatteredBlastTest, DrawsForADelayedBlastOnEveryEnemyHit) {
    Caster(kMage);
    const Entity enemy = Enemy(kCentre, true);
    Buff(701);
    Setting(39, T::SpriteMage_FinalSkill, Mage(3, 0.4f, 0.5f, 0.0f));
    AbilityInstance instance = Aimed();
    Blast(instance, 0.1f);
    const float slowedNext = m_data.random.NextFloat();
    EXPECT_TRUE(Timers().empty());

    NegativeEffectComp effects;
    m_battle.Em().SetComponent(enemy, effects);
    Setting(39, T::SpriteMage_FinalSkill, Mage(3, 0.4f, 0.5f, 1.0f));
    instance = Aimed();
    Blast(instance, 0.1f);
    EXPECT_EQ(m_data.random.NextFloat(), slowedNext);
    EXPECT_TRUE(Timers().empty());
}

// Expired timers of this caster and this ability blast at their recorded point, on whoever stands there,
// without new delays; others are left alone, whatever the cast's state.
TEST_F(ScatteredBlastTest, DelayedBlastsComeFromItsOwnTimersOnly) {
    const Entity caster = Caster(kMage);
    const Entity there = Enemy(float2(5.0f, 5.0f), true);
    const Entity elsewhere = Enemy(float2(-5.0f, 5.0f), true);
    Buff(701);
    const AbilitySetting& setting = Setting(39, T::SpriteMage_FinalSkill, Mage(3, 0.0f, 1.0f, 1.0f));
    const SourceData own = Source(setting);
    Data();
    const Ecs::Math::float4 at(5.0f, 5.0f, 0.0f, 0.0f), away(-5.0f, 5.0f, 0.0f, 0.0f);
    m_data.allTimerExpiredBuffer.Add({TimerExpiredEventData{caster, own, Entity(), at}});
    m_data.allTimerExpiredBuffer.Add({TimerExpiredEventData{there, own, Entity(), away}});
    m_data.allTimerExpiredBuffer.Add(
        {TimerExpiredEventData{caster, SourceData{uint8_t(EFromType::Ability), 40, 0}, Entity(), away}});
    AbilityInstance idle;
    Update(idle);
    Play();
    EXPECT_LT(m_battle.Life(there), 1000.0f);
    EXPECT_EQ(Buffs(there).size(), 1u);
    EXPECT_FLOAT_EQ(m_battle.Life(elsewhere), 1000.0f);
    EXPECT_EQ(Bursts(), std::vector<float2>{float2(5.0f, 5.0f)});
    EXPECT_TRUE(Timers().empty());
}

}  // namespace

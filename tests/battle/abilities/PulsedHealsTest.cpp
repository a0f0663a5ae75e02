/*
 * Plays WaterKid_FinalSkill frame by frame and checks who is healed and in what order, what a heal
 * event reports, and in which frames the pulses fall. Each test places units with chosen life,
 * registers a setting, takes an instance from Spelling() and hands it to Pulse() with that frame's
 * stateTimer. The results are read back from the battle world. Heal and damage events are expected
 * to belong to the latest frame alone, so a check must run before the next Pulse().
 */
#include "battle/abilities/PulsedHeals.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;

constexpr float2 kWaterKid{0.0f, -6.0f};

// `pulses` pulses every 0.5 s, `patients` patients each, healing 10 and striking (1, 0, 0) in radius 1
// round each, effect 8.
AbilityLevelParams WaterKid(int pulses, int patients) {
    // The second integer is one less than the number of patients: WaterKid(3, 2) passes {3, 1}.
    return {{0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f}, {pulses, patients - 1}, {8}, {}};
}

class PulsedHealTest : public AbilityHarness {
protected:
    // LifeStateComp takes the maximum first, then the current life; the ordering test also passes
    // a maximum of 0.
    Entity Ally(float2 pos, float maxLife, float life) {
        const Entity ally = Target<FriendForcesTag>(pos);
        m_battle.Em().SetComponent(ally, LifeStateComp{maxLife, life});
        return ally;
    }
    // One frame of the cast. The timer must be set before Update(), which compares it with the
    // pulse thresholds, and results are read after Play().
    void Pulse(AbilityInstance& instance, float stateTimer) {
        Data();
        instance.stateTimer = stateTimer;
        Update(instance);
        // Only the first frame of an instance counts as entering; a second cast therefore needs a
        // new instance from Spelling().
        instance.isEnterSpelling = false;
        Play();
    }
    // Keeps the order in which the world lists the events, which the ordering test takes as the
    // order of healing.
    std::vector<HealEvent> Heals() {
        std::vector<HealEvent> heals;
        for (const Entity e : m_battle.All<HealEvent>())
            heals.push_back(m_battle.Get<HealEvent>(e));
        return heals;
    }
    std::vector<Entity> Patients() {
        std::vector<Entity> patients;
        for (const HealEvent& heal : Heals())
            patients.push_back(heal.patient);
        return patients;
    }
};

// The most injured first, wherever they stand: 39.0 % before 40.2 % and 40.9 % (in either order), the
// caster at full life after them, a unit without maximum life last; at most ip1 + 1 of them.
TEST_F(PulsedHealTest, HealsTheMostInjuredFirst) {
    const Entity caster = Caster(kWaterKid);
    const Entity a = Ally(kWaterKid + float2(30.0f, 0.0f), 1000.0f, 402.0f);
    const Entity noMax = Ally(kWaterKid + float2(-20.0f, 0.0f), 0.0f, 0.0f);
    const Entity b = Ally(kWaterKid + float2(0.0f, 12.0f), 1000.0f, 409.0f);
    const Entity c = Ally(kWaterKid + float2(-3.0f, 0.0f), 1000.0f, 390.0f);
    // Room for ten patients but only five candidates, so everyone is healed and the full order
    // shows.
    Setting(61, T::WaterKid_FinalSkill, WaterKid(1, 10));
    AbilityInstance instance = Spelling();
    Pulse(instance, 0.1f);
    const std::vector<Entity> order = Patients();
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], c);
    // 402 and 409 of 1000 both lie within the whole percent 40, and the test leaves their order
    // open.
    EXPECT_TRUE((order[1] == a && order[2] == b) || (order[1] == b && order[2] == a));
    EXPECT_EQ(order[3], caster);
    EXPECT_EQ(order[4], noMax);
    EXPECT_TRUE(instance.finishAbility);

    // The first cast healed 10 each, so c is now at 40.0 %, a at 41.2 % and b at 41.9 %; c still
    // leads when only two are taken.
    Setting(61, T::WaterKid_FinalSkill, WaterKid(1, 2));
    instance = Spelling();
    Pulse(instance, 0.1f);
    const std::vector<Entity> two = Patients();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], c);
    EXPECT_TRUE(two[1] == a || two[1] == b);
}

// A patient at 99 of 100 is healed to 100, its event reporting the whole 10 and its life before.
TEST_F(PulsedHealTest, ReportsTheHealBeforeTheCap) {
    const Entity caster = Caster(kWaterKid);
    m_battle.Em().SetComponent(caster, LifeStateComp{100.0f, 99.0f});
    Setting(61, T::WaterKid_FinalSkill, WaterKid(1, 1));
    AbilityInstance instance = Spelling();
    Pulse(instance, 0.1f);
    const std::vector<HealEvent> heals = Heals();
    ASSERT_EQ(heals.size(), 1u);
    EXPECT_EQ(heals[0].doctor, caster);
    EXPECT_EQ(heals[0].patient, caster);
    EXPECT_FLOAT_EQ(heals[0].rawLife, 99.0f);
    // 99 + 10 would be 109: the event keeps the full 10 while the life stops at 100.
    EXPECT_FLOAT_EQ(heals[0].healPoint, 10.0f);
    EXPECT_EQ(heals[0].elementType, 1);
    EXPECT_FLOAT_EQ(m_battle.Life(caster), 100.0f);
}

// Pulse k falls in the first frame with stateTimer ≥ 0.5 k; the third finishes the cast. Each patient
// strikes round itself (an enemy near two is struck twice), and gets a burst and the untinted effect.
TEST_F(PulsedHealTest, PulsesOnItsThresholdsAndStrikesRoundEachPatient) {
    // At full life the caster ranks behind both wounded allies and never takes one of the two
    // places.
    Caster(kWaterKid);
    const Entity left = Ally(kWaterKid + float2(-1.0f, 8.0f), 100.0f, 50.0f);
    const Entity right = Ally(kWaterKid + float2(1.0f, 8.0f), 100.0f, 60.0f);
    // This enemy is 1 away from both patients; nearLeft is 1.2 from the left and 3.2 from the
    // right one, and away is about 2.24 from both.
    const Entity between = Target(kWaterKid + float2(0.0f, 8.0f));
    const Entity nearLeft = Target(kWaterKid + float2(-2.2f, 8.0f));
    const Entity away = Target(kWaterKid + float2(0.0f, 10.0f));
    Setting(61, T::WaterKid_FinalSkill, WaterKid(3, 2));
    AbilityInstance instance = Spelling();
    const struct {
        float stateTimer;
        bool pulse;
    } frames[] = {{0.1f, true}, {0.4f, false}, {0.5f, true}, {0.9f, false}, {1.0f, true}};
    int pulses = 0;
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.stateTimer);
        // Bursts of earlier pulses stay in the world, so only the increase over this frame is
        // compared.
        const int bursts = Count<BurstLinkageTag>();
        Pulse(instance, frame.stateTimer);
        pulses += frame.pulse ? 1 : 0;
        EXPECT_EQ(Patients().size(), frame.pulse ? 2u : 0u);
        EXPECT_EQ(Count<BurstLinkageTag>() - bursts, frame.pulse ? 2 : 0);
        EXPECT_EQ(instance.finishAbility, pulses == 3);
        if (!frame.pulse)
            continue;
        std::vector<float2> points;
        for (const SpawnEffectEvent& effect : Effects()) {
            EXPECT_EQ(effect.id, 8);
            EXPECT_EQ(effect.color.w, 0.0f);
            points.push_back(effect.point);
        }
        // The left ally stays the more injured (50 against 60, then 60 against 70, then 70 against
        // 80), so its effect comes first in each pulse.
        EXPECT_EQ(points,
                  (std::vector<float2>{kWaterKid + float2(-1.0f, 8.0f), kWaterKid + float2(1.0f, 8.0f)}));
        EXPECT_EQ(Count<DamageEvent>(), 3) << "twice between the two, once beside the left";
    }
    // Three pulses of two strikes at 10 damage make 60; nearLeft takes one strike a pulse, 30, and
    // each patient gains 3 × 10 life.
    EXPECT_FLOAT_EQ(m_battle.Life(between), 100.0f - 60.0f);
    EXPECT_FLOAT_EQ(m_battle.Life(nearLeft), 100.0f - 30.0f);
    EXPECT_FLOAT_EQ(m_battle.Life(away), 100.0f);
    EXPECT_FLOAT_EQ(m_battle.Life(left), 80.0f);
    EXPECT_FLOAT_EQ(m_battle.Life(right), 90.0f);
}

}  // namespace

#include "battle/linkage/effects/DefendOfWater.h"

#include <gtest/gtest.h>

#include "tests/battle/linkage/effects/BuffWatcherHarness.h"

namespace {

struct BuffEndCase {
    const char* name;
    bool interrupted;
    bool strikes;
};
class DefendOfWaterTest : public BuffWatcherHarness, public ::testing::WithParamInterface<BuffEndCase> {
protected:
    // f3 effect rate 1, f5 radius 2 around the owner; p2 the strike's effect.
    void Fire(int level = 0, int32_t levelBuff = kBuff) {
        Scene(ELinkageEffectType::DefendOfWater5, {});
        Setting(int32_t(ELinkageEffectType::DefendOfWater5),
                {{{0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 2.0f}, {kBuff}, {50, 0, 9}, {}},
                 {{0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 2.0f}, {levelBuff}, {50, 0, 9}, {}}});
        Template(50);
        m_enemy = Enemy({1.0f, -1.0f});
        Buff(kBuff);
        Buff(levelBuff);
        FireLinkage(level);
    }
    Entity m_enemy;
};

// Only a buff that ends by itself strikes, once; an interrupted one is watched until it is gone.
TEST_P(DefendOfWaterTest, StrikesOnceWhenTheBuffEndsNormally) {
    const BuffEndCase& c = GetParam();
    Fire();
    const Entity updater = Updaters().at(0);
    EXPECT_FALSE(Tick(updater).isCompleted);
    EXPECT_TRUE(Events<DamageEvent>().empty());

    EndBuff(m_owner, kBuff, c.interrupted);
    EXPECT_EQ(Tick(updater).isCompleted, c.strikes);
    const auto damages = Events<DamageEvent>();
    ASSERT_EQ(damages.size(), c.strikes ? 1u : 0u);
    EXPECT_EQ(Count<SpawnEffectEvent>(), c.strikes ? 1 : 0);
    if (c.strikes) {
        EXPECT_EQ(damages[0].murder, updater);
        EXPECT_EQ(damages[0].victim, m_enemy);
        EXPECT_EQ(damages[0].srcData.id, int32_t(ELinkageEffectType::DefendOfWater5));
        return;
    }
    RemoveBuffs(m_owner);
    EXPECT_TRUE(Tick(updater).isCompleted);
    EXPECT_TRUE(Events<DamageEvent>().empty());
}

INSTANTIATE_TEST_SUITE_P(Ends, DefendOfWaterTest,
                         ::testing::Values(BuffEndCase{"RunsOut", false, true},
                                           BuffEndCase{"Interrupted", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Fired at a level whose buff differs, the updater reads the first set's buff, finds none and ends.
TEST_F(DefendOfWaterTest, AnUpdaterReadsTheFirstParameterSet) {
    Fire(1, 31);
    ASSERT_EQ(Buffs(m_owner).at(0).settingRef->id, 31);
    EXPECT_TRUE(Tick(Updaters().at(0)).isCompleted);
    EXPECT_TRUE(Events<DamageEvent>().empty());
}

}  // namespace

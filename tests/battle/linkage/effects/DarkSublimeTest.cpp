/*
 * Ticks the fifth variant's updater at two frame lengths and compares the damage events of each
 * tick with a table, then takes the owner's buff away and expects the next tick to complete the
 * updater.
 */
#include "battle/linkage/effects/DarkSublime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/battle/linkage/effects/BuffWatcherHarness.h"

namespace {

struct PulseCase {
    const char* name;
    float dt;
    std::vector<int> pulses;  // per tick
};
class DarkSublimeTest : public BuffWatcherHarness, public ::testing::WithParamInterface<PulseCase> {};

// f1 interval 0.5, f2 effect rate 1, f4 radius 2 around the owner; p2 the pulse's effect.
TEST_P(DarkSublimeTest, PulsesOnTheFirstTickAndAtMostOncePerTickAfter) {
    const PulseCase& c = GetParam();
    Scene(ELinkageEffectType::DarkSublime5, {{0.0f, 0.5f, 1.0f, 0.0f, 2.0f}, {kBuff}, {0, 0, 9}, {}});
    // One unit from the owner at (0, -1), so inside the radius of 2.
    const Entity enemy = Enemy({1.0f, -1.0f});
    Buff(kBuff);
    FireLinkage();
    const Entity updater = Updaters().at(0);
    std::vector<int> pulses;
    for (size_t tick = 0; tick < c.pulses.size(); ++tick) {
        Tick(updater, c.dt);
        const auto damages = Events<DamageEvent>();
        pulses.push_back(int(damages.size()));
        for (const DamageEvent& damage : damages) {
            EXPECT_EQ(damage.victim, enemy);
            EXPECT_EQ(damage.murder, updater);
        }
        EXPECT_EQ(Count<SpawnEffectEvent>(), int(damages.size()));
    }
    EXPECT_EQ(pulses, c.pulses);
    RemoveBuffs(m_owner);
    EXPECT_TRUE(Tick(updater, c.dt).isCompleted);
}

// With interval 0.5, ticks of 0.25 pulse at times 0, 0.5 and 1, which is every second tick. A tick
// of 1 spans two intervals but still gives one pulse, so the missed one is not made up.
INSTANTIATE_TEST_SUITE_P(FrameTimes, DarkSublimeTest,
                         ::testing::Values(PulseCase{"Quarter", 0.25f, {1, 0, 1, 0, 1, 0}},
                                           PulseCase{"Whole", 1.0f, {1, 1, 1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

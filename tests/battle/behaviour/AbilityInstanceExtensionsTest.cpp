/*
 * Checks the rules of a single ability record without a world: how its cooldown is scaled, when it
 * may be cast, and how starting, finishing and stopping change it. A successful start puts an idle
 * ability in BeginSpell with its clock at 0; finishing or stopping returns it to Idle and leaves a
 * flag as a request. Cast rules are tested on records whose settings live in the fixture's blob
 * store.
 */
#include "battle/behaviour/AbilityInstanceExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "battle/world/CoreDataRecords.h"
#include "platform/ecs/Blob.h"

namespace {

using Ext = AbilityInstanceExtensions;
using State = AbilityInstance::State;

TEST(AbilityInstanceExtensionsTest, CooldownScaling) {
    struct Case {
        std::string name;
        EAbilityType type;
        float cooldown, attack, absAttack, ability;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each reduction counts as one minus its value: a basic attack gives 2 × (1 − 0.5) × (1 − 0.2)
    // = 0.8 and ignores the ability figure. An attack reduction of 1.5 would give 2 × −0.5 = −1,
    // hence the floor.
    const std::vector<Case> cases = {
        {"basic attack: 2 × 0.5 × 0.8", EAbilityType::BasicAttack, 2.0f, 0.5f, 0.2f, 0.9f, 0.8f},
        {"extra basic attack alike", EAbilityType::BasicAttackEx, 2.0f, 0.5f, 0.2f, 0.9f, 0.8f},
        {"basic attack floored at 0", EAbilityType::BasicAttack, 2.0f, 1.5f, 0.0f, 0.0f, 0.0f},
        {"final ability: 4 × 0.75", EAbilityType::FinalAbility, 4.0f, 0.9f, 0.9f, 0.25f, 3.0f},
        {"final ability at power 1.5", EAbilityType::FinalAbility, 4.0f, 0.0f, 0.0f, 1.5f, 0.0f},
        {"not a number becomes 0", EAbilityType::FinalAbility, 4.0f, 0.0f, 0.0f, nan, 0.0f},
        {"captain ability unscaled, unbounded", EAbilityType::CaptainAbility, -1.0f, 0.5f, 0.5f, 0.5f, -1.0f},
        {"other unscaled", EAbilityType::Other, 3.0f, 0.5f, 0.5f, 0.5f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(Ext::GetCooldown(c.type, c.cooldown, c.attack, c.absAttack, c.ability), c.expected);
    }
}

class AbilityInstanceCastTest : public ::testing::Test {
protected:
    // A fresh record is idle with no cooldown left, so each check below breaks a single condition.
    AbilityInstance Instance(float costEnergy, bool passive = false) {
        AbilityInstance instance;
        instance.settingRef = m_store.Create<AbilitySetting>([&](Ecs::BlobBuilder&, AbilitySetting& s) {
            s.costEnergy = costEnergy;
            s.isPassive = passive;
        });
        return instance;
    }
    Ecs::BlobStore m_store;
};

TEST_F(AbilityInstanceCastTest, CanSpellNeedsAReadyIdleActiveAbilityAndItsEnergy) {
    const EnergyComp ten{10.0f, 100.0f};
    EXPECT_TRUE(Ext::CanSpell(Instance(10.0f), ten));
    // Having exactly the cost is enough, as the line above shows; half a point short is not.
    EXPECT_FALSE(Ext::CanSpell(Instance(10.5f), ten));
    EXPECT_TRUE(Ext::CanSpell(Instance(0.0f), EnergyComp{}));  // free with no energy at all
    EXPECT_FALSE(Ext::CanSpell(Instance(0.0f, true), ten));
    AbilityInstance cooling = Instance(0.0f);
    cooling.currentCooldown = 0.01f;
    EXPECT_FALSE(Ext::CanSpell(cooling, ten));
    AbilityInstance casting = Instance(0.0f);
    casting.state = uint8_t(State::BeginSpell);
    EXPECT_FALSE(Ext::CanSpell(casting, ten));
    AbilityInstance removed = Instance(0.0f);
    Ext::Destory(removed);
    EXPECT_TRUE(removed.isDestroy);
    EXPECT_FALSE(Ext::CanSpell(removed, ten));
}

TEST_F(AbilityInstanceCastTest, StartFinishAndStop) {
    AbilityInstance instance = Instance(0.0f);
    instance.stateTimer = 3.0f;
    const Ecs::Entity target{4, 2};
    EXPECT_TRUE(Ext::TrySpell(instance, {1.0f, 2.0f}, target));
    EXPECT_EQ(instance.state, uint8_t(State::BeginSpell));
    EXPECT_TRUE(instance.isBeginSpell);
    EXPECT_EQ(instance.stateTimer, 0.0f);
    EXPECT_EQ(instance.aimTarget, target);
    EXPECT_TRUE(Ext::IsSpelling(instance));
    instance.stateTimer = 0.5f;
    Ext::Finish(instance);
    EXPECT_EQ(instance.state, uint8_t(State::Idle));
    EXPECT_TRUE(instance.finishAbility);
    EXPECT_EQ(instance.stateTimer, 0.0f);

    // Set by hand so that stopping is tried from Spelling, whereas finishing was tried from
    // BeginSpell.
    instance.state = uint8_t(State::Spelling);
    Ext::ForceStop(instance);
    EXPECT_EQ(instance.state, uint8_t(State::Idle));
    EXPECT_TRUE(instance.interruptAbility);

    // On an idle ability neither leaves a request.
    AbilityInstance idle = Instance(0.0f);
    idle.stateTimer = 1.5f;
    Ext::Finish(idle);
    Ext::ForceStop(idle);
    EXPECT_FALSE(idle.finishAbility);
    EXPECT_FALSE(idle.interruptAbility);
    // The clock keeps its 1.5, so a call on an idle ability does not restart it either.
    EXPECT_EQ(idle.stateTimer, 1.5f);
}

}  // namespace

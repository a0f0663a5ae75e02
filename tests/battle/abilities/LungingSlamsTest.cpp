#include "battle/abilities/LungingSlams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "battle/world/PresentationComponents.h"
#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;
using float4 = Ecs::Math::float4;

constexpr float2 kSlammer{0.0f, -6.0f};
constexpr float4 kScale{2.0f, 3.0f, 0.0f, 0.0f};

// A monster with a material scale of (2, 3) slamming the unit it aimed at with (1, 0) over a lunge of `T`.
class LungingSlamTest : public AbilityHarness {
protected:
    Entity Slammer(float lunge) {
        const Entity monster = Caster<EnemyForcesTag>(kSlammer);
        m_battle.Em().AddComponent<MaterialScaleOffset>(monster);
        m_battle.Em().SetComponent(monster, MaterialScaleOffset{kScale});
        Setting(1002, T::Monster_SlamAttack, {{1.0f, 0.0f, lunge}, {}, {}, {}});
        return monster;
    }
    AbilityInstance Aimed(Entity target) {
        AbilityInstance instance = Spelling();
        instance.aimTarget = target;
        return instance;
    }
    void Lunge(AbilityInstance& instance, float stateTimer) {
        Data();
        instance.stateTimer = stateTimer;
        Update(instance);
        instance.isEnterSpelling = false;
        Play();
    }
    float4 Offset() { return m_battle.Get<MaterialScaleOffset>(m_caster).Value; }
};

struct LungeCase {
    const char* name;
    std::vector<float> stateTimers;
    size_t blowFrame;
};

void PrintTo(const LungeCase& c, std::ostream* os) {
    *os << c.name;
}

class LungingSlamFramesTest : public LungingSlamTest, public ::testing::WithParamInterface<LungeCase> {};

// The image moves along half a sine toward the target, (z, w) = (v / L) × (L sin(π t / T)), its scale
// kept; the blow lands once, in the first frame at or past half time; the frame that reaches T finishes
// without moving the image, and the pass after puts it back.
TEST_P(LungingSlamFramesTest, LungesAlongHalfASineAndStrikesOnceAtThePeak) {
    const LungeCase& c = GetParam();
    Slammer(1.0f);
    const Entity target = Target<FriendForcesTag>(kSlammer + float2(3.0f, 4.0f));
    AbilityInstance instance = Aimed(target);
    float4 last = kScale;
    for (size_t i = 0; i < c.stateTimers.size(); ++i) {
        const float t = c.stateTimers[i];
        SCOPED_TRACE(t);
        Lunge(instance, t);
        EXPECT_EQ(Count<DamageEvent>(), i == c.blowFrame ? 1 : 0);
        const float4 offset = Offset();
        EXPECT_EQ(offset.x, 2.0f);
        EXPECT_EQ(offset.y, 3.0f);
        if (t >= 1.0f) {
            EXPECT_TRUE(instance.finishAbility);
            EXPECT_EQ(offset, last);
            continue;
        }
        EXPECT_FALSE(instance.finishAbility);
        const float s = float(std::sin(3.141592653589793 * double(t)));
        EXPECT_NEAR(offset.z, 3.0f * s, 1e-5f);
        EXPECT_NEAR(offset.w, 4.0f * s, 1e-5f);
        last = offset;
    }
    EXPECT_LT(m_battle.Life(target), 100.0f);
    Data();
    instance.isExitSpelling = true;
    Update(instance);
    EXPECT_EQ(Offset(), kScale);
}

INSTANTIATE_TEST_SUITE_P(LungingSlams, LungingSlamFramesTest,
                         ::testing::Values(LungeCase{"EvenFrames", {0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f}, 2},
                                           LungeCase{"ALongFramePastThePeak", {0.2f, 0.8f, 0.9f, 1.2f}, 1},
                                           LungeCase{"JustBeforeThePeak", {0.49f, 0.51f, 1.0f}, 1}),
                         [](const ::testing::TestParamInfo<LungeCase>& info) { return info.param.name; });

// A target without a life component ends the cast at once: no blow and no lunge. One at life 0 that
// still has it is struck.
TEST_F(LungingSlamTest, ATargetWithoutLifeEndsTheCast) {
    Slammer(1.0f);
    const Entity gone = Target<FriendForcesTag>(kSlammer + float2(1.0f, 0.0f));
    m_battle.Em().RemoveComponent<LifeStateComp>(gone);
    AbilityInstance instance = Aimed(gone);
    Lunge(instance, 0.6f);
    EXPECT_TRUE(instance.finishAbility);
    EXPECT_EQ(Count<DamageEvent>() + Count<MissEvent>(), 0);
    EXPECT_EQ(Offset(), kScale);

    const Entity down = Target<FriendForcesTag>(kSlammer + float2(1.0f, 0.0f));
    m_battle.Em().SetComponent(down, LifeStateComp{100.0f, 0.0f});
    instance = Aimed(down);
    Lunge(instance, 0.6f);
    EXPECT_FALSE(instance.finishAbility);
    EXPECT_EQ(Count<DamageEvent>(), 1);
}

// A target standing on the monster gives no direction: the offset stays 0, the blow still lands.
TEST_F(LungingSlamTest, ATargetOnTheMonsterLeavesTheImageInPlace) {
    Slammer(1.0f);
    const Entity target = Target<FriendForcesTag>(kSlammer);
    AbilityInstance instance = Aimed(target);
    Lunge(instance, 0.3f);
    EXPECT_EQ(Offset(), kScale);
    Lunge(instance, 0.5f);
    EXPECT_EQ(Offset(), kScale);
    EXPECT_EQ(Count<DamageEvent>(), 1);
}

TEST_F(LungingSlamTest, ALungeTimeOfZeroEndsWithoutABlow) {
    Slammer(0.0f);
    AbilityInstance instance = Aimed(Target<FriendForcesTag>(kSlammer + float2(1.0f, 0.0f)));
    Lunge(instance, 0.1f);
    EXPECT_TRUE(instance.finishAbility);
    EXPECT_EQ(Count<DamageEvent>(), 0);
}

enum class SlamEnd { Exit, Interrupt, Destroy };

class LungingSlamEndTest : public LungingSlamTest, public ::testing::WithParamInterface<SlamEnd> {};

// However the cast ends with the image pushed out, only its offset goes back; the scale stays.
TEST_P(LungingSlamEndTest, PutsTheImageBack) {
    const Entity monster = Slammer(1.0f);
    AbilityInstance instance = Aimed(Target<FriendForcesTag>(kSlammer + float2(3.0f, 4.0f)));
    Lunge(instance, 0.4f);
    ASSERT_NE(Offset().z, 0.0f);
    Data();
    instance.state = uint8_t(AbilityInstance::State::Idle);
    if (GetParam() == SlamEnd::Destroy) {
        const AbilitySetting& setting = m_setting.Value();
        RefreshAbility(EAbilityState::Destroy, 0.1f, monster, false, m_property, 1, instance, setting,
                       setting.paramsEachLevel[0], m_data, m_ecb, m_data.random);
    } else {
        instance.isExitSpelling = GetParam() == SlamEnd::Exit;
        instance.isInterrupt = GetParam() == SlamEnd::Interrupt;
        Update(instance);
    }
    EXPECT_EQ(Offset(), kScale);
}

std::string SlamEndName(const ::testing::TestParamInfo<SlamEnd>& info) {
    switch (info.param) {
        case SlamEnd::Exit:
            return "Exit";
        case SlamEnd::Interrupt:
            return "Interrupt";
        case SlamEnd::Destroy:
            return "Destroy";
    }
    return "?";
}

INSTANTIATE_TEST_SUITE_P(LungingSlams, LungingSlamEndTest,
                         ::testing::Values(SlamEnd::Exit, SlamEnd::Interrupt, SlamEnd::Destroy), SlamEndName);

}  // namespace

#include "battle/abilities/PullingSummons.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "battle/combat/ElementExtensions.h"
#include "battle/world/ECSUtility.h"
#include "tests/battle/abilities/StoredEntityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;

constexpr float2 kAt{0.0f, -6.0f};

// Pulling summon template 60, strike effect 9; rates (2, 1), growth 0.5, interval `t`, `n` strikes.
AbilityLevelParams Atom(int n, float t) {
    return {{0.0f, 2.0f, 1.0f, 0.5f, t, 1.0f, 4.0f, 2.0f}, {n}, {60, 9}, {}};
}
AbilityLevelParams Ranger(int n, float t) {
    return {{0.0f, 2.0f, 1.0f, 0.5f, 1.0f, 0.5f, t, 3.0f, 2.5f, 0.3f, 0.2f}, {n, 501}, {60, 9}, {}};
}

// A caster with water damage 10 beside its attack damage 10, so both rates show in the damage.
class PullingSummonsTest : public StoredEntityHarness {
protected:
    Entity PullingCaster() {
        const Entity caster = StoringCaster(kAt);
        PropertyComp property = m_battle.Get<PropertyComp>(caster);
        ElementExtensions::GetDamageRef(EElementType::Water, property.finalProperty) = 10.0f;
        m_battle.Em().SetComponent(caster, property);
        return caster;
    }
};

struct CadenceCase {
    const char* name;
    T type;
    int n;
    float t;
    std::vector<float> stateTimers;
    std::vector<float> damages;  // per frame, 0 without a strike
};

void PrintTo(const CadenceCase& c, std::ostream* os) {
    *os << c.name;
}

class PullingCadenceTest : public PullingSummonsTest, public ::testing::WithParamInterface<CadenceCase> {};

// One strike at most per frame, once stateTimer reaches t × k, the first in the entering frame; strike k
// grows (the samurai's rates by the factor 1 + fp3 k, the ranger's by fp3 k added); the cast finishes with
// the last strike, or the first when none is asked for, and the summon goes in the pass after.
TEST_P(PullingCadenceTest, StrikesOnItsScheduleAndGrows) {
    const CadenceCase& c = GetParam();
    PullingCaster();
    const Entity enemy = Target(kAt + float2(0.8f, 0.0f));
    m_battle.Em().SetComponent(enemy, LifeStateComp{1000.0f, 1000.0f});
    Buff(501);
    Setting(c.type == T::AtomSamurai_FinalSkill ? 63 : 13, c.type,
            c.type == T::AtomSamurai_FinalSkill ? Atom(c.n, c.t) : Ranger(c.n, c.t));
    AbilityInstance instance = Spelling();
    instance.aimPos = kAt + float2(4.0f, 0.0f);
    Entity summon;
    for (size_t i = 0; i < c.stateTimers.size(); ++i) {
        SCOPED_TRACE(c.stateTimers[i]);
        Frame(instance, c.stateTimers[i]);
        const std::vector<DamageEvent> damages = Records<DamageEvent>();
        ASSERT_EQ(damages.size(), c.damages[i] > 0.0f ? 1u : 0u);
        ASSERT_EQ(Effects().size(), damages.size());
        if (!damages.empty()) {
            EXPECT_EQ(damages[0].victim, enemy);
            EXPECT_FLOAT_EQ(damages[0].damage, c.damages[i]);
        }
        EXPECT_EQ(instance.finishAbility, i + 1 == c.stateTimers.size());
        if (i == 0) {
            ASSERT_EQ(Summons().size(), 1u);
            summon = Summons()[0];
        }
    }
    const std::vector<StorageData> stored = Mine();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].entity, summon);
    EXPECT_EQ(stored[0].useType, uint8_t(EStorageUseType::CacheEntity));
    EXPECT_EQ(stored[0].srcData.index, 0);
    EXPECT_TRUE(Exists(summon)) << "still there in the finishing frame";

    EndCast(instance, false);
    EXPECT_FALSE(Exists(summon));
    EXPECT_TRUE(Mine().empty());
}

INSTANTIATE_TEST_SUITE_P(
    PullingSummons, PullingCadenceTest,
    ::testing::Values(
        // (2 × 10 + 1 × 10) × (1 + 0.5 k)
        CadenceCase{"SamuraiThreeEveryHalfSecond",
                    T::AtomSamurai_FinalSkill,
                    3,
                    0.5f,
                    {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f},
                    {30.0f, 0, 0, 0, 45.0f, 0, 0, 0, 0, 60.0f}},
        // (2 + 0.5 k) × 10 + (1 + 0.5 k) × 10
        CadenceCase{"RangerThreeEveryHalfSecond",
                    T::Ranger_FinalSkill,
                    3,
                    0.5f,
                    {0.1f, 0.4f, 0.5f, 0.9f, 1.0f},
                    {30.0f, 0, 40.0f, 0, 50.0f}},
        CadenceCase{"NoIntervalFourFrames",
                    T::AtomSamurai_FinalSkill,
                    4,
                    0.0f,
                    {0.1f, 0.2f, 0.3f, 0.4f},
                    {30.0f, 45.0f, 60.0f, 75.0f}},
        CadenceCase{"NoStrikeAskedStrikesOnce", T::AtomSamurai_FinalSkill, 0, 0.5f, {0.1f}, {30.0f}},
        CadenceCase{"NegativeCountStrikesOnce", T::Ranger_FinalSkill, -2, 0.5f, {0.1f}, {30.0f}}),
    [](const ::testing::TestParamInfo<CadenceCase>& info) { return info.param.name; });

// The samurai's summon stands at the middle of the rectangle fp5 × fp6 along the aim, turned to it and
// pulling within it; each strike reaches just that rectangle, leaves a slash of it and the untinted
// effect turned by one draw of up to 15 degrees either way. An interruption takes the summon at once.
TEST_F(PullingSummonsTest, SamuraiStrikesTheRectangleAlongTheAim) {
    const Entity caster = PullingCaster();
    // Aim up: the rectangle 1 wide and 4 long reaches from y -6 to -2.
    const Entity inside = Target(kAt + float2(0.0f, 4.4f));
    const Entity beyond = Target(kAt + float2(0.0f, 4.6f));
    const Entity beside = Target(kAt + float2(1.1f, 2.0f));
    const Entity behind = Target(kAt + float2(0.0f, -0.6f));
    const AbilitySetting& setting = Setting(63, T::AtomSamurai_FinalSkill, Atom(3, 0.5f));
    AbilityInstance instance = Spelling();
    instance.aimPos = kAt + float2(0.0f, 10.0f);
    Frame(instance, 0.1f);

    const std::vector<Entity> summons = Summons();
    ASSERT_EQ(summons.size(), 1u);
    const Entity summon = summons[0];
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(summon).Value.xy(), kAt + float2(0.0f, 2.0f));
    EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(summon).Value, 0.0f);
    EXPECT_EQ(m_battle.Get<OwnerComp>(summon).owner, caster);
    EXPECT_EQ(m_battle.Get<IdentityComp>(summon).prefabId, 60);
    EXPECT_TRUE(m_battle.Get<IdentityComp>(summon).srcData.EqualTo(Source(setting)));
    EXPECT_EQ(m_battle.Get<SummonData>(summon).duration, 0.0f) << "no life of its own";
    const DurativeAttractComp pull = m_battle.Get<DurativeAttractComp>(summon);
    EXPECT_EQ(pull.stopMode, uint8_t(EDurativeStopMode::Resident));
    EXPECT_EQ(pull.duration, 0.0f);
    EXPECT_FALSE(pull.isSpiral || pull.isLine || pull.isSlowAttract);
    EXPECT_FALSE(pull.effectShape.isCircle);
    EXPECT_EQ(pull.effectShape.float2Params, float2(0.5f, 2.0f));
    EXPECT_EQ(pull.speed, 2.0f);

    std::vector<Entity> struck;
    for (const DamageEvent& damage : Records<DamageEvent>())
        struck.push_back(damage.victim);
    EXPECT_EQ(struck, std::vector<Entity>{inside});
    EXPECT_EQ(m_battle.Life(beyond), 100.0f);
    EXPECT_EQ(m_battle.Life(beside), 100.0f);
    EXPECT_EQ(m_battle.Life(behind), 100.0f);
    const std::vector<Entity> slashes = m_battle.All<SlashLinkageTag>();
    ASSERT_EQ(slashes.size(), 1u);
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(slashes[0]).Value.xy(), kAt + float2(0.0f, 2.0f));
    EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(slashes[0]).Value, 0.0f);
    EXPECT_EQ(m_battle.Get<ShapeComp>(slashes[0]).float2Params, float2(0.5f, 2.0f));
    const std::vector<SpawnEffectEvent> effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].id, 9);
    EXPECT_EQ(effects[0].point, kAt + float2(0.0f, 2.0f));
    EXPECT_GE(effects[0].eulerAngle, -15.0f);
    EXPECT_LT(effects[0].eulerAngle, 15.0f);
    EXPECT_EQ(effects[0].color, Ecs::Math::float4(0.0f, 0.0f, 0.0f, 0.0f));

    EndCast(instance, true);
    EXPECT_FALSE(Exists(summon));
    EXPECT_TRUE(Mine().empty());
}

// With nobody to strike the effect's turn is the frame's first draw: h + (u × 30 − 15); aiming at the
// caster's own point turns everything to +x (heading −90).
TEST_F(PullingSummonsTest, SamuraiEffectTurnsByOneDraw) {
    PullingCaster();
    Setting(63, T::AtomSamurai_FinalSkill, Atom(3, 0.5f));
    AbilityInstance instance = Spelling();
    instance.aimPos = kAt;
    Frame(instance, 0.1f, 11);
    Ecs::Math::Random random(11);
    const float u = random.NextFloat();
    const std::vector<SpawnEffectEvent> effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_FLOAT_EQ(effects[0].eulerAngle, -90.0f + (u * 30.0f - 15.0f));
    EXPECT_EQ(effects[0].point, kAt + float2(2.0f, 0.0f));
    ASSERT_EQ(Summons().size(), 1u);
    EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(Summons()[0]).Value, -90.0f);
}

// The ranger's circle grows by fp5 a strike and its summon at the caster pulls within fp7; each strike
// buffs the allies in the circle (the caster too) with the valued buff, refreshing it after, and leaves a
// burst and an untinted effect scaled by the base radius.
TEST_F(PullingSummonsTest, RangerCircleGrowsAndBuffsAllies) {
    const Entity caster = PullingCaster();
    const Entity farEnemy = Target(kAt + float2(2.3f, 0.0f));  // reached by radius 2 only
    const Entity ally = Target<FriendForcesTag>(kAt + float2(0.0f, 1.7f));
    const Entity farAlly = Target<FriendForcesTag>(kAt + float2(0.0f, -2.6f));
    Buff(501);
    Setting(13, T::Ranger_FinalSkill, Ranger(3, 0.5f));
    AbilityInstance instance = Spelling();
    const float timers[] = {0.1f, 0.5f, 1.0f};
    const bool farHit[] = {false, false, true};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        Frame(instance, timers[k]);
        EXPECT_EQ(Records<DamageEvent>().size(), farHit[k] ? 1u : 0u);
        EXPECT_EQ(Buffs(ally).size(), k >= 1 ? 1u : 0u) << "radius 1.5 reaches it from the second strike";
        const std::vector<SpawnEffectEvent> effects = Effects();
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].point, kAt);
        EXPECT_EQ(effects[0].eulerAngle, 0.0f);
        EXPECT_EQ(effects[0].scaleOffset, Ecs::Math::float4(1.0f, 1.0f, 0.0f, 0.0f));
        EXPECT_EQ(effects[0].color.w, 0.0f);
        EXPECT_EQ(int(m_battle.All<BurstLinkageTag>().size()), k + 1);
    }
    EXPECT_TRUE(instance.finishAbility);
    EXPECT_LT(m_battle.Life(farEnemy), 100.0f);
    EXPECT_TRUE(Buffs(farAlly).empty());
    for (const Entity e : {caster, ally}) {
        const std::vector<BuffInstance> buffs = Buffs(e);
        ASSERT_EQ(buffs.size(), 1u);
        EXPECT_EQ(buffs[0].settingRef->id, 501);
        EXPECT_FLOAT_EQ(buffs[0].effectValue.effectRate, 0.3f);
        EXPECT_FLOAT_EQ(buffs[0].effectValue.elementRate, 0.2f);
        EXPECT_EQ(buffs[0].elementType, 1);
        EXPECT_FLOAT_EQ(buffs[0].property.attackDamage, 10.0f);
        EXPECT_EQ(buffs[0].buffSrc, caster);
    }
    const std::vector<Entity> summons = Summons();
    ASSERT_EQ(summons.size(), 1u);
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(summons[0]).Value.xy(), kAt);
    const DurativeAttractComp pull = m_battle.Get<DurativeAttractComp>(summons[0]);
    EXPECT_TRUE(pull.effectShape.isCircle);
    EXPECT_EQ(pull.effectShape.float2Params.x, 3.0f);
    EXPECT_EQ(pull.speed, 2.5f);
}

}  // namespace

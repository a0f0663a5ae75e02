#include "battle/abilities/Decoys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "tests/battle/abilities/StoredEntityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;

constexpr float2 kDemon{0.0f, -6.0f};

// Goats (template 61) of life 10 at 1.5 ahead of `goats` allies, a landing blast (1, 0, 0) in radius 2
// pushing at up to 4, an aura of buff 801; explosions (1, 0, 0) in radius 1.5 with effect 5.
AbilityLevelParams Goat(int goats) {
    return {{0.0f, 1.0f, 0.0f, 2.0f, 4.0f, 1.5f, 10.0f, 1.0f, 0.0f, 1.5f}, {801, goats}, {61, 5}, {}};
}
// `decoys` decoys (template 61) of life 10 within `farthest`, armed after 1 s, landing (0, 1, 1) in
// radius 1, exploding (0, 1, 1) in radius 1.5 with effect 5.
AbilityLevelParams Ship(int decoys, float farthest) {
    return {{farthest, 10.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.5f}, {decoys}, {61, 5}, {}};
}

// A caster whose summons live half again as long, twice over for decoys.
class DecoyTest : public StoredEntityHarness {
protected:
    Entity DecoyCaster() {
        const Entity caster = StoringCaster(kDemon);
        PropertyComp property = m_battle.Get<PropertyComp>(caster);
        property.finalProperty.summonDurationPower = 0.5f;
        property.finalProperty.dodgeRate = 0.3f;
        m_battle.Em().SetComponent(caster, property);
        return caster;
    }
    std::vector<Entity> Decoys() {
        std::vector<Entity> decoys;
        for (const StorageData& entry : Mine())
            decoys.push_back(entry.entity);
        return decoys;
    }
    void ExpectDecoy(Entity decoy) {
        const PropertyComp property = m_battle.Get<PropertyComp>(decoy);
        EXPECT_EQ(property.finalProperty.damageResist, 99999.0f);
        EXPECT_EQ(property.finalProperty.dodgeRate, 0.0f);
        EXPECT_EQ(property.finalProperty.attackDamage, 10.0f);
        EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(decoy).duration, 22.5f) << "10 × 1.5 × 1.5";
        EXPECT_EQ(m_battle.Get<OwnerComp>(decoy).owner, m_caster);
        EXPECT_EQ(m_battle.Get<IdentityComp>(decoy).prefabId, 61);
    }
    // A frame of 0.125 s in which the decoy was hit as `hits` say.
    void HitFrame(const std::vector<DamageEvent>& hits) {
        Bundle();
        for (const DamageEvent& hit : hits)
            m_data.allDamageBuffer.Add({hit});
        AbilityInstance idle;
        Update(idle, 0.125f);
        Play();
    }
    DamageEvent Hit(Entity decoy, bool crit, EFromType from = EFromType::Ability, int32_t id = 2) {
        DamageEvent hit;
        hit.victim = decoy;
        hit.isCrit = crit;
        hit.srcData = SourceData{uint8_t(from), id, 0};
        return hit;
    }
};

// One goat per ally from the end of the table, never the caster, fp5 ahead of the ally along its heading,
// with its countdown and its aura; the cast finishes at once.
TEST_F(DecoyTest, GoatsStandBeforeTheLastAllies) {
    DecoyCaster();
    Target<FriendForcesTag>(kDemon + float2(-6.0f, 0.0f));  // one ally too many
    Target<FriendForcesTag>(kDemon + float2(0.0f, 6.0f));
    const Entity third = Target<FriendForcesTag>(kDemon + float2(6.0f, 0.0f));
    m_battle.Em().SetComponent(third, EulerAngle2D{90.0f});
    Setting(45, T::GoatDemon_FinalSkill, Goat(2));
    AbilityInstance instance = Spelling();
    Frame(instance, 0.1f);
    EXPECT_TRUE(instance.finishAbility);
    const std::vector<Entity> goats = Decoys();
    ASSERT_EQ(goats.size(), 2u);
    const float2 before[] = {kDemon + float2(4.5f, 0.0f), kDemon + float2(0.0f, 7.5f)};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Entity goat = goats[i];
        ExpectDecoy(goat);
        const float2 at = m_battle.Get<Ecs::Translation>(goat).Value.xy();
        EXPECT_NEAR(at.x, before[i].x, 1e-5f);
        EXPECT_NEAR(at.y, before[i].y, 1e-5f);
        const auto floats = m_battle.Em().GetBuffer<FloatDataBuffer>(goat);
        ASSERT_EQ(floats.Length(), 1);
        EXPECT_EQ(floats[0].floatData.value, 0.0f);
        EXPECT_TRUE(floats[0].floatData.srcData.EqualTo(Source(m_setting.Value())));
        const auto actions = m_battle.Em().GetBuffer<DurativeActionBuffer>(goat);
        ASSERT_EQ(actions.Length(), 1);
        const DurativeActionData aura = actions[0].durativeActionData;
        EXPECT_FALSE(aura.once);
        EXPECT_EQ(aura.interval, 0.2f);
        EXPECT_EQ(aura.actionData.targetType, uint8_t(ActionData::ETargetType::Enemy));
        EXPECT_EQ(aura.actionData.buffId, 801);
        EXPECT_EQ(aura.actionData.effectShape.float2Params.x, 2.0f);
    }
}

struct DecoyPushCase {
    const char* name;
    float2 offset;  // of the enemy from the ally
    float2 velocity;
};

void PrintTo(const DecoyPushCase& c, std::ostream* os) {
    *os << c.name;
}

class GoatPushTest : public DecoyTest, public ::testing::WithParamInterface<DecoyPushCase> {};

// The landing blast round the ally pushes each enemy out from it at fp4 × (1 − d² / fp3²), never below a
// tenth of fp4; one standing on the ally goes along +x.
TEST_P(GoatPushTest, PushesEnemiesAwayFromTheAlly) {
    const DecoyPushCase& c = GetParam();
    DecoyCaster();
    const float2 ally = kDemon + float2(0.0f, 5.0f);
    Target<FriendForcesTag>(ally);
    const Entity enemy = Target(ally + c.offset);
    Setting(45, T::GoatDemon_FinalSkill, Goat(1));
    AbilityInstance instance = Spelling();
    Frame(instance, 0.1f);
    EXPECT_LT(m_battle.Life(enemy), 100.0f);
    const float2 v = m_battle.Get<MovementComp>(enemy).velocity;
    EXPECT_NEAR(v.x, c.velocity.x, 1e-5f);
    EXPECT_NEAR(v.y, c.velocity.y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Decoys, GoatPushTest,
                         ::testing::Values(DecoyPushCase{"OnTheAlly", {0.0f, 0.0f}, {4.0f, 0.0f}},
                                           DecoyPushCase{"HalfWay", {0.0f, 1.0f}, {0.0f, 3.0f}},
                                           DecoyPushCase{"AtTheRim", {-2.0f, 0.0f}, {-0.4f, 0.0f}},
                                           DecoyPushCase{"BeyondTheRim", {0.0f, -2.3f}, {0.0f, -0.4f}}),
                         [](const ::testing::TestParamInfo<DecoyPushCase>& info) { return info.param.name; });

// A critical hit (not from a linkage effect) explodes a goat at once, two in a frame once; then it rests
// half a second of frame time before the next.
TEST_F(DecoyTest, ACriticalHitExplodesAGoatAtMostEveryHalfSecond) {
    DecoyCaster();
    Target<FriendForcesTag>(kDemon + float2(0.0f, 5.0f));
    Setting(45, T::GoatDemon_FinalSkill, Goat(1));
    AbilityInstance instance = Spelling();
    Frame(instance, 0.1f);
    const Entity goat = Decoys()[0];
    const float2 at = m_battle.Get<Ecs::Translation>(goat).Value.xy();
    const Entity near = Target(at + float2(1.5f, 0.0f));
    const int bursts = Count<BurstLinkageTag>();

    const struct {
        const char* name;
        std::vector<DamageEvent> hits;
        bool explodes;
    } frames[] = {
        {"a plain hit", {Hit(goat, false)}, false},
        {"a linkage crit", {Hit(goat, true, EFromType::Linkage)}, false},
        {"a crit on another", {Hit(near, true)}, false},
        {"two crits", {Hit(goat, true), Hit(goat, true)}, true},
        {"resting 0.375", {Hit(goat, true)}, false},
        {"resting 0.25", {Hit(goat, true)}, false},
        {"resting 0.125", {Hit(goat, true)}, false},
        {"rested half a second", {Hit(goat, true)}, true},
    };
    int explosions = 0;
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.name);
        const float before = m_battle.Life(near);
        HitFrame(frame.hits);
        explosions += frame.explodes ? 1 : 0;
        EXPECT_EQ(m_battle.Life(near) < before, frame.explodes);
        EXPECT_EQ(Count<BurstLinkageTag>() - bursts, explosions);
        if (frame.explodes) {
            const std::vector<SpawnEffectEvent> effects = Effects();
            ASSERT_EQ(effects.size(), 1u);
            EXPECT_EQ(effects[0].id, 5);
            EXPECT_EQ(effects[0].point, at);
            EXPECT_FLOAT_EQ(m_battle.Em().GetBuffer<FloatDataBuffer>(goat)[0].floatData.value, 0.5f);
        }
    }
}

struct ScatterCase {
    const char* name;
    float farthest;
};

void PrintTo(const ScatterCase& c, std::ostream* os) {
    *os << c.name;
}

class ShipmasterScatterTest : public DecoyTest, public ::testing::WithParamInterface<ScatterCase> {};

// Each decoy lands at (fp0 − 0.1) × b + 0.1 from the caster in the direction a × 2π, two draws apiece;
// the cast finishes at once.
TEST_P(ShipmasterScatterTest, ScattersDecoysRoundTheCaster) {
    DecoyCaster();
    Setting(67, T::Shipmaster_FinalSkill, Ship(3, GetParam().farthest));
    AbilityInstance instance = Spelling();
    Frame(instance, 0.1f, 21);
    EXPECT_TRUE(instance.finishAbility);
    const std::vector<Entity> decoys = Decoys();
    ASSERT_EQ(decoys.size(), 3u);
    Ecs::Math::Random random(21);
    for (const Entity decoy : decoys) {
        const float a = random.NextFloat();
        const float b = random.NextFloat();
        const float theta = a * 3.1415927f * 2.0f;
        const float r = (GetParam().farthest - 0.1f) * b + 0.1f;
        const float2 at = m_battle.Get<Ecs::Translation>(decoy).Value.xy();
        EXPECT_NEAR(at.x, kDemon.x + r * std::cos(theta), 1e-5f);
        EXPECT_NEAR(at.y, kDemon.y + r * std::sin(theta), 1e-5f);
        ExpectDecoy(decoy);
    }
}

INSTANTIATE_TEST_SUITE_P(Decoys, ShipmasterScatterTest,
                         ::testing::Values(ScatterCase{"WithinTwo", 2.0f},
                                           ScatterCase{"BelowTheLeast", 0.05f}),
                         [](const ::testing::TestParamInfo<ScatterCase>& info) { return info.param.name; });

// An armed decoy explodes once when struck by anything but a linkage effect or its own ability, and is
// then let go; before it is armed a hit does nothing, and does not count later.
TEST_F(DecoyTest, AnArmedDecoyExplodesWhenStruck) {
    DecoyCaster();
    Setting(67, T::Shipmaster_FinalSkill, Ship(1, 0.1f));
    AbilityInstance instance = Spelling();
    Frame(instance, 0.1f);
    const Entity decoy = Decoys()[0];
    const float2 at = m_battle.Get<Ecs::Translation>(decoy).Value.xy();
    const Entity near = Target(at + float2(1.5f, 0.0f));
    const int bursts = Count<BurstLinkageTag>();
    const auto age = [&](float timer) {
        SummonData summon = m_battle.Get<SummonData>(decoy);
        summon.timer = timer;
        m_battle.Em().SetComponent(decoy, summon);
    };
    age(0.9f);
    HitFrame({Hit(decoy, false)});
    age(1.0f);
    HitFrame({Hit(decoy, false, EFromType::Linkage)});
    HitFrame({Hit(decoy, false, EFromType::Ability, 67)});
    HitFrame({});
    EXPECT_EQ(Count<BurstLinkageTag>(), bursts);
    EXPECT_FLOAT_EQ(m_battle.Life(near), 100.0f);
    EXPECT_FALSE(m_battle.Get<SummonData>(decoy).waitForDestroy);

    HitFrame({Hit(decoy, false), Hit(decoy, true)});
    EXPECT_EQ(Count<BurstLinkageTag>(), bursts + 1);
    EXPECT_LT(m_battle.Life(near), 100.0f);
    EXPECT_TRUE(m_battle.Get<SummonData>(decoy).waitForDestroy);
}

}  // namespace

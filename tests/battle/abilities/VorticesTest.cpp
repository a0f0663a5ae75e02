/*
 * Casts the rock warrior's final skill in an entity harness: two vortices rise beside the aim, one
 * boulder leaves as the cast ends, and a curve then sets the boulder's speed. The caster's storage
 * tells the two apart by index, 0 for a vortex and 1 for a boulder. Order matters: the setting
 * exists before the instance is made, the boulder appears in the frame that finishes the cast, and
 * EndCast takes the vortices afterwards. Boulders outlive their cast, so the steering tests
 * rewrite a boulder's SummonData between frames to choose its age.
 */
#include "battle/abilities/Vortices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "tests/battle/abilities/StoredEntityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;

// Off the origin on purpose for the position checks: a spawn point computed without the caster's
// own position would miss them.
constexpr float2 kRock{0.0f, -6.0f};

// Vortices (template 61) of radius 1 striking (1, 0.5, 0) with buff 501 every 0.5 s over a cast of 3 s;
// a boulder (template 61) of life 2, radius 0.7, top speed 4, striking (2, 1, 0), on curve `curve`.
AbilityLevelParams Rock(int32_t curve) {
    // Only the curve id varies. The last float, 4, is what a curve sample is multiplied by, so a
    // sample of 0.5 means a speed of 2.
    return {{0.0f, 1.0f, 0.5f, 1.0f, 0.5f, 3.0f, 2.0f, 1.0f, 2.0f, 0.7f, 4.0f}, {501, curve}, {61, 61}, {}};
}

// A rock warrior whose summons live half again as long.
class VorticesTest : public StoredEntityHarness {
protected:
    // The property component is copied, edited and written back, because changing the local copy
    // alone would not reach the entity. A power of 0.5 multiplies a summon's life by 1.5: 3 s
    // vortices last 4.5 s and the 2 s boulder lasts 3 s.
    VorticesTest() {
        const Entity caster = StoringCaster(kRock);
        PropertyComp property = m_battle.Get<PropertyComp>(caster);
        property.finalProperty.summonDurationPower = 0.5f;
        m_battle.Em().SetComponent(caster, property);
        // The middle sample is met at half of a boulder's life and the last at its end. No other
        // curve is added here, so id 9 finds none.
        AddCurve(1, {1.0f, 0.5f, 0.0f});
    }
    // Keeps the storage order, which the position checks rely on to pair each vortex with its
    // side. The result is a snapshot that still names the entities after they are gone.
    std::vector<Entity> StoredWith(int index) {
        std::vector<Entity> found;
        for (const StorageData& entry : Mine())
            if (entry.srcData.index == index)
                found.push_back(entry.entity);
        return found;
    }
    // Uses EXPECT because ASSERT macros need a function returning void. With any other number of
    // actions the caller gets a default one, so nothing is read past the buffer's end.
    DurativeActionData OnlyAction(Entity summon) {
        const auto actions = m_battle.Em().GetBuffer<DurativeActionBuffer>(summon);
        EXPECT_EQ(actions.Length(), 1);
        return actions.Length() == 1 ? actions[0].durativeActionData : DurativeActionData{};
    }
    // A cast aimed straight up, run to its end.
    Entity CastToTheBoulder(AbilityInstance& instance) {
        // Replaces whatever an earlier cast left in the instance. The first frame raises the
        // vortices and the second reaches the cast length of 3 s; ending the cast is left to the
        // caller.
        instance = Spelling();
        instance.aimPos = kRock + float2(0.0f, 5.0f);
        Frame(instance, 0.1f);
        Frame(instance, 3.0f);
        EXPECT_TRUE(instance.finishAbility);
        const std::vector<Entity> boulders = StoredWith(1);
        EXPECT_EQ(boulders.size(), 1u);
        return boulders.empty() ? Entity() : boulders[0];
    }
};

// Aimed straight up, the vortices stand 1.5 away at 40 degrees right, then left, of the aim, each a
// summon of the caster striking and pulling enemies within its radius every interval for the cast.
TEST_F(VorticesTest, RaisesTwoVorticesEitherSideOfTheAim) {
    Setting(51, T::RockWarrior_FinalSkill, Rock(1));
    AbilityInstance instance = Spelling();
    instance.aimPos = kRock + float2(0.0f, 5.0f);
    Frame(instance, 0.1f);
    EXPECT_FALSE(instance.finishAbility);
    const std::vector<Entity> vortices = StoredWith(0);
    ASSERT_EQ(vortices.size(), 2u);
    ASSERT_EQ(Summons().size(), 2u);
    // 1.5 × sin 40° = 0.964 sideways and 1.5 × cos 40° = 1.149 along the aim; the right-hand
    // vortex is stored first.
    const float2 offsets[] = {{0.964f, 1.149f}, {-0.964f, 1.149f}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Entity vortex = vortices[i];
        const float2 at = m_battle.Get<Ecs::Translation>(vortex).Value.xy();
        EXPECT_NEAR(at.x, kRock.x + offsets[i].x, 1e-3f);
        EXPECT_NEAR(at.y, kRock.y + offsets[i].y, 1e-3f);
        EXPECT_EQ(m_battle.Get<OwnerComp>(vortex).owner, m_caster);
        EXPECT_EQ(m_battle.Get<IdentityComp>(vortex).prefabId, 61);
        EXPECT_EQ(m_battle.Get<IdentityComp>(vortex).srcData.index, 0);
        EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(vortex).duration, 4.5f);
        const DurativeActionData action = OnlyAction(vortex);
        EXPECT_EQ(action.stopMode, uint8_t(EDurativeStopMode::Resident));
        EXPECT_FALSE(action.once);
        EXPECT_EQ(action.interval, 0.5f);
        EXPECT_EQ(action.chanceToDo, -1.0f);
        EXPECT_EQ(action.srcData.index, 0);
        EXPECT_EQ(action.actionData.targetType, uint8_t(ActionData::ETargetType::Enemy));
        EXPECT_EQ(action.actionData.type, uint8_t(ActionData::EActionType::Damage));
        EXPECT_EQ(action.actionData.effectShape.float2Params.x, 1.0f);
        EXPECT_EQ(action.actionData.effectValue.effectRate, 1.0f);
        EXPECT_EQ(action.actionData.effectValue.elementRate, 0.5f);
        EXPECT_EQ(action.actionData.buffId, 501);
        const DurativeAttractComp pull = m_battle.Get<DurativeAttractComp>(vortex);
        EXPECT_EQ(pull.stopMode, uint8_t(EDurativeStopMode::Resident));
        EXPECT_TRUE(pull.effectShape.isCircle);
        EXPECT_EQ(pull.effectShape.float2Params.x, 1.0f);
        EXPECT_FALSE(pull.isSpiral || pull.isLine || pull.isSlowAttract);
        EXPECT_EQ(pull.speed, 5.0f);
    }
    EXPECT_TRUE(StoredWith(1).empty());
}

// The boulder rolls from the caster along the aim in the finishing frame; the pass after takes the
// vortices and leaves the boulder, which its curve steers from then on.
TEST_F(VorticesTest, LaunchesTheBoulderAsTheCastEnds) {
    Setting(51, T::RockWarrior_FinalSkill, Rock(1));
    AbilityInstance instance = Spelling();
    instance.aimPos = kRock + float2(0.0f, 5.0f);
    Frame(instance, 0.1f);
    const std::vector<Entity> vortices = StoredWith(0);
    // At 2.9 the 3 s cast must still be running with no boulder out, which pins the launch to the
    // end itself.
    Frame(instance, 2.9f);
    EXPECT_FALSE(instance.finishAbility);
    EXPECT_TRUE(StoredWith(1).empty());
    Frame(instance, 3.0f);
    ASSERT_TRUE(instance.finishAbility);
    const std::vector<Entity> boulders = StoredWith(1);
    ASSERT_EQ(boulders.size(), 1u);
    const Entity boulder = boulders[0];
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(boulder).Value.xy(), kRock);
    EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(boulder).Value, 0.0f);
    EXPECT_EQ(m_battle.Get<IdentityComp>(boulder).srcData.index, 1);
    EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(boulder).duration, 3.0f);
    EXPECT_TRUE(m_battle.Em().HasComponent<MannedEntityComp>(boulder));
    EXPECT_TRUE(m_battle.Get<ShapeComp>(boulder).isCircle);
    EXPECT_EQ(m_battle.Get<ShapeComp>(boulder).float2Params.x, 0.7f);
    const DurativeActionData action = OnlyAction(boulder);
    EXPECT_TRUE(action.once);
    EXPECT_EQ(action.interval, 0.05f);
    EXPECT_EQ(action.srcData.index, 1);
    EXPECT_EQ(action.actionData.effectShape.float2Params.x, 0.7f);
    EXPECT_EQ(action.actionData.effectValue.effectRate, 2.0f);
    // Buff 501 belongs to the vortices; the boulder's hit must not carry it.
    EXPECT_EQ(action.actionData.buffId, 0);

    EndCast(instance, false);
    for (const Entity vortex : vortices)
        EXPECT_FALSE(Exists(vortex));
    EXPECT_TRUE(Exists(boulder));
    EXPECT_EQ(StoredWith(1), std::vector<Entity>{boulder});
    // Age 0 reads the first sample, 1, so the speed is 4 × 1 along heading 0, which is +y.
    EXPECT_EQ(m_battle.Get<SimpleMovementComp>(boulder).velocity, float2(0.0f, 4.0f))
        << "steered at its start";
}

// Interrupting at 0.1 s, long before the cast length, must leave neither stored entities nor
// summons behind.
TEST_F(VorticesTest, AnInterruptionTakesTheVorticesAndLaunchesNothing) {
    Setting(51, T::RockWarrior_FinalSkill, Rock(1));
    AbilityInstance instance = Spelling();
    instance.aimPos = kRock + float2(0.0f, 5.0f);
    Frame(instance, 0.1f);
    const std::vector<Entity> vortices = StoredWith(0);
    ASSERT_EQ(vortices.size(), 2u);
    EndCast(instance, true);
    for (const Entity vortex : vortices)
        EXPECT_FALSE(Exists(vortex));
    EXPECT_TRUE(Mine().empty());
    EXPECT_TRUE(Summons().empty());
}

// One age to steer at. Timer and duration overwrite the boulder's own values, so the fixture's
// longer summon life plays no part, and the name becomes part of the test's name.
struct SteerCase {
    const char* name;
    int32_t curve;
    float timer;
    float duration;
    float speed;  // NaN: the velocity is left as it was
};

void PrintTo(const SteerCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds only the parameter to the fixture, which already derives from the test base class.
class BoulderSteeringTest : public VorticesTest, public ::testing::WithParamInterface<SteerCase> {};

// Every update, in any state, sets each boulder's velocity to fp10 × curve(age / life) along its own
// heading; past its life, or without its curve (logged once), a boulder keeps its velocity.
TEST_P(BoulderSteeringTest, FollowsTheCurveOfItsAge) {
    const SteerCase& c = GetParam();
    Setting(51, T::RockWarrior_FinalSkill, Rock(c.curve));
    AbilityInstance instance;
    const Entity boulder = CastToTheBoulder(instance);
    ASSERT_FALSE(boulder.IsNull());
    EndCast(instance, false);
    // Turned to face −x (heading 90) and moving along +y.
    m_battle.Em().SetComponent(boulder, EulerAngle2D{90.0f});
    // The starting velocity differs in direction from the heading, so a velocity that was set can
    // be told from one left alone.
    m_battle.Em().SetComponent(boulder, SimpleMovementComp{true, float2(0.0f, 3.0f)});
    SummonData summon = m_battle.Get<SummonData>(boulder);
    summon.timer = c.timer;
    summon.duration = c.duration;
    m_battle.Em().SetComponent(boulder, summon);
    // Two updates, so that a missing curve would be logged twice if the error were not held to one
    // line.
    Frame(instance, 0.0f);
    Frame(instance, 0.0f);
    const SimpleMovementComp movement = m_battle.Get<SimpleMovementComp>(boulder);
    EXPECT_TRUE(movement.canDecay);
    // NaN never equals itself, so the marker has to be found with isnan.
    if (std::isnan(c.speed)) {
        EXPECT_EQ(movement.velocity, float2(0.0f, 3.0f));
    } else {
        EXPECT_NEAR(movement.velocity.x, -c.speed, 1e-5f);
        EXPECT_NEAR(movement.velocity.y, 0.0f, 1e-5f);
    }
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), c.curve == 1 ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Vortices, BoulderSteeringTest,
                         ::testing::Values(SteerCase{"AtItsStart", 1, 0.0f, 2.0f, 4.0f},
                                           SteerCase{"HalfWay", 1, 1.0f, 2.0f, 2.0f},
                                           SteerCase{"AtItsEnd", 1, 2.0f, 2.0f, 0.0f},
                                           SteerCase{"PastItsLife", 1, 2.1f, 2.0f, std::nanf("")},
                                           SteerCase{"NoLifeReadsTheFirstSample", 1, 0.0f, 0.0f, 4.0f},
                                           SteerCase{"MissingCurve", 9, 0.0f, 2.0f, std::nanf("")}),
                         [](const ::testing::TestParamInfo<SteerCase>& info) { return info.param.name; });

// Boulders of two casts roll on together, each by its own age and heading; the second cast's end takes
// only its own vortices.
TEST_F(VorticesTest, BouldersOfEarlierCastsRollOn) {
    Setting(51, T::RockWarrior_FinalSkill, Rock(1));
    AbilityInstance instance;
    const Entity first = CastToTheBoulder(instance);
    EndCast(instance, false);
    SummonData summon = m_battle.Get<SummonData>(first);
    // This boulder lives 2 × 1.5 = 3 s, so an age of 1.5 s is half way and gives 4 × 0.5 = 2.
    summon.timer = 1.5f;
    m_battle.Em().SetComponent(first, summon);
    instance = Spelling();
    instance.aimPos = kRock + float2(5.0f, 0.0f);
    Frame(instance, 0.1f);
    Frame(instance, 3.0f);
    EndCast(instance, false);
    const std::vector<Entity> boulders = StoredWith(1);
    ASSERT_EQ(boulders.size(), 2u);
    EXPECT_EQ(StoredWith(0).size(), 0u);
    EXPECT_EQ(Summons().size(), 2u);
    EXPECT_EQ(m_battle.Get<SimpleMovementComp>(first).velocity, float2(0.0f, 2.0f));
    // Picks the newer boulder by exclusion, so the check does not depend on storage order.
    const Entity second = boulders[0] == first ? boulders[1] : boulders[0];
    const float2 v = m_battle.Get<SimpleMovementComp>(second).velocity;
    EXPECT_NEAR(v.x, 4.0f, 1e-5f);
    EXPECT_NEAR(v.y, 0.0f, 1e-5f);
}

}  // namespace

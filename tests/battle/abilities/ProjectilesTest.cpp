/*
 * Casts abilities that launch a flying mover and checks both the entity they spawn and what it
 * does in flight. The fixture places a caster and registers a mover template. Each test then
 * stores a setting, plays one casting frame and reads the spawned entity's components and contact
 * actions. Most tests stop at that launch state, while the last steps the battle's systems until
 * the mover is gone and counts damage events per target. Tests that cast repeatedly destroy the
 * mover in between, because OnlySpawned expects exactly one.
 */
#include "battle/abilities/Projectiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/combat/DurativeSystem.h"
#include "battle/combat/SummonSystem.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/MovementSystem.h"
#include "tests/battle/abilities/ProjectileHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;
using ActionTarget = ActionData::ETargetType;
using ActionKind = ActionData::EActionType;

// Serves as the template's key, as the id in the settings and as the prefabId expected on the
// mover. The missing-template test needs key 41 to stay free and looks for the literal "template
// 41" in the log, so changing this value means changing that string too.
constexpr int32_t kMoverKey = 40;
constexpr int32_t kMageBuff = 101;

// Movers of template 40 from a Water caster at (0, -6) whose summons last half as long again; the systems
// fly them, run their contact actions and end them.
class ProjectilesTest
    : public ProjectileHarnessOf<SummonSystem, DurativeSystem, PhysicsSystemGroup, MovementSystem> {
protected:
    // Side marks the caster and the template alike. The mover gets its side from the template, so
    // the two have to be given the same tag here for the shot to belong to its caster.
    template <class Side = FriendForcesTag>
    Entity Shooter(float summonDurationPower) {
        const Entity shooter = Caster<Side>({0.0f, -6.0f});
        // This is a local copy, so the changed power reaches the caster only through the
        // SetComponent below, and that has to happen before the cast that reads it.
        PropertyComp property = m_battle.Get<PropertyComp>(shooter);
        property.finalProperty.summonDurationPower = summonDurationPower;
        m_battle.Em().SetComponent(shooter, property);
        MoverTemplate<Side>(kMoverKey);
        return shooter;
    }
};

// Distinct numbers at every index, so that a member reading another member's index shows.
const std::vector<float> kMoverFp{0.7f, 0.8f, 0.9f, 1.5f, 2.5f, 3.5f, 4.5f};

// One launch and the values expected from its fp list. Circle members read radius, speed and life
// from fp3, fp4 and fp5. Rectangle members read full width, full height, speed and life from fp3
// to fp6, so their speed and life sit one index later.
struct MoverCase {
    const char* name;
    T type;
    std::vector<float> fp;
    bool circle;
    // With kMoverFp a circle gives {1.5, 0}, the second number staying zero. A rectangle halves
    // both sizes: 1.5 by 2.5 becomes {0.75, 1.25}.
    float2 shape;  // radius, or half width and half height
    float speed, life;
    bool destroyOnHit;
    // Concerns the colour alone: an untinted mover's damage still carries the caster's element.
    bool tinted;
    float2 aimPos;
    // The unit vector from the caster at (0, -6) to aimPos, written out by hand, so a new aimPos
    // needs a matching d.
    float2 d;
};

class AMoverTest : public ProjectilesTest, public ::testing::WithParamInterface<MoverCase> {};

// Spawned 0.1 along d (along +x for an aim at the caster) heading along d, at the member's speed for
// life × 1.5, with the standard contact damage; tinted members in the caster's Water, the others in
// the template's colour; the side is the template's.
TEST_P(AMoverTest, SpawnsAlongTheAimWithItsContactRecord) {
    const MoverCase& c = GetParam();
    const Entity shooter = Shooter(0.5f);
    // Every case gets the buff id, although only the SpriteMage is expected to use it; the others
    // must leave it out of their single action.
    const AbilitySetting& setting = Setting(77, c.type, {c.fp, {kMageBuff}, {kMoverKey}, {}});
    const AbilityInstance instance = Cast(c.aimPos);
    EXPECT_TRUE(instance.finishAbility);
    EXPECT_EQ(instance.state, uint8_t(AbilityInstance::State::Idle));
    // Cast seeds the generator with 7 by default, so an equal generator afterwards shows that the
    // launch consumed nothing. A stray draw would shift the results of whatever draws next in the
    // frame.
    EXPECT_EQ(m_data.random, Ecs::Math::Random(7)) << "no draw";
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 0u);
    const Entity mover = OnlySpawned();
    const float2 d = c.d;
    // For the up-right aim, d is (0.6, 0.8), so the mover starts at (0.06, -5.92).
    EXPECT_NEAR(Where(mover).x, 0.1f * d.x, 1e-6f);
    EXPECT_NEAR(Where(mover).y, -6.0f + 0.1f * d.y, 1e-6f);
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(mover).Value.z, 0.0f);
    // VectorToRadians gives radians and EulerAngle2D holds degrees, hence the factor. The
    // template's own angle of 33 must be overwritten.
    EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(mover).Value, ECSUtility::VectorToRadians(d) * 57.29578f);
    const SimpleMovementComp movement = m_battle.Get<SimpleMovementComp>(mover);
    // The template has canDecay set and no velocity. The launch may replace the velocity but must
    // keep this flag, so writing a fresh SimpleMovementComp would fail here.
    EXPECT_TRUE(movement.canDecay) << "the template's";
    EXPECT_FLOAT_EQ(movement.velocity.x, c.speed * d.x);
    EXPECT_FLOAT_EQ(movement.velocity.y, c.speed * d.y);
    const SummonData summon = m_battle.Get<SummonData>(mover);
    // The power of 0.5 lengthens life by half: 3.5 becomes 5.25 for the circles and 4.5 becomes
    // 6.75 for the rectangles.
    EXPECT_FLOAT_EQ(summon.duration, c.life * 1.5f);
    EXPECT_EQ(summon.destroyOnHit, c.destroyOnHit);
    EXPECT_FALSE(summon.destroyOnFixHitEnd);
    EXPECT_EQ(summon.timer, 0.0f);
    EXPECT_EQ(m_battle.Get<OwnerComp>(mover).owner, shooter);
    EXPECT_EQ(m_battle.Get<IdentityComp>(mover).prefabId, kMoverKey);
    EXPECT_EQ(m_battle.Get<IdentityComp>(mover).srcData.id, setting.id);
    EXPECT_TRUE(m_battle.Em().HasComponent<FriendForcesTag>(mover));
    const Ecs::Math::float4 colour = m_battle.Get<Ecs::MaterialColor>(mover).Value;
    EXPECT_EQ(colour, c.tinted ? Ecs::Math::float4(0.0f, 0.5f, 1.0f, 1.0f) : kTemplateColour);
    const std::vector<DurativeActionData> actions = Actions(mover);
    // An assertion that stops the test, since the lines below index the actions. The damage action
    // has to come first and the SpriteMage's buff second.
    ASSERT_EQ(actions.size(), c.type == T::SpriteMage_BasicAttack ? 2u : 1u);
    const ActionData& hit = actions[0].actionData;
    ExpectContactSettings(actions[0], setting.id);
    EXPECT_EQ(hit.targetType, uint8_t(ActionTarget::Enemy));
    EXPECT_EQ(hit.type, uint8_t(ActionKind::Damage));
    EXPECT_EQ(hit.effectShape.isCircle, c.circle);
    EXPECT_EQ(hit.effectShape.float2Params, c.shape);
    EXPECT_EQ(hit.elementType, 1);
    // The arguments run fp1, fp2, fp0, so the list's first number lands in abilityRatio: 0.8, 0.9,
    // 0.7.
    ExpectEffectValue(hit.effectValue, EffectValue(c.fp[1], c.fp[2], c.fp[0]));
    EXPECT_EQ(hit.buffId, 0);
    if (c.type == T::SpriteMage_BasicAttack) {
        const ActionData& buff = actions[1].actionData;
        // fp6, 0.3 in this case, is the chance of applying the buff. The damage action keeps the
        // default of -1 that ExpectContactSettings assumes.
        ExpectContactSettings(actions[1], setting.id, c.fp[6]);
        EXPECT_EQ(buff.targetType, uint8_t(ActionTarget::Enemy));
        EXPECT_EQ(buff.type, uint8_t(ActionKind::Buff));
        EXPECT_EQ(buff.buffId, kMageBuff);
        EXPECT_EQ(buff.effectShape.float2Params, c.shape);
        EXPECT_EQ(buff.elementType, 0);
        ExpectEffectValue(buff.effectValue, EffectValue());
    }
}

const float2 kMoverAlongX{1.0f, 0.0f};
// Aiming at the caster's own position leaves a zero vector with no direction to normalise, which
// is why these cases expect the fallback along +x.
const float2 kMoverAtCaster{0.0f, -6.0f};
const float2 kMoverUpRight{3.0f, -2.0f};  // (3, 4) from the caster
const float2 kMoverUpRightD{0.6f, 0.8f};
// Differs from kMoverFp only in fp6, which the SpriteMage reads as a chance and not as a life.
const std::vector<float> kMageFp{0.7f, 0.8f, 0.9f, 1.5f, 2.5f, 3.5f, 0.3f};

// Both aims are spread over both shapes, so the fallback direction and the slanted one are each
// tried with circles and rectangles. Preacher and Marksman alone end on their first hit, and
// LightHerald alone keeps the template's colour.
INSTANTIATE_TEST_SUITE_P(Cases, AMoverTest,
                         ::testing::Values(MoverCase{"YoYoWolf",
                                                     T::YoYoWolf_BasicAttack,
                                                     kMoverFp,
                                                     true,
                                                     {1.5f, 0.0f},
                                                     2.5f,
                                                     3.5f,
                                                     false,
                                                     true,
                                                     kMoverAtCaster,
                                                     kMoverAlongX},
                                           MoverCase{"Preacher",
                                                     T::Preacher_BasicAttack,
                                                     kMoverFp,
                                                     true,
                                                     {1.5f, 0.0f},
                                                     2.5f,
                                                     3.5f,
                                                     true,
                                                     true,
                                                     kMoverUpRight,
                                                     kMoverUpRightD},
                                           MoverCase{"Marksman",
                                                     T::Marksman_BasicAttack,
                                                     kMoverFp,
                                                     false,
                                                     {0.75f, 1.25f},
                                                     3.5f,
                                                     4.5f,
                                                     true,
                                                     true,
                                                     kMoverAtCaster,
                                                     kMoverAlongX},
                                           MoverCase{"Featherwit",
                                                     T::Featherwit_BasicAttack,
                                                     kMoverFp,
                                                     false,
                                                     {0.75f, 1.25f},
                                                     3.5f,
                                                     4.5f,
                                                     false,
                                                     true,
                                                     kMoverUpRight,
                                                     kMoverUpRightD},
                                           MoverCase{"SpritePrincess",
                                                     T::SpritePrincess_BasicAttack,
                                                     kMoverFp,
                                                     false,
                                                     {0.75f, 1.25f},
                                                     3.5f,
                                                     4.5f,
                                                     false,
                                                     true,
                                                     kMoverAtCaster,
                                                     kMoverAlongX},
                                           MoverCase{"LightHerald",
                                                     T::LightHerald_BasicAttack,
                                                     kMoverFp,
                                                     false,
                                                     {0.75f, 1.25f},
                                                     3.5f,
                                                     4.5f,
                                                     false,
                                                     false,
                                                     kMoverUpRight,
                                                     kMoverUpRightD},
                                           MoverCase{"SpriteMage",
                                                     T::SpriteMage_BasicAttack,
                                                     kMageFp,
                                                     true,
                                                     {1.5f, 0.0f},
                                                     2.5f,
                                                     3.5f,
                                                     false,
                                                     true,
                                                     kMoverUpRight,
                                                     kMoverUpRightD}),
                         [](const auto& info) { return std::string(info.param.name); });

// The draw comes first and once per cast; the shot ends on its first hit exactly when it is above fp6.
TEST_F(ProjectilesTest, ANinjaShotEndsOnItsFirstHitWhenItsDrawExceedsFp6) {
    // Repeats the cast's draw from the same default seed, so the thresholds below can be placed
    // exactly around it. Changing the seed in Cast without changing it here would break the cases.
    const float draw = Ecs::Math::Random(7).NextFloat();
    Ecs::Math::Random once(7);
    once.NextFloat();
    const struct {
        float fp6;
        // The case with fp6 equal to the draw pins the comparison as strictly greater: equality
        // lets the shot pass on. The values 1.0 and -0.5 pin the two extremes, never ending on a
        // hit and ending on the first one.
        bool destroyOnHit;
    } cases[] = {{draw - 0.01f, true}, {draw, false}, {draw + 0.01f, false}, {1.0f, false}, {-0.5f, true}};
    Shooter(0.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fp6 " << c.fp6);
        Setting(24, T::Ninja_BasicAttack, {{0.7f, 0.8f, 0.9f, 1.5f, 2.5f, 3.5f, c.fp6}, {}, {kMoverKey}, {}});
        Cast(kMoverUpRight);
        // Exactly one draw was taken, whatever the outcome of the comparison.
        EXPECT_EQ(m_data.random, once);
        const Entity mover = OnlySpawned();
        EXPECT_EQ(m_battle.Get<SummonData>(mover).destroyOnHit, c.destroyOnHit);
        EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(mover).Value, kTemplateColour);
        EXPECT_FLOAT_EQ(m_battle.Get<SimpleMovementComp>(mover).velocity.y, 2.5f * 0.8f);
        m_battle.Em().DestroyEntity(mover);
    }
}

// The wave hurts the opponents with (fp0, 0, 0) and heals its own side with (fp1, 0, 0, maxLifeRate fp2);
// an enemy caster's wave takes the enemy side from its template.
TEST_F(ProjectilesTest, AHealWaveHurtsOpponentsAndHealsFriends) {
    // An enemy caster, so that the side tag on the mover can be told from the fixture's default
    // friend side.
    Shooter<EnemyForcesTag>(0.0f);
    const AbilitySetting& setting = Setting(1014, T::Monster_HealWave, {kMoverFp, {}, {kMoverKey}, {}});
    EXPECT_TRUE(Cast(kMoverAtCaster).finishAbility);
    const Entity mover = OnlySpawned();
    EXPECT_TRUE(m_battle.Em().HasComponent<EnemyForcesTag>(mover));
    EXPECT_FALSE(m_battle.Em().HasComponent<FriendForcesTag>(mover));
    EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(mover).Value, kTemplateColour);
    EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(mover).duration, 3.5f);
    EXPECT_FALSE(m_battle.Get<SummonData>(mover).destroyOnHit);
    const std::vector<DurativeActionData> actions = Actions(mover);
    ASSERT_EQ(actions.size(), 2u);
    const struct {
        ActionTarget target;
        ActionKind kind;
        // Here fp0 is the damage rate itself, unlike the basic attacks, where it is the
        // abilityRatio. The heal takes fp1 as its rate and fp2 as its share of maximum life.
        EffectValue value;
    } expected[] = {{ActionTarget::Enemy, ActionKind::Damage, EffectValue(0.7f, 0.0f, 0.0f)},
                    {ActionTarget::Friend, ActionKind::Heal, EffectValue(0.8f, 0.0f, 0.0f, 0.9f)}};
    for (size_t i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectContactSettings(actions[i], setting.id);
        EXPECT_EQ(actions[i].actionData.targetType, uint8_t(expected[i].target));
        EXPECT_EQ(actions[i].actionData.type, uint8_t(expected[i].kind));
        EXPECT_EQ(actions[i].actionData.effectShape.float2Params, float2(1.5f, 0.0f));
        EXPECT_EQ(actions[i].actionData.elementType, 1);
        ExpectEffectValue(actions[i].actionData.effectValue, expected[i].value);
    }
}

// By the frame's rules: an element without a colour leaves the template's colour and keeps the contact
// action, a missing template spawns nothing; both casts finish, each fault logged once. Outside Spelling
// nothing happens.
TEST_F(ProjectilesTest, FaultsLeaveTheColourOrTheMoverAndTheCastStillFinishes) {
    Shooter(0.0f);
    // One rectangle and one circle member, both tinted, so both have to look up a colour for the
    // element.
    for (const T type : {T::Marksman_BasicAttack, T::YoYoWolf_BasicAttack}) {
        SCOPED_TRACE(int(type));
        Setting(9, type, {kMoverFp, {}, {kMoverKey}, {}});
        Frame();
        AbilityInstance instance = Spelling();
        // Changes the property handed to the ability, after the instance is set up and before
        // Update reads it.
        m_property.finalProperty.elementType = 0;
        Update(instance);
        Play();
        EXPECT_TRUE(instance.finishAbility);
        const Entity mover = OnlySpawned();
        EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(mover).Value, kTemplateColour);
        EXPECT_EQ(Actions(mover).size(), 1u);
        m_battle.Em().DestroyEntity(mover);
    }
    // Two casts met the same fault, yet one entry is logged: a repeat of the same message adds
    // nothing, even from another ability type.
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(m_log->Contains("未知参数: 0"));

    // Key 41 is not in the template map, so the launch has nothing to instantiate, but the cast
    // must still finish or the caster would stay stuck in it.
    Setting(9, T::Marksman_BasicAttack, {kMoverFp, {}, {kMoverKey + 1}, {}});
    EXPECT_TRUE(Cast(kMoverAtCaster).finishAbility);
    EXPECT_TRUE(Spawned().empty());
    EXPECT_TRUE(m_log->Contains("template 41"));

    // The valid template is put back first, so that the missing spawn below can only come from the
    // instance's state. The default instance was not set up by Spelling() and must be left
    // unfinished.
    Setting(9, T::Marksman_BasicAttack, {kMoverFp, {}, {kMoverKey}, {}});
    Frame();
    AbilityInstance idle;
    Update(idle);
    Play();
    EXPECT_TRUE(Spawned().empty());
    EXPECT_FALSE(idle.finishAbility);
}

// Frame by frame through the systems: a shot ended by its first hit reaches the first enemy on its line
// only; one that passes through reaches both, each once; the long thin rectangle, turned along the flight,
// never reaches the unit 0.9 beside the line.
TEST_F(ProjectilesTest, AShotEndedByItsFirstHitStopsThereAndAPassingOneHitsEachOnce) {
    for (const T type : {T::Marksman_BasicAttack, T::Featherwit_BasicAttack}) {
        SCOPED_TRACE(int(type));
        Shooter(0.0f);
        // The caster stands at (0, -6) and shoots straight up, so the first two targets lie on the
        // line at distances 2 and 4. The third is 0.9 to the side, against a half width of 0.1.
        const Entity first = Target({0.0f, -4.0f});
        const Entity second = Target({0.0f, -2.0f});
        const Entity beside = Target({0.9f, -3.0f});
        // Width 0.2, length 1, speed 10 (one unit a frame), life 0.8.
        Setting(9, type, {{0.0f, 1.0f, 0.0f, 0.2f, 1.0f, 10.0f, 0.8f}, {}, {kMoverKey}, {}});
        // The shot starts at y -5.9 and moves 1 a frame. Its length is also 1, so successive
        // positions cover the line without gaps: centred at -3.9 it spans -4.4 to -3.4 and meets
        // the first target, and at -1.9 it meets the second.
        Cast({0.0f, 0.0f});
        const Entity mover = OnlySpawned();
        int hits[3] = {0, 0, 0};
        int frames = 0;
        // The cap of 20 frames keeps a mover that never ends from hanging the test.
        while (m_battle.Em().Exists(mover) && frames < 20) {
            m_battle.Step();
            ++frames;
            hits[0] += Damages(first);
            hits[1] += Damages(second);
            hits[2] += Damages(beside);
        }
        // One more step after the mover is gone, so that a hit listed a frame late is still
        // counted.
        m_battle.Step();
        hits[0] += Damages(first);
        hits[1] += Damages(second);
        const bool ends = type == T::Marksman_BasicAttack;
        // The counts are summed over the whole flight, so 1 also shows that a target overlapped in
        // several frames is hurt once.
        EXPECT_EQ(hits[0], 1);
        EXPECT_EQ(hits[1], ends ? 0 : 1);
        EXPECT_EQ(hits[2], 0);
        // Life 0.8 at 0.1 a frame is 8 frames, so a shot that lives out its time is seen for at
        // least 9 steps. The first target is met after about 2, and the bound of 6 separates the
        // two endings.
        if (ends)
            EXPECT_LE(frames, 6) << "ended by its hit";
        else
            EXPECT_GE(frames, 9) << "ended by its life";
        // Removes the targets and the caster before the next type, since Shooter creates a new
        // caster and leftover targets would stand in the next shot's path.
        for (const Entity e : {first, second, beside})
            m_battle.Em().DestroyEntity(e);
        m_battle.Em().DestroyEntity(m_caster);
    }
}

}  // namespace

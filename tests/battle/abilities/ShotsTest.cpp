/*
 * Casts three basic attacks that launch a shot and checks the entity each one leaves: its launch,
 * its contact records, its explosion and what these do to units in reach. The fixture registers a
 * single friendly template; Shoot runs one update of a fresh cast and then Play, after which Shot
 * and Records read the result. The launch tests look at the components before the battle has
 * stepped, so they see what the cast wrote. The later tests put the shot at a chosen place with
 * MoveTo and step the battle, so that the records and the explosion take effect. Buff settings
 * travel through the static CoreData::BuffSettingMap, which the fixture fills and empties again.
 */
#include "battle/abilities/Shots.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "battle/combat/DestroyActionSystem.h"
#include "battle/combat/DurativeSystem.h"
#include "battle/combat/SummonSystem.h"
#include "battle/world/CoreData.h"
#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;
using float4 = Ecs::Math::float4;
using Target = ActionData::ETargetType;
using Kind = ActionData::EActionType;

// The tests aim relative to this point, so the aim offset alone decides the direction of flight.
constexpr float2 kShooter{0.0f, -6.0f};
constexpr int32_t kAllyBuff = 8;
// The mesh colour of the shot template, which a cast that sets no colour leaves.
constexpr float4 kShotTemplateColour{0.25f, 0.25f, 0.25f, 0.25f};

// Shots on a friendly template under key 30, in a battle whose summons age and end and whose contact and
// on-destroy records run; the durative system reads its buff settings from the battle's tables.
class ShotsTest : public AbilityHarnessOf<SummonSystem, DurativeSystem, DestroyActionSystem> {
protected:
    // Builds the template the shots are made from. Contact records and explosions are read back
    // from its DurativeActionBuffer and ActionAfterDestroyBuffer, and the friendly tag puts the
    // shot on the caster's side.
    ShotsTest() : m_templates(1, Ecs::Allocator::Persistent) {
        m_prefab = m_battle.Em().CreatePrefab(
            Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, SimpleMovementComp, PropertyComp, IdentityComp,
                               OwnerComp, SummonData, SummonTag, FriendForcesTag, Ecs::MaterialColor>());
        // The flag is set so that the launch test can tell a cast that replaces only the velocity
        // from one that overwrites the whole component.
        m_battle.Em().SetComponent(m_prefab, SimpleMovementComp{true, {}});
        m_battle.Em().SetComponent(m_prefab, Ecs::MaterialColor{kShotTemplateColour});
        m_battle.Em().AddBuffer<DurativeActionBuffer>(m_prefab);
        m_battle.Em().AddBuffer<EntityStorageBuffer>(m_prefab);
        m_battle.Em().AddBuffer<ActionAfterDestroyBuffer>(m_prefab);
        m_templates.TryAdd(30, m_prefab);
        Buff(kAllyBuff);
        // The table is static and outlives the fixture, so the destructor has to put an empty one
        // back; otherwise the next test would start with this battle's settings.
        CoreData::BuffSettingMap = m_buffs;
    }
    ~ShotsTest() override {
        CoreData::BuffSettingMap = {};
        m_templates.Dispose();
    }

    // Runs a whole cast in one update and returns the instance by value, so that a test can read
    // finishAbility. The template map and the element are set before Update because the cast reads
    // them there; the element can be changed to reach the case without a colour.
    AbilityInstance Shoot(float2 aim, uint8_t element = 1) {
        Data().entityTemplateMap = m_templates;
        m_property.finalProperty.elementType = element;
        AbilityInstance instance = Spelling();
        instance.aimPos = aim;
        Update(instance);
        Play();
        return instance;
    }
    // Expects exactly one summon. The check is not fatal, as a function that returns a value
    // cannot use ASSERT, so with no shot it hands back a default Entity.
    Entity Shot() {
        const std::vector<Entity> shots = m_battle.All<SummonTag>();
        EXPECT_EQ(shots.size(), 1u);
        return shots.empty() ? Entity() : shots[0];
    }
    // Copies the records out in buffer order, which lets the launch test compare them with its
    // expected list by index.
    std::vector<DurativeActionData> Records(Entity shot) {
        std::vector<DurativeActionData> records;
        const auto buffer = m_battle.Em().GetBuffer<DurativeActionBuffer>(shot);
        for (int i = 0; i < buffer.Length(); ++i)
            records.push_back(buffer[i].durativeActionData);
        return records;
    }
    void MoveTo(Entity e, float2 pos) { m_battle.Em().SetComponent(e, Ecs::Translation{{pos, 0.0f}}); }

    Ecs::NativeHashMap<int32_t, Entity> m_templates;
    Entity m_prefab;
};

// The parts of a contact record that differ between abilities; the values shared by all of them
// are written out in the test body.
struct RecordCase {
    Target target;
    Kind type;
    float radius;
    EffectValue value;
    int32_t buffId;
    bool detectOnly;
};

// One ability with its parameters and the shot expected from them. The speed and life repeat
// numbers from params, so the two have to be changed together.
struct ShotCase {
    const char* name;
    T type;
    AbilityHarness::Params params;
    float speed, life;
    bool destroyOnHit;
    std::vector<RecordCase> records;  // in order
    bool explodes;
};

void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.name;
}

class ABothSidesShotTest : public ShotsTest, public ::testing::WithParamInterface<ShotCase> {};

// The usual launch toward the aim point, the contact records of each shot and the element's colour.
TEST_P(ABothSidesShotTest, LeavesTowardTheAimWithItsContactRecords) {
    const ShotCase& c = GetParam();
    const Entity caster = Caster(kShooter);
    const AbilitySetting& setting = Setting(44, c.type, c.params);
    // The aim lies 4 straight ahead along +y, which is heading 0. The shot appears 0.1 from the
    // caster toward the aim, so its y is -6 + 0.1 = -5.9.
    const AbilityInstance instance = Shoot(kShooter + float2(0.0f, 4.0f));
    EXPECT_TRUE(instance.finishAbility);
    const Entity shot = Shot();
    EXPECT_FLOAT_EQ(m_battle.Get<Ecs::Translation>(shot).Value.y, -5.9f);
    EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(shot).Value, 0.0f);
    const SimpleMovementComp movement = m_battle.Get<SimpleMovementComp>(shot);
    EXPECT_TRUE(movement.canDecay) << "the template's";
    // The velocity is the unit direction times the speed: aiming along +y at speed 6 gives (0, 6),
    // whatever the distance to the aim point.
    EXPECT_EQ(movement.velocity, float2(0.0f, c.speed));
    const SummonData summon = m_battle.Get<SummonData>(shot);
    EXPECT_EQ(summon.duration, c.life);
    EXPECT_EQ(summon.destroyOnHit, c.destroyOnHit);
    EXPECT_EQ(m_battle.Get<OwnerComp>(shot).owner, caster);
    EXPECT_EQ(m_battle.Get<IdentityComp>(shot).prefabId, 30);
    ASSERT_TRUE(m_battle.Em().HasComponent<Ecs::MaterialColor>(shot));
    EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(shot).Value, float4(0.0f, 0.5f, 1.0f, 1.0f));

    const std::vector<DurativeActionData> records = Records(shot);
    // Fatal on purpose: the loop below indexes the expected list with the same i and would run
    // past its end if the counts differed.
    ASSERT_EQ(records.size(), c.records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const DurativeActionData& r = records[i];
        const RecordCase& e = c.records[i];
        // Resident, firing once, an interval of 0.05 and a chance of -1 hold for the records of
        // all three abilities.
        EXPECT_EQ(r.stopMode, uint8_t(EDurativeStopMode::Resident));
        EXPECT_TRUE(r.once);
        EXPECT_EQ(r.interval, 0.05f);
        EXPECT_EQ(r.chanceToDo, -1.0f);
        EXPECT_EQ(r.detectOnly, e.detectOnly);
        EXPECT_EQ(r.srcData.id, setting.id);
        EXPECT_EQ(r.actionData.targetType, uint8_t(e.target));
        EXPECT_EQ(r.actionData.type, uint8_t(e.type));
        EXPECT_TRUE(r.actionData.effectShape.isCircle);
        EXPECT_EQ(r.actionData.effectShape.float2Params.x, e.radius);
        // A record that only detects carries element 0 instead of the caster's element 1.
        EXPECT_EQ(r.actionData.elementType, e.detectOnly ? 0 : 1);
        EXPECT_EQ(r.actionData.effectValue.effectRate, e.value.effectRate);
        EXPECT_EQ(r.actionData.effectValue.elementRate, e.value.elementRate);
        EXPECT_EQ(r.actionData.effectValue.abilityRatio, e.value.abilityRatio);
        EXPECT_EQ(r.actionData.buffId, e.buffId);
    }
    const auto explosions = m_battle.Em().GetBuffer<ActionAfterDestroyBuffer>(shot);
    // Shots that pass through units must have no explosion at all, so the count is checked for
    // them too before the test returns.
    ASSERT_EQ(explosions.Length(), c.explodes ? 1 : 0);
    if (!c.explodes)
        return;
    const ActionDataAfterDestroy explosion = explosions[0].destroyActionData;
    EXPECT_EQ(explosion.srcData.id, setting.id);
    EXPECT_EQ(explosion.actionData.targetType, uint8_t(Target::Enemy));
    EXPECT_EQ(explosion.actionData.type, uint8_t(Kind::Damage));
    // FurFighter's numbers traced: {0.2, 6, 0.7, 3, 4, 5, 2} are the contact radius, speed, life,
    // ability ratio, effect rate, element rate and explosion radius. The effect 9 is the second
    // entry of {30, 9}, after the template key.
    EXPECT_EQ(explosion.actionData.effectShape.float2Params.x, 2.0f);
    EXPECT_EQ(explosion.actionData.effectValue.effectRate, 4.0f);
    EXPECT_EQ(explosion.actionData.effectValue.elementRate, 5.0f);
    EXPECT_EQ(explosion.actionData.effectValue.abilityRatio, 3.0f);
    EXPECT_TRUE(explosion.actionData.isBurst);
    EXPECT_EQ(explosion.actionData.effectId, 9);
}

// In the two passing shots {0.5, 1, 2, 3, 4, 0.3, 6, 0.7} gives the ability ratio 0.5, the enemy's
// rates 1 and 2, the friend's rates 3 and 4, the radius 0.3, the speed 6 and the life 0.7. The
// numbers differ from each other so that a swapped index shows up. GoatDemon alone needs a buff
// id, since SpriteQueen's second record heals.
INSTANTIATE_TEST_SUITE_P(
    Shots, ABothSidesShotTest,
    ::testing::Values(ShotCase{"GoatDemon",
                               T::GoatDemon_BasicAttack,
                               {{0.5f, 1, 2, 3, 4, 0.3f, 6, 0.7f}, {kAllyBuff}, {30}, {}},
                               6.0f,
                               0.7f,
                               false,
                               {{Target::Enemy, Kind::Damage, 0.3f, {1, 2, 0.5f}, 0, false},
                                {Target::Friend, Kind::Buff, 0.3f, {3, 4, 0.5f}, kAllyBuff, false}},
                               false},
                      ShotCase{"SpriteQueen",
                               T::SpriteQueen_BasicAttack,
                               {{0.5f, 1, 2, 3, 4, 0.3f, 6, 0.7f}, {}, {30}, {}},
                               6.0f,
                               0.7f,
                               false,
                               {{Target::Enemy, Kind::Damage, 0.3f, {1, 2, 0.5f}, 0, false},
                                {Target::Friend, Kind::Heal, 0.3f, {3, 4, 0.5f}, 0, false}},
                               false},
                      ShotCase{"FurFighter",
                               T::FurFighter_BasicAttack,
                               {{0.2f, 6, 0.7f, 3, 4, 5, 2}, {}, {30, 9}, {}},
                               6.0f,
                               0.7f,
                               true,
                               {{Target::Enemy, Kind::Heal, 0.2f, {}, 0, true}},
                               true}),
    [](const ::testing::TestParamInfo<ShotCase>& info) { return info.param.name; });

// An element without a colour: the shot flies with its records in its template's colour, and the cast
// finishes.
TEST_F(ShotsTest, AShotOfAnElementWithoutColourFliesUncoloured) {
    Caster(kShooter);
    Setting(44, T::GoatDemon_BasicAttack, {{0.5f, 1, 2, 3, 4, 0.3f, 6, 0.7f}, {kAllyBuff}, {30}, {}});
    // Element 6 has no colour, while element 1 used elsewhere does. The missing colour must cost
    // neither the records nor the end of the cast, and it is logged with the element's number.
    EXPECT_TRUE(Shoot(kShooter + float2(1.0f, 0.0f), 6).finishAbility);
    const Entity shot = Shot();
    EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(shot).Value, kShotTemplateColour);
    EXPECT_EQ(Records(shot).size(), 2u);
    EXPECT_TRUE(m_log->Contains("未知参数: 6"));
}

TEST_F(ShotsTest, WithoutItsTemplateNothingFliesAndTheCastFinishes) {
    Caster(kShooter);
    // The template map holds key 30 only, so key 31 finds nothing.
    Setting(44, T::FurFighter_BasicAttack, {{0.2f, 6, 0.7f, 3, 4, 5, 2}, {}, {31, 9}, {}});
    EXPECT_TRUE(Shoot(kShooter + float2(1.0f, 0.0f)).finishAbility);
    EXPECT_TRUE(m_battle.All<SummonTag>().empty());
}

class APassingShotTest : public ShotsTest, public ::testing::WithParamInterface<T> {};

// Held still over an enemy and an ally, the shot damages the one and buffs or heals the other in its
// first firing, and never again.
TEST_P(APassingShotTest, ActsOnceOnTheEnemyAndOnceOnTheAllyItPasses) {
    // Both abilities share the test; this flag picks which of the two effects the ally must show
    // and which it must not.
    const bool heals = GetParam() == T::SpriteQueen_BasicAttack;
    Caster(kShooter);
    // Each unit stands 0.2 to one side of where the shot is put, within its contact radius of 0.3.
    const Entity enemy = Target({3.0f, -5.8f});
    const Entity ally = Target<FriendForcesTag>({3.0f, -6.2f});
    // The ally starts at half life so that a heal has room to show.
    m_battle.Em().SetComponent(ally, LifeStateComp{100.0f, 50.0f});
    // Speed 0 keeps the shot where MoveTo puts it, and the life of 2 lets it outlast the six
    // steps. The element rates are 0, so only the effect rates of 1 act.
    Setting(44, GetParam(), {{0.5f, 1, 0, 1, 0, 0.3f, 0.0f, 2.0f}, {kAllyBuff}, {30}, {}});
    Shoot(kShooter + float2(1.0f, 0.0f));
    const Entity shot = Shot();
    MoveTo(shot, {3.0f, -6.0f});
    float enemyLife = 100.0f, allyLife = 50.0f;
    // Frame 0 is too early, frame 1 must show the effect and record both lives, and frames 2 to 5
    // must leave them as they were. A record that fired again would change a life or add a buff.
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        m_battle.Step();
        if (frame == 0)
            continue;  // the shot is not yet as old as the records' interval
        if (frame == 1) {
            EXPECT_LT(m_battle.Life(enemy), 100.0f);
            EXPECT_EQ(m_battle.Life(ally) > 50.0f, heals);
            EXPECT_EQ(Buffs(ally).size(), heals ? 0u : 1u);
            enemyLife = m_battle.Life(enemy);
            allyLife = m_battle.Life(ally);
        }
        EXPECT_EQ(m_battle.Life(enemy), enemyLife);
        EXPECT_EQ(m_battle.Life(ally), allyLife);
        EXPECT_TRUE(Buffs(enemy).empty());
    }
    // The buff carries the friend's rate 1 and the ability ratio 0.5 from the parameters, and the
    // element that the cast had.
    if (!heals) {
        const BuffInstance buff = Buffs(ally)[0];
        EXPECT_EQ(buff.elementType, 1);
        EXPECT_EQ(buff.effectValue.effectRate, 1.0f);
        EXPECT_EQ(buff.effectValue.abilityRatio, 0.5f);
        EXPECT_EQ(buff.property.attackDamage, 10.0f);
    }
    EXPECT_TRUE(m_battle.Em().Exists(shot)) << "passing shots fly on";
}

INSTANTIATE_TEST_SUITE_P(Shots, APassingShotTest,
                         ::testing::Values(T::GoatDemon_BasicAttack, T::SpriteQueen_BasicAttack),
                         [](const auto& info) {
                             return info.param == T::GoatDemon_BasicAttack ? "GoatDemon" : "SpriteQueen";
                         });

struct ExplosionCase {
    const char* name;
    // The contact circle 0.2 and the unit radius 0.5 reach 0.7, so an enemy 0.6 ahead is met and
    // one 1.5 ahead is not. The explosion of radius 2 is centred 1 ahead and reaches both.
    float2 enemy;  // from the shot, which heads along +x
    bool endsEarly;
};

void PrintTo(const ExplosionCase& c, std::ostream* os) {
    *os << c.name;
}

class AnExplodingShotTest : public ShotsTest, public ::testing::WithParamInterface<ExplosionCase> {};

// The shot detects with its circle fp0 and explodes with fp6 where it ends: at its first contact, or at
// the end of its life when no enemy comes within fp0; its detection hurts no one.
TEST_P(AnExplodingShotTest, ExplodesWhereItEnds) {
    const ExplosionCase& c = GetParam();
    constexpr float2 kAt{3.0f, -6.0f};
    Caster(kShooter);
    const Entity enemy = Target(kAt + c.enemy);
    // Speed 0 holds the shot in place and its life is 1. The explosion has an effect rate of 1 and
    // a radius of 2.
    Setting(27, T::FurFighter_BasicAttack, {{0.2f, 0.0f, 1.0f, 0, 1, 0, 2.0f}, {}, {30, 9}, {}});
    Shoot(kShooter + float2(1.0f, 0.0f));
    const Entity shot = Shot();
    MoveTo(shot, kAt);
    int frames = 0;
    // Ends when the shot is gone; the limit of 30 keeps a shot that never ends from hanging the
    // test.
    while (m_battle.Em().Exists(shot) && frames < 30) {
        ++frames;
        m_battle.Step();
        // Damage is allowed only from the step that marks the shot as destroyed. Before that a
        // drop in life would mean that the detecting record itself hurts.
        if (m_battle.Em().Exists(shot) && !m_battle.Get<SummonData>(shot).isDestroy) {
            EXPECT_EQ(m_battle.Life(enemy), 100.0f) << "frame " << frames;
        }
    }
    // The number of steps tells the two endings apart: a contact ends the shot in fewer than 8,
    // while running out of life takes at least 8.
    EXPECT_EQ(frames < 8, c.endsEarly) << frames << " frames";
    EXPECT_LT(m_battle.Life(enemy), 100.0f) << "struck by the explosion";
    EXPECT_EQ(Count<BurstLinkageTag>(), 1);
}

// Unit radius 0.5: 1.5 ahead is beyond the contact circle and inside the explosion's, which the
// destroy-action system places half its radius ahead of the shot.
INSTANTIATE_TEST_SUITE_P(Shots, AnExplodingShotTest,
                         ::testing::Values(ExplosionCase{"MeetingNoEnemy", {1.5f, 0.0f}, false},
                                           ExplosionCase{"MeetingAnEnemy", {0.6f, 0.0f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

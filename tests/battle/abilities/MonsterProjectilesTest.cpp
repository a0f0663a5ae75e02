/*
 * These tests drive monster abilities that spawn summons, and check the components and action
 * records the spawned entities end up with. A test makes a monster, selects a setting, hands the
 * frame its templates and runs one update whose commands are then played, after which the spawned
 * entities can be inspected. Casting abilities go through a spelling instance with an aim, while
 * the energy ability needs only an idle one. The monster's storage buffer links successive
 * updates, since it lists the fireballs still in orbit.
 */
#include "battle/abilities/MonsterProjectiles.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;
using Target = ActionData::ETargetType;
using Kind = ActionData::EActionType;

// The monster stands here in these tests, and the burning shots are also aimed here, which leaves
// them no direction of their own.
constexpr float2 kThrower{0.0f, 0.0f};

// What the monsters spawn, on a template under key 90 that carries no side tag.
class MonsterProjectilesTest : public AbilityHarness {
protected:
    // The map uses the persistent allocator because it has to serve every frame of a test; the
    // destructor disposes of it.
    MonsterProjectilesTest() : m_templates(1, Ecs::Allocator::Persistent) {
        // The archetype has no LockTraceComp, AroundComp or FollowComp, so finding one on a
        // spawned entity shows that the ability added it. In the same way a side tag on a spawned
        // entity cannot come from the template.
        const Entity prefab = m_battle.Em().CreatePrefab(
            Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, SimpleMovementComp, PropertyComp, IdentityComp,
                               OwnerComp, SummonData, SummonTag>());
        m_battle.Em().AddBuffer<DurativeActionBuffer>(prefab);
        m_battle.Em().AddBuffer<ActionAfterLockTraceBuffer>(prefab);
        m_battle.Em().AddBuffer<EntityStorageBuffer>(prefab);
        // Key 90 is the value the settings below give in their third list; another key there would
        // find no template in this map.
        m_templates.TryAdd(90, prefab);
    }
    ~MonsterProjectilesTest() override { m_templates.Dispose(); }

    // The default energy, 0 of 10, is below full, so a default monster makes no fireballs. The
    // property is read, changed and written back so that the caster's other values stay as they
    // were. The storage buffer added here is the one Stored() reads, so a monster has to exist
    // before that call.
    Entity Monster(EnergyComp energy = {0.0f, 10.0f}, float summonDurationPower = 0.0f) {
        const Entity monster = Caster<EnemyForcesTag>(kThrower);
        PropertyComp property = m_battle.Get<PropertyComp>(monster);
        property.finalProperty.summonDurationPower = summonDurationPower;
        m_battle.Em().SetComponent(monster, property);
        m_battle.Em().AddComponent(monster, energy);
        m_battle.Em().AddBuffer<EntityStorageBuffer>(monster);
        return monster;
    }
    // Has to come before the update that looks up a template: Cast does it itself, while tests
    // that call Tick directly call this first.
    void Frame() { Data().entityTemplateMap = m_templates; }
    // Works on a copy and returns it, so a test can pass {} for an idle instance. Play has to
    // follow Update, because the spawns and component changes are checked on the entities right
    // after it.
    AbilityInstance Tick(AbilityInstance instance) {
        Update(instance);
        Play();
        return instance;
    }
    AbilityInstance Cast(float2 aim, Entity aimTarget = {}) {
        Frame();
        AbilityInstance instance = Spelling();
        instance.aimPos = aim;
        instance.aimTarget = aimTarget;
        return Tick(instance);
    }
    // The template carries SummonTag too, so the counts expected below rely on this query leaving
    // the prefab out.
    std::vector<Entity> Spawned() { return m_battle.All<SummonTag>(); }
    template <class Buffer>
    std::vector<ActionData> Actions(Entity e) {
        std::vector<ActionData> actions;
        const auto buffer = m_battle.Em().GetBuffer<Buffer>(e);
        for (int i = 0; i < buffer.Length(); ++i) {
            // The two buffers name their payload differently, so the choice has to be made at
            // compile time; with an ordinary if, the branch for the other buffer would not
            // compile.
            if constexpr (std::is_same_v<Buffer, DurativeActionBuffer>)
                actions.push_back(buffer[i].durativeActionData.actionData);
            else
                actions.push_back(buffer[i].traceActionData.actionData);
        }
        return actions;
    }
    // Returns copies in buffer order, so a test can still reach the fireballs after their entries
    // have left the buffer.
    std::vector<StorageData> Stored() {
        std::vector<StorageData> entries;
        const auto buffer = m_battle.Em().GetBuffer<EntityStorageBuffer>(m_caster);
        for (int i = 0; i < buffer.Length(); ++i)
            entries.push_back(buffer[i].storageData);
        return entries;
    }

    Ecs::NativeHashMap<int32_t, Entity> m_templates;
};

// A monster's throw homes on its target at fp1 with the monster's side tag; on arrival it strikes and, when
// ip0 names one, stamps a buff.
TEST_F(MonsterProjectilesTest, AThrowHomesOnTheAimTargetWithItsArrivalActions) {
    // Id 6 gives a strike and a buff on arrival; id 0 means no buff, which leaves the strike
    // alone.
    for (const int32_t buffId : {6, 0}) {
        SCOPED_TRACE(buffId);
        const Entity monster = Monster();
        const Entity player = Target<FriendForcesTag>({0.0f, 3.0f});
        Setting(3, T::Monster_ThrowAttack_Lock, {{2.0f, 7.0f}, {buffId}, {90}, {}});
        EXPECT_TRUE(Cast({5.0f, 5.0f}, player).finishAbility);
        const std::vector<Entity> throws = Spawned();
        ASSERT_EQ(throws.size(), 1u);
        const Entity e = throws[0];
        EXPECT_EQ(m_battle.Get<Ecs::Translation>(e).Value.xy(), kThrower);
        // An angle of 0 faces +y and -90 faces +x. The target at (0, 3) therefore gives 0, while
        // the aim point (5, 5) would give -45.
        EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(e).Value, 0.0f) << "toward the target, not the aim point";
        EXPECT_EQ(m_battle.Get<SummonData>(e).duration, 0.0f);
        EXPECT_TRUE(m_battle.Em().HasComponent<EnemyForcesTag>(e));
        EXPECT_FALSE(m_battle.Em().HasComponent<FriendForcesTag>(e));
        const LockTraceComp trace = m_battle.Get<LockTraceComp>(e);
        EXPECT_EQ(trace.target, player);
        EXPECT_TRUE(trace.lockRotation);
        EXPECT_FALSE(trace.isCompleted);
        EXPECT_EQ(trace.mode, uint8_t(LockTraceComp::ETraceMode::Speed));
        // Both floats hold the speed fp1.
        EXPECT_EQ(trace.floatParams, float2(7.0f, 7.0f));
        const std::vector<ActionData> arrival = Actions<ActionAfterLockTraceBuffer>(e);
        ASSERT_EQ(arrival.size(), buffId != 0 ? 2u : 1u);
        EXPECT_EQ(arrival[0].targetType, uint8_t(Target::EventTarget));
        EXPECT_EQ(arrival[0].type, uint8_t(Kind::Damage));
        EXPECT_EQ(arrival[0].effectValue.effectRate, 2.0f);
        EXPECT_EQ(arrival[0].elementType, 1);
        if (buffId != 0) {
            EXPECT_EQ(arrival[1].type, uint8_t(Kind::Buff));
            EXPECT_EQ(arrival[1].buffId, buffId);
            EXPECT_EQ(arrival[1].elementType, 0);
        }
        // Both rounds share one battle, so the throw has to go before the next round expects
        // exactly one spawned entity.
        m_battle.Em().DestroyEntity(e);
        m_battle.Em().DestroyEntity(monster);
    }
}

// The null entity has no position to home on. The aim point (5, 5) does not stand in for it, so
// nothing is spawned, yet the cast still ends.
TEST_F(MonsterProjectilesTest, AThrowAtATargetWithoutAPositionOnlyFinishes) {
    Monster();
    Setting(3, T::Monster_ThrowAttack_Lock, {{2.0f, 7.0f}, {0}, {90}, {}});
    EXPECT_TRUE(Cast({5.0f, 5.0f}, Entity()).finishAbility);
    EXPECT_TRUE(Spawned().empty());
}

// The last three fields are the values expected in the projectile's single action record, not
// further input.
struct BurnCase {
    const char* name;
    T type;
    AbilityHarness::Params params;
    bool once;
    float interval;
    int32_t buffId;
};

void PrintTo(const BurnCase& c, std::ostream* os) {
    *os << c.name;
}

class ABurningShotTest : public MonsterProjectilesTest, public ::testing::WithParamInterface<BurnCase> {};

// Aimed at the monster's own position, the projectile flies along +x at fp2 for fp3 seconds.
TEST_P(ABurningShotTest, FliesAlongXWhenAimedAtTheCaster) {
    const BurnCase& c = GetParam();
    // The {} here is an empty energy, not the default argument; these shots do not depend on it.
    // The 0.5 is the summon duration power.
    Monster({}, 0.5f);
    Setting(15, c.type, c.params);
    EXPECT_TRUE(Cast(kThrower).finishAbility);
    const std::vector<Entity> shots = Spawned();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(m_battle.Get<SimpleMovementComp>(shots[0]).velocity, float2(4.0f, 0.0f));
    EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(shots[0]).Value, -90.0f);
    // The duration power lengthens fp3: 2 × (1 + 0.5) = 3.
    EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(shots[0]).duration, 3.0f);
    const auto records = m_battle.Em().GetBuffer<DurativeActionBuffer>(shots[0]);
    ASSERT_EQ(records.Length(), 1);
    const DurativeActionData r = records[0].durativeActionData;
    EXPECT_EQ(r.once, c.once);
    EXPECT_EQ(r.interval, c.interval);
    EXPECT_EQ(r.chanceToDo, -1.0f);
    EXPECT_EQ(r.actionData.targetType, uint8_t(Target::Enemy));
    EXPECT_EQ(r.actionData.type, uint8_t(Kind::Damage));
    EXPECT_EQ(r.actionData.effectShape.float2Params.x, 1.5f);
    EXPECT_EQ(r.actionData.effectValue.effectRate, 2.0f);
    // The buff id travels on the damage record itself, so no second record is expected.
    EXPECT_EQ(r.actionData.buffId, c.buffId);
}

// The first case has neither fp4 nor a buff id, so its interval of 0.05 and id 0 do not come from
// the setting. The second takes 0.3 from fp4 and 8 from ip0.
INSTANTIATE_TEST_SUITE_P(MonsterProjectiles, ABurningShotTest,
                         ::testing::Values(BurnCase{"FireCircle",
                                                    T::Monster_FireCircle,
                                                    {{2.0f, 1.5f, 4.0f, 2.0f}, {}, {90}, {}},
                                                    true,
                                                    0.05f,
                                                    0},
                                           BurnCase{"FireDurativeCircle",
                                                    T::Monster_FireDurativeCircle,
                                                    {{2.0f, 1.5f, 4.0f, 2.0f, 0.3f}, {8}, {90}, {}},
                                                    false,
                                                    0.3f,
                                                    8}),
                         [](const auto& info) { return std::string(info.param.name); });

// The summon follows the monster; its damage record and its buff record both fire every fp2, always.
TEST_F(MonsterProjectilesTest, TheFollowingSummonStrikesAndBuffsEveryInterval) {
    const Entity monster = Monster({}, 0.5f);
    // The ids cross over: ip0, 8, is the buff for the monster's own side in the second record,
    // while ip1, 9, rides on the strike in the first.
    Setting(19, T::Monster_SummonDurativeDamageAndBuff, {{2.0f, 1.5f, 0.4f, 2.0f}, {8, 9}, {90}, {}});
    EXPECT_TRUE(Cast({3.0f, 0.0f}).finishAbility);
    const std::vector<Entity> summons = Spawned();
    ASSERT_EQ(summons.size(), 1u);
    EXPECT_EQ(m_battle.Get<FollowComp>(summons[0]).entity, monster);
    EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(summons[0]).duration, 3.0f);
    const auto records = m_battle.Em().GetBuffer<DurativeActionBuffer>(summons[0]);
    ASSERT_EQ(records.Length(), 2);
    for (int i = 0; i < 2; ++i) {
        const DurativeActionData r = records[i].durativeActionData;
        EXPECT_FALSE(r.once);
        EXPECT_EQ(r.interval, 0.4f);
        EXPECT_EQ(r.chanceToDo, -1.0f);
        EXPECT_EQ(r.actionData.effectShape.float2Params.x, 1.5f);
    }
    const ActionData strike = records[0].durativeActionData.actionData;
    EXPECT_EQ(strike.targetType, uint8_t(Target::Enemy));
    EXPECT_EQ(strike.type, uint8_t(Kind::Damage));
    EXPECT_EQ(strike.buffId, 9);
    const ActionData buff = records[1].durativeActionData.actionData;
    EXPECT_EQ(buff.targetType, uint8_t(Target::Friend));
    EXPECT_EQ(buff.type, uint8_t(Kind::Buff));
    EXPECT_EQ(buff.buffId, 8);
    EXPECT_EQ(buff.elementType, 0);
}

// fp: strike (2, 3, 0), launch within 2, life 2, orbit speed 90 at distance 1.5, flight speed 6.
AbilityHarness::Params Fireballs(int32_t count) {
    // The count also sets the spacing on the orbit, 360 / count degrees: four fireballs stand 90
    // apart.
    return {{2.0f, 3.0f, 2.0f, 2.0f, 90.0f, 1.5f, 6.0f}, {count}, {90}, {}};
}

// Full energy: emptied, and four fireballs at 270, 180, 90 and 0 degrees in that order, each living
// 2 × 1.5² s; less than full makes none.
TEST_F(MonsterProjectilesTest, FullEnergyMakesTheFireballsCirclingTheMonster) {
    const Entity monster = Monster({10.0f, 10.0f}, 0.5f);
    Setting(6, T::Monster_FireballAround_Energy, Fireballs(4));
    Frame();
    Tick({});
    EXPECT_EQ(m_battle.Get<EnergyComp>(monster).point, 0.0f);
    const std::vector<StorageData> stored = Stored();
    ASSERT_EQ(stored.size(), 4u);
    // The highest position is stored first: 3 × 90 = 270, then down to 0.
    const float angles[] = {270.0f, 180.0f, 90.0f, 0.0f};
    for (size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stored[i].useType, uint8_t(EStorageUseType::CacheEntity));
        const Entity ball = stored[i].entity;
        const AroundComp around = m_battle.Get<AroundComp>(ball);
        EXPECT_EQ(around.entity, monster);
        EXPECT_EQ(around.angle, angles[i]);
        EXPECT_EQ(around.aroundSpeed, 90.0f);
        EXPECT_EQ(around.distance, 1.5f);
        // The duration power counts twice here, 2 × 1.5 × 1.5 = 4.5, whereas the shots and the
        // following summon get it once, 2 × 1.5 = 3.
        EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(ball).duration, 4.5f);
    }
    // With no opponent about, none of the four can launch, so a count other than 4 would mean that
    // new ones were made without energy.
    Frame();
    Tick({});
    EXPECT_EQ(Stored().size(), 4u) << "the energy is spent";
}

struct LaunchCase {
    const char* name;
    float2 sensed;       // the nearest unit the fireballs sense
    bool noSenseNearer;  // a unit without sense right beside them
    bool launches;
};

void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << c.name;
}

class AFireballLaunchTest : public MonsterProjectilesTest,
                            public ::testing::WithParamInterface<LaunchCase> {};

// A fireball whose nearest sensed enemy is at most fp2 away leaves its orbit for it: the entry goes, the
// homing and its arrival strike come, the orbit goes; the others keep circling.
TEST_P(AFireballLaunchTest, LaunchesAtTheNearestSensedEnemyWithinReach) {
    const LaunchCase& c = GetParam();
    const Entity monster = Monster({10.0f, 10.0f});
    Setting(6, T::Monster_FireballAround_Energy, Fireballs(2));
    Frame();
    Tick({});
    const std::vector<StorageData> balls = Stored();
    ASSERT_EQ(balls.size(), 2u);
    // The unit appears only after the fireballs were made and stored, so the launch belongs to the
    // second update.
    const Entity player = Target<FriendForcesTag>(c.sensed);
    if (c.noSenseNearer) {
        // At 0.5 this unit is well within the reach of 2. If the tag were ignored the fireballs
        // would launch, since the sensed unit at 3 is too far away.
        const Entity unseen = Target<FriendForcesTag>({0.5f, 0.0f});
        m_battle.Em().AddComponent<NoSenseTag>(unseen);
    }
    Frame();
    Tick({});
    EXPECT_EQ(Stored().size(), c.launches ? 0u : 2u);
    for (const StorageData& ball : balls) {
        // Each fireball has exactly one of the two components: the orbit while it circles, the
        // homing once it is launched.
        EXPECT_EQ(m_battle.Em().HasComponent<AroundComp>(ball.entity), !c.launches);
        ASSERT_EQ(m_battle.Em().HasComponent<LockTraceComp>(ball.entity), c.launches);
        if (!c.launches)
            continue;
        const LockTraceComp trace = m_battle.Get<LockTraceComp>(ball.entity);
        EXPECT_EQ(trace.target, player);
        EXPECT_EQ(trace.mode, uint8_t(LockTraceComp::ETraceMode::Speed));
        EXPECT_EQ(trace.floatParams, float2(6.0f, 6.0f));
        EXPECT_TRUE(trace.lockRotation);
        const std::vector<ActionData> arrival = Actions<ActionAfterLockTraceBuffer>(ball.entity);
        ASSERT_EQ(arrival.size(), 1u);
        EXPECT_EQ(arrival[0].targetType, uint8_t(Target::EventTarget));
        EXPECT_EQ(arrival[0].effectValue.effectRate, 2.0f);
        EXPECT_EQ(arrival[0].effectValue.elementRate, 3.0f);
    }
    EXPECT_EQ(m_battle.Get<EnergyComp>(monster).point, 0.0f);
}

// The distances count from the origin although the orbit distance is 1.5: at 2.0 both fireballs
// leave, at 2.01 neither does.
INSTANTIATE_TEST_SUITE_P(MonsterProjectiles, AFireballLaunchTest,
                         ::testing::Values(LaunchCase{"ExactlyAtReach", {2.0f, 0.0f}, false, true},
                                           LaunchCase{"JustBeyondReach", {2.01f, 0.0f}, false, false},
                                           LaunchCase{"BesideAnUnsensedUnit", {3.0f, 0.0f}, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// No opponent keeps every fireball circling; one that ended before it could launch loses its entry, and
// the others launch.
TEST_F(MonsterProjectilesTest, FireballsCircleWithoutOpponentsAndEndedOnesAreForgotten) {
    Monster({10.0f, 10.0f});
    Setting(6, T::Monster_FireballAround_Energy, Fireballs(3));
    Frame();
    Tick({});
    Frame();
    Tick({});
    const std::vector<StorageData> balls = Stored();
    ASSERT_EQ(balls.size(), 3u);
    for (const StorageData& ball : balls)
        EXPECT_TRUE(m_battle.Em().HasComponent<AroundComp>(ball.entity));
    Target<FriendForcesTag>({1.0f, 0.0f});
    Frame();
    // The middle fireball ends just before the update, so its entry names an entity that no longer
    // exists. Dropping that entry must not make the pass skip the one after it, which is why the
    // third fireball is checked as well.
    m_battle.Em().DestroyEntity(balls[1].entity);
    Tick({});
    // The buffer empties for two reasons: the first and third entries go with their launch, the
    // second because its fireball is gone.
    EXPECT_TRUE(Stored().empty());
    EXPECT_TRUE(m_battle.Em().HasComponent<LockTraceComp>(balls[0].entity));
    EXPECT_TRUE(m_battle.Em().HasComponent<LockTraceComp>(balls[2].entity));
}

}  // namespace

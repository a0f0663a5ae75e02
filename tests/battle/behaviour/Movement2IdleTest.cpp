/*
 * Checks what a unit already on its way does in each frame: follow a changed goal, switch between
 * taunt and joystick, or fall back to idle. The first tests put a unit straight into its moving
 * state, change the world around it and step. A new goal shows after one step because the moving
 * state is rewritten in place, while a stop needs a second frame for its playback. The
 * GoBehaviourTest cases cover walkers that draw waits and targets from a seeded random sequence,
 * which must not depend on the number of workers.
 */
#include "battle/behaviour/Movement2Idle.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/ecs/Blob.h"
#include "tests/battle/behaviour/BehaviourWorld.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;

// A unit already on its way: the playback of an earlier frame gave it its moving state.
void StartMoving(BehaviourWorld& battle, Entity e, float2 dest) {
    // The state component and the index in SharedStateComp have to name the same state. Changing
    // only one of them would leave a unit that the systems see in two states at once.
    battle.Em().RemoveComponent<IdleState>(e);
    PathInterpretState moving;
    moving.dest = dest;
    battle.Em().AddComponent(e, moving);
    battle.Em().SetComponent(
        e, SharedStateComp{0.0f, false, false, StateSystem::StateTypeIndex<PathInterpretState>()});
}

TEST(Movement2IdleTest, PatrolFollowsAMovingOpponentAndStopsWithinAttackRange) {
    BehaviourWorld battle;
    const Entity captain = battle.Unit({0.0f, -5.0f}, true);
    battle.Em().AddComponent(captain, PatrolBehaviour{10.0f, 2.0f});
    PropertyComp property;
    property.finalProperty.speed = 3.25f;
    battle.Em().AddComponent(captain, property);
    StartMoving(battle, captain, {4.0f, -5.0f});
    const Entity enemy = battle.Unit({4.0f, -5.0f}, false);
    // The unit set off for (4, -5), but the enemy now stands at (6, -4), about 6.1 units away and
    // still within the fight radius of 10. The old goal must give way to the new position.
    battle.Place(enemy, {6.0f, -4.0f});
    battle.Step();
    PathInterpretState moving = battle.Get<PathInterpretState>(captain);
    EXPECT_EQ(moving.dest, float2(6.0f, -4.0f));
    EXPECT_FALSE(moving.isDirection);
    EXPECT_FLOAT_EQ(moving.speed, 3.25f);  // its final move speed
    battle.Place(enemy, {0.0f, -3.0f});    // exactly at attack range
    // The first step records the return to idle, the second plays it back.
    battle.Steps(2);
    EXPECT_TRUE(battle.IsIdle(captain));
}

TEST(Movement2IdleTest, TauntedCaptainWalksToTheSourceDespiteTheJoystickAndStopsWithinAttackRange) {
    BehaviourWorld battle;
    const Entity captain = battle.Unit({0.0f, -5.0f}, true);
    battle.Em().AddComponent(captain, PatrolBehaviour{10.0f, 2.0f});
    battle.Em().AddComponent(captain, CommandComp{uint8_t(ECommandType::Movement), {0.0f, 1.0f}});
    StartMoving(battle, captain, {0.0f, 1.0f});
    const Entity source = battle.Unit({-6.0f, -5.0f}, false);
    NegativeEffectComp effects;
    effects.tauntMask = 1;
    effects.tauntSrcEntity = source;
    battle.Em().SetComponent(captain, effects);
    battle.Step();
    EXPECT_EQ(battle.Get<PathInterpretState>(captain).dest, float2(-6.0f, -5.0f));
    EXPECT_FALSE(battle.Get<PathInterpretState>(captain).isDirection);
    // From x = -4.5 to -6 is 1.5 units, within the attack range of 2. The joystick is still held,
    // yet the taunted captain stops.
    battle.Place(captain, {-4.5f, -5.0f});
    battle.Steps(2);
    EXPECT_TRUE(battle.IsIdle(captain));
}

// This unit has no patrol behaviour, so only the taunt and the command steer it.
TEST(Movement2IdleTest, CommandDrivenUnitSwitchesBetweenTauntAndJoystick) {
    BehaviourWorld battle;
    const Entity unit = battle.Unit({0.0f, -5.0f}, true);
    battle.Em().AddComponent(unit, CommandComp{uint8_t(ECommandType::Movement), {1.0f, 0.0f}});
    StartMoving(battle, unit, {1.0f, 0.0f});
    const Entity source = battle.Unit({-6.0f, -5.0f}, false);
    NegativeEffectComp effects;
    effects.tauntMask = 1;
    effects.tauntSrcEntity = source;
    battle.Em().SetComponent(unit, effects);
    battle.Step();
    EXPECT_EQ(battle.Get<PathInterpretState>(unit).dest, float2(-6.0f, -5.0f));
    // An empty component ends the taunt. The joystick heading is back after a single step, so the
    // unit changes its goal without passing through idle.
    battle.Em().SetComponent(unit, NegativeEffectComp{});
    battle.Step();
    const PathInterpretState moving = battle.Get<PathInterpretState>(unit);
    EXPECT_TRUE(moving.isDirection);
    EXPECT_EQ(moving.dest, float2(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(moving.speed, 1.5f);  // no properties: the default speed
}

// Both cases must end idle for different reasons: with no friend there is nothing to follow, and a
// friend at 0.5 units is inside the stop distance of 1.
TEST(Movement2IdleTest, MonsterStopsWhenNoFriendIsLeftOrTheNearestIsClose) {
    for (const bool friendLeft : {false, true}) {
        SCOPED_TRACE(friendLeft ? "close friend" : "no friend");
        BehaviourWorld battle;
        const Entity monster = battle.Unit({0.0f, 5.0f}, false);
        battle.Em().AddComponent(monster, FollowNearestPlayerBehaviour{1.0f});
        StartMoving(battle, monster, {0.0f, 0.0f});
        if (friendLeft)
            battle.Unit({0.5f, 5.0f}, true);
        battle.Steps(2);
        EXPECT_TRUE(battle.IsIdle(monster));
    }
}

// The village walkers' shared wait: a wait that runs out draws a new one and a new target.
class GoBehaviourTest : public ::testing::Test {
protected:
    // Builds the walker from four components instead of using battle.Unit, so it has no side,
    // effects or command. Its target starts as its own position, which keeps it idle until a draw
    // gives it another one. The points argument takes the first entries of the list, and 0 gives
    // an empty list.
    Entity Walker(BehaviourWorld& battle, float2 pos, float waitTime, bool violent, int points = 4) {
        const Entity e = battle.Em().CreateEntity(
            Ecs::Archetype::Of<Ecs::Translation, SharedStateComp, IdleState, GoBehaviour>());
        battle.Em().SetComponent(e, Ecs::Translation{{pos, 0.0f}});
        battle.Em().SetComponent(
            e, SharedStateComp{0.0f, false, false, StateSystem::StateTypeIndex<IdleState>()});
        const std::array<float2, 4> all = {float2(-5.0f, 5.0f), float2(5.0f, 5.0f), float2(5.0f, -5.0f),
                                           float2(-5.0f, -5.0f)};
        const auto location = m_store.Create<GotoLocationData>([&](Ecs::BlobBuilder& b, GotoLocationData& d) {
            d.posArr = b.Array(std::span<const float2>(all.data(), size_t(points)));
        });
        battle.Em().SetComponent(e, GoBehaviour{location, pos, waitTime, violent});
        return e;
    }

    // Owns the point lists that the walkers refer to. As a fixture member it outlives the worlds,
    // which are local to the test bodies.
    Ecs::BlobStore m_store;
};

TEST_F(GoBehaviourTest, ExpiredWaitDrawsANewWaitAndTarget) {
    BehaviourWorld battle;
    const Entity walker = Walker(battle, {0.0f, 0.0f}, 0.05f, false);
    // Index and version both go into the seed, so the numbers below hold only for this very
    // entity. Creating another entity before the walker would change them.
    ASSERT_EQ(walker, (Entity{1, 1}));  // after the event entity
    battle.Step(0.1f);
    // Seed: integer part of 0.1 s × 541234.345341 = 54123; index 1 + version 1 + query index 0 + 54123
    // = 54125; state = Wang hash of 54187. First xorshift step: u = 0.94097888, so the wait is
    // 0.05 - 0.1 + 3 + 5u = 7.6548944; second step: (state × 4) >> 32 = 1, the second point.
    const GoBehaviour go = battle.Get<GoBehaviour>(walker);
    EXPECT_FLOAT_EQ(go.waitTime, 7.6548944f);
    EXPECT_EQ(go.target, float2(5.0f, 5.0f));
    battle.Step(0.1f);
    ASSERT_TRUE(battle.IsMoving(walker));
    const PathInterpretState moving = battle.Get<PathInterpretState>(walker);
    EXPECT_FLOAT_EQ(moving.dest.x, 0.70710677f);
    EXPECT_FLOAT_EQ(moving.dest.y, 0.70710677f);
    EXPECT_FLOAT_EQ(moving.speed, 1.5f);
}

// Many walkers of several waits on one and on eight workers: the same draws, targets and states.
TEST_F(GoBehaviourTest, SameDrawsOnOneAndEightWorkers) {
    auto run = [&](int workers) {
        BehaviourWorld battle(workers);
        std::vector<Entity> walkers;
        for (int i = 0; i < 300; ++i)
            walkers.push_back(Walker(battle, {float(i % 20) - 10.0f, float(i / 20) - 7.0f},
                                     0.05f * float(i % 13), i % 3 == 0));
        std::vector<float> trace;
        for (int frame = 0; frame < 40; ++frame) {
            battle.Step(0.25f);
            for (const Entity e : walkers) {
                const GoBehaviour go = battle.Get<GoBehaviour>(e);
                // Values are gathered frame by frame in the order the walkers were made, not in
                // the order the workers ran them. The moving flag is stored as 1 or 0 to fit the
                // same list.
                trace.insert(trace.end(),
                             {go.waitTime, go.target.x, go.target.y, battle.IsMoving(e) ? 1.0f : 0.0f});
            }
        }
        return trace;
    };
    const std::vector<float> one = run(1);
    const std::vector<float> eight = run(8);
    // Compares exactly, without tolerance: a draw that depended on the worker or on the order of
    // entities would differ at once.
    EXPECT_EQ(one, eight);
}

// For the first walker the wait runs out but there is no point to choose. For the second a wait of
// 0 means no draw at all, rather than one that has just expired, so it must still be exactly 0 at
// the end.
TEST_F(GoBehaviourTest, WalkerWithoutPointsOrWithoutWaitStaysWhereItIs) {
    BehaviourWorld battle;
    const Entity empty = Walker(battle, {0.0f, 0.0f}, 0.05f, false, 0);
    const Entity still = Walker(battle, {5.3f, 5.3f}, 0.0f, false);  // target = its start, within 0.5
    battle.Steps(20);
    EXPECT_TRUE(battle.IsIdle(empty));
    EXPECT_TRUE(battle.IsIdle(still));
    EXPECT_EQ(battle.Get<GoBehaviour>(still).waitTime, 0.0f);
}

TEST_F(GoBehaviourTest, WalkerHeadsForItsTargetAndStopsWithinReach) {
    BehaviourWorld battle;
    // A wait of 100 s cannot run out here, so no draw replaces the target set by hand.
    const Entity walker = Walker(battle, {0.0f, 0.0f}, 100.0f, true);
    GoBehaviour go = battle.Get<GoBehaviour>(walker);
    go.target = {3.0f, 4.0f};
    battle.Em().SetComponent(walker, go);
    battle.Steps(2);
    ASSERT_TRUE(battle.IsMoving(walker));
    const PathInterpretState moving = battle.Get<PathInterpretState>(walker);
    EXPECT_TRUE(moving.isDirection);
    EXPECT_FLOAT_EQ(moving.dest.x, 0.6f);  // (3, 4) / 5
    EXPECT_FLOAT_EQ(moving.dest.y, 0.8f);
    EXPECT_FLOAT_EQ(moving.speed, 3.0f);  // violent: 1.5 × 2
    // The limit of 0.5 applies to the squared distance, which makes the reach about 0.71 units.
    battle.Place(walker, {3.5f, 4.4f});   // 0.25 + 0.16 = 0.41 ≤ 0.5
    battle.Steps(2);
    EXPECT_TRUE(battle.IsIdle(walker));
}

}  // namespace

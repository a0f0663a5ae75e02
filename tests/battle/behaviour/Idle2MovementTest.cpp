/*
 * Drives a battle world frame by frame and checks when an idle unit sets off and where it heads.
 * The tests place units, give one of them a behaviour, a command or a negative effect, run whole
 * frames and then read the unit's PathInterpretState. That state holds either a point to walk to
 * or, with isDirection set, a heading, and both share the field dest. Two frames are the least a
 * test has to run before a new moving state can be read.
 */
#include "battle/behaviour/Idle2Movement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/battle/behaviour/BehaviourWorld.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;
using Ecs::Math::int2;

Entity Captain(BehaviourWorld& battle, float2 pos) {
    const Entity e = battle.Unit(pos, true);
    battle.Em().AddComponent(e, PatrolBehaviour{10.0f, 2.0f});
    return e;
}
// SetComponent replaces the whole NegativeEffectComp, so a stun or tie set before this call is
// lost. A test that needs several effects at once has to fill one component itself.
void Taunt(BehaviourWorld& battle, Entity e, Entity source) {
    NegativeEffectComp effects;
    effects.tauntMask = 1;
    effects.tauntSrcEntity = source;
    battle.Em().SetComponent(e, effects);
}
void Joystick(BehaviourWorld& battle, Entity e, float2 direction) {
    battle.Em().AddComponent(e, CommandComp{uint8_t(ECommandType::Movement), direction});
}
// A unit that is not moving fails the expectation but does not end the test. The default state is
// returned then, so that the component is not read from a unit that lacks it.
PathInterpretState Moving(BehaviourWorld& battle, Entity e) {
    EXPECT_TRUE(battle.IsMoving(e));
    return battle.IsMoving(e) ? battle.Get<PathInterpretState>(e) : PathInterpretState{};
}

// Each decision takes two frames: the step records it, the next frame's playback makes it the unit's
// state and the moving step gives the heading.
TEST(Idle2MovementTest, PatrolSetsOffToTheNearestOpponentBeyondAttackRange) {
    struct Case {
        std::string name;
        float distance;
        bool moves;
    };
    // fightRadius 10, attackRange 2.
    const std::vector<Case> cases = {{"beyond attack range", 4.0f, true},
                                     {"exactly at attack range", 2.0f, false},
                                     {"within attack range", 1.0f, false},
                                     {"beyond fight radius", 10.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BehaviourWorld battle;
        const Entity captain = Captain(battle, {0.0f, -5.0f});
        battle.Unit({c.distance, -5.0f}, false);
        battle.Steps(2);
        // This has to be an ASSERT, because the lines below read a component that exists only on a
        // moving unit. A failure also ends the remaining cases.
        ASSERT_EQ(battle.IsMoving(captain), c.moves);
        if (!c.moves)
            continue;
        const PathInterpretState moving = battle.Get<PathInterpretState>(captain);
        EXPECT_FALSE(moving.isDirection);
        EXPECT_FALSE(moving.hasPath);
        // The point is written out because only the case at distance 4 moves. Another moving case
        // would need c.distance here. In cells, x gives 4 + 30 = 34 and y gives 22.5 + 5 = 27.5,
        // cut down to 27.
        EXPECT_EQ(moving.dest, float2(4.0f, -5.0f));
        // One-unit cells from the left edge x = -30 and the top edge y = 22.5: (34, 27).
        EXPECT_EQ(moving.destCoord, int2(34, 27));
    }
}

TEST(Idle2MovementTest, JoystickWinsOverFightingAndALiveTauntOverTheJoystick) {
    for (const bool taunted : {false, true}) {
        SCOPED_TRACE(taunted ? "taunted" : "free");
        BehaviourWorld battle;
        const Entity captain = Captain(battle, {0.0f, -5.0f});
        // At 6 units the enemy is inside the fight radius of 10 and beyond the attack range of 2,
        // so without a joystick the captain would walk to it. The free case therefore shows the
        // joystick overruling a real target.
        const Entity enemy = battle.Unit({-6.0f, -5.0f}, false);
        Joystick(battle, captain, {0.0f, 1.0f});
        if (taunted)
            Taunt(battle, captain, enemy);
        battle.Steps(2);
        const PathInterpretState moving = Moving(battle, captain);
        EXPECT_EQ(moving.isDirection, !taunted);
        // The two expected values differ in kind: the taunt gives the position of its source, the
        // joystick its own direction unchanged.
        EXPECT_EQ(moving.dest, taunted ? float2(-6.0f, -5.0f) : float2(0.0f, 1.0f));
    }
}

TEST(Idle2MovementTest, TauntWhoseSourceLostItsPositionIsIgnored) {
    BehaviourWorld battle;
    const Entity captain = Captain(battle, {0.0f, -5.0f});
    const Entity source = battle.Unit({-6.0f, -5.0f}, false);
    // The source entity still exists and the taunt mask is still set; only the position is gone. A
    // taunt therefore needs more than a living source to count, and the joystick takes over when
    // it does not.
    battle.Em().RemoveComponent<Ecs::Translation>(source);
    Taunt(battle, captain, source);
    Joystick(battle, captain, {1.0f, 0.0f});
    battle.Steps(2);
    const PathInterpretState moving = Moving(battle, captain);
    EXPECT_TRUE(moving.isDirection);
    EXPECT_EQ(moving.dest, float2(1.0f, 0.0f));
}

TEST(Idle2MovementTest, StunnedOrTiedUnitStaysIdleEvenUnderTaunt) {
    for (const bool stun : {true, false}) {
        SCOPED_TRACE(stun ? "stunned" : "tied");
        BehaviourWorld battle;
        const Entity hero = Captain(battle, {0.0f, -5.0f});
        const Entity source = battle.Unit({6.0f, -5.0f}, false);
        // The taunt and the stun or tie must sit in one component, so the Taunt helper is not
        // used. The source at 6 units would draw a free captain, both as taunter and as opponent,
        // so only the second mask can keep it idle.
        NegativeEffectComp effects;
        effects.tauntMask = 1;
        effects.tauntSrcEntity = source;
        (stun ? effects.stunMask : effects.tieMask) = 1;
        battle.Em().SetComponent(hero, effects);
        // One frame more than a decision takes, so a late start would show as well.
        battle.Steps(3);
        EXPECT_TRUE(battle.IsIdle(hero));
    }
}

// The stop distance counts as reached when it is met exactly: from (0, 5) to (0, 4) is 1, which is
// not more than 1, so the monster stays. The unsensed friend stands at the same 6 units as the far
// one, which leaves the tag as the only difference.
TEST(Idle2MovementTest, FollowNearestPlayerWalksToTheNearestSensedFriend) {
    struct Case {
        std::string name;
        float2 friendPos;
        bool noSense;
        bool moves;
    };
    // The monster stands at (0, 5) with a stop distance of 1.
    const std::vector<Case> cases = {{"far friend", {0.0f, -1.0f}, false, true},
                                     {"friend within stop distance", {0.0f, 4.5f}, false, false},
                                     {"friend exactly at stop distance", {0.0f, 4.0f}, false, false},
                                     {"unsensed friend", {0.0f, -1.0f}, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BehaviourWorld battle;
        const Entity monster = battle.Unit({0.0f, 5.0f}, false);
        battle.Em().AddComponent(monster, FollowNearestPlayerBehaviour{1.0f});
        const Entity hero = battle.Unit(c.friendPos, true);
        if (c.noSense)
            battle.Em().AddComponent<NoSenseTag>(hero);
        battle.Steps(2);
        ASSERT_EQ(battle.IsMoving(monster), c.moves);
        if (c.moves) {
            EXPECT_EQ(battle.Get<PathInterpretState>(monster).dest, c.friendPos);
        }
    }
}

// Arrival is judged on squared distance: 5.05 - 5 = 0.05, squared 0.0025, under the limit of 0.01,
// which means 0.1 units. In the last case the destination is still 5 units away, but the opponent
// 0.5 units off, inside the attack range of 1, holds the unit in place.
TEST(Idle2MovementTest, GoAndPatrolWalksToItsDestinationWhileNothingIsThereToFight) {
    struct Case {
        std::string name;
        float2 start;
        bool enemyInRange;
        bool moves;
    };
    // Destination (5, 5); fightRadius 6, attackRange 1.
    const std::vector<Case> cases = {{"on the way", {0.0f, 5.0f}, false, true},
                                     {"arrived: 0.0025 is within 0.01 squared", {5.05f, 5.0f}, false, false},
                                     {"an opponent within attack range", {0.0f, 5.0f}, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BehaviourWorld battle;
        const Entity unit = battle.Unit(c.start, true);
        battle.Em().AddComponent(unit, GoAndPatrolBehaviour{{5.0f, 5.0f}, 6.0f, 1.0f});
        if (c.enemyInRange)
            battle.Unit(c.start + float2(0.5f, 0.0f), false);
        battle.Steps(2);
        ASSERT_EQ(battle.IsMoving(unit), c.moves);
        if (c.moves) {
            EXPECT_EQ(battle.Get<PathInterpretState>(unit).dest, float2(5.0f, 5.0f));
        }
    }
}

TEST(Idle2MovementTest, TeammateRunsBackBeyondItsLeashAndFightsAgainOnceBack) {
    using State = FollowAndPatrolBehaviour::State;
    BehaviourWorld battle;
    const Entity captain = battle.Unit({0.0f, -5.0f}, true);
    // 11 units from the captain is just over the leash of 10, so the first step already turns
    // Warning into Back. The second step plays the change back and sends the mate to the captain's
    // position.
    const Entity mate = battle.Unit({11.0f, -5.0f}, true);
    // maxDistance 10, backDistance 3, fightRadius 6, attackRange 1.
    battle.Em().AddComponent(
        mate, FollowAndPatrolBehaviour{captain, uint8_t(State::Warning), 10.0f, 3.0f, 6.0f, 1.0f});
    // Reads the component anew at each call, since every step may change it.
    auto state = [&] { return battle.Get<FollowAndPatrolBehaviour>(mate).state; };
    battle.Step();
    EXPECT_EQ(state(), uint8_t(State::Back));
    battle.Step();
    EXPECT_EQ(Moving(battle, mate).dest, float2(0.0f, -5.0f));

    // Within 3 of the captain the moving step stops it, still Back; the idle step turns it to Warning.
    battle.Place(mate, {2.0f, -5.0f});
    battle.Step();
    EXPECT_EQ(state(), uint8_t(State::Back));
    battle.Step();
    EXPECT_TRUE(battle.IsIdle(mate));
    EXPECT_EQ(state(), uint8_t(State::Warning));

    battle.Unit({6.0f, -5.0f}, false);  // 4 from the teammate: within 6, beyond 1
    battle.Steps(2);
    EXPECT_EQ(Moving(battle, mate).dest, float2(6.0f, -5.0f));
    EXPECT_EQ(state(), uint8_t(State::Warning));
}

// The mate starts in Back and 20 units from where the captain was made, twice the leash. With no
// captain position to measure from, it drops to Warning and stays idle. The opponent at x = 16 is
// 4 units from the mate, within its fight radius of 6, so it is the mate's own position that
// counts.
TEST(Idle2MovementTest, TeammateOfACaptainWithoutPositionFightsAroundItselfAndNeverRunsBack) {
    using State = FollowAndPatrolBehaviour::State;
    BehaviourWorld battle;
    const Entity captain = battle.Unit({0.0f, -5.0f}, true);
    battle.Em().RemoveComponent<Ecs::Translation>(captain);
    const Entity mate = battle.Unit({20.0f, -5.0f}, true);
    battle.Em().AddComponent(
        mate, FollowAndPatrolBehaviour{captain, uint8_t(State::Back), 10.0f, 3.0f, 6.0f, 1.0f});
    battle.Steps(3);
    EXPECT_TRUE(battle.IsIdle(mate));
    EXPECT_EQ(battle.Get<FollowAndPatrolBehaviour>(mate).state, uint8_t(State::Warning));
    battle.Unit({16.0f, -5.0f}, false);
    battle.Steps(2);
    EXPECT_EQ(Moving(battle, mate).dest, float2(16.0f, -5.0f));
}

}  // namespace

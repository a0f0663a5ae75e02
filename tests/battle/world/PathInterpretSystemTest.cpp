/*
 * Checks how units are steered, by reading the velocity, heading, path index and completion flag
 * that path following leaves after a frame. Followers carry a collider and a path buffer and go
 * from cell to cell; walkers have neither and head straight for their destination. No movement
 * system runs here, so a unit stays where the test put it, and distances hold over several frames
 * unless path following itself resets the place. A test builds a unit, changes a few fields of its
 * state, runs Frame and reads the components back. The battle flags are global and are set anew
 * for each test.
 */
#include "battle/world/PathInterpretSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "battle/world/BattleFlags.h"
#include "battle/world/DefaultWorld.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/UnitComponents.h"
#include "tests/battle/world/PathTestSupport.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;
using Ecs::Math::int2;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Path cell (c, r) of the sample battlefield (60 × 45 cells of 1 × 1) has its centre at
// (c − 29.5, 22 − r): cell (49, 37) is centred on (19.5, −15), clear of every rock.
constexpr float2 kHome(19.5f, -15.0f);
constexpr int2 kHomeCell(49, 37);

// Settings for Make. By default the unit stands on a cell centre with its destination nine units
// to the left in the same row. The path is empty although hasPath is true, which completes the
// unit at once, so a test about walking a path has to fill it.
struct Follower {
    float2 pos = kHome;
    float2 dest = {10.5f, -15.0f};  // cell (40, 37)
    float speed = 2.0f;
    // Half of this, 0.3, is the distance within which a path cell that is not the last counts as
    // passed.
    float radius = 0.6f;
    std::vector<int2> path;
    bool hasPath = true;
    bool offScreen = false;
};

// Path following alone on the sample battlefield, in battle: no movement step, so every velocity read
// back is the one path following set.
class PathInterpretSystemTest : public ::testing::Test {
protected:
    PathInterpretSystemTest() {
        BattleFlags::SetInGame(true);
        BattleFlags::SetGamePaused(false);
        BattleFlags::SetGameSpeed(1.0f);
        m_world = DefaultWorld::Create(SystemList<CoreSystemGroup, PathInterpretSystem>{});
        m_world->GetExistingSystem<PathInterpretSystem>()->OnEnterGame(EGameMode::NormalMode);
    }
    ~PathInterpretSystemTest() override {
        BattleFlags::SetGameSpeed(1.0f);
        BattleFlags::SetInGame(false);
    }
    Ecs::EntityManager& Em() { return m_world->GetEntityManager(); }

    // Creates a follower at rest. The destination cell is always (40, 37), whatever f.dest says,
    // so a test that needs another one sets destCoord afterwards.
    Entity Make(const Follower& f) {
        const Entity e = Em().CreateEntity(
            Ecs::Archetype::Of<Ecs::Translation, PathPointBuffer, ColliderComp, PathInterpretState,
                               PathfindingComp, SharedStateComp, MovementComp, EulerAngle2D>());
        Em().SetComponent(e, Ecs::Translation{{f.pos, 0.0f}});
        ColliderComp collider;
        collider.radius = f.radius;
        Em().SetComponent(e, collider);
        PathInterpretState state;
        state.hasPath = f.hasPath;
        state.dest = f.dest;
        state.destCoord = int2(40, 37);
        state.speed = f.speed;
        state.moveCoef = 1.0f;
        Em().SetComponent(e, state);
        PathfindingComp pathfinding;
        // Stays the home cell even when f.pos is shifted; the shifts used below, up to 0.2, remain
        // inside that cell.
        pathfinding.begin = kHomeCell;
        Em().SetComponent(e, pathfinding);
        for (const int2 cell : f.path)
            Em().GetBuffer<PathPointBuffer>(e).Add({cell});
        MovementComp still;
        // Starting asleep lets a test tell whether path following gave the unit a velocity at all.
        still.sleep = true;
        Em().SetComponent(e, still);
        if (f.offScreen)
            Em().AddComponent<OutOfScreenTag>(e);
        return e;
    }
    // A unit without collider, walking straight.
    Entity Walker(float2 pos, float2 dest, float speed) {
        // Leaves out the path buffer, the collider and the PathfindingComp, which is what makes
        // path following treat the unit as a straight walker. PathIndex is therefore for followers
        // only.
        const Entity e = Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation, PathInterpretState,
                                                              SharedStateComp, MovementComp, EulerAngle2D>());
        Em().SetComponent(e, Ecs::Translation{{pos, 0.0f}});
        PathInterpretState state;
        state.dest = dest;
        state.speed = speed;
        Em().SetComponent(e, state);
        MovementComp still;
        still.sleep = true;
        Em().SetComponent(e, still);
        return e;
    }
    PathInterpretState State(Entity e) { return Em().GetComponent<PathInterpretState>(e); }
    void SetState(Entity e, const PathInterpretState& s) { Em().SetComponent(e, s); }
    MovementComp Motion(Entity e) { return Em().GetComponent<MovementComp>(e); }
    // Also wakes the unit, and keeps its push velocity by changing a copy of the present
    // component.
    void SetVelocity(Entity e, float2 v) {
        MovementComp m = Motion(e);
        m.velocity = v;
        m.sleep = false;
        Em().SetComponent(e, m);
    }
    bool Completed(Entity e) { return Em().GetComponent<SharedStateComp>(e).completed; }
    int PathIndex(Entity e) { return Em().GetComponent<PathfindingComp>(e).pathIndex; }
    float Heading(Entity e) { return Em().GetComponent<EulerAngle2D>(e).Value; }
    void Frame(float dt = 0.1f) { m_world->Update(dt); }

    BattlefieldScene m_scene;
    std::unique_ptr<Ecs::World> m_world;
};

// Used for velocities as well as places. The tolerance absorbs the rounding of normalised
// directions, and a NaN in either component fails the check.
void ExpectNearPosition(float2 actual, float2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// Heading 0 points along +y and grows counter-clockwise, hence −90 for +x. The arrived case
// expects heading 0 because a unit that has arrived is not turned any more.
TEST_F(PathInterpretSystemTest, StraightWalkersHeadForTheirDestinationAtTheirSpeed) {
    struct Case {
        const char* name;
        float speed;
        float2 start;  // velocity before the frame
        float2 dest;   // from (0, 0)
        float2 velocity;
        float heading;
        bool completed;
    };
    const Case cases[] = {
        // A speed of 0 or not a number walks at 0.1; a heading of +x is −90 degrees.
        {"speed 0", 0.0f, {}, {10.0f, 0.0f}, {0.1f, 0.0f}, -90.0f, false},
        {"speed NaN", kNaN, {}, {10.0f, 0.0f}, {0.1f, 0.0f}, -90.0f, false},
        {"speed 3 up", 3.0f, {}, {0.0f, 10.0f}, {0.0f, 3.0f}, 0.0f, false},
        // The velocity turns by at most 2 × 3 per frame: from (−5, 0) toward (3, 0) it reaches (1, 0).
        {"turn limited", 3.0f, {-5.0f, 0.0f}, {10.0f, 0.0f}, {1.0f, 0.0f}, -90.0f, false},
        // 0.05 away counts as arrived; the velocity is left as it was.
        {"arrived", 3.0f, {1.0f, 1.0f}, {0.05f, 0.0f}, {1.0f, 1.0f}, 0.0f, true},
    };
    for (const Case& c : cases) {
        const Entity e = Walker({0.0f, 0.0f}, c.dest, c.speed);
        // With a start of zero the unit stays asleep as Walker made it, so those cases also cover
        // setting off from rest.
        if (!(c.start == float2(0.0f, 0.0f)))
            SetVelocity(e, c.start);
        Frame();
        ExpectNearPosition(Motion(e).velocity, c.velocity, c.name);
        EXPECT_NEAR(Heading(e), c.heading, 1e-3f) << c.name;
        EXPECT_EQ(Completed(e), c.completed) << c.name;
        Em().DestroyEntity(e);
    }
}

// The limit is 2 × speed = 6 per frame, so −5 becomes 1 for all three frame times. A limit scaled
// by time would leave −5 + 6 × 0.01 = −4.94 at 0.01 s.
TEST_F(PathInterpretSystemTest, TheTurnLimitIsPerFrameWhateverTheFrameTime) {
    for (const float dt : {0.01f, 0.1f, 1.0f}) {
        const Entity e = Walker({0.0f, 0.0f}, {10.0f, 0.0f}, 3.0f);
        SetVelocity(e, {-5.0f, 0.0f});
        Frame(dt);
        ExpectNearPosition(Motion(e).velocity, {1.0f, 0.0f}, "one frame");
        Em().DestroyEntity(e);
    }
}

TEST_F(PathInterpretSystemTest, DirectionModeScalesTheSpeedByTheDirectionsLength) {
    // A stick held at half tilt: dest (0.5, 0) at speed 4 walks at 2. The path, the stop time and
    // the push slow-down do not apply.
    Follower f;
    f.speed = 4.0f;
    f.hasPath = false;
    const Entity follower = Make(f);
    PathInterpretState s = State(follower);
    s.isDirection = true;
    // In direction mode dest is a direction and not a place: its length 0.5 times the speed 4
    // gives 2.
    s.dest = {0.5f, 0.0f};
    s.stopTime = 0.5f;
    s.moveCoef = 0.3f;
    SetState(follower, s);
    const Entity walker = Walker({0.0f, 0.0f}, {0.5f, 0.0f}, 4.0f);
    s = State(walker);
    s.isDirection = true;
    SetState(walker, s);
    Frame();
    for (const Entity e : {follower, walker}) {
        ExpectNearPosition(Motion(e).velocity, {2.0f, 0.0f}, "half tilt");
        // The slow-down of 0.3 and the stop time of 0.5 set on the follower are not merely ignored
        // for this frame but reset.
        EXPECT_EQ(State(e).moveCoef, 1.0f);
        EXPECT_EQ(State(e).stopTime, 0.0f);
        EXPECT_FALSE(Completed(e));
    }
}

// Both start from the same place with the same destination. Without hasPath the follower is
// neither steered nor completed, so it can go on once a path arrives.
TEST_F(PathInterpretSystemTest, AFollowerWithoutPathKeepsItsVelocityAndAWalkerGoesStraight) {
    Follower f;
    f.hasPath = false;
    const Entity follower = Make(f);
    SetVelocity(follower, {1.0f, 1.0f});
    const Entity walker = Walker(kHome, f.dest, 2.0f);
    Frame();
    ExpectNearPosition(Motion(follower).velocity, {1.0f, 1.0f}, "waits for its path");
    EXPECT_FALSE(Completed(follower));
    ExpectNearPosition(Motion(walker).velocity, {-2.0f, 0.0f}, "needs none");
}

// The limits are 0, 0.3 and 1.5 for the three radii. With 1.5 the cells at 0.2 and 1.2 are passed
// in the same frame and the one at 2.2 is chosen, so the index becomes 2. All cells in question
// lie to the left, so the index and not the velocity tells them apart.
TEST_F(PathInterpretSystemTest, PathCellsWithinHalfTheRadiusArePassedInOneFrame) {
    // The unit stands at (19.7, −15): 0.2 from cell (49, 37), 1.2 from (48, 37), 2.2 from (47, 37).
    struct Case {
        float radius;
        int pathIndex;
        float2 velocity;  // speed 2 toward the chosen cell
    };
    // The fourth cell keeps the third from being the last of the path, for which a stricter
    // distance applies.
    const std::vector<int2> path = {{49, 37}, {48, 37}, {47, 37}, {46, 36}};
    for (const Case& c :
         {Case{0.0f, 0, {-2.0f, 0.0f}}, Case{0.6f, 1, {-2.0f, 0.0f}}, Case{3.0f, 2, {-2.0f, 0.0f}}}) {
        Follower f;
        f.pos = {19.7f, -15.0f};
        f.radius = c.radius;
        f.path = path;
        const Entity e = Make(f);
        Frame();
        EXPECT_EQ(PathIndex(e), c.pathIndex) << c.radius;
        ExpectNearPosition(Motion(e).velocity, c.velocity, "toward the cell");
        EXPECT_FALSE(Completed(e));
        Em().DestroyEntity(e);
    }
}

// An offset of 0.2 is within half the radius, 0.3, and would pass any earlier cell, but the last
// one asks for less than 0.1. On completion the index moves to 1, past the end of the one-cell
// path.
TEST_F(PathInterpretSystemTest, TheLastCellCompletesOnlyWithinATenth) {
    struct Case {
        float offset;  // from the last cell's centre, along x
        bool completed;
        int pathIndex;
    };
    for (const Case& c : {Case{0.2f, false, 0}, Case{0.05f, true, 1}}) {
        Follower f;
        f.pos = kHome + float2(c.offset, 0.0f);
        f.path = {kHomeCell};
        const Entity e = Make(f);
        Frame();
        EXPECT_EQ(Completed(e), c.completed) << c.offset;
        EXPECT_EQ(PathIndex(e), c.pathIndex) << c.offset;
        if (!c.completed)
            ExpectNearPosition(Motion(e).velocity, {-2.0f, 0.0f}, "onto the last cell");
        Em().DestroyEntity(e);
    }
}

// One unit has no cells at all, the other has one cell but an index of 1 already. Both complete
// although their destination is nine units away, since the end of the path decides.
TEST_F(PathInterpretSystemTest, AnEmptyOrUsedUpPathCompletesAtOnce) {
    Follower empty;
    const Entity a = Make(empty);
    Follower used;
    used.path = {{48, 37}};
    const Entity b = Make(used);
    Em().SetComponent(b, PathfindingComp{kHomeCell, {}, 1, 0.0f});
    Frame();
    EXPECT_TRUE(Completed(a));
    EXPECT_TRUE(Completed(b));
    // Completing does not wake a resting unit.
    EXPECT_TRUE(Motion(a).sleep);
}

TEST_F(PathInterpretSystemTest, InTheDestinationCellTheFollowerGoesStraightWithThePushSlowDown) {
    // moveCoef 0.5 climbs by 0.1 / 0.5 to 0.7; on screen the speed 2 is scaled by it, off screen not.
    for (const bool offScreen : {false, true}) {
        // The path stays empty, which would otherwise complete the unit: being in the destination
        // cell is decided before the path is looked at.
        Follower f;
        f.offScreen = offScreen;
        f.dest = kHome + float2(-0.5f, 0.0f);
        const Entity e = Make(f);
        PathInterpretState s = State(e);
        s.destCoord = kHomeCell;
        s.moveCoef = 0.5f;
        SetState(e, s);
        Frame();
        // The coefficient recovers off screen as well, 0.5 + 0.1 × 2 = 0.7; only its effect on the
        // speed, 2 × 0.7 = 1.4, is limited to units on screen.
        EXPECT_NEAR(State(e).moveCoef, 0.7f, 1e-6f);
        ExpectNearPosition(Motion(e).velocity, {offScreen ? -2.0f : -1.4f, 0.0f}, "straight");
        Em().DestroyEntity(e);
    }
}

TEST_F(PathInterpretSystemTest, TheMoveCoefRecoversToOneAndNeverPastIt) {
    Follower f;
    f.path = {{40, 37}};
    const Entity e = Make(f);
    PathInterpretState s = State(e);
    s.moveCoef = 0.0f;
    SetState(e, s);
    Frame(0.25f);  // 0 + 0.25 × 2
    EXPECT_NEAR(State(e).moveCoef, 0.5f, 1e-6f);
    // The coefficient is raised before it is used, so this frame already walks at 2 × 0.5 = 1 and
    // not at 0.
    ExpectNearPosition(Motion(e).velocity, {-1.0f, 0.0f}, "half speed");
    // 0.5 + 0.5 × 2 would be 1.5; it is cut to 1, so a long frame cannot make a unit faster than
    // its speed.
    Frame(0.5f);
    EXPECT_EQ(State(e).moveCoef, 1.0f);
}

TEST_F(PathInterpretSystemTest, AStopTimeHoldsTheVelocityForItsScaledSeconds) {
    Follower f;
    f.path = {{40, 37}};
    const Entity e = Make(f);
    PathInterpretState s = State(e);
    s.stopTime = 0.5f;
    SetState(e, s);
    SetVelocity(e, {0.0f, 1.0f});
    // Game speed 2 makes each 0.125 s frame count 0.25: two frames of stop, then the path.
    BattleFlags::SetGameSpeed(2.0f);
    Frame(0.125f);
    Frame(0.125f);
    // The frame that uses up the last of the stop time still holds the velocity. The times are
    // sums of powers of two, so the remainder is exactly 0.
    ExpectNearPosition(Motion(e).velocity, {0.0f, 1.0f}, "held");
    EXPECT_EQ(State(e).stopTime, 0.0f);
    Frame(0.125f);
    // Going from (0, 1) to (−2, 0) is a change of about 2.24, below the turn limit of 2 × 2 = 4,
    // so one frame reaches the full velocity.
    ExpectNearPosition(Motion(e).velocity, {-2.0f, 0.0f}, "walking again");
}

// A NaN in a single component of place, velocity or push is enough, for followers and walkers
// alike. Left in place, it would spread through later sums into the unit's position.
TEST_F(PathInterpretSystemTest, ANonNumberRestartsTheUnitAtTheOriginAtRest) {
    enum class Bad { Position, Velocity, Push };
    for (const Bad bad : {Bad::Position, Bad::Velocity, Bad::Push}) {
        Follower f;
        f.path = {{40, 37}};
        const Entity follower = Make(f);
        const Entity walker = Walker(kHome, f.dest, 2.0f);
        for (const Entity e : {follower, walker}) {
            MovementComp m = Motion(e);
            // Ordinary values other than zero, so the checks below show that velocity and push are
            // both cleared even when just one of the three was bad.
            m.velocity = {1.0f, 1.0f};
            m.pushVelocity = {1.0f, 1.0f};
            if (bad == Bad::Velocity)
                m.velocity.x = kNaN;
            if (bad == Bad::Push)
                m.pushVelocity.x = kNaN;
            Em().SetComponent(e, m);
            if (bad == Bad::Position)
                Em().SetComponent(e, Ecs::Translation{{kNaN, 1.0f, 2.0f}});
        }
        Frame();
        for (const Entity e : {follower, walker}) {
            const Ecs::Math::float3 p = Em().GetComponent<Ecs::Translation>(e).Value;
            EXPECT_TRUE(p == Ecs::Math::float3(0.0f, 0.0f, 0.0f)) << int(bad);
            EXPECT_TRUE(Motion(e).velocity == float2(0.0f, 0.0f));
            EXPECT_TRUE(Motion(e).pushVelocity == float2(0.0f, 0.0f));
            // Completion ends the old order too: a completed unit is not steered any further, so
            // it does not set off from the origin.
            EXPECT_TRUE(Completed(e));
            Em().DestroyEntity(e);
        }
    }
}

// The unit still has a path to walk, so the velocity is kept because of the completed flag alone.
TEST_F(PathInterpretSystemTest, ACompletedFollowerIsLeftAlone) {
    Follower f;
    f.path = {{40, 37}};
    const Entity e = Make(f);
    Em().SetComponent(e, SharedStateComp{0.0f, false, true, 0});
    SetVelocity(e, {0.0f, 1.0f});
    Frame();
    ExpectNearPosition(Motion(e).velocity, {0.0f, 1.0f}, "untouched");
}

TEST_F(PathInterpretSystemTest, OnScreenTheFollowerTurnsAroundItsLastCollision) {
    // Path point q = (19.5, −11), straight ahead (+y). A collision at (0.2 × side, 1) from the unit
    // gives centre P = p + (0.1 × side, 0.5) and S = (0.26 × side, 1.3). 144 degrees lies behind
    // (S·R = −1.422 ≤ −S·(P − p) = −0.676); S turned by 108 degrees, R = (−1.3167, −0.1544) × (side, 1),
    // lies ahead (−0.543): Q − p = (−1.2167 × side, 0.3456), |Q − q|² = 14.8354. The turn is away from
    // the centre's side.
    struct Case {
        float side;       // +1: the centre lies right of the heading
        // A candidate is taken only when its squared distance to the path point is smaller:
        // 14.8354 beats 999999 but not 10, and then the old value stays.
        float lastDisSq;  // the last chosen candidate's distance
        bool offScreen;
        // The normalised Q − p: its length is about 1.2648, and 1.2167 / 1.2648 = 0.962. The
        // velocity is this times the speed 2.
        float2 direction;
        float lastAfter;
    };
    const Case cases[] = {
        {1.0f, 999999.0f, false, {-0.961957f, 0.273199f}, 14.8354f},
        {-1.0f, 999999.0f, false, {0.961957f, 0.273199f}, 14.8354f},
        // A candidate farther from the path point than the last one keeps the path direction.
        {1.0f, 10.0f, false, {0.0f, 1.0f}, 10.0f},
        // Off screen there is no avoidance.
        {1.0f, 999999.0f, true, {0.0f, 1.0f}, 999999.0f},
    };
    for (const Case& c : cases) {
        Follower f;
        f.offScreen = c.offScreen;
        f.path = {{49, 33}};
        const Entity e = Make(f);
        PathInterpretState s = State(e);
        s.avoidCollision = {kHome + float2(0.1f * c.side, 0.5f), 0.65f};
        // 2.6 times the centre's offset from the unit, so S points from the unit toward the
        // centre.
        s.avoidStartDelta = {0.26f * c.side, 1.3f};
        s.avoidTimer = 1.0f;
        s.avoidLastDisSquare = c.lastDisSq;
        SetState(e, s);
        Frame();
        ExpectNearPosition(Motion(e).velocity, c.direction * 2.0f, "steered");
        EXPECT_NEAR(State(e).avoidLastDisSquare, c.lastAfter, 1e-3f);
        // The timer runs down by the frame time on screen even when the candidate is refused; off
        // screen it stands still.
        EXPECT_NEAR(State(e).avoidTimer, c.offScreen ? 1.0f : 0.9f, 1e-6f);
        Em().DestroyEntity(e);
    }
}

// The flags are changed one at a time, so either alone must keep the unit at rest. The last frame,
// with both restored, proves that this unit would have walked if allowed.
TEST_F(PathInterpretSystemTest, NothingMovesWhilePausedOrOutOfBattle) {
    Follower f;
    f.path = {{40, 37}};
    const Entity e = Make(f);
    BattleFlags::SetGamePaused(true);
    Frame();
    BattleFlags::SetGamePaused(false);
    BattleFlags::SetInGame(false);
    Frame();
    EXPECT_TRUE(Motion(e).sleep);
    BattleFlags::SetInGame(true);
    Frame();
    EXPECT_FALSE(Motion(e).sleep);
}

}  // namespace

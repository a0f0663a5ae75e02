/*
 * A small world of hand-built entities is steered one step at a time, and positions, headings and
 * completion flags are compared with numbers worked out by hand. Tests place targets and shots
 * through the fixture, call `Steer` with a time step and read the components back straight away,
 * with no wait in between. The world and the steering object live as long as one test, so entities
 * from earlier rounds of a loop stay and are steered again with later ones.
 */
#include "battle/combat/Steering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "battle/world/DefaultWorld.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/ShapeComp.h"
#include "battle/world/SummonComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/InlineExecutor.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;

class SteeringTest : public ::testing::Test {
protected:
    // `m_steering` is built from `Em()`, which goes through `m_world`. Members are initialised in
    // the order of their declaration, so `m_world` has to stay declared before `m_steering`.
    SteeringTest() : m_world(DefaultWorld::Open(std::make_unique<Ecs::InlineExecutor>())), m_steering(Em()) {}

    Ecs::EntityManager& Em() { return m_world->GetEntityManager(); }
    void Steer(float dt) { m_steering.Schedule(m_world->GetJobs(), Em(), dt, {}); }
    float2 Pos(Entity e) { return Em().GetComponent<Ecs::Translation>(e).Value.xy(); }
    Entity Target(float2 pos, float radius) {
        const Entity e = Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation, ShapeComp>());
        Em().SetComponent(e, Ecs::Translation{{pos, 0.0f}});
        Em().SetComponent(e, ShapeComp(radius));
        return e;
    }
    // `Extra` picks the kind of steering: a lock trace or a curved one, with or without a movement
    // component. The height of 3 differs from the targets' 0, so a step that overwrote z would
    // show.
    template <class... Extra>
    Entity Shot(float2 pos) {
        const Entity e =
            Em().CreateEntity(Ecs::Archetype::Of<SummonData, Ecs::Translation, EulerAngle2D, Extra...>());
        Em().SetComponent(e, Ecs::Translation{{pos, 3.0f}});
        return e;
    }
    // The first of `floatParams` is the speed. `lockRotation` is set because the caller checks
    // that the shot turns to face its flight.
    LockTraceComp Straight(Entity target, float speed) {
        LockTraceComp trace;
        trace.target = target;
        trace.floatParams = {speed, 0.0f};
        trace.lockRotation = true;
        return trace;
    }

    std::unique_ptr<Ecs::World> m_world;
    Steering m_steering;
};

// At `distance` in the direction `angle` + 45 degrees; a follower keeps its height and stays where it is
// once its entity is gone.
TEST_F(SteeringTest, OrbitersCircleAndFollowersCopyTheirEntity) {
    const Entity centre = Target({0.0f, 0.0f}, 0.5f);
    const Entity orbiter = Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation, AroundComp>());
    // Starts at angle 0, turns 90 degrees a second and keeps a distance of 2. Half a second adds
    // 45 degrees: after the first step both coordinates are 2 x cos 45 = 1.414, after the second
    // the orbiter stands at 90 degrees, which is (0, 2).
    Em().SetComponent(orbiter, AroundComp{centre, 0.0f, 90.0f, 2.0f});
    const Entity follower = Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation, FollowComp>());
    Em().SetComponent(follower, Ecs::Translation{{9.0f, 9.0f, 4.0f}});
    Em().SetComponent(follower, FollowComp{orbiter});
    Steer(0.5f);
    EXPECT_NEAR(Pos(orbiter).x, 1.414f, 1e-3f);
    EXPECT_NEAR(Pos(orbiter).y, 1.414f, 1e-3f);
    EXPECT_EQ(Em().GetComponent<AroundComp>(orbiter).angle, 45.0f);
    // Followers move first: they take where the orbiter stood before this step.
    EXPECT_EQ(Pos(follower).x, 0.0f);
    EXPECT_EQ(Em().GetComponent<Ecs::Translation>(follower).Value.z, 4.0f);
    const float2 before = Pos(orbiter);
    Steer(0.5f);
    EXPECT_EQ(Pos(follower).x, before.x);
    EXPECT_NEAR(Pos(orbiter).x, 0.0f, 1e-5f);
    EXPECT_NEAR(Pos(orbiter).y, 2.0f, 1e-5f);
    // With the orbiter gone the follower's `FollowComp` names an entity that no longer exists. The
    // step has to notice this before it reads a position from it.
    Em().DestroyEntity(centre);
    Em().DestroyEntity(orbiter);
    const float2 kept = Pos(follower);
    Steer(0.5f);
    EXPECT_EQ(Pos(follower).x, kept.x);
}

// A straight shot at speed 10 moves 0.2 of a frame of 0.02 s, slows within 0.2 of its target and arrives
// without moving within the target's size, or 0.1.
TEST_F(SteeringTest, StraightShotsSlowNearTheirTargetAndArriveWithinItsSize) {
    struct Case {
        float distance;
        float radius;
        float moved;
        bool arrived;
    };
    // A full step is 10 x 0.02 = 0.2. From 0.15 away the shot moves just 0.15 and lands on the
    // target without counting as arrived. At 0.1 with radius 0, and at 0.5 with radius 0.5, it is
    // exactly on the limit, which already counts as arrival.
    for (const Case c : {Case{1.0f, 0.0f, 0.2f, false}, Case{0.15f, 0.0f, 0.15f, false},
                         Case{0.1f, 0.0f, 0.0f, true}, Case{0.5f, 0.5f, 0.0f, true}}) {
        SCOPED_TRACE(c.distance);
        // Targets and shots of earlier cases are still in the world, so the checks read the shot
        // made in this round and never count entities.
        const Entity target = Target({c.distance, 0.0f}, c.radius);
        const Entity shot = Shot<LockTraceComp>({0.0f, 0.0f});
        Em().SetComponent(shot, Straight(target, 10.0f));
        Steer(0.02f);
        EXPECT_NEAR(Pos(shot).x, c.moved, 1e-6f);
        EXPECT_EQ(Em().GetComponent<Ecs::Translation>(shot).Value.z, 3.0f);
        EXPECT_EQ(Em().GetComponent<LockTraceComp>(shot).isCompleted, c.arrived);
        if (!c.arrived) {
            // Heading 0 faces +y and angles grow counter-clockwise, so flying along +x is -90
            // degrees.
            EXPECT_NEAR(Em().GetComponent<EulerAngle2D>(shot).Value, -90.0f, 1e-4f);
        }
    }
}

// Fixed-time shots ride the line from their start to the target; with a movement component a shot gets
// a velocity instead of a new position.
TEST_F(SteeringTest, FixedTimeShotsRideTheLineAndMovingShotsGetAVelocity) {
    const Entity target = Target({10.0f, 0.0f}, 0.5f);
    const Entity timed = Shot<LockTraceComp>({0.0f, 0.0f});
    LockTraceComp trace;
    trace.target = target;
    trace.mode = uint8_t(LockTraceComp::ETraceMode::FixedTime);
    trace.duration = 1.0f;
    // Half of the duration puts the shot at 0.5 / 1.0 x 10 = 5. The exact comparison below shows
    // that the step uses the timer as it finds it: with the 0.02 s of this step added first, the
    // shot would be at 5.2.
    trace.timer = 0.5f;
    Em().SetComponent(timed, trace);
    const Entity moving = Shot<LockTraceComp, SimpleMovementComp>({0.0f, 5.0f});
    Em().SetComponent(moving, Straight(target, 4.0f));
    Steer(0.02f);
    EXPECT_EQ(Pos(timed).x, 5.0f);
    // Writing the whole component again moves the timer to the full duration and discards what the
    // first step stored in it. The shot then reaches the target's centre, yet that same step does
    // not report it as completed.
    trace.timer = 1.0f;
    Em().SetComponent(timed, trace);
    Steer(0.02f);
    EXPECT_EQ(Pos(timed).x, 10.0f);
    EXPECT_FALSE(Em().GetComponent<LockTraceComp>(timed).isCompleted);
    // The target lies at y = 0, so a shot whose position had been steered would have left y = 5.
    // Its speed of 4 shows up as a squared velocity of 16.
    EXPECT_EQ(Pos(moving).y, 5.0f);
    const float2 v = Em().GetComponent<SimpleMovementComp>(moving).velocity;
    EXPECT_NEAR(v.x * v.x + v.y * v.y, 16.0f, 1e-3f);
    EXPECT_EQ(Em().GetComponent<LockTraceComp>(moving).lastPos.y, 5.0f);
}

// A curved shot closes dt x rotateSpeed x max(timer, 1) of its angular gap a step, flies along its
// heading, and arrives within twice the target's size.
TEST_F(SteeringTest, CurvedShotsTurnFasterWithFlightTimeAndArriveWithinTwiceTheSize) {
    const Entity target = Target({0.0f, 10.0f}, 0.5f);
    for (const float timer : {0.5f, 3.0f}) {
        const Entity shot = Shot<CurveLockTraceComp, SimpleMovementComp>({0.0f, 0.0f});
        Em().SetComponent(shot, EulerAngle2D{90.0f});
        // Move speed and rotate speed are both 2. The target is straight up, at heading 0, so the
        // gap is 90 degrees and the base share is 0.05 x 2 = 0.1. Timer 0.5 counts as 1 and gives
        // 90 - 9 = 81; timer 3 gives 90 - 27 = 63. The timer is used before this step is added to
        // it.
        Em().SetComponent(shot, CurveLockTraceComp{false, timer, {}, target, 2.0f, 2.0f});
        Steer(0.05f);
        EXPECT_NEAR(Em().GetComponent<EulerAngle2D>(shot).Value, 90.0f - 90.0f * 0.1f * std::max(timer, 1.0f),
                    1e-3f);
        EXPECT_NEAR(Em().GetComponent<CurveLockTraceComp>(shot).timer, timer + 0.05f, 1e-6f);
    }
    // The distance is 0.95: outside the target's radius of 0.5 but inside twice that, 1.0, so
    // arrival here depends on the doubled size.
    const Entity near = Shot<CurveLockTraceComp, SimpleMovementComp>({0.0f, 9.05f});
    Em().SetComponent(near, CurveLockTraceComp{false, 0.0f, {}, target, 2.0f, 2.0f});
    Steer(0.05f);
    EXPECT_TRUE(Em().GetComponent<CurveLockTraceComp>(near).isCompleted);
}

}  // namespace

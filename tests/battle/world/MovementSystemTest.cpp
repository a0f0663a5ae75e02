/*
 * Steps a small world by single frames and checks what velocity, push, carriers and blockers do to
 * the entities in it. The fixture sets the global battle flags, creates the world on the
 * battlefield scene and announces the battle to the listening systems; its destructor announces
 * the end and puts the flags back. A test creates entities, calls Frame and reads their components
 * again. Within a frame a mover is first shifted by its velocity and then slowed to 0.9 of it, so
 * expected positions follow from the old velocity and expected velocities from the decayed one.
 */
#include "battle/world/MovementSystem.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/world/BattleFlags.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/BlockerSystem.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/DefaultWorld.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "tests/battle/world/HubStandInSystem.h"
#include "tests/battle/world/PathTestSupport.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;

// At game speed 1 a velocity of v shifts a unit by 0.1 × v in a frame.
constexpr float kFrame = 0.1f;

// The default world on the sample battlefield, in battle, stepped by frames of 0.1 s.
class MovementSystemTest : public ::testing::Test {
protected:
    // The flags are global and outlive a test, so all three are set here whatever an earlier test
    // left. The scene member is already built when this body creates the world.
    MovementSystemTest() {
        BattleFlags::SetInGame(true);
        BattleFlags::SetGamePaused(false);
        BattleFlags::SetGameSpeed(1.0f);
        m_world = DefaultWorld::Create(SystemList<HubStandInSystem, AfterCoreSystemGroup, BlockerSystem,
                                                  PhysicsSystemGroup, MovementSystem>{});
        for (Ecs::System* system : m_world->Systems())
            if (auto* listener = dynamic_cast<IListenerSystem*>(system))
                listener->OnEnterGame(EGameMode::NormalMode);
    }
    // The listeners hear of the end while the world still exists: members are destroyed only after
    // this body has run.
    ~MovementSystemTest() override {
        for (Ecs::System* system : m_world->Systems())
            if (auto* listener = dynamic_cast<IListenerSystem*>(system))
                listener->OnExitGame();
        BattleFlags::SetGamePaused(false);
        BattleFlags::SetGameSpeed(1.0f);
        BattleFlags::SetInGame(false);
    }
    Ecs::EntityManager& Em() { return m_world->GetEntityManager(); }

    // A bare mover without side, shape or life state, so carriers and blockers play no part. Its
    // height of 5 lets a test see that movement leaves z alone.
    Entity Mover(float2 pos, float2 velocity, float2 push = {}) {
        const Entity e = Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation, MovementComp>());
        Em().SetComponent(e, Ecs::Translation{{pos, 5.0f}});
        MovementComp movement;
        movement.velocity = velocity;
        // Only the velocity decides about sleep; a mover given nothing but a push starts asleep.
        movement.sleep = velocity == float2(0.0f, 0.0f);
        movement.pushVelocity = push;
        Em().SetComponent(e, movement);
        return e;
    }
    // A targetable unit of one side.
    template <class Side>
    Entity Unit(float2 pos) {
        // The unit starts at rest, so a change of place has to come from a carrier, and at height
        // 3, so that a carrier flattening z to 0 shows.
        const Entity e = Em().CreateEntity(Ecs::Archetype::Of<Side, Ecs::Translation, EulerAngle2D,
                                                              LifeStateComp, ShapeComp, MovementComp>());
        Em().SetComponent(e, Ecs::Translation{{pos, 3.0f}});
        Em().SetComponent(e, LifeStateComp{1.0f, 1.0f});
        Em().SetComponent(e, ShapeComp(0.5f));
        MovementComp still;
        still.sleep = true;
        Em().SetComponent(e, still);
        return e;
    }
    float2 Pos(Entity e) { return Em().GetComponent<Ecs::Translation>(e).Value.xy(); }
    MovementComp Motion(Entity e) { return Em().GetComponent<MovementComp>(e); }
    void Frame() { m_world->Update(kFrame); }

    // The order of these two members matters: the scene is built before the world and destroyed
    // after it.
    BattlefieldScene m_scene;
    std::unique_ptr<Ecs::World> m_world;
};

TEST_F(MovementSystemTest, VelocityDecaysPerFrameAndSleepsBelowAHundredth) {
    struct Case {
        float speed;
        bool sleeps;
        float next;  // the velocity after one frame
    };
    // 0.9 × 0.011 = 0.0099 < 0.01: asleep with zero velocity; 0.9 × 0.012 = 0.0108 stays awake.
    const Case cases[] = {{0.011f, true, 0.0f}, {0.012f, false, 0.0108f}, {2.0f, false, 1.8f}};
    // For speed 2 the unit moves 2 × 0.1 = 0.2 and is left with 2 × 0.9 = 1.8. The sleep bound is
    // applied to the decayed value, which is why 0.011 already falls asleep.
    for (const Case& c : cases) {
        const Entity e = Mover({0.0f, 0.0f}, {c.speed, 0.0f});
        Frame();
        EXPECT_FLOAT_EQ(Pos(e).x, c.speed * kFrame) << c.speed;  // moved by the velocity before decay
        EXPECT_EQ(Motion(e).sleep, c.sleeps) << c.speed;
        EXPECT_FLOAT_EQ(Motion(e).velocity.x, c.next) << c.speed;
        EXPECT_EQ(Em().GetComponent<Ecs::Translation>(e).Value.z, 5.0f);
        Em().DestroyEntity(e);
    }
}

TEST_F(MovementSystemTest, PushVelocityMovesSleepersAndNeverSleeps) {
    // The push along x starts at 0.001, a tenth of the bound at which a velocity is zeroed, to
    // show that a push has no such bound.
    const Entity e = Mover({0.0f, 0.0f}, {0.0f, 0.0f}, {0.001f, 1.0f});
    Frame();
    Frame();
    // Pushed by 1.0 then 0.9 per second for 0.1 s each; still asleep, the push now 0.81.
    EXPECT_FLOAT_EQ(Pos(e).y, 0.19f);
    EXPECT_TRUE(Motion(e).sleep);
    EXPECT_FLOAT_EQ(Motion(e).pushVelocity.y, 0.81f);
    EXPECT_FLOAT_EQ(Motion(e).pushVelocity.x, 0.00081f);  // far below the sleep bound, still decaying
}

// The distance is 1 × 2 × 0.1 = 0.2, but the decay is applied once per frame: 0.9 remains at game
// speed 2, not 0.81.
TEST_F(MovementSystemTest, GameSpeedScalesDistanceNotDecay) {
    BattleFlags::SetGameSpeed(2.0f);
    const Entity e = Mover({0.0f, 0.0f}, {1.0f, 0.0f});
    Frame();
    EXPECT_FLOAT_EQ(Pos(e).x, 0.2f);
    EXPECT_FLOAT_EQ(Motion(e).velocity.x, 0.9f);
}

// The velocity is checked as well as the place, because a pause must stop the decay too. The
// fixture's destructor lifts the pause.
TEST_F(MovementSystemTest, PausedNothingMoves) {
    const Entity e = Mover({1.0f, 1.0f}, {1.0f, 0.0f});
    BattleFlags::SetGamePaused(true);
    Frame();
    EXPECT_EQ(Pos(e), float2(1.0f, 1.0f));
    EXPECT_EQ(Motion(e).velocity, float2(1.0f, 0.0f));
}

TEST_F(MovementSystemTest, SimpleMoversDecayOnlyWhenAsked) {
    for (const bool decays : {false, true}) {
        const Entity e = Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation, SimpleMovementComp>());
        Em().SetComponent(e, SimpleMovementComp{decays, {0.0f, -3.0f}});
        Frame();
        Frame();
        EXPECT_FLOAT_EQ(Pos(e).y, decays ? -0.3f - 0.27f : -0.6f);
        EXPECT_FLOAT_EQ(Em().GetComponent<SimpleMovementComp>(e).velocity.y, decays ? -2.43f : -3.0f);
        Em().DestroyEntity(e);
    }
}

// The carrier has radius 2 and keeps its default place, and the four units differ in one respect
// at a time: an enemy within reach, one with the fix tag, one of the carrier's own side, and one
// too far away.
TEST_F(MovementSystemTest, CarriersDragTheOtherSideButNotFixedUnits) {
    const Entity carrier =
        Em().CreateEntity(Ecs::Archetype::Of<FriendForcesTag, MannedEntityComp, Ecs::Translation,
                                             EulerAngle2D, ShapeComp, MovementComp>());
    Em().SetComponent(carrier, ShapeComp(2.0f));
    MovementComp moving;
    moving.velocity = {0.005f, 0.0f};  // slower than SetVelocity would accept: copied all the same
    Em().SetComponent(carrier, moving);
    const Entity enemy = Unit<EnemyForcesTag>({1.0f, 0.0f});
    const Entity fixed = Unit<EnemyForcesTag>({-1.0f, 0.0f});
    Em().AddComponent<FixTag>(fixed);
    const Entity friendUnit = Unit<FriendForcesTag>({0.0f, 1.0f});
    const Entity far = Unit<EnemyForcesTag>({6.0f, 0.0f});
    // One frame is enough for the enemy to move, so the carrier's velocity has to be copied before
    // the movement step of the same frame. Copied after it, the enemy would still stand at 1.
    Frame();
    // The enemy got the carrier's velocity (then moved by it and decayed, asleep below 0.01).
    EXPECT_FLOAT_EQ(Pos(enemy).x, 1.0f + 0.005f * kFrame);
    EXPECT_TRUE(Motion(fixed).sleep);
    EXPECT_EQ(Pos(fixed), float2(-1.0f, 0.0f));
    EXPECT_EQ(Pos(friendUnit), float2(0.0f, 1.0f));
    // Contact would need a distance of at most 2 + 0.5 = 2.5; this unit is 6 away.
    EXPECT_EQ(Pos(far), float2(6.0f, 0.0f));
}

// The carrier keeps a velocity of 3 while asleep. Copied to the passenger, it would show as a
// shift of 0.3 after the frame.
TEST_F(MovementSystemTest, SleepingCarrierCarriesNothing) {
    const Entity carrier = Em().CreateEntity(
        Ecs::Archetype::Of<MannedEntityComp, Ecs::Translation, EulerAngle2D, ShapeComp, MovementComp>());
    Em().SetComponent(carrier, ShapeComp(2.0f));
    MovementComp asleep;
    asleep.sleep = true;
    asleep.velocity = {3.0f, 0.0f};
    Em().SetComponent(carrier, asleep);
    const Entity passenger = Unit<FriendForcesTag>({0.5f, 0.0f});
    Frame();
    EXPECT_EQ(Pos(passenger), float2(0.5f, 0.0f));
}

// These carriers have no MovementComp; their step is their place minus lastPos, here (1, 0) −
// (0.5, 0) = (0.5, 0). Taken literally, a lastPos of (0, 0) would shift the passenger to (2, 0),
// but it counts as no step.
TEST_F(MovementSystemTest, TraceCarriersShiftByTheirStepAndFlattenZ) {
    struct Case {
        float2 lastPos;
        float2 expected;
    };
    // The carrier stands at (1, 0): from a last step at (0.5, 0) its passengers shift by 0.5; a last
    // step of exactly (0, 0) carries nothing.
    const Case cases[] = {{{0.5f, 0.0f}, {1.5f, 0.0f}}, {{0.0f, 0.0f}, {1.0f, 0.0f}}};
    for (const Case& c : cases) {
        const Entity carrier =
            Em().CreateEntity(Ecs::Archetype::Of<EnemyForcesTag, MannedEntityComp, Ecs::Translation,
                                                 EulerAngle2D, ShapeComp, LockTraceComp>());
        Em().SetComponent(carrier, Ecs::Translation{{1.0f, 0.0f, 0.0f}});
        Em().SetComponent(carrier, ShapeComp(1.0f));
        LockTraceComp trace;
        trace.lastPos = c.lastPos;
        Em().SetComponent(carrier, trace);
        const Entity passenger = Unit<FriendForcesTag>({1.0f, 0.0f});
        Frame();  // the tables of this frame list the passenger at (1, 0)
        EXPECT_EQ(Pos(passenger), c.expected);
        // Only a passenger that was carried has its height set to 0, so the case without a step is
        // left out.
        if (!(c.lastPos == float2(0.0f, 0.0f))) {
            EXPECT_EQ(Em().GetComponent<Ecs::Translation>(passenger).Value.z, 0.0f);
        }
        // Both go before the next case, or the old carrier would act on the new passenger at the
        // same spot.
        Em().DestroyEntity(carrier);
        Em().DestroyEntity(passenger);
    }
}

TEST_F(MovementSystemTest, BlockersEndTouchingProjectilesOfEitherSidePausedOrNot) {
    const Entity blocker = Em().CreateEntity(Ecs::Archetype::Of<BlockerTag, FriendForcesTag, Ecs::Translation,
                                                                EulerAngle2D, ShapeComp, LifeStateComp>());
    Em().SetComponent(blocker, ShapeComp(1.0f));
    auto projectile = [&](float2 pos) {
        const Entity e = Em().CreateEntity(Ecs::Archetype::Of<SummonTag, ProjectileTag, ShapeComp,
                                                              Ecs::Translation, EulerAngle2D, SummonData>());
        Em().SetComponent(e, ShapeComp(0.5f));
        Em().SetComponent(e, Ecs::Translation{{pos, 0.0f}});
        return e;
    };
    const Entity touching = projectile({1.5f, 0.0f});  // 1 + 0.5 apart: touching overlaps
    const Entity clear = projectile({1.51f, 0.0f});
    BattleFlags::SetGamePaused(true);
    Frame();
    // The blocker marks the projectile rather than destroying it in this frame, so its data can
    // still be read.
    EXPECT_TRUE(Em().GetComponent<SummonData>(touching).waitForDestroy);
    EXPECT_FALSE(Em().GetComponent<SummonData>(clear).waitForDestroy);
    // Out of battle too.
    BattleFlags::SetInGame(false);
    // Fresh data clears the mark, so the second frame has to set it again for the check to pass.
    Em().SetComponent(touching, SummonData{});
    Frame();
    EXPECT_TRUE(Em().GetComponent<SummonData>(touching).waitForDestroy);
    // Back in battle, so the fixture's destructor announces the end with the flag still set.
    BattleFlags::SetInGame(true);
}

}  // namespace

/*
 * Checks how units change state, how the clock of a state runs and what becomes of the dead. A
 * unit's state is held twice, as a state component and as a type index in SharedStateComp, and
 * every change has to keep the two in step. The first tests call the change functions directly;
 * the others run whole frames, where a transition is recorded in one frame and played back at the
 * start of the next. waitNext bridges that gap: it tells the next clock step to start the new
 * state from zero. The last tests cover the logic tick and the frame seed.
 */
#include "battle/behaviour/StateSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/world/EventComponents.h"
#include "tests/battle/behaviour/BehaviourWorld.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;

class StateSystemTest : public ::testing::Test {
protected:
    // Each removal request is an entity of its own, so counting those entities counts the
    // requests.
    int DestroyRequests() {
        return m_battle.Em().CreateQuery(Ecs::QueryDesc().All<DestroyEntityEvent>()).Count();
    }
    // A unit the hub has put into the dead state: no life component left.
    Entity DeadUnit(bool isFriend) {
        // The manual change adds DeadState but leaves IdleState on the unit, so it has to be
        // removed here. Without that the unit would carry both states.
        const Entity e = m_battle.Unit({0.0f, -5.0f}, isFriend);
        StateSystem::ChangeState_Manual(e, m_battle.Em(), DeadState{});
        m_battle.Em().RemoveComponent<IdleState>(e);
        m_battle.Em().RemoveComponent<LifeStateComp>(e);
        return e;
    }

    BehaviourWorld m_battle;
};

TEST_F(StateSystemTest, DeferredChangeRecordsTheSwapAndMarksTheRecordAtOnce) {
    Ecs::EntityManager& em = m_battle.Em();
    const Entity e = m_battle.Unit({1.0f, 1.0f}, true);
    // The index tells the change which component to take off. With 0 standing for IdleState, a
    // record that was never filled in still loses the right one at playback.
    SharedStateComp shared{0.5f, false, true, 0};  // an index of 0 stands for IdleState
    Ecs::CommandBuffer ecb = Ecs::CommandBuffer::Create();
    Ecs::CommandBuffer::ParallelWriter writer = ecb.AsParallelWriter();
    PathInterpretState moving;
    moving.dest = {3.0f, 4.0f};
    // The record is a local passed by reference and is updated during the call, while the
    // components wait in the command buffer. Between the call and the playback the index is thus
    // ahead of the components.
    StateSystem::ChangeState(e, 0, writer, shared, moving);
    EXPECT_TRUE(shared.waitNext);
    EXPECT_TRUE(shared.completed);  // left to the clock step
    EXPECT_EQ(shared.stateTypeIndex, Ecs::TypeOf<PathInterpretState>());
    EXPECT_TRUE(em.HasComponent<IdleState>(e));  // nothing changes before playback
    ecb.Playback(em);
    EXPECT_FALSE(em.HasComponent<IdleState>(e));
    ASSERT_TRUE(em.HasComponent<PathInterpretState>(e));
    EXPECT_EQ(em.GetComponent<PathInterpretState>(e).dest, float2(3.0f, 4.0f));
}

TEST_F(StateSystemTest, ImmediateChangeSwapsAndManualChangeLeavesTheOldStateToTheCaller) {
    Ecs::EntityManager& em = m_battle.Em();
    const Entity e = m_battle.Unit({1.0f, 1.0f}, true);
    em.SetComponent(e, SharedStateComp{2.0f, false, true, StateSystem::StateTypeIndex<IdleState>()});
    StateSystem::ChangeState(e, em, SpellState{});
    EXPECT_FALSE(em.HasComponent<IdleState>(e));
    EXPECT_TRUE(em.HasComponent<SpellState>(e));
    SharedStateComp shared = em.GetComponent<SharedStateComp>(e);
    EXPECT_TRUE(shared.waitNext);
    // The change does not clear the completed flag of the old state. It stays until the next clock
    // step, so waitNext has to be looked at first.
    EXPECT_TRUE(shared.completed);
    EXPECT_EQ(shared.stateTypeIndex, Ecs::TypeOf<SpellState>());

    // Returns the type of the state that was current, which is what the caller needs to remove it.
    // Until then the unit carries both SpellState and DeadState, and the index already names the
    // new one.
    const Ecs::TypeId old = StateSystem::ChangeState_Manual(e, em, DeadState{});
    EXPECT_EQ(old, Ecs::TypeOf<SpellState>());
    EXPECT_TRUE(em.HasComponent<SpellState>(e));
    EXPECT_TRUE(em.HasComponent<DeadState>(e));
    EXPECT_EQ(em.GetComponent<SharedStateComp>(e).stateTypeIndex, Ecs::TypeOf<DeadState>());
}

// One frame's transition rows on a unit set up by `arrange`, then the state it shows after the
// playback at the start of the next frame.
struct RowCase {
    std::string name;
    std::function<void(BehaviourWorld&, Entity)> arrange;
    // A plain function pointer, so the lambdas given for it must not capture anything.
    Ecs::TypeId (*expected)();
};

TEST(StateSystemRowTest, TransitionRows) {
    auto idle = [] { return Ecs::TypeOf<IdleState>(); };
    auto moving = [] { return Ecs::TypeOf<PathInterpretState>(); };
    auto casting = [] { return Ecs::TypeOf<SpellState>(); };
    // Swaps the component and the index together, as a finished playback would leave them.
    auto toMoving = [](BehaviourWorld& b, Entity e) {
        b.Em().RemoveComponent<IdleState>(e);
        b.Em().AddComponent(e, PathInterpretState{});
        b.Em().SetComponent(
            e, SharedStateComp{0.0f, false, false, StateSystem::StateTypeIndex<PathInterpretState>()});
    };
    auto command = [](BehaviourWorld& b, Entity e, ECommandType type) {
        b.Em().AddComponent(e, CommandComp{uint8_t(type), {1.0f, 0.0f}});
    };
    auto stun = [](BehaviourWorld& b, Entity e) {
        NegativeEffectComp effects;
        effects.stunMask = 1;
        b.Em().SetComponent(e, effects);
    };
    // These lambdas capture the helpers above by reference, so the list must not outlive this test
    // body.
    const std::vector<RowCase> cases = {
        {"idle without command stays", [](BehaviourWorld&, Entity) {}, idle},
        {"joystick starts an idle unit",
         [&](BehaviourWorld& b, Entity e) { command(b, e, ECommandType::Movement); }, moving},
        {"stunned idle unit ignores the joystick",
         [&](BehaviourWorld& b, Entity e) {
             command(b, e, ECommandType::Movement);
             stun(b, e);
         },
         idle},
        {"released joystick stops a moving unit",
         [&](BehaviourWorld& b, Entity e) {
             command(b, e, ECommandType::None);
             toMoving(b, e);
         },
         idle},
        {"held joystick keeps a moving unit",
         [&](BehaviourWorld& b, Entity e) {
             command(b, e, ECommandType::Movement);
             toMoving(b, e);
         },
         moving},
        {"stunned moving unit stops",
         [&](BehaviourWorld& b, Entity e) {
             command(b, e, ECommandType::Movement);
             toMoving(b, e);
             stun(b, e);
         },
         idle},
        {"reached point returns to idle",
         [&](BehaviourWorld& b, Entity e) {
             // The unit has no command component here, so the completed flag in the record is the
             // only thing that can end the walk.
             toMoving(b, e);
             b.Em().SetComponent(
                 e, SharedStateComp{0.0f, false, true, StateSystem::StateTypeIndex<PathInterpretState>()});
         },
         idle},
        {"finished cast returns to idle",
         [&](BehaviourWorld& b, Entity e) {
             b.Em().RemoveComponent<IdleState>(e);
             b.Em().AddComponent(e, SpellState{});
             b.Em().SetComponent(
                 e, SharedStateComp{0.0f, false, true, StateSystem::StateTypeIndex<SpellState>()});
         },
         idle},
        {"running cast stays",
         [&](BehaviourWorld& b, Entity e) {
             b.Em().RemoveComponent<IdleState>(e);
             b.Em().AddComponent(e, SpellState{});
             b.Em().SetComponent(
                 e, SharedStateComp{0.0f, false, false, StateSystem::StateTypeIndex<SpellState>()});
         },
         casting},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        BehaviourWorld battle;
        const Entity e = battle.Unit({0.0f, -5.0f}, true);
        c.arrange(battle, e);
        // The first step runs the rows and records a change, the second plays it back. A row that
        // should do nothing gets the same two frames.
        battle.Steps(2);
        const SharedStateComp shared = battle.Get<SharedStateComp>(e);
        EXPECT_EQ(shared.stateTypeIndex, c.expected());
        // Comparing presence with expectation catches both a missing new state and an old one left
        // behind. For the running cast both components must be absent.
        EXPECT_TRUE(battle.Has<IdleState>(e) == (c.expected() == idle()));
        EXPECT_TRUE(battle.Has<PathInterpretState>(e) == (c.expected() == moving()));
    }
}

TEST_F(StateSystemTest, ClockRestartsOnTheFrameAfterATransition) {
    const Entity e = m_battle.Unit({0.0f, -5.0f}, true);
    m_battle.Em().AddComponent(e, CommandComp{uint8_t(ECommandType::Movement), {1.0f, 0.0f}});
    // Old time and a stale completed flag are put in on purpose. The first step only adds to them,
    // 5 + 0.25 = 5.25, because the clock runs before the transition is recorded. The second sees
    // waitNext, starts again from 0, adds its own 0.25 and clears both flags.
    m_battle.Em().SetComponent(e, SharedStateComp{5.0f, false, true, 0});
    m_battle.Step(0.25f);  // the old state's clock runs on, then the unit sets off
    SharedStateComp shared = m_battle.Get<SharedStateComp>(e);
    EXPECT_TRUE(shared.waitNext);
    EXPECT_FLOAT_EQ(shared.time, 5.25f);
    m_battle.Step(0.25f);
    shared = m_battle.Get<SharedStateComp>(e);
    EXPECT_FALSE(shared.waitNext);
    EXPECT_FALSE(shared.completed);
    EXPECT_FLOAT_EQ(shared.time, 0.25f);
    // The first moving step gives the heading and the default speed of a unit without properties.
    const PathInterpretState moving = m_battle.Get<PathInterpretState>(e);
    EXPECT_TRUE(moving.isDirection);
    EXPECT_EQ(moving.dest, float2(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(moving.speed, 1.5f);
}

TEST_F(StateSystemTest, DeadEnemyGetsOneRemovalRequestAfterOneSecondOfGameTime) {
    const Entity e = DeadUnit(false);
    // The manual change marked the record; the first clock step restarts it. Game speed 2 makes
    // frames of 0.125 s count 0.25 s.
    BattleFlags::SetGameSpeed(2.0f);
    struct Moment {
        const char* name;
        int frames;  // after the previous moment
        bool completed;
        int requests;
    };
    // Each frame adds 0.125 × 2 = 0.25 s. Three frames give 0.75 s, the fourth reaches 1 s and
    // sets completed, and the request appears with the playback of the fifth. Four more frames
    // then show that the finished state asks for nothing again.
    const Moment timeline[] = {
        {"0.75 s: left alone", 3, false, 0},
        {"1 s: recorded, played back next frame", 1, true, 0},
        {"later: one request, never repeated", 5, true, 1},
    };
    for (const Moment& m : timeline) {
        m_battle.Steps(m.frames, 0.125f);
        EXPECT_EQ(m_battle.Get<SharedStateComp>(e).completed, m.completed) << m.name;
        // An ASSERT, since the code after the loop takes the first request and needs one to exist.
        ASSERT_EQ(DestroyRequests(), m.requests) << m.name;
    }
    const Entity request =
        m_battle.Em().CreateQuery(Ecs::QueryDesc().All<DestroyEntityEvent>()).FirstEntity();
    EXPECT_EQ(m_battle.Get<DestroyEntityEvent>(request).entity, e);
}

// With the flag off, 10 × 0.25 = 2.5 s pass, well over the second after which an enemy is removed,
// and neither unit gets a request.
TEST_F(StateSystemTest, DeadFriendWaitsForRevivalOnlyWhileTheFlagIsSetAndNeverAsABuilding) {
    const Entity hero = DeadUnit(true);
    const Entity building = DeadUnit(true);
    m_battle.Em().AddComponent<BuildingTag>(building);
    m_battle.Steps(10, 0.25f);
    EXPECT_FALSE(m_battle.Has<WaitReviveComp>(hero));
    EXPECT_EQ(DestroyRequests(), 0);

    AfterBeginSimulationSystem::s_reviveWhenFriendHeroDead = true;
    // One frame to record the new component and one to play it back, so its timer is still 0. The
    // hero's state is not marked completed, unlike that of an enemy due for removal.
    m_battle.Steps(2, 0.25f);
    ASSERT_TRUE(m_battle.Has<WaitReviveComp>(hero));
    const WaitReviveComp wait = m_battle.Get<WaitReviveComp>(hero);
    EXPECT_EQ(wait.timer, 0.0f);
    EXPECT_EQ(wait.totalTime, 3.0f);
    EXPECT_FALSE(m_battle.Has<WaitReviveComp>(building));
    EXPECT_FALSE(m_battle.Get<SharedStateComp>(hero).completed);
}

TEST_F(StateSystemTest, LogicTickCountsUnpausedBattleUpdatesOnly) {
    m_battle.Unit({0.0f, -5.0f}, true);
    m_battle.Steps(3);
    EXPECT_EQ(m_battle.States().LogicTick(), 3);
    BattleFlags::SetGamePaused(true);
    m_battle.Steps(2);
    EXPECT_EQ(m_battle.States().LogicTick(), 3);
    BattleFlags::SetGamePaused(false);
    // The pause is lifted first, so that being out of the game is the only thing holding the tick
    // at 3. Skipped frames are not made up for later: the next counted update gives 4.
    BattleFlags::SetInGame(false);
    m_battle.Step();
    EXPECT_EQ(m_battle.States().LogicTick(), 3);
    BattleFlags::SetInGame(true);
    m_battle.Step();
    EXPECT_EQ(m_battle.States().LogicTick(), 4);
}

// Converting a double that does not fit straight to a 32-bit unsigned value is undefined in C++,
// so the case of 10000 s matters: it fixes the wrapped result for times whose product passes 2^32.
TEST(StateSystemSeedTest, IntegerPartOfTheScaledTimeWrapsIntoThirtyTwoBits) {
    // 10 s × 541234.345341 = 5412343.45341.
    EXPECT_EQ(StateSystem::FrameSeed(10.0, 541234.345341), 5412343u);
    // 10000 s × 541234.345341 = 5412343453.41; minus 2^32 = 4294967296 leaves 1117376157.
    EXPECT_EQ(StateSystem::FrameSeed(10000.0, 541234.345341), 1117376157u);
    // 10 s × 352362.234675 = 3523622.34675.
    EXPECT_EQ(StateSystem::FrameSeed(10.0, 352362.234675), 3523622u);
}

}  // namespace

/*
 * Runs coroutine routines on a small host component and checks in which frame, and on which side
 * of the frame phases, each part of them executes. Marks of the form what@frame go into one shared
 * list, which holds order and frame number together. A test starts a routine, steps the
 * application by hand and compares the whole list, so extra, missing or reordered resumptions all
 * fail. The fixture's own frame phase adds a mark per step as the fixed point to compare with.
 */
#include "platform/engine/Routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace Engine {
namespace {

using Calls = std::vector<std::string>;

// Runs a test-given function in Update, so routines can be started mid-frame.
class Host : public Behaviour {
public:
    std::function<void()> onUpdate;

protected:
    void Update() override {
        if (onUpdate) {
            onUpdate();
        }
    }
};

// Records its own destruction, to show that a stopped routine's frame is released.
struct Guard {
    Calls& calls;
    // Runs when the coroutine frame holding the guard is destroyed, even if the body never reaches
    // its end.
    ~Guard() { calls.push_back("released"); }
};

class RoutineTest : public Testing::EngineTest {
protected:
    RoutineTest() {
        m_host = m_app->CreateWorldObject("Host")->AddComponent<Host>();
        // Marks the moment the phases run, which separates resumptions before them from those of
        // the end-of-frame pass.
        m_app->AddFramePhase([this] { Mark("phase"); });
    }
    // Routine frames released at shutdown may still record into m_calls.
    ~RoutineTest() override { m_app.reset(); }

    void Mark(const std::string& what) {
        m_calls.push_back(what + "@" + std::to_string(m_app->GetTime().FrameCount()));
    }
    // Returns the marks so far and leaves the list empty, so each expectation covers only what
    // happened since the previous one.
    Calls Take() { return std::exchange(m_calls, {}); }

    // Marks one tick per wait and then the end. With count 2, started before any step, it gives
    // tick@0, tick@1 and done@2, so the end falls count frames after the start.
    Routine EveryFrame(int count) {
        for (int i = 0; i < count; ++i) {
            Mark("tick");
            co_await WaitForNextFrame{};
        }
        Mark("done");
    }

    Ptr<Host> m_host;
    // Destroyed before the members of the base class, m_app among them, which is why the
    // destructor resets the application first.
    Calls m_calls;
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenOncePerFrameBeforeThePhases) {
    const RoutineHandle handle = m_host->StartRoutine(EveryFrame(2));
    EXPECT_EQ(Take(), (Calls{"tick@0"}));
    EXPECT_TRUE(handle.IsRunning());
    m_app->Step(0.1f);
    m_app->Step(0.1f);
    EXPECT_EQ(Take(), (Calls{"tick@1", "phase@1", "done@2", "phase@2"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, StartedDuringUpdateWaitsForTheNextFrame) {
    m_host->onUpdate = [this] {
        m_host->StartRoutine(EveryFrame(1));
        m_host->onUpdate = nullptr;
    };
    m_app->Step(0.1f);
    m_app->Step(0.1f);
    // The first tick belongs to frame 1 because the routine starts inside that frame's Update. Its
    // wait must not be served again in frame 1, or done would come before phase@1.
    EXPECT_EQ(Take(), (Calls{"tick@1", "phase@1", "done@2", "phase@2"}));
}

struct SecondsCase {
    float frameTime;
    float timeScale;
    float seconds;
    int resumeFrame;  // 0: not within ten frames

    // Found by GoogleTest through argument lookup, so a failing case prints readable values
    // instead of raw bytes.
    friend void PrintTo(const SecondsCase& c, std::ostream* out) {
        *out << c.seconds << " s at frame time " << c.frameTime << " and scale " << c.timeScale;
    }
};

class RoutineSecondsTest : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(RoutineSecondsTest, ResumesInTheFirstLaterFrameWhenScaledTimeHasPassed) {
    const SecondsCase c = GetParam();
    m_app->GetTime().SetTimeScale(c.timeScale);
    int resumedAt = 0;
    // The closure has a name because a coroutine lambda reads its captures through the closure
    // object. It has to live until the last resumption that uses them.
    auto wait = [&]() -> Routine {
        co_await WaitForSeconds{c.seconds};
        resumedAt = m_app->GetTime().FrameCount();
    };
    m_host->StartRoutine(wait());
    // Stops at the first resumption, or after ten frames for a wait that never ends. A resumption
    // in frame 0 would leave resumedAt at 0 and fail every case that expects a frame.
    for (int frame = 0; frame < 10 && resumedAt == 0; ++frame) {
        m_app->Step(c.frameTime);
    }
    EXPECT_EQ(resumedAt, c.resumeFrame);
}

// Each frame adds frame time times scale: 0.25 at scale 0.5 gives 0.125 a frame, so 0.5 s is
// reached in frame 4. At scale 1, 0.6 s is still ahead after two frames (0.5) and passed in the
// third (0.75).
INSTANTIATE_TEST_SUITE_P(Cases, RoutineSecondsTest,
                         ::testing::Values(SecondsCase{0.25f, 1.0f, 0.5f, 2},   // exactly reached
                                           SecondsCase{0.25f, 1.0f, 0.6f, 3},   // passed within a frame
                                           SecondsCase{0.25f, 1.0f, 0.0f, 1},   // never in the same frame
                                           SecondsCase{0.25f, 0.5f, 0.5f, 4},   // scaled time counts
                                           SecondsCase{0.25f, 2.0f, 0.5f, 1},   //
                                           SecondsCase{0.25f, 0.0f, 0.1f, 0},   // frozen time
                                           SecondsCase{1.0f, 1.0f, 3.0f, 3}));  //

TEST_F(RoutineTest, EndOfFrameResumesAfterThePhasesOrInTheNextFrameFromInsideThatPass) {
    auto routine = [this]() -> Routine {
        co_await WaitForEndOfFrame{};
        Mark("end");
        co_await WaitForEndOfFrame{};
        Mark("end");
    };
    m_host->onUpdate = [&] {
        m_host->StartRoutine(routine());
        m_host->onUpdate = nullptr;
    };
    m_app->Step(0.1f);
    m_app->Step(0.1f);
    // The second wait begins while the end-of-frame waiters of frame 1 are being resumed, and is
    // held over to frame 2 instead of joining that same pass.
    EXPECT_EQ(Take(), (Calls{"phase@1", "end@1", "phase@2", "end@2"}));
}

TEST_F(RoutineTest, AwaitingARoutineContinuesWhenItEnds) {
    auto instant = [this]() -> Routine {
        Mark("instant");
        co_return;
    };
    auto parent = [&]() -> Routine {
        // The child has already ended when it is awaited, so the parent goes on without losing a
        // frame.
        co_await m_host->StartRoutine(instant());
        Mark("after instant");
        co_await m_host->StartRoutine(EveryFrame(2));
        Mark("after child");
    };
    m_host->StartRoutine(parent());
    EXPECT_EQ(Take(), (Calls{"instant@0", "after instant@0", "tick@0"}));
    m_app->Step(0.1f);
    m_app->Step(0.1f);
    // The parent continues in the frame where the child ends, still ahead of the phases.
    EXPECT_EQ(Take(), (Calls{"tick@1", "phase@1", "done@2", "after child@2", "phase@2"}));
}

TEST_F(RoutineTest, StopByHandleReleasesTheRoutineAndWakesItsWaiter) {
    auto guarded = [&]() -> Routine {
        Guard guard{m_calls};
        for (;;) {
            co_await WaitForNextFrame{};
            Mark("guarded");
        }
    };
    const RoutineHandle child = m_host->StartRoutine(guarded());
    auto waiter = [&]() -> Routine {
        co_await child;
        Mark("waiter");
    };
    m_host->StartRoutine(waiter());
    m_app->Step(0.1f);
    EXPECT_EQ(Take(), (Calls{"guarded@1", "phase@1"}));

    auto other = m_app->CreateWorldObject("Other")->AddComponent<Host>();
    other->StopRoutine(child);
    EXPECT_TRUE(child.IsRunning()) << "only the component that started it can stop it";

    m_host->StopRoutine(child);
    EXPECT_FALSE(child.IsRunning());
    // Both marks are there before any further step: stopping destroys the child's frame and
    // resumes the waiter within the call, so the waiter still reads frame 1.
    EXPECT_EQ(Take(), (Calls{"released", "waiter@1"}));
    m_app->Step(0.1f);
    EXPECT_EQ(Take(), (Calls{"phase@2"}));
}

TEST_F(RoutineTest, DestroyingTheComponentStopsItsRoutines) {
    const RoutineHandle handle = m_host->StartRoutine(EveryFrame(5));
    Object::Destroy(m_host);
    m_app->Step(0.1f);
    m_app->Step(0.1f);
    // Destroy takes effect late enough for the routine to resume once more in frame 1; from frame
    // 2 on only the phase is left.
    EXPECT_EQ(Take(), (Calls{"tick@0", "tick@1", "phase@1", "phase@2"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(m_app->Routines().Count(), 0u);
}

TEST_F(RoutineTest, DestroyedComponentStartsNothing) {
    Host& host = *m_host;
    Object::DestroyImmediate(m_host);
    const RoutineHandle handle = host.StartRoutine(EveryFrame(1));
    EXPECT_FALSE(handle.IsRunning());
    // Not even the part before the first wait has run, which would have marked tick@0.
    EXPECT_TRUE(Take().empty());
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextWait) {
    RoutineHandle self;
    auto routine = [&]() -> Routine {
        // This wait lets StartRoutine return and fill in self before the routine uses it.
        co_await WaitForNextFrame{};
        m_host->StopRoutine(self);
        Mark("still running");
        co_await WaitForNextFrame{};
        Mark("never");
    };
    self = m_host->StartRoutine(routine());
    m_app->Step(0.1f);
    m_app->Step(0.1f);
    EXPECT_EQ(Take(), (Calls{"still running@1", "phase@1", "phase@2"}));
}

TEST_F(RoutineTest, FailureEndsTheRoutineAndIsLogged) {
    LogCapture log;
    auto failing = [&]() -> Routine {
        co_await WaitForNextFrame{};
        throw Runtime::FormatException("bad text");
    };
    auto waiter = [&]() -> Routine {
        co_await m_host->StartRoutine(failing());
        Mark("waiter");
    };
    m_host->StartRoutine(waiter());
    m_app->Step(0.1f);
    EXPECT_TRUE(log->Contains("System.FormatException: bad text"));
    // The exception stays with the failing routine: its waiter is resumed normally, in the same
    // frame, and does not see it thrown.
    EXPECT_EQ(Take(), (Calls{"waiter@1", "phase@1"}));
}

}  // namespace
}  // namespace Engine

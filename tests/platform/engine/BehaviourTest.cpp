/*
 * Records the callbacks that components receive and compares their exact order while the
 * application is stepped by hand. Recorders append to the fixture's m_calls and Take empties it,
 * so an expectation covers just what happened since the last Take. Activation, enabling and
 * reparenting deliver at once, while Start, the updates and Destroy wait for a Step. The step
 * lengths decide which frames contain a FixedUpdate, so changing one can change later expectations
 * too.
 */
#include "platform/engine/Behaviour.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace Engine {
namespace {

using Calls = std::vector<std::string>;

// Writes "<name>.<callback>" for every callback it gets.
class Recorder : public Behaviour {
public:
    Recorder(std::string name, Calls& calls) : m_name(std::move(name)), m_calls(calls) {}

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override { Record("Update"); }
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Record("Quit"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const char* callback) { m_calls.push_back(m_name + "." + callback); }

    std::string m_name;
    // A reference to the fixture's list, which must outlive the component because destruction is
    // recorded as well.
    Calls& m_calls;
};

class BehaviourTest : public Testing::EngineTest {
protected:
    // With a fixed step of one second, FixedUpdate appears when game time reaches a whole second:
    // steps of 1.0, 0.5 and 0.5 give it in the first and third frame.
    BehaviourTest() { m_app->GetTime().SetFixedDeltaTime(1.0f); }
    // Shutdown still records into m_calls.
    ~BehaviourTest() override { m_app.reset(); }

    Ptr<Recorder> Add(const Ptr<WorldObject>& object, const std::string& name) {
        return object->AddComponent<Recorder>(name, m_calls);
    }
    // The exchange returns the calls so far and leaves an empty list for the next check.
    Calls Take() { return std::exchange(m_calls, {}); }

    // Members of this class are destroyed before those of the base, so without the reset in the
    // destructor m_app would shut down after this list was gone.
    Calls m_calls;
};

TEST_F(BehaviourTest, RunsCallbacksInEngineOrderFromCreationToDestruction) {
    auto object = m_app->CreateWorldObject("Hero");
    auto recorder = Add(object, "a");
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));

    m_app->Step(1.0f);
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.FixedUpdate", "a.Update"}));
    m_app->Step(0.5f);
    EXPECT_EQ(Take(), (Calls{"a.Update"}));

    Object::Destroy(recorder);
    EXPECT_TRUE(recorder) << "destruction waits for the end of the frame";
    EXPECT_TRUE(Take().empty());
    m_app->Step(0.5f);
    // The frame in which the recorder goes still runs its updates, and OnDisable comes before
    // OnDestroy.
    EXPECT_EQ(Take(), (Calls{"a.FixedUpdate", "a.Update", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(recorder);
    m_app->Step(1.0f);
    EXPECT_TRUE(Take().empty());
}

// Records its frame callbacks and the routine it runs between them.
class LateRecorder final : public Behaviour {
public:
    LateRecorder(std::string name, Calls& calls) : m_name(std::move(name)), m_calls(calls) {}

protected:
    void Start() override { StartRoutine(EachFrame(*this)); }
    void Update() override { m_calls.push_back(m_name + ".Update"); }
    void LateUpdate() override { m_calls.push_back(m_name + ".LateUpdate"); }

private:
    // The coroutine keeps only a reference to the recorder, so it must not be resumed once the
    // recorder is gone.
    static Routine EachFrame(LateRecorder& self) {
        while (true) {
            // Waiting before recording means that starting the routine writes nothing by itself.
            co_await WaitForNextFrame{};
            self.m_calls.push_back(self.m_name + ".routine");
        }
    }

    std::string m_name;
    Calls& m_calls;
};

TEST_F(BehaviourTest, LateUpdateFollowsEveryUpdateAndTheRoutinePass) {
    auto object = m_app->CreateWorldObject("Hero");
    object->AddComponent<LateRecorder>("a", m_calls);
    object->AddComponent<LateRecorder>("b", m_calls);
    // The first frame also runs Start, which launches the routines. Its calls are thrown away so
    // that the next frame shows the settled order.
    m_app->Step(0.5f);
    Take();
    m_app->Step(0.5f);
    EXPECT_EQ(Take(),
              (Calls{"a.Update", "b.Update", "a.routine", "b.routine", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(BehaviourTest, ComponentOfAnInactiveObjectWakesOnlyWhenActivated) {
    auto object = m_app->CreateWorldObject("Hidden");
    object->SetActive(false);
    Add(object, "a");
    m_app->Step(1.0f);
    EXPECT_TRUE(Take().empty());

    object->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    m_app->Step(0.5f);
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update"}));
    object->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"a.OnDisable"}));
    m_app->Step(0.5f);
    EXPECT_TRUE(Take().empty());
}

// OnDestroy is paired with Awake: a component that never woke gets neither.
TEST_F(BehaviourTest, DestroyReachesOnlyComponentsThatWoke) {
    auto object = m_app->CreateWorldObject("NeverShown");
    object->SetActive(false);
    Add(object, "a");
    Object::Destroy(object);
    m_app->Step(0.5f);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(object);

    // Switching on and straight off again is enough for the destroy callback to come.
    auto shown = m_app->CreateWorldObject("ShownOnce");
    shown->SetActive(false);
    Add(shown, "b");
    shown->SetActive(true);
    shown->SetActive(false);
    Take();
    Object::Destroy(shown);
    m_app->Step(0.5f);
    // OnDisable is missing because it was already delivered by the second SetActive and dropped by
    // Take.
    EXPECT_EQ(Take(), (Calls{"b.OnDestroy"}));
}

TEST_F(BehaviourTest, DisabledBehaviourWakesButStartsOnlyOnceEnabled) {
    auto object = m_app->CreateWorldObject("Hero");
    object->SetActive(false);
    auto recorder = Add(object, "a");
    // Disabling before the object is activated holds back OnEnable and Start, but not Awake.
    recorder->SetEnabled(false);
    object->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"a.Awake"}));
    m_app->Step(1.0f);
    EXPECT_TRUE(Take().empty());

    recorder->SetEnabled(true);
    m_app->Step(0.5f);
    // Switching off and on again delivers OnDisable and OnEnable at once, without a second Start.
    // The step after it brings game time from 1.5 to 2.0, hence the FixedUpdate.
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    m_app->Step(0.5f);
    EXPECT_EQ(Take(), (Calls{"a.OnEnable", "a.Start", "a.Update", "a.OnDisable", "a.OnEnable",
                             "a.FixedUpdate", "a.Update"}));
}

TEST_F(BehaviourTest, ActivityFollowsTheHierarchy) {
    auto parent = m_app->CreateWorldObject("Parent");
    auto child = m_app->CreateWorldObject("Child");
    child->GetTransform()->SetParent(parent->GetTransform());
    Add(child, "c");
    Take();

    parent->SetActive(false);
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_EQ(Take(), (Calls{"c.OnDisable"}));

    // Moving out from under the inactive parent makes it active again.
    child->GetTransform()->SetParent(nullptr);
    EXPECT_TRUE(child->ActiveInHierarchy());
    EXPECT_EQ(Take(), (Calls{"c.OnEnable"}));

    child->GetTransform()->SetParent(parent->GetTransform());
    EXPECT_EQ(Take(), (Calls{"c.OnDisable"}));
    // The child is already inactive through its parent, so switching it off itself sends no second
    // OnDisable.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_TRUE(Take().empty()) << "a child that is itself inactive stays so";
}

TEST_F(BehaviourTest, DestroyingAnObjectTakesItsChildrenAlongAtTheEndOfTheFrame) {
    auto parent = m_app->CreateWorldObject("Parent");
    auto child = m_app->CreateWorldObject("Child");
    child->GetTransform()->SetParent(parent->GetTransform());
    Add(parent, "p");
    Add(child, "c");
    m_app->Step(1.0f);
    Take();

    Object::Destroy(parent);
    m_app->Step(0.5f);
    // The whole subtree is disabled before any of it is destroyed, parent first in both rounds.
    EXPECT_EQ(Take(),
              (Calls{"p.Update", "c.Update", "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_EQ(m_app->WorldObjectCount(), 0u);
}

TEST_F(BehaviourTest, TimedDestroyWaitsForScaledSeconds) {
    auto object = m_app->CreateWorldObject("Effect");
    Object::Destroy(object, 1.0f);
    m_app->Step(0.5f);
    EXPECT_TRUE(object);
    // Game time goes 0.5, then 0.75, then 1.0, as each later step of 0.5 counts for half. The
    // object goes on reaching 1.0.
    m_app->GetTime().SetTimeScale(0.5f);
    m_app->Step(0.5f);
    EXPECT_TRUE(object) << "only 0.75 scaled seconds have passed";
    m_app->Step(0.5f);
    EXPECT_FALSE(object);
}

TEST_F(BehaviourTest, DestroyImmediateDeliversAtOnce) {
    auto object = m_app->CreateWorldObject("Hero");
    auto recorder = Add(object, "a");
    Take();
    // Only the component is destroyed, without waiting for a Step; the object that carried it
    // stays.
    Object::DestroyImmediate(recorder);
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(recorder);
    EXPECT_TRUE(object);
}

TEST_F(BehaviourTest, PauseAndQuitReachWokenBehavioursOfActiveObjects) {
    auto object = m_app->CreateWorldObject("Hero");
    auto hidden = m_app->CreateWorldObject("Hidden");
    hidden->SetActive(false);
    Add(object, "a");
    Add(hidden, "h");
    Take();

    m_app->SetPaused(true);
    // Setting the same state again is no change and sends no second Pause.
    m_app->SetPaused(true);
    m_app->SetPaused(false);
    EXPECT_EQ(Take(), (Calls{"a.Pause", "a.Resume"}));

    m_app->Shutdown();
    // The hidden recorder never woke, so it is absent here as it was from pausing.
    EXPECT_EQ(Take(), (Calls{"a.Quit", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_THROW(m_app->Step(0.5f), Runtime::InvalidOperationException);
}

// Fails in Update: the failure is logged and the frame goes on.
class Failing : public Behaviour {
protected:
    // The exception must not leave Step, or the callbacks of later components would be lost with
    // it.
    void Update() override { throw Runtime::InvalidOperationException("broken"); }
};

TEST_F(BehaviourTest, FailingCallbackIsLoggedAndOthersStillRun) {
    LogCapture log;
    auto object = m_app->CreateWorldObject("Hero");
    // Added before the recorder, so that the failure comes ahead of the Update that must still
    // run.
    object->AddComponent<Failing>();
    Add(object, "a");
    m_app->Step(0.5f);
    EXPECT_EQ(log->Count(LogType::Exception), 1u);
    EXPECT_TRUE(log->Contains("System.InvalidOperationException: broken"));
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

// Steps the application from inside a frame.
class Reentrant : public Behaviour {
protected:
    void Update() override { GetApplication().Step(0.1f); }
};

TEST_F(BehaviourTest, SteppingFromInsideAFrameIsRefused) {
    LogCapture log;
    m_app->CreateWorldObject("Hero")->AddComponent<Reentrant>();
    m_app->Step(0.5f);
    EXPECT_TRUE(log->Contains("from inside a frame"));
    // The refused inner Step does not count as a frame.
    EXPECT_EQ(m_app->GetTime().FrameCount(), 1);
}

}  // namespace
}  // namespace Engine

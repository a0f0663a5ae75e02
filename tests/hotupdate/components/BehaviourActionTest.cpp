/*
 * Drives the component through the application and through direct calls, and checks which
 * delegates run, in what order and with what arguments. Delegates append short strings to a shared
 * list, so a single vector comparison checks presence, order and absence together. Messages that
 * have no delegate assigned must leave that list untouched, and an exception thrown by a delegate
 * must reach the caller.
 */
#include "hotupdate/components/BehaviourAction.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/BoxCollider2D.h"
#include "platform/runtime/Errors.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace {

using Engine::Ptr;
using qorm::BehaviourAction;

class BehaviourActionTest : public Engine::Testing::EngineTest {
protected:
    // Filled by the delegates in call order; a message without a delegate shows up here as a gap
    // in the expected sequence.
    std::vector<std::string> heard;
};

TEST_F(BehaviourActionTest, TheEnginesMessagesReachTheirDelegatesWithTheComponentFirst) {
    const Ptr<Engine::WorldObject> object = m_app->CreateWorldObject("Object");
    // The object is inactive while the component is added, so Awake waits until SetActive(true)
    // below, by which time the delegates are assigned. On an active object the message could run
    // before there was anything to record it.
    object->SetActive(false);
    const Ptr<BehaviourAction> action = object->AddComponent<BehaviourAction>();
    // Builds one recording delegate per message name. It captures the handle by reference and
    // checks that the component passed in is the very one the test holds.
    const auto record = [this, &action](const char* name) {
        return [this, &action, name](BehaviourAction& self) {
            EXPECT_EQ(&self, action.Get());
            heard.emplace_back(name);
        };
    };
    action->AwakeAction = record("Awake");
    action->StartAction = record("Start");
    action->UpdateAction = record("Update");
    action->LateUpdateAction = record("LateUpdate");
    action->OnApplicationQuitAction = record("Quit");
    action->OnApplicationPauseAction = [this](BehaviourAction&, bool paused) {
        heard.push_back(paused ? "Pause" : "Resume");
    };
    object->SetActive(true);
    // A single step is enough for Start, Update and LateUpdate, in that order, as the expected
    // list shows.
    m_app->Step(0.1f);
    m_app->SetPaused(true);
    m_app->Shutdown();
    // Enable, disable and destroy have no delegate: those messages do nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"Awake", "Start", "Update", "LateUpdate", "Pause", "Quit"}));
}

TEST_F(BehaviourActionTest, MessagesWithArgumentsPassThemInOrder) {
    const Ptr<BehaviourAction> action = m_app->CreateWorldObject("Object")->AddComponent<BehaviourAction>();
    auto collider = m_app->CreateWorldObject("Wall")->AddComponent<Engine::BoxCollider2D>();
    auto source = std::make_shared<Engine::RenderTexture>("source", 4, 4);
    auto target = std::make_shared<Engine::RenderTexture>("target", 4, 4);
    std::vector<float> samples{0.5f, -0.5f};

    action->OnTriggerEnter2DAction = [&](BehaviourAction&, const Ptr<Engine::Collider2D>& other) {
        heard.push_back("trigger " + other->GetWorldObject()->Name());
    };
    action->OnAudioFilterReadAction = [&](BehaviourAction&, std::span<float> data, int channels) {
        // The span refers to the caller's own samples, so this write must be visible in the vector
        // after the call: 0.5 becomes 0.
        data[0] = 0.0f;
        heard.push_back("audio " + std::to_string(data.size()) + " " + std::to_string(channels));
    };
    action->OnRenderImageAction = [&](BehaviourAction&, const Ptr<Engine::RenderTexture>& from,
                                      const Ptr<Engine::RenderTexture>& to) {
        heard.push_back("image " + from->Name() + " " + to->Name());
    };
    action->OnAnimatorIKAction = [&](BehaviourAction&, int layer) {
        heard.push_back("ik " + std::to_string(layer));
    };

    action->OnTriggerEnter2D(collider);
    action->OnAudioFilterRead(samples, 2);
    action->OnRenderImage(Ptr<Engine::RenderTexture>(source), Ptr<Engine::RenderTexture>(target));
    action->OnAnimatorIK(1);
    // Neither of these two messages has a delegate, so they add nothing to the four expected
    // entries.
    action->OnTriggerExit2D(collider);
    action->OnJointBreak(3.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"trigger Wall", "audio 2 2", "image source target", "ik 1"}));
    EXPECT_EQ(samples[0], 0.0f);
}

TEST_F(BehaviourActionTest, AFailingDelegateIsNotCaught) {
    const Ptr<BehaviourAction> action = m_app->CreateWorldObject("Object")->AddComponent<BehaviourAction>();
    // The exception type must arrive unchanged, which shows that the component neither swallows
    // nor wraps it.
    action->OnMouseDownAction = [](BehaviourAction&) { throw Runtime::InvalidOperationException("broken"); };
    EXPECT_THROW(action->OnMouseDown(), Runtime::InvalidOperationException);
}

}  // namespace

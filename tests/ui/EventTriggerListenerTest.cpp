/*
 * Pointer events are handed straight to the listener of one object, and a list records which
 * callbacks ran and in what order. No input system takes part, so the test covers just the step
 * from handler to callback.
 */
#include "ui/EventTriggerListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/engine/EngineTestSupport.h"

namespace UI {
namespace {

using EventTriggerListenerTest = Engine::Testing::EngineTest;

TEST_F(EventTriggerListenerTest, EachPointerEventReachesItsOwnCallback) {
    const auto go = m_app->CreateWorldObject("Button");
    const auto listener = EventTriggerListener::Get(go);
    // Asking again gives the same listener, which lets separate owners add callbacks to one
    // object.
    EXPECT_EQ(EventTriggerListener::Get(go), listener);

    // Unset callbacks ignore their events.
    listener->OnPointerClick({});
    listener->OnEndDrag({});

    std::vector<std::string> heard;
    // Builds a callback that notes its own name and the event's x.
    const auto record = [&heard](const char* name) {
        return [&heard, name](const Engine::PointerEventData& data) {
            heard.push_back(std::string(name) + " " + std::to_string(int(data.position.x)));
        };
    };
    listener->onClick += record("click");
    listener->onPointDown += record("down");
    listener->onPointUp += record("up");
    listener->onBeginDrag += record("begin");
    listener->onDrag += record("drag");
    listener->onEndDrag += record("end");
    // Each event has its own x, so a swapped callback or mixed-up data changes the list.
    listener->OnPointerDown({{1, 0}, {}});
    listener->OnPointerUp({{2, 0}, {}});
    listener->OnPointerClick({{3, 0}, {}});
    listener->OnBeginDrag({{4, 0}, {}});
    listener->OnDrag({{5, 0}, {}});
    listener->OnEndDrag({{6, 0}, {}});
    EXPECT_EQ(heard, (std::vector<std::string>{"down 1", "up 2", "click 3", "begin 4", "drag 5", "end 6"}));
}

}  // namespace
}  // namespace UI

#include "foundation/EventDispatch.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/Errors.h"

namespace {

using Names = std::vector<std::string>;

class EventDispatchTest : public ::testing::Test {
protected:
    EventDispatch::Handler<> Note(std::string name) {
        return [this, name] { calls.push_back(name); };
    }
    EventDispatch::Handler<int> NoteInt(std::string name) {
        return [this, name](int v) { calls.push_back(name + std::to_string(v)); };
    }

    EventDispatch bus;
    Names calls;
};

TEST_F(EventDispatchTest, TriggeringAnUnknownNameDoesNothing) {
    bus.TriggerEvent("nothing");
    bus.TriggerEvent("nothing", 1);
    bus.AddEvent("known", Note("a"));
    bus.TriggerEvent("unknown");
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventDispatchTest, HandlersRunInTheOrderAddedWithTheirArguments) {
    bus.AddEvent("load", NoteInt("a"));
    bus.AddEvent("load", NoteInt("b"));
    bus.TriggerEvent("load", 7);
    EXPECT_EQ(calls, (Names{"a7", "b7"}));

    std::string seen;
    bus.AddEvent(
        "four",
        EventDispatch::Handler<int, float, std::string, bool>([&seen](int a, float b, std::string c, bool d) {
            seen = std::to_string(a) + " " + std::to_string(b) + " " + c + (d ? " T" : " F");
        }));
    bus.TriggerEvent("four", 1, 2.5f, std::string("x"), true);
    EXPECT_EQ(seen, "1 2.500000 x T");
}

TEST_F(EventDispatchTest, TriggerCallsOnlyHandlersOfExactlyItsArgumentTypes) {
    bus.AddEvent("load", NoteInt("a"));
    bus.TriggerEvent("load");
    bus.TriggerEvent("load", 1, 2);
    bus.TriggerEvent("load", std::string("1"));
    bus.TriggerEvent("load", 1.0f);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventDispatchTest, AnotherHandlerTypeUnderANameIsRefusedAndChangesNothing) {
    bus.AddEvent("load", Note("a"));
    const auto one = NoteInt("b");
    try {
        bus.AddEvent("load", one);
        FAIL() << "no error";
    } catch (const Runtime::Exception& error) {
        EXPECT_STREQ(error.what(), "EventDispatch evt type is null");
    }
    EXPECT_THROW(bus.RemoveEvent("load", one), Runtime::Exception);
    bus.TriggerEvent("load");
    EXPECT_EQ(calls, Names{"a"});
}

TEST_F(EventDispatchTest, RemovingTheLastHandlerFreesTheNameForAnotherType) {
    const auto a = Note("a");
    bus.AddEvent("load", a);
    bus.AddEvent("load", a);
    bus.RemoveEvent("load", a);
    EXPECT_EQ(bus.Events().count("load"), 1u);
    bus.RemoveEvent("load", a);
    EXPECT_EQ(bus.Events().count("load"), 0u);

    bus.AddEvent("load", NoteInt("b"));
    bus.TriggerEvent("load", 2);
    EXPECT_EQ(calls, Names{"b2"});
}

TEST_F(EventDispatchTest, RemovalsThatMatchNothingChangeNothing) {
    bus.RemoveEvent("never", Note("x"));  // before the map exists
    bus.AddEvent("load", Note("a"));
    bus.RemoveEvent("load", Note("not added"));
    bus.RemoveEvent("load", EventDispatch::Handler<>());
    bus.RemoveEvent("other", Note("x"));
    bus.TriggerEvent("load");
    EXPECT_EQ(calls, Names{"a"});
}

TEST_F(EventDispatchTest, EmptyHandlerIsIgnoredAndDoesNotClaimTheName) {
    bus.AddEvent("load", EventDispatch::Handler<>());
    EXPECT_EQ(bus.Events().count("load"), 0u);
    bus.AddEvent("load", NoteInt("a"));
    bus.TriggerEvent("load", 1);
    EXPECT_EQ(calls, Names{"a1"});
}

TEST_F(EventDispatchTest, ChangesDuringATriggerTakeEffectFromTheNextOne) {
    const auto late = Note("late");
    const auto removed = Note("removed");
    bus.AddEvent("tick", EventDispatch::Handler<>([&] {
                     calls.push_back("first");
                     bus.AddEvent("tick", late);
                     bus.RemoveEvent("tick", removed);
                 }));
    bus.AddEvent("tick", removed);
    bus.TriggerEvent("tick");
    EXPECT_EQ(calls, (Names{"first", "removed"}));
    calls.clear();
    bus.TriggerEvent("tick");
    EXPECT_EQ(calls, (Names{"first", "late"}));
}

TEST_F(EventDispatchTest, HandlerMayRemoveItsWholeNameWhileRunning) {
    EventDispatch::Handler<> self;
    self = [&] {
        calls.push_back("self");
        bus.RemoveEvent("once", self);
    };
    bus.AddEvent("once", self);
    bus.TriggerEvent("once");
    EXPECT_EQ(bus.Events().count("once"), 0u);
    bus.TriggerEvent("once");
    EXPECT_EQ(calls, Names{"self"});
}

TEST_F(EventDispatchTest, HandlerErrorEndsTheTrigger) {
    bus.AddEvent("load", EventDispatch::Handler<>([] { throw std::runtime_error("handler failed"); }));
    bus.AddEvent("load", Note("after"));
    EXPECT_THROW(bus.TriggerEvent("load"), std::runtime_error);
    EXPECT_TRUE(calls.empty());
}

}  // namespace

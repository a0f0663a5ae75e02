/*
 * Pins down the order, removal and re-entrancy rules of a list of delegates called together.
 * Handlers run in the order they were added, and removal works by delegate equality, taking the
 * latest match. A call works through the handlers that were present when it began, so changes made
 * by a handler show from the next call on. Most tests fire the event and compare the letters its
 * handlers logged.
 */
#include "platform/runtime/Multicast.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Runtime {
namespace {

// Handlers that write their name into a shared log, so each test reads back the calls made.
struct Recorder {
    std::string log;
    void A() { log += 'A'; }
    void B() { log += 'B'; }
    void C() { log += 'C'; }
};

using Event = Multicast<void()>;

class MulticastTest : public ::testing::Test {
protected:
    // Each call builds a new delegate, yet it equals the earlier ones because target and method
    // match. That is what lets a test remove A() without keeping a copy.
    Delegate<void()> A() { return {&recorder, &Recorder::A}; }
    Delegate<void()> B() { return {&recorder, &Recorder::B}; }
    Delegate<void()> C() { return {&recorder, &Recorder::C}; }

    std::string Fire() {
        // Clearing first makes the returned text cover a single call.
        recorder.log.clear();
        event.Invoke();
        return recorder.log;
    }

    // Declared before the event, so it is destroyed after the delegates that point to it.
    Recorder recorder;
    Event event;
};

TEST_F(MulticastTest, InvokesInOrderOfAddition) {
    event += A();
    event += B();
    event += A();
    EXPECT_EQ(Fire(), "ABA");
    EXPECT_EQ(event.Count(), 3u);
}

TEST_F(MulticastTest, RemoveTakesTheMostRecentEqualEntry) {
    event += A();
    event += B();
    event += A();
    event += C();
    // From A B A C the second A goes, leaving ABC; taking the first would leave BAC.
    EXPECT_TRUE(event.Remove(A()));
    EXPECT_EQ(Fire(), "ABC");
    EXPECT_TRUE(event.Remove(A()));
    EXPECT_EQ(Fire(), "BC");
    EXPECT_FALSE(event.Remove(A()));
    event -= B();
    event -= C();
    EXPECT_TRUE(event.IsEmpty());
    EXPECT_EQ(Fire(), "");
}

TEST_F(MulticastTest, ContainsFindsEqualEntriesWithoutChangingTheList) {
    EXPECT_FALSE(event.Contains(A()));
    // An empty delegate is not found, whether the list is empty or filled.
    EXPECT_FALSE(event.Contains(Delegate<void()>()));
    event += A();
    event += B();
    event += A();
    EXPECT_TRUE(event.Contains(A()));
    EXPECT_TRUE(event.Contains(B()));
    EXPECT_FALSE(event.Contains(C()));
    EXPECT_FALSE(event.Contains(Delegate<void()>()));
    EXPECT_FALSE(event.Contains(Delegate<void()>([] {})));
    EXPECT_EQ(Fire(), "ABA");
    event -= A();
    EXPECT_TRUE(event.Contains(A()));
    event -= A();
    EXPECT_FALSE(event.Contains(A()));
    EXPECT_EQ(Fire(), "B");
}

TEST_F(MulticastTest, LambdaIsRemovedOnlyThroughItsOwnCopy) {
    int calls = 0;
    const Delegate<void()> counting([&calls] { ++calls; });
    event += counting;
    event += [&calls] { ++calls; };
    // This lambda has the same body but is a new object, so it matches nothing and both handlers
    // still run.
    event -= Delegate<void()>([&calls] { ++calls; });
    event.Invoke();
    EXPECT_EQ(calls, 2);
    // The copy kept in counting does match, so one handler is left and the total goes from 2 to 3.
    event -= counting;
    event.Invoke();
    EXPECT_EQ(calls, 3);
}

TEST_F(MulticastTest, HandlersAddedDuringACallRunFromTheNextCall) {
    event += A();
    // Each call appends one more C, which first runs in the call after it.
    event += Delegate<void()>([this] { event += C(); });
    EXPECT_EQ(Fire(), "A");
    EXPECT_EQ(Fire(), "AC");
    EXPECT_EQ(Fire(), "ACC");
}

TEST_F(MulticastTest, HandlersRemovedDuringACallStillRunInIt) {
    // B is removed before its turn but still runs in the first call.
    event += Delegate<void()>([this] { event -= B(); });
    event += A();
    event += B();
    EXPECT_EQ(Fire(), "AB");
    EXPECT_EQ(Fire(), "A");
}

TEST_F(MulticastTest, HandlerMayRemoveItselfOrClearTheList) {
    // A handler names itself through an explicit identity, as an event's own handler would.
    const int tag = 0;
    const Delegate<void()> selfRemoving(&recorder, &tag, [this, &tag] {
        recorder.log += '1';
        // The empty lambda is enough here, because target and tag decide equality and the body
        // does not.
        event -= Delegate<void()>(&recorder, &tag, [] {});
    });
    event += selfRemoving;
    event += A();
    EXPECT_EQ(Fire(), "1A");
    EXPECT_EQ(Fire(), "A");

    // The list now holds A, the clearing handler and B. B still runs after the clear, and the list
    // is empty once the call ends.
    event += Delegate<void()>([this] { event.Clear(); });
    event += B();
    EXPECT_EQ(Fire(), "AB");
    EXPECT_TRUE(event.IsEmpty());
}

TEST(MulticastResultTest, ReturnsTheLastResultOrDefault) {
    Multicast<int(int)> event;
    // With no handlers the result is a default value, here 0.
    EXPECT_EQ(event.Invoke(4), 0);
    event += [](int x) { return x + 1; };
    event += [](int x) { return x * 10; };
    // Each handler gets the original 4, not the previous result: 5 is dropped and 40 returned.
    EXPECT_EQ(event.Invoke(4), 40);
}

TEST(MulticastResultTest, ExceptionEndsTheCallAndEmptyHandlersAreIgnored) {
    Multicast<void(int&)> event;
    event += Delegate<void(int&)>();
    EXPECT_TRUE(event.IsEmpty());
    event += [](int& x) { ++x; };
    event += [](int&) { throw std::runtime_error("stop"); };
    event += [](int& x) { x += 100; };
    int value = 0;
    EXPECT_THROW(event.Invoke(value), std::runtime_error);
    // The first handler's change stays, and the third never runs, or value would be 101.
    EXPECT_EQ(value, 1);
}

}  // namespace
}  // namespace Runtime

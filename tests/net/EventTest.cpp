/*
 * Fires named events through the static Event registry and checks which listeners are called,
 * when, and in what order. A registration ties an event name to an object and the name of its
 * handler. In events wait for processInEvents, while fireOut delivers at once unless the registry
 * is paused or outEventsImmediately is off. Registrations, queues and that flag are shared by all
 * tests, so the fixture clears and restores them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "net/Event.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"

namespace NetTest {

// A native listener; its handlers are known to the runtime through their slots.
class Listener {
public:
    explicit Listener(std::string name) : m_name(std::move(name)) {}
    void onValue(std::int32_t v) {
        // Recorded before the hook runs, so the call shows up whatever the hook then does to the
        // registrations or the queue.
        seen.push_back(m_name + std::to_string(v));
        if (during) {
            during();
        }
    }
    void onFail(std::int32_t) { throw Runtime::InvalidOperationException("listener failed"); }
    void onCount() { ++count; }

    std::vector<std::string> seen;
    std::function<void()> during;
    std::atomic<int> count{0};

private:
    std::string m_name;

    // Error lines name a handler by this class name, as in NetTest.Listener::onFail.
    TAVRIX_HOOKABLE(Listener, "NetTest.Listener");
    TAVRIX_HOTFIX(onValue);
    TAVRIX_HOTFIX(onFail);
    TAVRIX_HOTFIX(onCount);
};

}  // namespace NetTest

namespace {

using GameNet::Event;
using NetTest::Listener;

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { Event::clear(); }
    void TearDown() override {
        // The registry was given the addresses of listeners that are locals of the test body and
        // gone by now, so their entries must not survive into the next test.
        Event::clear();
        Event::outEventsImmediately = true;
    }
};

TEST_F(EventTest, QueuedEntriesWaitForTheDrainOfTheirSide) {
    Listener in("in");
    Listener out("out");
    ASSERT_TRUE(Event::registerIn("e", &in, "onValue"));
    ASSERT_TRUE(Event::registerOut("e", &out, "onValue"));
    // fireAll queues for the out side too, even with outEventsImmediately set, where fireOut would
    // deliver at once.
    Event::fireAll("e", {std::int32_t{1}});
    EXPECT_TRUE(in.seen.empty());
    EXPECT_TRUE(out.seen.empty());
    Event::processInEvents();
    EXPECT_EQ(in.seen, std::vector<std::string>{"in1"});
    EXPECT_TRUE(out.seen.empty());
    Event::processOutEvents();
    EXPECT_EQ(out.seen, std::vector<std::string>{"out1"});
}

TEST_F(EventTest, OutEventsGoAtOnceUnlessPaused) {
    Listener out("o");
    Event::registerOut("e", &out, "onValue");
    Event::fireOut("e", {std::int32_t{1}});
    EXPECT_EQ(out.seen.size(), 1u);
    Event::pause();
    Event::fireOut("e", {std::int32_t{2}});
    // While paused, a drain delivers nothing and keeps the entry; resume() then delivers it
    // without a further drain.
    Event::processOutEvents();
    EXPECT_EQ(out.seen.size(), 1u);
    Event::resume();
    EXPECT_EQ(out.seen, (std::vector<std::string>{"o1", "o2"}));
}

TEST_F(EventTest, AFiringReachesTheListenersPresentAndStillRegistered) {
    Listener a("a");
    Listener b("b");
    Listener late("late");
    Event::registerIn("e", &a, "onValue");
    Event::registerIn("e", &a, "onValue");  // one registration only
    Event::registerIn("e", &b, "onValue");
    // The entry is bound to the listeners registered at this moment, a and b. At the drain b is
    // skipped because it was removed meanwhile, and late gets nothing because it came after the
    // firing.
    Event::fireIn("e", {std::int32_t{1}});
    Event::registerIn("e", &late, "onValue");
    Event::deregisterIn("e", &b, "onValue");
    Event::processInEvents();
    EXPECT_EQ(a.seen, std::vector<std::string>{"a1"});
    EXPECT_TRUE(b.seen.empty());
    EXPECT_TRUE(late.seen.empty());
    EXPECT_TRUE(Event::hasRegisterIn("e"));
    Event::deregisterIn(&a);
    Event::deregisterIn(&late);
    // The name stays known after its last listener has gone, so true does not mean that someone
    // still listens.
    EXPECT_TRUE(Event::hasRegisterIn("e"));
    EXPECT_FALSE(Event::hasRegisterIn("never"));
}

TEST_F(EventTest, ImmediateDeliveryWalksASnapshotAndSkipsTheRemoved) {
    Listener a("a");
    Listener b("b");
    Listener c("c");
    Event::registerOut("e", &a, "onValue");
    Event::registerOut("e", &b, "onValue");
    // a removes itself and b, then adds c: b is skipped, c waits for the next firing.
    a.during = [&] {
        Event::deregisterOut("e", &a, "onValue");
        Event::deregisterOut("e", &b, "onValue");
        Event::registerOut("e", &c, "onValue");
    };
    Event::fireOut("e", {std::int32_t{1}});
    EXPECT_EQ(a.seen.size(), 1u);
    EXPECT_TRUE(b.seen.empty());
    EXPECT_TRUE(c.seen.empty());
    // a and b are no longer registered, so this firing reaches c alone, and its first value is 2.
    Event::fireOut("e", {std::int32_t{2}});
    EXPECT_EQ(c.seen, std::vector<std::string>{"c2"});
}

TEST_F(EventTest, FailuresAreLoggedAndDeliveryGoesOn) {
    Engine::LogCapture log;
    Listener a("a");
    // An unknown handler name is reported by the result and the log, not by an exception.
    EXPECT_FALSE(Event::registerIn("e", &a, "noSuchHandler"));
    EXPECT_TRUE(log->Contains("not found method[noSuchHandler]"));
    Event::registerIn("e", &a, "onFail");
    Event::registerIn("e", &a, "onValue");
    // onFail was registered first and throws first, so onValue runs only if the exception is
    // caught per handler and not around the whole drain.
    Event::fireIn("e", {std::int32_t{3}});
    Event::processInEvents();
    EXPECT_EQ(a.seen, std::vector<std::string>{"a3"});
    EXPECT_TRUE(log->Contains("Event::processInEvents: event=NetTest.Listener::onFail\nlistener failed"));
}

TEST_F(EventTest, ClearingDuringADrainEndsIt) {
    Listener a("a");
    Event::registerIn("e", &a, "onValue");
    // The first entry's handler empties the queue while the drain is walking it; the drain must
    // neither deliver the second entry nor step through a list that has changed.
    a.during = [] { Event::clearFiredEvents(); };
    Event::fireIn("e", {std::int32_t{1}});
    Event::fireIn("e", {std::int32_t{2}});
    Event::processInEvents();
    EXPECT_EQ(a.seen, std::vector<std::string>{"a1"});
}

TEST_F(EventTest, FiringsFromManyThreadsAreAllDelivered) {
    Listener counter("n");
    Event::registerIn("tick", &counter, "onCount");
    Event::registerOut("tick", &counter, "onCount");
    // With immediate delivery off, the firing threads just queue, and the handlers run on the
    // thread that drains. It is set before the threads start, so none of them sees it change.
    Event::outEventsImmediately = false;
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < kEach; ++i) {
                Event::fireAll("tick");
            }
        });
    }
    // The consumer drains and changes registrations while the firing goes on; a lost event ends
    // the wait at its limit instead of hanging it.
    Listener other("x");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // One fireAll leads to two calls of onCount, one per side, so 4 threads with 500 firings make
    // 4000.
    while (counter.count < 2 * kThreads * kEach && std::chrono::steady_clock::now() < until) {
        Event::registerIn("other", &other, "onCount");
        Event::processInEvents();
        Event::processOutEvents();
        Event::deregisterIn(&other);
    }
    for (std::thread& th : threads) {
        // Joining comes before the last drain, since a thread might still queue entries if the
        // loop stopped at its time limit. After it the two drains find what is left, and the exact
        // count shows a loss as well as a double delivery.
        th.join();
    }
    Event::processInEvents();
    Event::processOutEvents();
    EXPECT_EQ(counter.count, 2 * kThreads * kEach);
}

}  // namespace

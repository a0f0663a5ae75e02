/*
 * Ticks timers by hand and checks when they fire, with what elapsed time, and when they return to
 * the manager's pool. A timer is created, given listeners and started; a scaled or unscaled tick
 * then walks the running timers, and disposing one gives it back. Most tests use the fixture's own
 * manager, so their pool counts start from a known value. Further tests change timers and
 * listeners during a walk, let handles outlive the manager, and add listeners from several
 * threads.
 */
#include "foundation/TimerMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records every firing as (name, elapsed); each listener has its own identity.
struct Fired {
    std::string name;
    float elapsed;
};

class TimerMgrTest : public ::testing::Test {
protected:
    // Each call makes a listener with a new identity, even for the same name, so a test that wants
    // to remove one must keep the returned object.
    OnTimerEvent Listener(std::string name, std::function<void(Timer&)> also = nullptr) {
        return OnTimerEvent([this, name, also](Timer& timer, float elapsed) {
            // Recorded before the extra action runs, so a listener that throws still shows up in
            // the list.
            fired.push_back({name, elapsed});
            if (also) {
                also(timer);
            }
        });
    }

    std::shared_ptr<Timer> Running(const std::string& name, bool once, float interval,
                                   std::function<void(Timer&)> also = nullptr) {
        // Created without starting, so the listener is in place before the timer can be ticked.
        auto timer = mgr.CreateTimer(once, interval, false, false);
        timer->AddListener(Listener(name, std::move(also)));
        timer->Start();
        return timer;
    }

    std::vector<std::string> FiredNames() const {
        std::vector<std::string> names;
        for (const Fired& f : fired) {
            names.push_back(f.name);
        }
        return names;
    }

    TimerMgr mgr;
    std::vector<Fired> fired;
};

using Names = std::vector<std::string>;

TEST_F(TimerMgrTest, CreateTakesFromThePoolAndAFiredOnceTimerReturnsExactlyOnce) {
    EXPECT_EQ(mgr.TimerPoolCount(), 50);
    auto timer = Running("once", true, 0.5f);
    EXPECT_TRUE(timer->IsUsePool());
    EXPECT_EQ(mgr.TimerPoolCount(), 49);

    mgr.ScaleTick(0.6f);
    ASSERT_EQ(fired.size(), 1u);
    // Listeners get the time that really passed, 0.6 s, and not the 0.5 s interval.
    EXPECT_FLOAT_EQ(fired[0].elapsed, 0.6f);
    EXPECT_FALSE(timer->IsPlaying());
    EXPECT_TRUE(timer->IsDispose());
    EXPECT_EQ(mgr.TimerPoolCount(), 50);
    EXPECT_FALSE(timer->ContainsEvent(Listener("other")));

    mgr.ScaleTick(1.0f);
    // The timer is already back in the pool. A second return would let the pool hand the same
    // timer to two users.
    timer->Dispose();
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(mgr.TimerPoolCount(), 50);
}

TEST_F(TimerMgrTest, EmptyPoolMakesNewTimers) {
    std::vector<std::shared_ptr<Timer>> taken;
    // One more than the 50 timers the pool starts with. The extra one is newly made and joins the
    // pool when disposed, which leaves 51.
    for (int i = 0; i < 51; ++i) {
        taken.push_back(mgr.CreateTimer(true, 1.0f, false, false));
    }
    EXPECT_EQ(mgr.TimerPoolCount(), 0);
    EXPECT_NE(taken.back(), nullptr);
    for (const auto& timer : taken) {
        timer->Dispose();
    }
    EXPECT_EQ(mgr.TimerPoolCount(), 51);
}

TEST_F(TimerMgrTest, ZeroIntervalFiresEveryTickWithThatTicksDelta) {
    auto timer = Running("each", false, 0.0f);
    // The 0.0 is deliberate: a tick without any time still fires a timer whose interval is zero.
    const float deltas[] = {0.016f, 0.0f, 0.5f, 3.0f};
    for (const float delta : deltas) {
        mgr.ScaleTick(delta);
    }
    ASSERT_EQ(fired.size(), 4u);
    for (size_t i = 0; i < fired.size(); ++i) {
        EXPECT_FLOAT_EQ(fired[i].elapsed, deltas[i]);
    }
}

TEST_F(TimerMgrTest, RepeatingTimerDropsTheOvershoot) {
    struct Case {
        const char* what;
        float interval;
        std::vector<float> ticks;
        std::vector<int> firingTicks;
        std::vector<float> elapsed;
    };
    // In the first row four ticks of 0.3 reach 1.2 at tick 3. The extra 0.2 is dropped and a full
    // second starts again, so the next firing is at tick 7; carrying it over would give tick 6. In
    // the second row a 5.0 s frame fires once, not five times.
    const Case cases[] = {
        {"small ticks", 1.0f, std::vector<float>(8, 0.3f), {3, 7}, {1.2f, 1.2f}},
        {"one large frame", 1.0f, {5.0f, 0.5f, 0.5f}, {0, 2}, {5.0f, 1.0f}},
        {"exact fit", 0.5f, {0.5f, 0.5f}, {0, 1}, {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        fired.clear();
        auto timer = Running(c.what, false, c.interval);
        std::vector<int> firingTicks;
        for (size_t i = 0; i < c.ticks.size(); ++i) {
            const size_t before = fired.size();
            mgr.ScaleTick(c.ticks[i]);
            if (fired.size() > before) {
                firingTicks.push_back(static_cast<int>(i));
            }
        }
        EXPECT_EQ(firingTicks, c.firingTicks) << c.what;
        ASSERT_EQ(fired.size(), c.elapsed.size()) << c.what;
        for (size_t i = 0; i < fired.size(); ++i) {
            // Sums of 0.3 are not exact in binary floating point, hence the tolerance.
            EXPECT_NEAR(fired[i].elapsed, c.elapsed[i], 1e-5) << c.what;
        }
        EXPECT_TRUE(timer->IsPlaying()) << c.what;
        // A timer left running would also fire in the next row and spoil its counts.
        timer->Dispose();
    }
}

TEST_F(TimerMgrTest, ScaledAndUnscaledListsTickSeparately) {
    // This overload takes the interval first, then whether to start at once; the last flag selects
    // the unscaled list.
    auto scaled = mgr.CreateTimer(0.0f, true, false);
    auto unscaled = mgr.CreateTimer(0.0f, true, true);
    scaled->AddListener(Listener("scaled"));
    unscaled->AddListener(Listener("unscaled"));

    mgr.ScaleTick(0.1f);
    EXPECT_EQ(FiredNames(), Names{"scaled"});
    mgr.UnScaleTick(0.1f);
    EXPECT_EQ(FiredNames(), (Names{"scaled", "unscaled"}));
}

TEST_F(TimerMgrTest, TimerDisposedInItsOwnListenerReturnsInTheSameWalk) {
    auto timer = Running("self", false, 0.0f, [](Timer& t) { t.Dispose(); });
    // Read after the timer was taken from the pool, so exactly one return is expected, and the
    // second tick must not add another.
    const int pooled = mgr.TimerPoolCount();

    mgr.ScaleTick(0.1f);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(mgr.TimerPoolCount(), pooled + 1);
    EXPECT_FALSE(timer->IsPlaying());

    mgr.ScaleTick(0.1f);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(mgr.TimerPoolCount(), pooled + 1);
}

TEST_F(TimerMgrTest, ListenersChangingLaterTimersDuringAWalk) {
    // Timers are linked at the head, so the last started is ticked first.
    struct Case {
        const char* what;
        std::function<void(Timer& second)> change;
        Names fired;
        bool secondBackInPool;
    };
    // A stopped timer no longer fires but stays with its holder; only a disposed one goes back to
    // the pool.
    const Case cases[] = {
        {"stop", [](Timer& t) { t.Stop(); }, {"first", "third"}, false},
        {"dispose", [](Timer& t) { t.Dispose(); }, {"first", "third"}, true},
        {"no change", [](Timer&) {}, {"first", "second", "third"}, false},
    };
    for (const Case& c : cases) {
        fired.clear();
        auto third = Running("third", false, 0.0f);
        auto second = Running("second", false, 0.0f);
        // The second timer is changed after the walk has begun but before its turn, so the walk
        // has to respect the state it finds on arrival.
        auto first = Running("first", false, 0.0f, [&](Timer&) { c.change(*second); });
        const int pooled = mgr.TimerPoolCount();

        mgr.ScaleTick(0.1f);
        EXPECT_EQ(FiredNames(), c.fired) << c.what;
        EXPECT_EQ(mgr.TimerPoolCount(), pooled + (c.secondBackInPool ? 1 : 0)) << c.what;
        // Nothing may keep running into the next row. Repeating the calls on a timer that is
        // already stopped or disposed does no harm.
        for (const auto& timer : {first, second, third}) {
            timer->Stop();
            timer->Dispose();
        }
    }
}

TEST_F(TimerMgrTest, TimerStartedDuringAWalkWaitsForTheNextWalk) {
    auto later = mgr.CreateTimer(false, 0.0f, false, false);
    later->AddListener(Listener("later"));
    // The new timer is linked at the head, which the walk has already passed, so only the next
    // walk reaches it.
    auto starter = Running("starter", true, 0.0f, [&](Timer&) { later->Start(); });

    mgr.ScaleTick(0.1f);
    EXPECT_EQ(FiredNames(), Names{"starter"});
    mgr.ScaleTick(0.1f);
    EXPECT_EQ(FiredNames(), (Names{"starter", "later"}));
}

TEST_F(TimerMgrTest, StartAndStopAreIdempotentAndStartRearmsFully) {
    auto timer = Running("t", false, 1.0f);
    mgr.ScaleTick(0.6f);
    // If this call rearmed the timer, the 0.5 s below would fall short of 1.0; with the countdown
    // kept, 0.6 + 0.5 passes it.
    timer->Start();  // running: keeps its countdown
    mgr.ScaleTick(0.5f);
    EXPECT_EQ(fired.size(), 1u);

    timer->Stop();
    timer->Stop();
    EXPECT_FALSE(timer->IsPlaying());
    mgr.ScaleTick(5.0f);
    EXPECT_EQ(fired.size(), 1u);

    // The 5 s ticked while stopped do not count. The full second starts here, so 0.9 is too little
    // and a further 0.2 is enough.
    timer->Start();
    mgr.ScaleTick(0.9f);
    EXPECT_EQ(fired.size(), 1u);
    mgr.ScaleTick(0.2f);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TimerMgrTest, ListenersFireInAddOrderWithRepeatsAndRemovalDropsTheLastCopy) {
    auto timer = mgr.CreateTimer(false, 0.0f, true, false);
    const OnTimerEvent a = Listener("a");
    const OnTimerEvent b = Listener("b");

    EXPECT_FALSE(timer->ContainsEvent(OnTimerEvent()));
    EXPECT_FALSE(timer->ContainsEvent(a));
    timer->AddListener(a);
    timer->AddListener(b);
    timer->AddListener(a);
    EXPECT_TRUE(timer->ContainsEvent(a));
    EXPECT_FALSE(timer->ContainsEvent(OnTimerEvent()));

    // Same kind of callback but a new identity, so it matches nothing and the list stays as it is.
    timer->RemoveListener(Listener("never added"));
    mgr.ScaleTick(0.1f);
    EXPECT_EQ(FiredNames(), (Names{"a", "b", "a"}));

    fired.clear();
    // From a, b, a the last copy goes, leaving a, b; removing the first copy would have left b, a.
    timer->RemoveListener(a);
    mgr.ScaleTick(0.1f);
    EXPECT_EQ(FiredNames(), (Names{"a", "b"}));

    timer->ClearAllListener();
    EXPECT_FALSE(timer->ContainsEvent(b));
}

TEST_F(TimerMgrTest, ListenerErrorLeavesTheWalkAndTheCountdownResumes) {
    bool fail = true;
    // Started first and therefore ticked last, so an exception from the failing timer keeps this
    // one from its turn.
    auto after = Running("after", false, 0.0f);
    auto failing = Running("failing", false, 1.0f, [&](Timer&) {
        if (fail) {
            throw std::runtime_error("listener failed");
        }
    });

    mgr.ScaleTick(0.5f);
    EXPECT_EQ(FiredNames(), Names{"after"});
    fired.clear();
    EXPECT_THROW(mgr.ScaleTick(0.6f), std::runtime_error);
    EXPECT_EQ(FiredNames(), Names{"failing"});

    // The failed firing kept the 0.5 s it had left before that tick.
    fail = false;
    fired.clear();
    mgr.ScaleTick(0.4f);
    EXPECT_EQ(FiredNames(), Names{"after"});
    fired.clear();
    // 0.5 - 0.4 leaves 0.1, which this tick uses up. The reported time is 0.5 + 0.4 + 0.1 = 1.0,
    // without the 0.6 s of the failed tick.
    mgr.ScaleTick(0.1f);
    EXPECT_EQ(FiredNames(), (Names{"failing", "after"}));
    EXPECT_NEAR(fired[0].elapsed, 1.0f, 1e-5);
    EXPECT_TRUE(failing->IsPlaying());
}

TEST_F(TimerMgrTest, RunningTimerLivesWithoutAHandle) {
    // The returned handle is dropped at once, so the manager's side has to keep a running timer
    // alive until it has fired.
    Running("forgotten", true, 0.2f);
    mgr.ScaleTick(0.3f);
    EXPECT_EQ(FiredNames(), Names{"forgotten"});
}

TEST_F(TimerMgrTest, HandlesMayOutliveTheirManager) {
    std::shared_ptr<Timer> running;
    std::shared_ptr<Timer> resting;
    {
        TimerMgr local;
        running = local.CreateTimer(false, 0.0f, true, false);
        resting = local.CreateTimer(true, 1.0f, false, false);
        resting->Dispose();
    }
    // Destroying the manager stops the timer that was still running. Disposing either handle
    // afterwards must work with no pool left to return to.
    EXPECT_FALSE(running->IsPlaying());
    running->Dispose();
    resting->Dispose();
}

TEST(TimerTest, TimerWithoutPoolIsClearedAndUnlinkedWhenDisposed) {
    TimerMgr& mgr = TimerMgr::Instance();
    int calls = 0;
    // Made directly and not by a manager, this timer is ticked by the shared TimerMgr instance
    // once started.
    auto timer = std::make_shared<Timer>(false, 0.0f, false);
    timer->AddListener(OnTimerEvent([&calls](Timer&, float) { ++calls; }));
    timer->SetUserData(Runtime::Value(7));
    timer->Start();
    mgr.ScaleTick(0.1f);
    EXPECT_EQ(calls, 1);

    // With no pool to return to, disposing still unlinks the timer and clears its user data.
    timer->Dispose();
    EXPECT_FALSE(timer->IsPlaying());
    EXPECT_TRUE(timer->UserData().IsNull());
    mgr.ScaleTick(0.1f);
    timer->Start();  // its node is gone: it never ticks again
    mgr.ScaleTick(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST(TimerTest, ListenersMayBeAddedAndRemovedFromManyThreads) {
    TimerMgr mgr;
    auto timer = mgr.CreateTimer(false, 0.0f, true, false);
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::vector<int> owners(kThreads * kPerThread);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                int* owner = &owners[static_cast<size_t>(t * kPerThread + i)];
                // Each listener is identified by its own counter, so a removal takes out exactly
                // the one just added even while other threads change the list.
                const OnTimerEvent listener(owner, nullptr, [owner](Timer&, float) { ++*owner; });
                timer->AddListener(listener);
                if (i % 2 == 1) {
                    timer->RemoveListener(listener);
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Ticked only after all threads have joined, so the plain int counters are increased on one
    // thread.
    mgr.ScaleTick(0.1f);
    for (size_t i = 0; i < owners.size(); ++i) {
        // Each thread adds 200 listeners, an even number, so an index has the same parity as its
        // loop counter: the odd ones were removed and stay at 0, the even ones fired once.
        EXPECT_EQ(owners[i], i % 2 == 0 ? 1 : 0) << i;
    }
}

}  // namespace

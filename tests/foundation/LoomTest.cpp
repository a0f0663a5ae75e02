/*
 * Exercises Loom's two sides: actions queued for the main thread, and actions run on pool workers.
 * Queue tests call DrainQueues with a game time they choose, so delays are tested without waiting.
 * Worker tests poll with WaitFor and then settle the shared thread pool, because finished workers
 * go back to it only on a timer tick. The last test lets a running Application do the draining.
 */
#include "foundation/Loom.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <semaphore>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/ThreadPool.h"
#include "foundation/TimerMgr.h"
#include "platform/engine/Application.h"
#include "tests/foundation/WaitFor.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace {

using Testing::WaitFor;

// Ticks until every worker is back in the pool, so later tests start from a settled one.
void SettleWorkers(int idle) {
    // Running work must reach zero first; the second wait ticks inside its own condition, since
    // polling alone would never bring a worker back.
    ASSERT_TRUE(WaitFor([] { return Loom::NumThreads() == 0; }));
    ASSERT_TRUE(WaitFor([idle] {
        TimerMgr::Instance().UnScaleTick(0.0f);
        return Utils::ThreadPool::MainThreadPool()->IdleCount() >= idle;
    }));
}

class LoomTest : public ::testing::Test, protected Loom {
protected:
    // Loom's queues are static and outlive a test, so they are reset on both sides; a delayed
    // action left behind could otherwise run in a later test.
    void SetUp() override { ResetQueues(); }
    void TearDown() override { ResetQueues(); }
};

TEST_F(LoomTest, MainThreadQueueFedByManyThreadsKeepsEachThreadsOrder) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 200;
    std::vector<std::vector<int>> seen(kThreads);
    const auto mainThread = std::this_thread::get_id();
    std::atomic<int> offMain{0};
    {
        // The jthreads join at the end of this scope, so all 1600 actions are queued before the
        // drain below begins.
        std::vector<std::jthread> feeders;
        for (int t = 0; t < kThreads; ++t) {
            feeders.emplace_back([&, t] {
                for (int i = 0; i < kPerThread; ++i) {
                    Loom::QueueOnMainThread(Loom::Action([&, t, i] {
                        offMain += std::this_thread::get_id() != mainThread;
                        // This push_back takes no lock: it relies on actions running one after
                        // another on the draining thread, which offMain confirms.
                        seen[static_cast<size_t>(t)].push_back(i);
                    }));
                }
            });
        }
    }
    Loom::DrainQueues(1.0);
    EXPECT_EQ(offMain, 0);
    for (const auto& list : seen) {
        ASSERT_EQ(list.size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) {
            EXPECT_EQ(list[static_cast<size_t>(i)], i);
        }
    }
}

TEST_F(LoomTest, ActionsQueuedWhileDrainingWaitForNextStep) {
    int runs = 0;
    Loom::QueueOnMainThread(Loom::Action([&] {
        ++runs;
        // The inner action is queued while the first drain is under way. It has to wait for the
        // second, or an action that requeues itself would keep one drain going forever.
        Loom::QueueOnMainThread(Loom::Action([&] { ++runs; }));
    }));
    Loom::DrainQueues(1.0);
    EXPECT_EQ(runs, 1);
    Loom::DrainQueues(1.0);
    EXPECT_EQ(runs, 2);
}

TEST_F(LoomTest, DelayedActionRunsOnceGameTimeReachesIt) {
    // Sets the game time that the delay counts from: 10 + 2 makes the action due at 12, so 11.9 is
    // too early and 12.0 is just enough.
    Loom::DrainQueues(10.0);
    int runs = 0;
    std::jthread([&] { Loom::QueueOnMainThread(Loom::Action([&] { ++runs; }), 2.0f); }).join();
    Loom::DrainQueues(11.9);
    EXPECT_EQ(runs, 0);
    Loom::DrainQueues(12.0);
    EXPECT_EQ(runs, 1);
    Loom::DrainQueues(20.0);
    EXPECT_EQ(runs, 1);
}

TEST_F(LoomTest, ErrorInQueuedActionEndsTheStep) {
    Loom::DrainQueues(100.0);
    std::vector<int> order;
    Loom::QueueOnMainThread(Loom::Action([&] { order.push_back(1); }));
    Loom::QueueOnMainThread(Loom::Action([] { throw std::runtime_error("bad action"); }));
    Loom::QueueOnMainThread(Loom::Action([&] { order.push_back(3); }));
    // Queued at time 100 with a delay of 1, so it is due in the very step that throws. It must
    // survive that step, unlike action 3.
    Loom::QueueOnMainThread(Loom::Action([&] { order.push_back(4); }), 1.0f);
    EXPECT_THROW(Loom::DrainQueues(101.0), std::runtime_error);
    EXPECT_EQ(order, std::vector<int>{1});
    Loom::DrainQueues(101.0);  // the rest of that step is dropped; delayed items come next step
    EXPECT_EQ(order, (std::vector<int>{1, 4}));
}

TEST_F(LoomTest, RunAsyncAllowsSixteenInFlight) {
    // Starts at zero, so every worker blocks in acquire and keeps its slot until the test releases
    // it.
    std::counting_semaphore<Loom::maxThreads> finish(0);
    std::atomic<int> started{0};
    for (int i = 0; i < Loom::maxThreads; ++i) {
        Loom::RunAsync(Loom::Action([&] {
            ++started;
            finish.acquire();
        }));
    }
    ASSERT_TRUE(WaitFor([&] { return started == Loom::maxThreads; }));
    EXPECT_EQ(Loom::NumThreads(), Loom::maxThreads);

    // A slot frees only after the seventeenth call has begun, so a call that returned without
    // waiting finds `released` unset.
    std::atomic<bool> released{false};
    std::latch calling(1);
    std::jthread releaser([&] {
        calling.wait();
        // Set before the release, so a RunAsync call that had to wait for this slot is bound to
        // see it as true.
        released = true;
        finish.release();
    });
    calling.count_down();
    Loom::RunAsync(Loom::Action([] {}));
    EXPECT_TRUE(released);
    // The releaser has already let one worker go, so the other fifteen remain. They must finish
    // before the semaphore and counter they hold by reference go out of scope.
    finish.release(Loom::maxThreads - 1);
    SettleWorkers(Loom::maxThreads + 1);  // the seventeenth ran on a new worker
}

TEST_F(LoomTest, WorkRunsWithoutTicksButWorkersReturnOnlyOnTicks) {
    SettleWorkers(0);
    const int idle = Utils::ThreadPool::MainThreadPool()->IdleCount();
    std::atomic<int> runs{0};
    for (int i = 0; i < 3; ++i) {
        Loom::RunAsync(Loom::Action([&] { ++runs; }));
    }
    // An action that throws must still give up its slot, or the wait for zero threads would time
    // out.
    Loom::RunAsync(Loom::Action([] { throw std::runtime_error("swallowed"); }));
    ASSERT_TRUE(WaitFor([] { return Loom::NumThreads() == 0; }));
    EXPECT_EQ(runs, 3);
    // No tick has run since, so no finished worker can be back in the pool.
    EXPECT_EQ(Utils::ThreadPool::MainThreadPool()->IdleCount(), idle - 4 < 0 ? 0 : idle - 4);
    // Four actions need at most four workers. With 2 idle at the start, two more are made and 4
    // come back; with 17 idle, none are made and 17 come back.
    SettleWorkers(std::max(idle, 4));
    EXPECT_EQ(Utils::ThreadPool::MainThreadPool()->IdleCount(), std::max(idle, 4));
}

TEST_F(LoomTest, CarrierDrainsEveryFrame) {
    const Engine::Testing::TempFolder folder;
    Engine::Application app(Engine::Testing::TestSettings(folder.Path()));
    const auto carrier = Loom::Current();
    ASSERT_TRUE(carrier);
    EXPECT_EQ(carrier->GetWorldObject()->Name(), "Loom");
    EXPECT_EQ(Loom::Current(), carrier);
    int runs = 0;
    Loom::QueueOnMainThread(Loom::Action([&] { ++runs; }));
    app.Step(0.1f);
    EXPECT_EQ(runs, 1);
    // The wait of 0.25 spans three frames of 0.1: after one frame only 0.1 has passed, and after
    // three 0.3 has.
    Loom::QueueOnMainThread(Loom::Action([&] { ++runs; }), 0.25f);
    app.Step(0.1f);
    EXPECT_EQ(runs, 1);
    app.Step(0.1f);
    app.Step(0.1f);
    EXPECT_EQ(runs, 2);
}

}  // namespace

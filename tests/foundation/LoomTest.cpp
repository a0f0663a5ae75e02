#include "foundation/Loom.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <semaphore>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/ThreadPool.h"
#include "foundation/TimerMgr.h"
#include "platform/engine/Application.h"
#include "tests/foundation/WaitFor.h"

namespace {

using Testing::WaitFor;

// Brings finished workers back so later tests start from a settled pool.
void SettleWorkers() {
    ASSERT_TRUE(WaitFor([] { return Loom::NumThreads() == 0; }));
    for (int i = 0; i < 20; ++i) {
        TimerMgr::Instance().UnScaleTick(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST(LoomTest, MainThreadQueueFedByManyThreadsKeepsEachThreadsOrder) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 200;
    std::vector<std::vector<int>> seen(kThreads);
    const auto mainThread = std::this_thread::get_id();
    std::atomic<int> offMain{0};
    {
        std::vector<std::jthread> feeders;
        for (int t = 0; t < kThreads; ++t) {
            feeders.emplace_back([&, t] {
                for (int i = 0; i < kPerThread; ++i) {
                    Loom::QueueOnMainThread(Loom::Action([&, t, i] {
                        offMain += std::this_thread::get_id() != mainThread;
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

TEST(LoomTest, ActionsQueuedWhileDrainingWaitForNextStep) {
    int runs = 0;
    Loom::QueueOnMainThread(Loom::Action([&] {
        ++runs;
        Loom::QueueOnMainThread(Loom::Action([&] { ++runs; }));
    }));
    Loom::DrainQueues(1.0);
    EXPECT_EQ(runs, 1);
    Loom::DrainQueues(1.0);
    EXPECT_EQ(runs, 2);
}

TEST(LoomTest, DelayedActionRunsOnceGameTimeReachesIt) {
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

TEST(LoomTest, ErrorInQueuedActionEndsTheStep) {
    Loom::DrainQueues(100.0);
    std::vector<int> order;
    Loom::QueueOnMainThread(Loom::Action([&] { order.push_back(1); }));
    Loom::QueueOnMainThread(Loom::Action([] { throw std::runtime_error("bad action"); }));
    Loom::QueueOnMainThread(Loom::Action([&] { order.push_back(3); }));
    Loom::QueueOnMainThread(Loom::Action([&] { order.push_back(4); }), 1.0f);
    EXPECT_THROW(Loom::DrainQueues(101.0), std::runtime_error);
    EXPECT_EQ(order, std::vector<int>{1});
    Loom::DrainQueues(101.0);  // the rest of that step is dropped; delayed items come next step
    EXPECT_EQ(order, (std::vector<int>{1, 4}));
}

TEST(LoomTest, RunAsyncAllowsSixteenInFlight) {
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

    std::atomic<bool> released{false};
    std::jthread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        released = true;
        finish.release();
    });
    Loom::RunAsync(Loom::Action([] {}));
    EXPECT_TRUE(released);  // the seventeenth waited for one to finish
    finish.release(Loom::maxThreads - 1);
    SettleWorkers();
}

TEST(LoomTest, WorkRunsWithoutTicksButWorkersReturnOnlyOnTicks) {
    SettleWorkers();
    const int idle = Utils::ThreadPool::MainThreadPool()->IdleCount();
    std::atomic<int> runs{0};
    for (int i = 0; i < 3; ++i) {
        Loom::RunAsync(Loom::Action([&] { ++runs; }));
    }
    Loom::RunAsync(Loom::Action([] { throw std::runtime_error("swallowed"); }));
    ASSERT_TRUE(WaitFor([] { return Loom::NumThreads() == 0; }));
    EXPECT_EQ(runs, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Utils::ThreadPool::MainThreadPool()->IdleCount(), idle - 4 < 0 ? 0 : idle - 4);
    SettleWorkers();
    EXPECT_EQ(Utils::ThreadPool::MainThreadPool()->IdleCount(), std::max(idle, 4));
}

TEST(LoomTest, CarrierDrainsEveryFrame) {
    Engine::Application app;
    const auto carrier = Loom::Current();
    ASSERT_TRUE(carrier);
    EXPECT_EQ(carrier->GetWorldObject()->Name(), "Loom");
    EXPECT_EQ(Loom::Current(), carrier);
    int runs = 0;
    Loom::QueueOnMainThread(Loom::Action([&] { ++runs; }));
    app.Step(0.1f);
    EXPECT_EQ(runs, 1);
    Loom::QueueOnMainThread(Loom::Action([&] { ++runs; }), 0.25f);
    app.Step(0.1f);
    EXPECT_EQ(runs, 1);
    app.Step(0.1f);
    app.Step(0.1f);
    EXPECT_EQ(runs, 2);
}

}  // namespace

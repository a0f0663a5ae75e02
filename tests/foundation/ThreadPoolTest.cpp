/*
 * Runs work on pool workers and follows them back to the idle list. A worker first ends its work
 * on its own thread; its end callback then runs in an unscaled tick of the shared TimerMgr, so the
 * tests tick by hand before they expect a worker to be idle.
 */
#include "foundation/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "foundation/TimerMgr.h"
#include "tests/foundation/WaitFor.h"

namespace Utils {
namespace {

using Testing::WaitFor;

TEST(ThreadPoolTest, WorkerReturnsToPoolOnTickAndIsReused) {
    ThreadPool pool;
    std::atomic<int> runs{0};
    const ThreadPoolThread::ThreadProcess work([&runs](const Runtime::Value&) { ++runs; });
    const ThreadPoolThread::MainThreadEnd back(
        [&pool](const std::shared_ptr<ThreadPoolThread>& worker) { pool.DestroyThread(worker); });

    const auto first = pool.CreateThread(work, Runtime::Value(), back);
    ASSERT_TRUE(WaitFor([&] { return first->LocalThreadState() == ThreadState::Aborted; }));
    EXPECT_EQ(runs, 1);
    // The worker has ended but is not idle yet, because the callback that returns it waits for the
    // tick below.
    EXPECT_EQ(pool.IdleCount(), 0);
    TimerMgr::Instance().UnScaleTick(0.0f);
    EXPECT_EQ(pool.IdleCount(), 1);

    const auto second = pool.CreateThread(work, Runtime::Value(), back);
    EXPECT_EQ(second, first);
    EXPECT_EQ(pool.IdleCount(), 0);
    ASSERT_TRUE(WaitFor([&] { return second->LocalThreadState() == ThreadState::Aborted; }));
    EXPECT_EQ(runs, 2);
    TimerMgr::Instance().UnScaleTick(0.0f);
    EXPECT_EQ(pool.IdleCount(), 1);
    pool.Clear();
    EXPECT_EQ(pool.IdleCount(), 0);
}

TEST(ThreadPoolTest, QueuedItemGetsItsState) {
    std::string seen;
    std::atomic<bool> done{false};
    ThreadPool::QueueUserWorkItem(
        ThreadPoolThread::ThreadProcess([&seen, &done](const Runtime::Value& state) {
            // Written before the atomic flag is set, so the test may read the string once it sees
            // the flag.
            seen = state.ToString();
            done = true;
        }),
        Runtime::Value(42));
    ASSERT_TRUE(WaitFor([&] { return done.load(); }));
    EXPECT_EQ(seen, "42");
    // The main pool is shared, so the test compares against its present count. The flag is set
    // while the work is still running, which is why the tick is repeated until the worker is back.
    const int idle = ThreadPool::MainThreadPool()->IdleCount();
    ASSERT_TRUE(WaitFor([&] {
        TimerMgr::Instance().UnScaleTick(0.0f);
        return ThreadPool::MainThreadPool()->IdleCount() == idle + 1;
    }));
}

}  // namespace
}  // namespace Utils

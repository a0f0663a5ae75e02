#include "foundation/CustomThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "foundation/TimerMgr.h"
#include "platform/engine/Log.h"
#include "tests/foundation/WaitFor.h"

namespace Utils {
namespace {

using Testing::WaitFor;

// Counts its calls; Execute stops itself after `runs` calls or raises when asked.
class CountingThread : public CustomThread {
public:
    explicit CountingThread(int runs = 1, bool raise = false) : m_runs(runs), m_raise(raise) {}
    ~CountingThread() override { Finalize(); }

    std::atomic<int> executes{0};
    int ends = 0;
    std::thread::id endThread;

protected:
    void Execute() override {
        if (m_raise) {
            throw std::runtime_error("work failed");
        }
        if (++executes == m_runs) {
            Abort();
        }
    }
    void End() override {
        ++ends;
        endThread = std::this_thread::get_id();
    }

private:
    const int m_runs;
    const bool m_raise;
};

TEST(CustomThreadTest, ExecuteRunsOnceAndEndRunsOnceOnNextUnscaledTick) {
    auto thread = std::make_shared<CountingThread>(1);
    thread->Start();
    ASSERT_TRUE(WaitFor([&] { return thread->LocalThreadState() == ThreadState::Aborted; }));
    EXPECT_EQ(thread->ends, 0);
    TimerMgr::Instance().ScaleTick(0.0f);
    EXPECT_EQ(thread->ends, 0);  // the check runs on unscaled time only
    TimerMgr::Instance().UnScaleTick(0.0f);
    EXPECT_EQ(thread->ends, 1);
    EXPECT_EQ(thread->endThread, std::this_thread::get_id());
    TimerMgr::Instance().UnScaleTick(0.0f);
    EXPECT_EQ(thread->ends, 1);
    EXPECT_EQ(thread->executes, 1);
    EXPECT_FALSE(thread->IsThreadRuning());
}

TEST(CustomThreadTest, DisposingARunningThreadStopsWaitsAndEndsOnce) {
    auto thread = std::make_shared<CountingThread>(-1);  // never stops by itself
    thread->Start();
    ASSERT_TRUE(WaitFor([&] { return thread->executes > 2; }));
    EXPECT_TRUE(thread->IsThreadRuning());
    thread->Dispose();
    EXPECT_EQ(thread->LocalThreadState(), ThreadState::Aborted);
    EXPECT_EQ(thread->ends, 1);
    EXPECT_EQ(thread->endThread, std::this_thread::get_id());
    const int executes = thread->executes;
    TimerMgr::Instance().UnScaleTick(0.0f);
    thread->Dispose();
    EXPECT_EQ(thread->ends, 1);
    EXPECT_EQ(thread->executes, executes);
}

TEST(CustomThreadTest, AbortOutsideRunningChangesNothing) {
    auto thread = std::make_shared<CountingThread>();
    thread->Abort();
    EXPECT_EQ(thread->LocalThreadState(), ThreadState::Unstarted);
    thread->SetLocalThreadState(ThreadState::Aborted);
    thread->Abort();
    EXPECT_EQ(thread->LocalThreadState(), ThreadState::Aborted);
    EXPECT_FALSE(thread->IsThreadRuning());
}

TEST(CustomThreadTest, ErrorInExecuteIsLoggedAndEndStillRuns) {
    Engine::LogCapture log;
    auto thread = std::make_shared<CountingThread>(1, true);
    thread->Start();
    ASSERT_TRUE(WaitFor([&] { return thread->LocalThreadState() == ThreadState::Aborted; }));
    TimerMgr::Instance().UnScaleTick(0.0f);
    EXPECT_EQ(thread->ends, 1);
    EXPECT_EQ(log->Count(Engine::LogType::Exception), 1u);
    EXPECT_TRUE(log->Contains("work failed"));
}

TEST(CustomThreadTest, RestartAfterEndRunsAgain) {
    auto thread = std::make_shared<CountingThread>(1);
    thread->Start();
    ASSERT_TRUE(WaitFor([&] { return thread->LocalThreadState() == ThreadState::Aborted; }));
    thread->Dispose();
    EXPECT_EQ(thread->ends, 1);
    thread->executes = 0;
    thread->Start();
    ASSERT_TRUE(WaitFor([&] { return thread->LocalThreadState() == ThreadState::Aborted; }));
    TimerMgr::Instance().UnScaleTick(0.0f);
    EXPECT_EQ(thread->ends, 2);
    EXPECT_EQ(thread->executes, 1);
}

}  // namespace
}  // namespace Utils

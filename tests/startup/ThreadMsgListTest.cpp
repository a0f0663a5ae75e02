#include "startup/ThreadMsgList.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/TimerMgr.h"
#include "tests/foundation/SingletonReset.h"

namespace NsHttpClient {
namespace {

class ThreadMsgListTest : public ::testing::Test {
protected:
    void SetUp() override { Testing::ResetSingleton<TimerMgr>(); }
    void TearDown() override { Testing::ResetSingleton<TimerMgr>(); }

    static void Tick() { TimerMgr::Instance().UnScaleTick(0.033f); }
};

TEST_F(ThreadMsgListTest, MessagesFromWorkersRunOnThisThreadOnePerTickInQueueOrder) {
    ThreadMsgList list;
    std::vector<std::string> received;
    std::vector<std::thread::id> threads;
    const ThreadMsg<std::string>::OnMsgCallback onMsg = [&](std::string text) {
        received.push_back(std::move(text));
        threads.push_back(std::this_thread::get_id());
    };
    std::thread worker([&] {
        list.CreateThreadMsg<std::string>("first", onMsg);
        list.CreateThreadMsg<std::string>("second", onMsg);
    });
    worker.join();
    Tick();
    EXPECT_EQ(received, std::vector<std::string>{"first"});
    Tick();
    Tick();
    EXPECT_EQ(received, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(threads, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
}

TEST_F(ThreadMsgListTest, DisposingReleasesQueuedMessagesWithoutRunningThem) {
    int runs = 0;
    {
        ThreadMsgList list;
        list.CreateThreadMsg<int>(7, [&](int) { ++runs; });
        list.Dispose();
        Tick();
    }
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace NsHttpClient

/*
 * Takes an asynchronous bundle-creation task through its whole life: made for a path, started with
 * StartLoad, moved on by Frame and polled with Process until it has succeeded or failed. The
 * fixture writes a small real bundle to load, and Poll counts how often a task reports back. Order
 * matters: a poll before the start fails the task, and a poll before the frame has passed leaves
 * it running. The later tests cover the reuse of released tasks and the hook slots that can
 * replace the class's methods.
 */
#include "resources/BundleCreateAsyncTask.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Log.h"
#include "tests/hotupdate/hook/HookTesting.h"
#include "tests/resources/ResourceTestSupport.h"

namespace NsLib::ResMgr {
namespace {

class BundleCreateAsyncTaskTest : public ResourceTesting::ResourceTest {
protected:
    // The temporary stream is destroyed at the end of its statement, so the bundle is flushed and
    // closed before the path is handed out.
    std::string Bundle() const {
        const auto file = m_folder.Path() / "ui.ab";
        std::ofstream(file, std::ios::binary) << Engine::AssetBundle::Write({}, {{"notes.txt", "x"}});
        return file.string();
    }
    // Polls once and counts the progress reports.
    static void Poll(BundleCreateAsyncTask& task, int& reports) {
        // The handler holds the caller's counter by reference and stays on the task after this
        // call, so the counter has to outlive any later Process.
        task.SetOnProcess([&reports](BundleCreateAsyncTask&) { ++reports; });
        task.Process();
    }
};

TEST_F(BundleCreateAsyncTaskTest, CreationIsPolledUntilTheBundleIsThere) {
    const auto task = BundleCreateAsyncTask::Create(Bundle(), 3);
    ASSERT_TRUE(task);
    EXPECT_FALSE(task->StartLoad());  // still being created
    EXPECT_FALSE(task->StartLoad());  // already running: nothing new
    int reports = 0;
    Poll(*task, reports);
    // No frame has run since StartLoad, so this poll reports but finds the creation unfinished.
    EXPECT_TRUE(task->IsDoing());
    EXPECT_EQ(task->Progress(), 0.0f);
    Frame();
    Poll(*task, reports);
    EXPECT_TRUE(task->IsOk());
    EXPECT_EQ(task->Progress(), 1.0f);
    ASSERT_TRUE(task->Bundle());
    // The entry was written as notes.txt, so the lookup works without the extension.
    EXPECT_TRUE(task->Bundle()->Contains("notes"));
    // One report came from the poll that found the task running and one from the poll that
    // finished it.
    EXPECT_EQ(reports, 2);
}

TEST_F(BundleCreateAsyncTaskTest, FailuresEndTheTask) {
    EXPECT_FALSE(BundleCreateAsyncTask::Create("", 0));
    // The factory returns nothing for an empty path, while the constructor still yields an object,
    // which is already failed.
    EXPECT_TRUE(BundleCreateAsyncTask("", 0).IsFail());
    EXPECT_TRUE(BundleCreateAsyncTask("a.ab", 0).IsDoing());

    // Never started: the first poll fails it, and still reports.
    const auto idle = BundleCreateAsyncTask::Create(Bundle(), 0);
    int reports = 0;
    Poll(*idle, reports);
    EXPECT_TRUE(idle->IsFail());
    EXPECT_EQ(reports, 1);

    Engine::LogCapture log;
    const auto missing = BundleCreateAsyncTask::Create((m_folder.Path() / "missing.ab").string(), 0);
    missing->StartLoad();
    Frame();
    missing->Process();
    EXPECT_TRUE(missing->IsFail());
    EXPECT_FALSE(missing->Bundle());
}

TEST_F(BundleCreateAsyncTaskTest, ReleasedTasksRestInThePoolOnceAndComeBackEmpty) {
    auto task = BundleCreateAsyncTask::Create(Bundle(), 7);
    // The task is given a handler, user data and a finished bundle first, so the checks after
    // reuse look at fields that really held something.
    task->AddResultEvent([](ITask&) {});
    task->SetUserData(Runtime::Value(5));
    task->StartLoad();
    Frame();
    task->Process();
    const int pooled = BundleCreateAsyncTask::GetPoolCount();
    task->Release();
    // The second release must change nothing. If it filed the task again, the pool could hand one
    // object to two users.
    task->Release();
    EXPECT_EQ(BundleCreateAsyncTask::GetPoolCount(), pooled + 1);

    const auto again = BundleCreateAsyncTask::GetNewTask();
    EXPECT_EQ(again, task);
    EXPECT_EQ(again->FileName(), "");
    EXPECT_EQ(again->Result(), 0);
    EXPECT_EQ(again->Progress(), 0.0f);
    EXPECT_FALSE(again->Bundle());
    EXPECT_FALSE(again->OnProcess());
    EXPECT_EQ(again->OnResult().Count(), 0u);
    EXPECT_TRUE(again->UserData().IsNull());
    EXPECT_EQ(BundleCreateAsyncTask::GetPoolCount(), pooled);
}

TEST(BundleCreateAsyncTaskHooksTest, SlotsAreFiledUnderTheRuntimeNames) {
    constexpr const char* kType = "NsLib.ResMgr.BundleCreateAsyncTask";
    const HookTesting::SlotCase cases[] = {
        {kType, "_c__Hotfix_ctor_0", nullptr, "System.Void()"},
        {kType, "_c__Hotfix_ctor_1", nullptr, "System.Void(System.String,System.Int32)"},
        {kType, "__Hotfix_StartLoad", "StartLoad", "Engine.AssetBundle()"},
        {kType, "__Hotfix_Process", "Process", "System.Void()"},
        {kType, "__Hotfix_PoolReset", "PoolReset", "System.Void(NsLib.ResMgr.BundleCreateAsyncTask)"},
        {kType, "__Hotfix_GetPoolCount", "GetPoolCount", "System.Int32()"},
    };
    HookTesting::ExpectSlotsFiled(cases);
    // Getting 41 back shows that the call went to the replacement in the slot and not to the real
    // count.
    const HookTesting::ScopedReplacement count(kType, "__Hotfix_GetPoolCount",
                                               [](std::span<Runtime::Value>) { return Runtime::Value(41); });
    EXPECT_EQ(BundleCreateAsyncTask::GetPoolCount(), 41);
}

}  // namespace
}  // namespace NsLib::ResMgr

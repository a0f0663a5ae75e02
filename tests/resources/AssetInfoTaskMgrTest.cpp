/*
 * Checks how the task manager groups tasks into one list per AssetInfo record, polls them and lets
 * them go. The tests share ownership of their counting tasks with the lists, so the counters can
 * still be read after the manager has dropped a task. A task leaves in one of two ways: Process()
 * removes it once it has finished, without releasing it, and ClearTasks() releases it whatever its
 * progress.
 */
#include "resources/AssetInfoTaskMgr.h"

#include <gtest/gtest.h>

#include <memory>

#include "resources/AssetInfo.h"

namespace NsLib::ResMgr {
namespace {

// Finishes on its `polls`-th poll.
class CountingTask : public AssetInfoBaseTask {
public:
    explicit CountingTask(int polls) : m_polls(polls) {}
    void Process() override {
        // The count goes up before the comparison, so a task made with 1 finishes on its first
        // poll and one made with 0 would never finish.
        if (++processed == m_polls) {
            TaskOk();
        }
    }
    void Release() override { ++released; }

    int processed = 0;
    int released = 0;

private:
    int m_polls;
};

TEST(AssetInfoTaskMgrTest, ListsAreFoundPerRecord) {
    AssetInfoTaskMgr mgr;
    AssetInfo a("a.ab");
    AssetInfo b("b.ab");
    EXPECT_FALSE(mgr.FindOrCreateTaskList(nullptr));
    // Looking up alone creates nothing: the list exists only after the creating call below.
    EXPECT_FALSE(mgr.FindTaskList(&a));
    auto* list = mgr.FindOrCreateTaskList(&a);
    ASSERT_TRUE(list);
    EXPECT_EQ(mgr.FindOrCreateTaskList(&a), list);
    EXPECT_EQ(mgr.FindTaskList(&a), list);
    EXPECT_NE(mgr.FindOrCreateTaskList(&b), list);
}

TEST(AssetInfoTaskMgrTest, ProcessingDropsFinishedTasksAndEmptiedLists) {
    AssetInfoTaskMgr mgr;
    AssetInfo a("a.ab");
    AssetInfo empty("empty.ab");
    const auto quick = std::make_shared<CountingTask>(1);
    const auto slow = std::make_shared<CountingTask>(2);
    auto* list = mgr.FindOrCreateTaskList(&a);
    list->AddLast(quick);
    list->AddLast(AssetInfoTaskMgr::TaskPtr());
    list->AddLast(slow);
    mgr.FindOrCreateTaskList(&empty);

    mgr.Process();
    EXPECT_EQ(list->Count(), 1);             // the finished and the absent task left
    EXPECT_FALSE(mgr.FindTaskList(&empty));  // an empty list leaves even with no task to name its record
    mgr.Process();
    EXPECT_FALSE(mgr.FindTaskList(&a));
    EXPECT_EQ(quick->processed, 1);  // a finished task is not run again
    EXPECT_EQ(slow->processed, 2);
    // Finishing is not releasing: Release() is left to ClearTasks().
    EXPECT_EQ(quick->released + slow->released, 0);
}

TEST(AssetInfoTaskMgrTest, ClearingReleasesEveryTaskOfTheRecord) {
    AssetInfoTaskMgr mgr;
    AssetInfo a("a.ab");
    AssetInfo b("b.ab");
    const auto first = std::make_shared<CountingTask>(5);
    const auto second = std::make_shared<CountingTask>(5);
    const auto other = std::make_shared<CountingTask>(5);
    mgr.FindOrCreateTaskList(&a)->AddLast(first);
    mgr.FindOrCreateTaskList(&a)->AddLast(second);
    mgr.FindOrCreateTaskList(&b)->AddLast(other);
    mgr.ClearTasks(&a);
    mgr.ClearTasks(nullptr);
    EXPECT_EQ(first->released, 1);
    EXPECT_EQ(second->released, 1);
    EXPECT_FALSE(mgr.FindTaskList(&a));
    // Only the list of b is left to poll, so its task runs once and the cleared ones stay at 0.
    mgr.Process();
    EXPECT_EQ(other->processed, 1);
    EXPECT_EQ(first->processed, 0);
}

}  // namespace
}  // namespace NsLib::ResMgr

#include "resources/TaskList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using NsLib::ResMgr::ITask;
using NsLib::ResMgr::TaskList;

// Finishes with `result` on its `steps`-th step; records what happens to it.
class StepTask : public ITask {
public:
    StepTask(std::string name, std::vector<std::string>& log, int steps = 1, int result = 1)
        : m_name(std::move(name)), m_log(log), m_steps(steps), m_result(result) {}

    void Process() override {
        m_log.push_back("step " + m_name);
        if (--m_steps <= 0) {
            SetResult(m_result);
        }
    }
    void Release() override { m_log.push_back("release " + m_name); }

    void Handle() {
        AddResultEvent(
            [this](ITask& task) { m_log.push_back("result " + m_name + (task.IsOk() ? " ok" : " fail")); });
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    int m_steps;
    int m_result;
};

class TaskListTest : public testing::Test {
protected:
    std::shared_ptr<StepTask> Make(const std::string& name, int steps = 1, int result = 1,
                                   bool handled = true) {
        auto task = std::make_shared<StepTask>(name, log, steps, result);
        if (handled) {
            task->Handle();
        }
        return task;
    }

    std::vector<std::string> log;
    TaskList list;
};

TEST_F(TaskListTest, ResultCodesReadBySign) {
    auto task = Make("a");
    EXPECT_TRUE(task->IsDoing());
    EXPECT_FALSE(task->IsDone());
    task->SetResult(7);
    EXPECT_TRUE(task->IsOk());
    EXPECT_TRUE(task->IsDone());
    task->TaskFail();
    EXPECT_EQ(task->Result(), -1);
    EXPECT_TRUE(task->IsFail());
}

TEST_F(TaskListTest, AddingTwiceKeepsOneNodeAndTheFirstOwner) {
    auto task = Make("a");
    list.AddTask(task, false);
    list.AddTask(task, true);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(task->_Owner(), nullptr);
    list.AddTask(TaskList::TaskPtr(), true);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(TaskListTest, TasksAreKnownByIdentity) {
    auto a = Make("same");
    auto b = Make("same");
    list.AddTask(a, true);
    list.AddTask(b, true);
    EXPECT_EQ(list.Count(), 2);
    list.RemoveTask(a.get());
    EXPECT_FALSE(list.Contains(a.get()));
    EXPECT_TRUE(list.Contains(b.get()));
    StepTask stranger("stranger", log);
    list.RemoveTask(&stranger);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(TaskListTest, ProcessEndsOneHeadAndContinueEndsUntilBlocked) {
    auto a = Make("a", 1);
    auto b = Make("b", 1);
    b->TaskOk();
    auto c = Make("c", 2);
    for (auto& task : {a, b, c}) {
        list.AddTask(task, true);
    }
    list.Process();
    EXPECT_EQ(log, (std::vector<std::string>{"step a", "result a ok", "release a"}));
    EXPECT_EQ(list.Count(), 2);

    log.clear();
    list.AddTask(a, true);
    a->SetResult(0);
    list.ProcessDoneContinue();
    // b was done already; c is advanced once and blocks; a behind it waits.
    EXPECT_EQ(log, (std::vector<std::string>{"result b ok", "release b", "step c"}));
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(TaskListTest, TaskBehindARunningHeadIsNeverAdvanced) {
    auto head = Make("head", 3);
    auto next = Make("next", 1);
    list.AddTask(head, true);
    list.AddTask(next, true);
    list.ProcessDoneContinue();
    list.Process();
    EXPECT_EQ(log, (std::vector<std::string>{"step head", "step head"}));
}

TEST_F(TaskListTest, UnownedHeadWaitsForItsOwner) {
    auto task = Make("shared", 1);
    TaskList owner;
    owner.AddTask(task, true);
    list.AddTask(task, false);
    list.Process();
    list.Process();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(list.Count(), 1);

    owner.Process();
    EXPECT_EQ(log, (std::vector<std::string>{"step shared", "result shared ok", "release shared"}));
    log.clear();
    list.Process();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(TaskListTest, FailedTaskIsHandledAndReleased) {
    auto task = Make("bad", 1, -1);
    list.AddTask(task, true);
    list.Process();
    EXPECT_EQ(log, (std::vector<std::string>{"step bad", "result bad fail", "release bad"}));
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(TaskListTest, TaskWithoutHandlerIsRemovedButNotReleased) {
    auto task = Make("quiet", 1, 1, false);
    list.AddTask(task, true);
    list.Process();
    EXPECT_EQ(log, (std::vector<std::string>{"step quiet"}));
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(TaskListTest, RejectedHeadIsDroppedWithoutEnding) {
    auto a = Make("a", 1);
    a->TaskOk();
    auto b = Make("b", 1);
    list.AddTask(a, true);
    list.AddTask(b, true);
    list.ProcessDoneContinue([&](ITask& task) { return &task != a.get(); });
    EXPECT_EQ(log, (std::vector<std::string>{"step b", "result b ok", "release b"}));
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(TaskListTest, ClearReleasesOwnedTasksOnly) {
    auto owned = Make("owned", 2);
    auto foreign = Make("foreign", 2);
    TaskList other;
    other.AddTask(foreign, true);
    list.AddTask(owned, true);
    list.AddTask(foreign, false);
    list.Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"release owned"}));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(other.Contains(foreign.get()));
}

TEST_F(TaskListTest, NodesCanBeMovedBetweenLists) {
    auto task = Make("moved", 1);
    auto node = std::make_shared<TaskList::Node>(task);
    TaskList first;
    first.AddTask(node, true);
    // A linked node cannot join a second list.
    list.AddTask(node, true);
    EXPECT_TRUE(list.IsEmpty());
    first.RemoveTask(node.get());
    list.AddTask(node, true);
    EXPECT_TRUE(list.Contains(task.get()));
    EXPECT_FALSE(first.Contains(task.get()));
}

TEST_F(TaskListTest, TasksOutlivingTheirListHaveNoOwner) {
    auto task = Make("orphan", 1);
    {
        TaskList shortLived;
        shortLived.AddTask(task, true);
        EXPECT_EQ(task->_Owner(), &shortLived);
    }
    EXPECT_EQ(task->_Owner(), nullptr);
}

}  // namespace

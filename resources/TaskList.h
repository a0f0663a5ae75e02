#pragma once

#include <functional>
#include <memory>
#include <unordered_set>

#include "hotupdate/hook/HookSlot.h"
#include "platform/runtime/Value.h"
#include "resources/ITask.h"
#include "resources/LinkedList.h"

namespace NsLib::ResMgr {

// An ordered, duplicate-free queue of tasks that advances only the tasks it owns, head first.
// Tasks are known by identity (address): two tasks are the same only when they are the same object.
class TaskList {
public:
    using TaskPtr = std::shared_ptr<ITask>;
    using Node = LinkedListNode<TaskPtr>;
    using ValidCheck = std::function<bool(ITask&)>;

    TaskList() {
        if (hotfix_ctor) {
            hotfix_ctor.Invoke<void>(this);
        }
    }
    TaskList(const TaskList&) = delete;
    TaskList& operator=(const TaskList&) = delete;
    // Tasks that outlive their owner list are left without an owner.
    ~TaskList();

    bool Contains(const ITask* task) const;
    void AddTask(const TaskPtr& task, bool isOwner);
    // Appends an existing detached node.
    void AddTask(const std::shared_ptr<Node>& node, bool isOwner);
    void RemoveTask(const ITask* task);
    void RemoveTask(Node* node);

    void TaskProcess(ITask& task);
    void TaskEnd(ITask& task);
    // One step of the head task; at most one task leaves the list.
    void Process(const ValidCheck& check = {});
    // Steps head tasks until the head is still running.
    void ProcessDoneContinue(const ValidCheck& check = {});
    // Releases the owned tasks without calling any handler and empties the list.
    void Clear();

    bool IsEmpty() const {
        if (hotfix_get_IsEmpty) {
            return hotfix_get_IsEmpty.Invoke<bool>(this);
        }
        return mTaskList.Count() == 0;
    }
    int Count() const {
        if (hotfix_get_Count) {
            return hotfix_get_Count.Invoke<int>(this);
        }
        return mTaskList.Count();
    }
    // In list order; for walking only.
    const LinkedList<TaskPtr>& Tasks() const { return mTaskList; }
    Runtime::Value UserData() const {
        if (hotfix_get_UserData) {
            return hotfix_get_UserData.Invoke<Runtime::Value>(this);
        }
        return m_UserData;
    }
    void SetUserData(Runtime::Value value) {
        if (hotfix_set_UserData) {
            hotfix_set_UserData.Invoke<void>(this, value);
            return;
        }
        m_UserData = std::move(value);
    }

private:
    TAVRIX_HOOKABLE(TaskList, "NsLib.ResMgr.TaskList");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(Contains);
    TAVRIX_HOTFIX_OVERLOAD(AddTask, 0, void(const TaskPtr&, bool));
    TAVRIX_HOTFIX_OVERLOAD(AddTask, 1, void(const std::shared_ptr<Node>&, bool));
    TAVRIX_HOTFIX_OVERLOAD(RemoveTask, 0, void(const ITask*));
    TAVRIX_HOTFIX_OVERLOAD(RemoveTask, 1, void(Node*));
    TAVRIX_HOTFIX(TaskProcess);
    TAVRIX_HOTFIX(TaskEnd);
    TAVRIX_HOTFIX(Clear);
    TAVRIX_HOTFIX_GET(IsEmpty);
    TAVRIX_HOTFIX_GET(Count);
    TAVRIX_HOTFIX_GET(UserData);
    TAVRIX_HOTFIX_SET(UserData);

    // True when the head left the list.
    bool Step(const ValidCheck& check);

    Runtime::Value m_UserData;
    LinkedList<TaskPtr> mTaskList;
    std::unordered_set<const ITask*> mTaskIDs;
};

TAVRIX_NATIVE_CLASS(TaskList::Node, "System.Collections.Generic.LinkedListNode`1[NsLib.ResMgr.ITask]");

}  // namespace NsLib::ResMgr

#pragma once

#include <functional>
#include <memory>
#include <unordered_set>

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

    TaskList() = default;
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

    bool IsEmpty() const { return mTaskList.Count() == 0; }
    int Count() const { return mTaskList.Count(); }
    const Runtime::Value& UserData() const { return m_UserData; }
    void SetUserData(Runtime::Value value) { m_UserData = std::move(value); }

private:
    // True when the head left the list.
    bool Step(const ValidCheck& check);

    Runtime::Value m_UserData;
    LinkedList<TaskPtr> mTaskList;
    std::unordered_set<const ITask*> mTaskIDs;
};

}  // namespace NsLib::ResMgr

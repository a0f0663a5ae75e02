#include "resources/TaskList.h"

namespace NsLib::ResMgr {

TaskList::~TaskList() {
    for (Node* node = mTaskList.First(); node; node = node->Next()) {
        if (node->Value && node->Value->_Owner() == this) {
            node->Value->_SetOwner(nullptr);
        }
    }
}

bool TaskList::Contains(const ITask* task) const {
    if (hotfix_Contains) {
        return hotfix_Contains.Invoke<bool>(this, task);
    }
    return task && mTaskIDs.contains(task);
}

void TaskList::AddTask(const TaskPtr& task, bool isOwner) {
    if (hotfix_AddTask_0) {
        hotfix_AddTask_0.Invoke<void>(this, task, isOwner);
        return;
    }
    if (!task || Contains(task.get())) {
        return;
    }
    AddTask(std::make_shared<Node>(task), isOwner);
}

void TaskList::AddTask(const std::shared_ptr<Node>& node, bool isOwner) {
    if (hotfix_AddTask_1) {
        hotfix_AddTask_1.Invoke<void>(this, node, isOwner);
        return;
    }
    if (!node || node->List() || !node->Value || Contains(node->Value.get())) {
        return;
    }
    mTaskList.AddLast(node);
    mTaskIDs.insert(node->Value.get());
    if (isOwner) {
        node->Value->_SetOwner(this);
    }
}

void TaskList::RemoveTask(const ITask* task) {
    if (hotfix_RemoveTask_0) {
        hotfix_RemoveTask_0.Invoke<void>(this, task);
        return;
    }
    if (!Contains(task)) {
        return;
    }
    mTaskIDs.erase(task);
    for (Node* node = mTaskList.First(); node; node = node->Next()) {
        if (node->Value.get() == task) {
            mTaskList.Remove(*node);
            return;
        }
    }
}

void TaskList::RemoveTask(Node* node) {
    if (hotfix_RemoveTask_1) {
        hotfix_RemoveTask_1.Invoke<void>(this, node);
        return;
    }
    if (!node || node->List() != &mTaskList || !node->Value || !Contains(node->Value.get())) {
        return;
    }
    mTaskIDs.erase(node->Value.get());
    mTaskList.Remove(*node);
}

void TaskList::TaskProcess(ITask& task) {
    if (hotfix_TaskProcess) {
        hotfix_TaskProcess.Invoke<void>(this, task);
        return;
    }
    if (task._Owner() == this) {
        task.Process();
    }
}

void TaskList::TaskEnd(ITask& task) {
    if (hotfix_TaskEnd) {
        hotfix_TaskEnd.Invoke<void>(this, task);
        return;
    }
    if (!Contains(&task) || !task.IsDone() || task._Owner() != this || task.OnResult().IsEmpty()) {
        return;
    }
    task.OnResult().Invoke(task);
    task.Release();
}

bool TaskList::Step(const ValidCheck& check) {
    Node* head = mTaskList.First();
    if (!head || !head->Value) {
        return false;
    }
    // The node may leave the list inside a handler; keep it and its task alive for the step.
    const std::shared_ptr<Node> hold = head->shared_from_this();
    const TaskPtr task = head->Value;
    if (check && !check(*task)) {
        RemoveTask(head);
        return true;
    }
    if (task->IsDoing()) {
        TaskProcess(*task);
        if (task->IsDoing()) {
            return false;
        }
    }
    TaskEnd(*task);
    RemoveTask(head);
    return true;
}

void TaskList::Process(const ValidCheck& check) {
    Step(check);
}

void TaskList::ProcessDoneContinue(const ValidCheck& check) {
    while (Step(check)) {
    }
}

void TaskList::Clear() {
    if (hotfix_Clear) {
        hotfix_Clear.Invoke<void>(this);
        return;
    }
    for (Node* node = mTaskList.First(); node; node = node->Next()) {
        if (node->Value && node->Value->_Owner() == this) {
            node->Value->Release();
        }
    }
    mTaskList.Clear();
    mTaskIDs.clear();
}

}  // namespace NsLib::ResMgr

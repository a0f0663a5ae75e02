/*
 * Keeps a queue of tasks for each bundle record and polls the queues in turn. A hash map leads
 * from a record to its node in one linked list; the list holds the entries, while the map has just
 * raw pointers to the nodes. Both must therefore change together.
 */
#include "resources/AssetInfoTaskMgr.h"

namespace NsLib::ResMgr {

AssetInfoTaskMgr::Node* AssetInfoTaskMgr::FindTaskListNode(const AssetInfo* record) const {
    const auto found = record ? mTaskMap.find(record) : mTaskMap.end();
    return found == mTaskMap.end() ? nullptr : found->second;
}

LinkedList<AssetInfoTaskMgr::TaskPtr>* AssetInfoTaskMgr::FindTaskList(const AssetInfo* record) const {
    Node* node = FindTaskListNode(record);
    return node ? &node->Value->tasks : nullptr;
}

LinkedList<AssetInfoTaskMgr::TaskPtr>* AssetInfoTaskMgr::FindOrCreateTaskList(AssetInfo* record) {
    if (!record) {
        return nullptr;
    }
    if (LinkedList<TaskPtr>* tasks = FindTaskList(record)) {
        return tasks;
    }
    auto entry = std::make_shared<RecordTasks>();
    entry->record = record;
    // The list takes the node first, because the map stores a raw pointer to it.
    const std::shared_ptr<Node> node = mTaskList.AddLast(entry);
    mTaskMap.emplace(record, node.get());
    return &entry->tasks;
}

void AssetInfoTaskMgr::Remove(Node& node) {
    // The map entry goes first: its key is read through the node, which leaves the list next.
    mTaskMap.erase(node.Value->record);
    mTaskList.Remove(node);
}

void AssetInfoTaskMgr::ClearTasks(const AssetInfo* record) {
    if (hotfix_ClearTasks) {
        hotfix_ClearTasks.Invoke<void>(this, record);
        return;
    }
    Node* node = FindTaskListNode(record);
    if (!node) {
        return;
    }
    LinkedList<TaskPtr>& tasks = node->Value->tasks;
    for (auto* task = tasks.First(); task; task = task->Next()) {
        if (task->Value) {
            task->Value->Release();
        }
    }
    tasks.Clear();
    Remove(*node);
}

bool AssetInfoTaskMgr::Process(Node& node) {
    LinkedList<TaskPtr>& tasks = node.Value->tasks;
    for (auto* task = tasks.First(); task;) {
        // The successor is read before the node can be removed, and the shared pointer below keeps
        // the task alive through its own Process.
        auto* const next = task->Next();
        const TaskPtr current = task->Value;
        if (current && current->IsDoing()) {
            current->Process();
        }
        // Tested after the poll, so a task that finishes in this pass also leaves in it.
        if (!current || current->IsDone()) {
            tasks.Remove(*task);
        }
        task = next;
    }
    return tasks.Count() == 0;
}

void AssetInfoTaskMgr::Process() {
    if (hotfix_Process_1) {
        hotfix_Process_1.Invoke<void>(this);
        return;
    }
    for (Node* node = mTaskList.First(); node;) {
        Node* const next = node->Next();
        if (Process(*node)) {
            Remove(*node);
        }
        node = next;
    }
}

}  // namespace NsLib::ResMgr

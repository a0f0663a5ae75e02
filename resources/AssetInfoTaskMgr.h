#pragma once

#include <memory>
#include <unordered_map>

#include "hotupdate/hook/HookSlot.h"
#include "resources/AssetInfo.h"
#include "resources/AssetInfoBaseTask.h"
#include "resources/LinkedList.h"

namespace NsLib::ResMgr {

// Per-record queues of tasks, polled together. Main thread only.
class AssetInfoTaskMgr {
public:
    using TaskPtr = std::shared_ptr<AssetInfoBaseTask>;
    struct RecordTasks {
        // Kept with the list so that a list emptied before any task was noted still leaves the map.
        AssetInfo* record = nullptr;
        LinkedList<TaskPtr> tasks;
    };
    using Node = LinkedListNode<std::shared_ptr<RecordTasks>>;

    AssetInfoTaskMgr() {
        if (hotfix_ctor) {
            hotfix_ctor.Invoke<void>(this);
        }
    }
    AssetInfoTaskMgr(const AssetInfoTaskMgr&) = delete;
    AssetInfoTaskMgr& operator=(const AssetInfoTaskMgr&) = delete;

    Node* FindTaskListNode(const AssetInfo* record) const;
    LinkedList<TaskPtr>* FindTaskList(const AssetInfo* record) const;
    // Null for no record.
    LinkedList<TaskPtr>* FindOrCreateTaskList(AssetInfo* record);
    // Releases the record's tasks and forgets its list.
    void ClearTasks(const AssetInfo* record);
    // Runs the running tasks and drops the finished and absent ones; true when the list is then empty.
    bool Process(Node& node);
    void Process();

private:
    void Remove(Node& node);

    TAVRIX_HOOKABLE(AssetInfoTaskMgr, "NsLib.ResMgr.AssetInfoTaskMgr");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(ClearTasks);
    TAVRIX_HOTFIX_OVERLOAD(Process, 1, void());

    std::unordered_map<const AssetInfo*, Node*> mTaskMap;
    LinkedList<std::shared_ptr<RecordTasks>> mTaskList;
};

}  // namespace NsLib::ResMgr

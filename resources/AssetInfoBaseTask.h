#pragma once

#include "hotupdate/hook/HookSlot.h"
#include "resources/ITask.h"

namespace NsLib::ResMgr {

class AssetInfo;

// A task queued for one bundle record in an AssetInfoTaskMgr.
class AssetInfoBaseTask : public ITask {
public:
    AssetInfoBaseTask() {
        if (hotfix_ctor) {
            hotfix_ctor.Invoke<void>(this);
        }
    }

    // Records outlive the tasks queued for them.
    AssetInfo* Asset() const { return mAsset; }
    void SetAsset(AssetInfo* value) { mAsset = value; }
    bool IsMustDone() const { return mIsMustDone; }
    void SetIsMustDone(bool value) { mIsMustDone = value; }

private:
    TAVRIX_HOOKABLE(AssetInfoBaseTask, "NsLib.ResMgr.AssetInfoBaseTask", ITask);
    TAVRIX_HOTFIX_CTOR();

    AssetInfo* mAsset = nullptr;
    bool mIsMustDone = false;
};

// The object-load task kind of the queue; its work is supplied by hooked replacements.
class AssetLoadTask : public AssetInfoBaseTask {
public:
    void Process() override {
        if (hotfix_Process) {
            hotfix_Process.Invoke<void>(this);
        }
    }

private:
    TAVRIX_HOOKABLE(AssetLoadTask, "NsLib.ResMgr.AssetLoadTask", AssetInfoBaseTask);
    TAVRIX_HOTFIX(Process);
};

}  // namespace NsLib::ResMgr

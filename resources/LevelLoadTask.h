#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/SceneLoadOperation.h"
#include "platform/runtime/Delegate.h"
#include "resources/ITask.h"

namespace NsLib::ResMgr {

// A scene load polled by a task list. The callback gets (progress, state): state 0 running, 1 done,
// -1 failed.
class LevelLoadTask final : public ITask {
public:
    using OnProgress = Runtime::Delegate<void(float, int32_t)>;

    // An empty scene name fails the task at once.
    LevelLoadTask(std::string sceneName, bool isAdd, bool isAsync, OnProgress onProgress);

    const std::string& SceneName() const { return mSceneName; }
    void Process() override;

private:
    TAVRIX_HOOKABLE(LevelLoadTask, "NsLib.ResMgr.LevelLoadTask", ITask);
    TAVRIX_HOTFIX_CTOR(std::string, bool, bool, OnProgress);
    TAVRIX_HOTFIX(Process);

    void Report(float progress, int32_t state) const;

    std::string mSceneName;
    bool mIsAdd = false;
    bool mIsAsync = false;
    std::shared_ptr<Engine::SceneLoadOperation> mOpr;
    OnProgress mOnProgress;
};

}  // namespace NsLib::ResMgr

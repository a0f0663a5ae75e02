/*
 * Loads one scene, either in a single blocking Process call or by starting an engine operation and
 * checking it on later calls. The result is set before each final report, so a callback that looks
 * at the task finds it finished.
 */
#include "resources/LevelLoadTask.h"

#include "platform/engine/SceneManager.h"

namespace NsLib::ResMgr {

LevelLoadTask::LevelLoadTask(std::string sceneName, bool isAdd, bool isAsync, OnProgress onProgress) {
    if (sceneName.empty()) {
        TaskFail();
    } else {
        mSceneName = std::move(sceneName);
        mIsAdd = isAdd;
        mIsAsync = isAsync;
        mOnProgress = std::move(onProgress);
    }
    // Passes the members because the parameters may have been moved from. After an empty name both
    // members are still empty.
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this, mSceneName, isAdd, isAsync, mOnProgress);
    }
}

void LevelLoadTask::Report(float progress, int32_t state) const {
    if (mOnProgress) {
        mOnProgress(progress, state);
    }
}

void LevelLoadTask::Process() {
    if (hotfix_Process) {
        hotfix_Process.Invoke<void>(this);
        return;
    }
    // Keeps a finished task from loading or reporting again, including one failed by the
    // constructor.
    if (IsDone()) {
        return;
    }
    const Engine::LoadSceneMode mode =
        mIsAdd ? Engine::LoadSceneMode::Additive : Engine::LoadSceneMode::Single;
    if (!mIsAsync) {
        if (Engine::SceneManager::CanStreamedLevelBeLoaded(mSceneName) &&
            Engine::SceneManager::LoadScene(mSceneName, mode)) {
            TaskOk();
            Report(1.0f, 1);
        } else {
            TaskFail();
            Report(0.0f, -1);
        }
        return;
    }
    // Only the first poll starts the load; later polls find mOpr set.
    if (!mOpr) {
        mOpr = Engine::SceneManager::LoadSceneAsync(mSceneName, mode);
        if (!mOpr) {
            TaskFail();
            Report(0.0f, -1);
            return;
        }
    }
    if (mOpr->IsDone()) {
        TaskOk();
        Report(1.0f, 1);
    } else {
        Report(mOpr->Progress(), 0);
    }
}

}  // namespace NsLib::ResMgr

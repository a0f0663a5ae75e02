/*
 * Loads an asset bundle from a file through the engine's asynchronous request and reports the
 * outcome as a task that is polled and reused. Create fills a pooled task, StartLoad opens the
 * request, repeated Process calls follow it until the bundle or a failure is known, and Release
 * resets the task and returns it to the pool. A set hotfix slot replaces the body of its method,
 * while in a constructor it runs after the normal setup.
 */
#include "resources/BundleCreateAsyncTask.h"

#include "resources/WWWFileLoadTask.h"

namespace NsLib::ResMgr {

BundleCreateAsyncTask::BundleCreateAsyncTask() {
    if (hotfix_ctor_0) {
        hotfix_ctor_0.Invoke<void>(this);
    }
}

BundleCreateAsyncTask::BundleCreateAsyncTask(std::string fileName, int32_t priority)
    : m_FileName(std::move(fileName)), m_Priority(priority) {
    if (m_FileName.empty()) {
        TaskFail();
    }
    // The hook gets m_FileName because fileName was moved from in the initializer list.
    if (hotfix_ctor_1) {
        hotfix_ctor_1.Invoke<void>(this, m_FileName, priority);
    }
}

std::shared_ptr<BundleCreateAsyncTask> BundleCreateAsyncTask::Create(const std::string& fileName,
                                                                     int32_t priority) {
    if (fileName.empty()) {
        return nullptr;
    }
    // Only name and priority are set here; the other fields count on ItemPoolReset having put a
    // reused task back to its defaults.
    auto task = GetNewTask();
    task->m_FileName = fileName;
    task->m_Priority = priority;
    return task;
}

std::shared_ptr<BundleCreateAsyncTask> BundleCreateAsyncTask::GetNewTask() {
    return TaskPool<BundleCreateAsyncTask>::GetNewTask();
}

std::shared_ptr<BundleCreateAsyncTask> BundleCreateAsyncTask::LoadFileAtStreamingAssetsPath(
    const std::string& fileName, bool usePlatform, int32_t priority) {
    return Create(WWWFileLoadTask::GetStreamingAssetsPath(usePlatform, true) + "/" + fileName, priority);
}

std::shared_ptr<Engine::AssetBundle> BundleCreateAsyncTask::StartLoad() {
    if (hotfix_StartLoad) {
        return hotfix_StartLoad.Invoke<std::shared_ptr<Engine::AssetBundle>>(this);
    }
    if (m_Req) {
        return nullptr;
    }
    m_Req = Engine::AssetBundle::LoadFromFileAsync(m_FileName);
    if (!m_Req) {
        return nullptr;
    }
    m_Req->SetPriority(m_Priority);
    return m_Req->GetAssetBundle();
}

// Poll after StartLoad and no further once the request is done: with m_Req empty, a call ends in
// TaskFail. The callback runs after the state update, on the final poll too.
void BundleCreateAsyncTask::Process() {
    if (hotfix_Process) {
        hotfix_Process.Invoke<void>(this);
        return;
    }
    if (!m_Req) {
        TaskFail();
    } else if (m_Req->IsDone()) {
        m_Bundle = m_Req->GetAssetBundle();
        if (m_Bundle) {
            m_Progress = 1.0f;
            TaskOk();
        } else {
            TaskFail();
        }
        m_Req.reset();
    } else {
        m_Progress = m_Req->Progress();
    }
    if (m_OnProcess) {
        m_OnProcess(*this);
    }
}

void BundleCreateAsyncTask::Release() {
    if (hotfix_Release) {
        hotfix_Release.Invoke<void>(this);
        return;
    }
    // Resetting comes before pooling so that a waiting task holds no bundle, request or callback,
    // and InPool comes last because the task may be handed out again from then on.
    // shared_from_this needs a shared_ptr to own the task already.
    ITask::Release();
    ItemPoolReset();
    InPool(shared_from_this());
}

void BundleCreateAsyncTask::ItemPoolReset() {
    if (hotfix_ItemPoolReset) {
        hotfix_ItemPoolReset.Invoke<void>(this);
        return;
    }
    m_Req.reset();
    SetOnResult({});
    m_OnProcess = {};
    m_Bundle.reset();
    SetUserData({});
    _SetOwner(nullptr);
    m_Progress = 0.0f;
    m_Priority = 0;
    SetResult(0);
    m_FileName.clear();
}

void BundleCreateAsyncTask::InitPool() {
    if (hotfix_InitPool) {
        hotfix_InitPool.Invoke<void>();
        return;
    }
    TaskPool<BundleCreateAsyncTask>::InitPool();
}

void BundleCreateAsyncTask::PoolReset(const std::shared_ptr<BundleCreateAsyncTask>& task) {
    if (hotfix_PoolReset) {
        hotfix_PoolReset.Invoke<void>(task);
        return;
    }
    if (task) {
        task->ItemPoolReset();
    }
}

void BundleCreateAsyncTask::InPool(const std::shared_ptr<BundleCreateAsyncTask>& task) {
    if (hotfix_InPool) {
        hotfix_InPool.Invoke<void>(task);
        return;
    }
    TaskPool<BundleCreateAsyncTask>::InPool(task);
}

int BundleCreateAsyncTask::GetPoolCount() {
    if (hotfix_GetPoolCount) {
        return hotfix_GetPoolCount.Invoke<int>();
    }
    return TaskPool<BundleCreateAsyncTask>::GetPoolCount();
}

}  // namespace NsLib::ResMgr

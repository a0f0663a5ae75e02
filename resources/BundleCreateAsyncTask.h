#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/AssetBundle.h"
#include "platform/runtime/Delegate.h"
#include "resources/ITask.h"
#include "resources/TaskPool.h"

namespace NsLib::ResMgr {

// The engine's asynchronous bundle creation from a file as a polled task. Pooled.
class BundleCreateAsyncTask : public ITask, public std::enable_shared_from_this<BundleCreateAsyncTask> {
public:
    using ProcessEvent = Runtime::Delegate<void(BundleCreateAsyncTask&)>;

    BundleCreateAsyncTask();
    // An empty name makes a task that has already failed.
    BundleCreateAsyncTask(std::string fileName, int32_t priority);

    // Null for an empty name.
    static std::shared_ptr<BundleCreateAsyncTask> Create(const std::string& fileName, int32_t priority);
    static std::shared_ptr<BundleCreateAsyncTask> GetNewTask();
    static std::shared_ptr<BundleCreateAsyncTask> LoadFileAtStreamingAssetsPath(const std::string& fileName,
                                                                                bool usePlatform,
                                                                                int32_t priority);

    // Starts the creation; null while it runs (a second start starts nothing) and when the engine
    // reports no bundle yet.
    std::shared_ptr<Engine::AssetBundle> StartLoad();
    void Process() override;
    void Release() override;
    void ItemPoolReset();

    static void InitPool();
    static void PoolReset(const std::shared_ptr<BundleCreateAsyncTask>& task);
    static void InPool(const std::shared_ptr<BundleCreateAsyncTask>& task);
    static int GetPoolCount();

    const ProcessEvent& OnProcess() const { return m_OnProcess; }
    void SetOnProcess(ProcessEvent value) { m_OnProcess = std::move(value); }
    const std::shared_ptr<Engine::AssetBundle>& Bundle() const { return m_Bundle; }
    float Progress() const { return m_Progress; }
    const std::string& FileName() const { return m_FileName; }

private:
    friend class TaskPool<BundleCreateAsyncTask>;

    TAVRIX_HOOKABLE(BundleCreateAsyncTask, "NsLib.ResMgr.BundleCreateAsyncTask", ITask);
    TAVRIX_HOTFIX_CTOR_OVERLOAD(0);
    TAVRIX_HOTFIX_CTOR_OVERLOAD(1, std::string, int32_t);
    TAVRIX_HOTFIX(StartLoad);
    TAVRIX_HOTFIX(Process);
    TAVRIX_HOTFIX(Release);
    TAVRIX_HOTFIX(ItemPoolReset);
    TAVRIX_HOTFIX(InitPool);
    TAVRIX_HOTFIX(PoolReset);
    TAVRIX_HOTFIX(InPool);
    TAVRIX_HOTFIX(GetPoolCount);

    ProcessEvent m_OnProcess;
    std::string m_FileName;
    int32_t m_Priority = 0;
    std::shared_ptr<Engine::AssetBundleCreateRequest> m_Req;
    float m_Progress = 0.0f;
    std::shared_ptr<Engine::AssetBundle> m_Bundle;
    bool m_IsInPool = false;
};

}  // namespace NsLib::ResMgr

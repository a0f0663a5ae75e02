#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/WebFileLoader.h"
#include "platform/runtime/Delegate.h"
#include "resources/ITask.h"
#include "resources/TaskPool.h"

namespace NsLib::ResMgr {

// Reads one file of the application package through the engine's web file loader as a polled task,
// and owns the path rules of the package: the streaming-assets base path per platform and the
// loader's URL form of a file path. Pooled.
class WWWFileLoadTask : public ITask, public std::enable_shared_from_this<WWWFileLoadTask> {
public:
    using ProcessEvent = Runtime::Delegate<void(WWWFileLoadTask&)>;
    using Bytes = std::vector<uint8_t>;

    WWWFileLoadTask();
    // An empty name makes a task that has already failed.
    WWWFileLoadTask(std::string wwwFileName, Engine::ThreadPriority priority);

    // Null for an empty name.
    static std::shared_ptr<WWWFileLoadTask> Create(const std::string& wwwFileName,
                                                   Engine::ThreadPriority priority);
    static std::shared_ptr<WWWFileLoadTask> GetNewTask();
    static std::shared_ptr<WWWFileLoadTask> LoadFileName(const std::string& fileName,
                                                         Engine::ThreadPriority priority);
    static std::shared_ptr<WWWFileLoadTask> LoadFileAtStreamingAssetsPath(const std::string& fileName,
                                                                          bool usePlatform,
                                                                          Engine::ThreadPriority priority);
    // Computed once per flag pair for the running application's platform and folders.
    static std::string GetStreamingAssetsPath(bool usePlatform, bool isUseABCreateFromFile);
    static std::string ConvertToWWWFileName(const std::string& fileName);

    void Process() override;
    void Release() override;
    void ItemPoolReset();

    static void InitPool();
    static void PoolReset(const std::shared_ptr<WWWFileLoadTask>& task);
    static void InPool(const std::shared_ptr<WWWFileLoadTask>& task);
    static int GetPoolCount();

    bool IsUsedCached() const { return m_IsUsedCached; }
    void SetIsUsedCached(bool value) { m_IsUsedCached = value; }
    const ProcessEvent& OnProcess() const { return m_OnProcess; }
    void SetOnProcess(ProcessEvent value) { m_OnProcess = std::move(value); }
    // Null unless a plain file was read.
    const std::optional<Bytes>& ByteData() const { return mByteData; }
    const std::string& Text() const { return mText; }
    const std::shared_ptr<Engine::AssetBundle>& Bundle() const { return mBundle; }
    float Progress() const { return mProgress; }

private:
    friend class TaskPool<WWWFileLoadTask>;

    TAVRIX_HOOKABLE(WWWFileLoadTask, "NsLib.ResMgr.WWWFileLoadTask", ITask);
    TAVRIX_HOTFIX_CTOR_OVERLOAD(0);
    TAVRIX_HOTFIX_CTOR_OVERLOAD(1, std::string, Engine::ThreadPriority);
    TAVRIX_HOTFIX(GetStreamingAssetsPath);
    TAVRIX_HOTFIX(ConvertToWWWFileName);
    TAVRIX_HOTFIX(Process);
    TAVRIX_HOTFIX(Release);
    TAVRIX_HOTFIX(ItemPoolReset);
    TAVRIX_HOTFIX(InitPool);
    TAVRIX_HOTFIX(PoolReset);
    TAVRIX_HOTFIX(InPool);
    TAVRIX_HOTFIX(GetPoolCount);

    bool m_IsUsedCached = false;
    ProcessEvent m_OnProcess;
    std::shared_ptr<Engine::WebFileLoader> mLoader;
    std::optional<Bytes> mByteData;
    std::string mText;
    std::shared_ptr<Engine::AssetBundle> mBundle;
    std::string mWWWFileName;
    Engine::ThreadPriority mPriority = Engine::ThreadPriority::Normal;
    float mProgress = 0.0f;
    bool m_IsInPool = false;
};

}  // namespace NsLib::ResMgr

/*
 * Turns a file name into the form the web file loader takes, then polls that loader until a bundle
 * or plain bytes sit in the task. LoadFileAtStreamingAssetsPath leads through LoadFileName and
 * ConvertToWWWFileName to Create, which takes a task from the pool; repeated Process calls do the
 * loading, and Release resets the task and hands it back. Computed base paths are shared by all
 * tasks in one static map. Where a method has a hotfix slot that is set, the slot replaces the
 * method's body, while in the constructors it runs after the normal initialisation.
 */
#include "resources/WWWFileLoadTask.h"

#include <filesystem>
#include <map>
#include <utility>

#include "platform/engine/Application.h"

namespace NsLib::ResMgr {
namespace {

// The base paths computed so far, by flags; each remembers the application state it was computed
// from, so a later application with other folders or another platform gets its own.
struct StoredPath {
    // The platform and the two folders are the inputs ComputePath works from.
    // GetStreamingAssetsPath compares all three before it reuses the path.
    Engine::RuntimePlatform platform;
    std::filesystem::path dataPath;
    std::filesystem::path streamingPath;
    std::string path;
};

std::map<std::pair<bool, bool>, StoredPath>& StreamingAssetsPathMap() {
    static std::map<std::pair<bool, bool>, StoredPath> paths;
    return paths;
}

// With no running application the platform counts as LinuxPlayer, which falls into the default
// branches below: no platform folder is added and no URL scheme is put in front.
Engine::RuntimePlatform CurrentPlatform() {
    const Engine::Application* application = Engine::Application::Current();
    return application ? application->Platform() : Engine::RuntimePlatform::LinuxPlayer;
}

std::string ComputePath(bool usePlatform, bool isUseABCreateFromFile) {
    using Engine::RuntimePlatform;
    const Engine::Application* application = Engine::Application::Current();
    const std::string streaming =
        application ? application->StreamingAssetsPath().generic_string() : std::string();
    switch (CurrentPlatform()) {
        case RuntimePlatform::MacEditor:
            // The editor cases give a path relative to the project, such as
            // "Assets/StreamingAssets/Mac". It becomes absolute in ConvertToWWWFileName, against
            // the current directory.
            return std::string("Assets/StreamingAssets") + (usePlatform ? "/Mac" : "");
        case RuntimePlatform::MacPlayer:
            return streaming + (usePlatform ? "/Mac" : "");
        case RuntimePlatform::WindowsPlayer:
            return streaming + (usePlatform ? "/Windows" : "");
        case RuntimePlatform::WindowsEditor:
            return std::string("Assets/StreamingAssets") + (usePlatform ? "/Windows" : "");
        case RuntimePlatform::IPhonePlayer:
            return streaming + (usePlatform ? "/IOS" : "");
        case RuntimePlatform::Android: {
            // With isUseABCreateFromFile the path points into the package itself: a data path of
            // "/data/app/base.apk" gives "/data/app/base.apk!assets", and
            // "/data/app/base.apk!assets/Android" with usePlatform. On the other platforms this
            // flag changes nothing.
            const std::string base = isUseABCreateFromFile && application
                                         ? application->DataPath().generic_string() + "!assets"
                                         : streaming;
            return base + (usePlatform ? "/Android" : "");
        }
        // Here usePlatform has no effect, so both values give the bare streaming folder.
        default:
            return streaming;
    }
}

}  // namespace

WWWFileLoadTask::WWWFileLoadTask() {
    if (hotfix_ctor_0) {
        hotfix_ctor_0.Invoke<void>(this);
    }
}

WWWFileLoadTask::WWWFileLoadTask(std::string wwwFileName, Engine::ThreadPriority priority)
    : mWWWFileName(std::move(wwwFileName)), mPriority(priority) {
    if (mWWWFileName.empty()) {
        TaskFail();
    }
    if (hotfix_ctor_1) {
        hotfix_ctor_1.Invoke<void>(this, mWWWFileName, priority);
    }
}

std::shared_ptr<WWWFileLoadTask> WWWFileLoadTask::Create(const std::string& wwwFileName,
                                                         Engine::ThreadPriority priority) {
    // Checked before the pool is asked, so a refused name takes no task out of it. LoadFileName
    // passes on the empty result of a failed conversion, so its callers must expect null too.
    if (wwwFileName.empty()) {
        return nullptr;
    }
    auto task = GetNewTask();
    // Only the name and the priority are set here; the other fields rely on the reset done when
    // the task went back to the pool. The file is not opened yet, so a caller can still set
    // m_IsUsedCached and the handlers before the first Process.
    task->mWWWFileName = wwwFileName;
    task->mPriority = priority;
    return task;
}

std::shared_ptr<WWWFileLoadTask> WWWFileLoadTask::GetNewTask() {
    return TaskPool<WWWFileLoadTask>::GetNewTask();
}

std::shared_ptr<WWWFileLoadTask> WWWFileLoadTask::LoadFileName(const std::string& fileName,
                                                               Engine::ThreadPriority priority) {
    return Create(ConvertToWWWFileName(fileName), priority);
}

std::shared_ptr<WWWFileLoadTask> WWWFileLoadTask::LoadFileAtStreamingAssetsPath(
    const std::string& fileName, bool usePlatform, Engine::ThreadPriority priority) {
    return LoadFileName(GetStreamingAssetsPath(usePlatform, false) + "/" + fileName, priority);
}

std::string WWWFileLoadTask::GetStreamingAssetsPath(bool usePlatform, bool isUseABCreateFromFile) {
    if (hotfix_GetStreamingAssetsPath) {
        return hotfix_GetStreamingAssetsPath.Invoke<std::string>(usePlatform, isUseABCreateFromFile);
    }
    const Engine::Application* application = Engine::Application::Current();
    // A snapshot of the present inputs; its path stays empty until the lookup below has missed.
    StoredPath now{CurrentPlatform(),
                   application ? application->DataPath() : std::filesystem::path(),
                   application ? application->StreamingAssetsPath() : std::filesystem::path(),
                   {}};
    auto& paths = StreamingAssetsPathMap();
    const auto key = std::make_pair(usePlatform, isUseABCreateFromFile);
    if (const auto found = paths.find(key); found != paths.end() && found->second.platform == now.platform &&
                                            found->second.dataPath == now.dataPath &&
                                            found->second.streamingPath == now.streamingPath) {
        return found->second.path;
    }
    now.path = ComputePath(usePlatform, isUseABCreateFromFile);
    // Overwrites a stale entry with the same flags, so the map never grows beyond the four flag
    // pairs.
    paths[key] = now;
    return now.path;
}

std::string WWWFileLoadTask::ConvertToWWWFileName(const std::string& fileName) {
    if (hotfix_ConvertToWWWFileName) {
        return hotfix_ConvertToWWWFileName.Invoke<std::string>(fileName);
    }
    if (fileName.empty()) {
        return {};
    }
    std::error_code code;
    const std::string absolute =
        std::filesystem::absolute(fileName, code).lexically_normal().generic_string();
    if (absolute.empty()) {
        return {};
    }
    using Engine::RuntimePlatform;
    switch (CurrentPlatform()) {
        case RuntimePlatform::MacEditor:
        case RuntimePlatform::MacPlayer:
        case RuntimePlatform::WindowsEditor:
        case RuntimePlatform::WindowsPlayer:
        case RuntimePlatform::IPhonePlayer:
            return "file:///" + absolute;
        case RuntimePlatform::Android: {
            std::string url = absolute;
            constexpr std::string_view kJar = "/jar:file:/";
            for (size_t at = url.find(kJar); at != std::string::npos; at = url.find(kJar, at)) {
                url.replace(at, kJar.size(), "jar:file:/");
            }
            return url;
        }
        default:
            return absolute;
    }
}

void WWWFileLoadTask::Process() {
    if (hotfix_Process) {
        hotfix_Process.Invoke<void>(this);
        return;
    }
    // The first call opens the loader and later calls poll the same one. When no loader can be
    // had, the task fails at once and m_OnProcess is not called.
    if (!mLoader) {
        mLoader = m_IsUsedCached ? Engine::WebFileLoader::LoadFromCacheOrDownload(mWWWFileName, 0)
                                 : Engine::WebFileLoader::Open(mWWWFileName);
        if (!mLoader) {
            TaskFail();
            return;
        }
        mLoader->SetThreadPriority(mPriority);
    }
    if (mLoader->IsDone()) {
        // A bundle takes precedence: bytes and text are filled only when the loader has no bundle,
        // and a finished load with neither counts as a failure. A failed load leaves mProgress at
        // the last polled value.
        if (auto bundle = mLoader->GetAssetBundle()) {
            mProgress = 1.0f;
            TaskOk();
            mBundle = std::move(bundle);
        } else if (!mLoader->Bytes().empty()) {
            mProgress = 1.0f;
            TaskOk();
            mByteData = Bytes(mLoader->Bytes().begin(), mLoader->Bytes().end());
            mText = std::string(mLoader->Text());
        } else {
            TaskFail();
        }
        // The bytes and the text were copied above because the loader goes away here. With mLoader
        // empty again, another Process call would open the file anew, so polling has to stop once
        // the task has ended.
        mLoader->Dispose();
        mLoader.reset();
    } else {
        mProgress = mLoader->Progress();
    }
    if (m_OnProcess) {
        m_OnProcess(*this);
    }
}

void WWWFileLoadTask::Release() {
    if (hotfix_Release) {
        hotfix_Release.Invoke<void>(this);
        return;
    }
    // The reset comes before InPool so that the pooled task keeps no loader, bundle or handler of
    // its last user. shared_from_this needs a task that is owned by a shared_ptr.
    ITask::Release();
    ItemPoolReset();
    InPool(shared_from_this());
}

void WWWFileLoadTask::ItemPoolReset() {
    if (hotfix_ItemPoolReset) {
        hotfix_ItemPoolReset.Invoke<void>(this);
        return;
    }
    // A task released in the middle of a load still has its loader, which is disposed here rather
    // than kept for the next user.
    if (mLoader) {
        mLoader->Dispose();
        mLoader.reset();
    }
    // Handlers, user data and owner are cleared so that a reused task cannot report to its
    // previous user.
    SetOnResult({});
    m_OnProcess = {};
    SetUserData({});
    _SetOwner(nullptr);
    mProgress = 0.0f;
    mPriority = Engine::ThreadPriority::Normal;
    SetResult(0);
    mWWWFileName.clear();
    mByteData.reset();
    mText.clear();
    mBundle.reset();
    m_IsUsedCached = false;
}

void WWWFileLoadTask::InitPool() {
    if (hotfix_InitPool) {
        hotfix_InitPool.Invoke<void>();
        return;
    }
    TaskPool<WWWFileLoadTask>::InitPool();
}

void WWWFileLoadTask::PoolReset(const std::shared_ptr<WWWFileLoadTask>& task) {
    if (hotfix_PoolReset) {
        hotfix_PoolReset.Invoke<void>(task);
        return;
    }
    if (task) {
        task->ItemPoolReset();
    }
}

void WWWFileLoadTask::InPool(const std::shared_ptr<WWWFileLoadTask>& task) {
    if (hotfix_InPool) {
        hotfix_InPool.Invoke<void>(task);
        return;
    }
    TaskPool<WWWFileLoadTask>::InPool(task);
}

int WWWFileLoadTask::GetPoolCount() {
    if (hotfix_GetPoolCount) {
        return hotfix_GetPoolCount.Invoke<int>();
    }
    return TaskPool<WWWFileLoadTask>::GetPoolCount();
}

}  // namespace NsLib::ResMgr

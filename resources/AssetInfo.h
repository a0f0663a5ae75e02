#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/StructComparser.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Object.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/Multicast.h"
#include "resources/AssetCompressType.h"
#include "resources/AsyncOperationMgr.h"
#include "resources/BundleCreateAsyncTask.h"
#include "resources/TaskList.h"
#include "resources/WWWFileLoadTask.h"

class ITimer;
class Timer;

namespace NsLib::ResMgr {
class AssetBundleCache;
class AssetLoader;
}  // namespace NsLib::ResMgr

namespace NsLib::ResMgr {

// The record of one bundle of the manifest: its resolved file, compression kind, sub-file names and
// dependencies, and at run time its loaded bundle and the objects loaded from it by sub-file name.
// Main thread only.
class AssetInfo {
public:
    struct DependFileInfo {
        std::string fileName;
        int32_t refCount = 0;
    };
    using ObjectPtr = std::shared_ptr<Engine::Object>;
    using RequestPtr = std::shared_ptr<Engine::AssetBundleRequest>;
    using LoadItem = AsyncOperationMgr::AsyncOperationItem<Engine::AssetBundleRequest, AsyncLoadKey>;
    using OnProcess = LoadItem::OnProcess;
    using EndEvent = Runtime::Delegate<void(bool)>;
    using Clock = std::chrono::system_clock;

    explicit AssetInfo(std::string fileName);
    // Ends a chain rooted here: its timer calls back into this record.
    ~AssetInfo();
    AssetInfo(const AssetInfo&) = delete;
    AssetInfo& operator=(const AssetInfo&) = delete;

    const std::string& FileName() const { return mFileName; }
    AssetCompressType CompressType() const { return mCompressType; }
    void _SetCompressType(AssetCompressType value) { mCompressType = value; }
    // A bundle is loaded.
    bool IsVaild() const;
    // A bundle is loaded and exactly one sub-file is listed.
    bool IsMainAsset() const;
    bool IsUsing() const { return m_UsingCnt > 0; }
    void AddUsingCnt();
    // Never below 0.
    void DecUsingCnt();
    void ClearUsingCnt();
    bool IsLocalUsing() const { return mIsLocalUsing; }
    void SetIsLocalUsing(bool value) { mIsLocalUsing = value; }
    const std::shared_ptr<WWWFileLoadTask>& WWWTask() const { return m_WWWTask; }
    const std::shared_ptr<BundleCreateAsyncTask>& AsyncTask() const { return m_AsyncTask; }
    const std::shared_ptr<AssetBundleCache>& Cache() const { return mCache; }
    void SetCache(std::shared_ptr<AssetBundleCache> value) { mCache = std::move(value); }
    Clock::time_point UpdateTime() const { return mUpdateTime; }
    void _SetUpdateTime(Clock::time_point value) { mUpdateTime = value; }
    bool IsPreLoad() const { return mIsPreLoad; }
    void _SetIsPreLoad(bool value) { mIsPreLoad = value; }

    // An empty name or one already present adds nothing.
    void _AddSubFile(const std::string& name);
    bool HasChildFiles() const { return !mChildFileNameHashs.empty(); }
    bool ContainFileNameHash(const std::string& name) const;
    const std::unordered_set<std::string>& GetSubFilesIter() const { return mChildFileNameHashs; }

    // Creates the list once; a negative capacity counts as 0.
    void _InitDependFileCapity(int32_t capacity);
    // An empty name adds nothing; a name already listed is listed again.
    void _AddDependFile(const std::string& name, int32_t refCount);
    int32_t DependFileCount() const { return int32_t(mDependFileNames.size()); }
    // Empty, and 0, out of range.
    std::string GetDependFileName(int32_t index) const;
    int32_t GetDependFileRef(int32_t index) const;
    const std::vector<DependFileInfo>& DependFileNames() const { return mDependFileNames; }

    bool GetOrgResMap(const std::string& name, ObjectPtr& object) const;  // out
    ObjectPtr GetOrgAsset(const std::string& name) const;
    // An empty name or no object adds nothing; an existing entry is replaced.
    void AddOrgResMap(const std::string& name, const ObjectPtr& object);
    std::string GetOrgAssetFileName(const Engine::Object* object) const;
    std::string GetOrgAssetFileName(int32_t instanceId) const;
    bool ContainsOrgAsset(int32_t instanceId) const;
    bool ContainsOrgAsset(const Engine::Object* object) const;

    // Loads the bundle file synchronously; true when a bundle is loaded. Only the engine's own kinds load.
    bool Load();
    // Starts (or joins) the asynchronous creation of the bundle on the list; false when it cannot start.
    bool LoadAsync(const std::shared_ptr<TaskList>& taskList, int32_t priority);
    // Makes this record the root of a chain: a list polled every scaled tick until it runs empty
    // (onEnd gets true) or a creation fails (onEnd gets false).
    std::shared_ptr<TaskList> CreateTaskList(const EndEvent& onEnd);
    // Puts a task another list drives on this list, so the list waits for it in order.
    static void AddNoOwnerToTaskList(const std::shared_ptr<TaskList>& taskList,
                                     const std::shared_ptr<ITask>& task);
    void OnTimerEvt(Timer& timer, float deltaTime);
    void OnTaskResult(ITask& task);
    static void OnLocalAsyncResult(ITask& task);
    static bool DoCheckTaskVaild(ITask& task);
    // Ends the chain rooted here without calling its end callbacks.
    void ClearTaskData();
    const std::shared_ptr<TaskList>& GetTaskList() const { return m_TaskList; }

    // The object of the sub-file (the name is lower-cased), loaded from the bundle by the last path
    // component of its name and kept; null when it is not a sub-file or no bundle is loaded.
    ObjectPtr LoadObject(const std::string& name, std::type_index type);
    std::vector<ObjectPtr> LoadSubs(const std::string& name, std::type_index type);
    // Asynchronous forms of LoadObject and LoadSubs: onProcess gets every progress report of the
    // engine request, done included. A second request for a pending (name, type) joins it. False for
    // an empty name, no bundle or a name that is not a sub-file.
    bool LoadObjectAsync(const std::string& name, std::type_index type, int32_t priority,
                         const OnProcess& onProcess);
    bool LoadSubsAsync(const std::string& name, std::type_index type, int32_t priority,
                       const OnProcess& onProcess);
    bool AddAsyncOperation(const std::string& name, std::type_index type, const RequestPtr& request,
                           const OnProcess& onProcess);
    // Sets the item's user data to the key; an existing entry is replaced.
    void AddAsyncLoadDict(const AsyncLoadKey& key, const std::shared_ptr<LoadItem>& item);
    std::shared_ptr<LoadItem> FindAsyncLoadDict(const AsyncLoadKey& key) const;
    void RemoveAsyncLoadDict(const AsyncLoadKey& key);

    // Drops every run-time state: stored objects, pending loads, using count, chain and cache. The
    // bundle is unloaded with the objects loaded from it (UnLoad) or keeping them (UnUsed); with
    // isDecDepend, a record whose bundle was loaded gives its dependencies' references back.
    void UnLoad(bool isDecDepend);
    void UnUsed(bool isDecDepend);
    void DecDependInfo();
    // Releases the weight of each dependency from that dependency's cache; nothing for a record in use.
    static void RemoveDepend(AssetInfo* record);
    // The facade's bundle loader, or null when it has another one.
    static AssetLoader* Loader();
    // Ends a chain rooted here that cannot go on: each record whose creation this chain owns and has
    // not finished forgets it and gives its using count back, so the next request starts afresh;
    // with callEnd the end callbacks then get false.
    void AbortChain(bool callEnd);
    // Closes the bundle, keeping the objects loaded from it.
    void _BundleUnLoadFalse();
    // Forgets an object unloaded through the cache, and a sprite's texture with it.
    void OnUnloadAsset(Engine::Object& object);

    // Every sub-file as `type`, handing each object that came back to onLoad.
    void PreLoadAll(std::type_index type, const std::function<void(AssetInfo&, const ObjectPtr&)>& onLoad);

    const std::shared_ptr<Engine::AssetBundle>& Bundle() const { return mBundle; }

private:
    template <class Start>
    bool LoadAsyncRequest(const std::string& name, std::type_index type, int32_t priority,
                          const OnProcess& onProcess, Start start);
    void OnAsyncLoadEvt(const RequestPtr& request, bool done);

    TAVRIX_HOOKABLE(AssetInfo, "NsLib.ResMgr.AssetInfo");
    TAVRIX_HOTFIX_CTOR(std::string);
    TAVRIX_HOTFIX_GET(IsVaild);
    TAVRIX_HOTFIX_GET(IsMainAsset);
    TAVRIX_HOTFIX(AddUsingCnt);
    TAVRIX_HOTFIX(DecUsingCnt);
    TAVRIX_HOTFIX(ClearUsingCnt);
    TAVRIX_HOTFIX(_AddSubFile);
    TAVRIX_HOTFIX(ContainFileNameHash);
    TAVRIX_HOTFIX(_InitDependFileCapity);
    TAVRIX_HOTFIX(_AddDependFile);
    TAVRIX_HOTFIX(GetDependFileName);
    TAVRIX_HOTFIX(GetDependFileRef);
    TAVRIX_HOTFIX(AddOrgResMap);
    TAVRIX_HOTFIX_OVERLOAD(GetOrgAssetFileName, 0, std::string(const Engine::Object*) const);
    TAVRIX_HOTFIX_OVERLOAD(GetOrgAssetFileName, 1, std::string(int32_t) const);
    TAVRIX_HOTFIX_OVERLOAD(ContainsOrgAsset, 0, bool(const Engine::Object*) const);
    TAVRIX_HOTFIX_OVERLOAD(ContainsOrgAsset, 1, bool(int32_t) const);
    TAVRIX_HOTFIX(Load);
    TAVRIX_HOTFIX(LoadAsync);
    TAVRIX_HOTFIX(CreateTaskList);
    TAVRIX_HOTFIX(AddNoOwnerToTaskList);
    TAVRIX_HOTFIX(OnTimerEvt);
    TAVRIX_HOTFIX(OnTaskResult);
    TAVRIX_HOTFIX(OnLocalAsyncResult);
    TAVRIX_HOTFIX(ClearTaskData);
    TAVRIX_HOTFIX(UnLoad);
    TAVRIX_HOTFIX(UnUsed);
    TAVRIX_HOTFIX(_BundleUnLoadFalse);
    TAVRIX_HOTFIX(DecDependInfo);
    TAVRIX_HOTFIX(OnUnloadAsset);

    // The record boxed in a task's or list's user data, or null.
    static AssetInfo* RecordOf(const Runtime::Value& userData);
    void Reset(bool unloadAllLoadedObjects);
    void ForgetObject(Engine::Object& object);
    // Calls the end callbacks with the outcome, then ClearTaskData.
    void EndChain(bool ok);

    bool mIsLocalUsing = false;
    std::shared_ptr<WWWFileLoadTask> m_WWWTask;
    std::shared_ptr<BundleCreateAsyncTask> m_AsyncTask;
    std::shared_ptr<TaskList> m_TaskList;
    std::shared_ptr<ITimer> m_Timer;
    Runtime::Multicast<void(bool)> m_EndEvt;
    int32_t m_UsingCnt = 0;
    TaskList::ValidCheck m_DoCheckTaskEvt;
    std::unordered_set<std::string> mChildFileNameHashs;
    std::unordered_map<AsyncLoadKey, std::shared_ptr<LoadItem>, Utils::StructComparser<AsyncLoadKey>,
                       Utils::StructComparser<AsyncLoadKey>>
        m_AsyncLoadDict;
    std::map<std::string, ObjectPtr> m_OrgResMap;
    std::vector<DependFileInfo> mDependFileNames;
    std::shared_ptr<Engine::AssetBundle> mBundle;
    std::string mFileName;
    Clock::time_point mUpdateTime;
    bool mIsPreLoad = false;
    AssetCompressType mCompressType = AssetCompressType::astNone;
    std::shared_ptr<AssetBundleCache> mCache;
};

}  // namespace NsLib::ResMgr

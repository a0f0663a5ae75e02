/*
 * Runs one bundle's life: opening its file at once or through a chain of creation tasks, handing
 * out and remembering the objects inside it, and letting go of both. For a chain, CreateTaskList
 * makes one record the root, LoadAsync puts creations on the root's list, and a timer polls that
 * list until EndChain reports the outcome. A creation's result reaches two handlers: OnTaskResult
 * on the root steers the chain, and OnLocalAsyncResult stores the bundle on the record it was
 * created for. Loading a new object needs mBundle and a listed sub-file name. UnLoad and UnUsed
 * share Reset, then may give references back to dependencies. Where a method has a hotfix slot, a
 * filled slot replaces its body, except in the constructor, where it runs afterwards.
 */
#include "resources/AssetInfo.h"

#include <algorithm>

#include "foundation/TimerMgr.h"
#include "platform/engine/Sprite.h"
#include "platform/runtime/Text.h"
#include "resources/AssetBundleCache.h"
#include "resources/AssetCacheManager.h"
#include "resources/AssetLoader.h"
#include "resources/ResourceMgr.h"

namespace NsLib::ResMgr {
namespace {

// Inside the bundle an asset is addressed by the last component of its sub-file name.
std::string LastComponent(const std::string& name) {
    // "ui/icons/a.png" gives "a.png". A name without a slash comes back whole, and one ending in a
    // slash gives an empty string.
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

AssetInfo::AssetInfo(std::string fileName) : mFileName(std::move(fileName)) {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this, mFileName);
    }
}

// Ends the chain only. No Unload is called on a bundle still held and no dependency reference is
// given back; UnLoad and UnUsed do that.
AssetInfo::~AssetInfo() {
    ClearTaskData();
}

bool AssetInfo::IsVaild() const {
    if (hotfix_get_IsVaild) {
        return hotfix_get_IsVaild.Invoke<bool>(this);
    }
    return mBundle != nullptr;
}

bool AssetInfo::IsMainAsset() const {
    if (hotfix_get_IsMainAsset) {
        return hotfix_get_IsMainAsset.Invoke<bool>(this);
    }
    // A record that lists several sub-files is never a main asset, and neither is one whose bundle
    // is closed.
    return mBundle && mChildFileNameHashs.size() == 1;
}

void AssetInfo::AddUsingCnt() {
    if (hotfix_AddUsingCnt) {
        hotfix_AddUsingCnt.Invoke<void>(this);
        return;
    }
    ++m_UsingCnt;
}

void AssetInfo::DecUsingCnt() {
    if (hotfix_DecUsingCnt) {
        hotfix_DecUsingCnt.Invoke<void>(this);
        return;
    }
    // The floor absorbs an unmatched decrement: from 0, max(-1, 0) stays 0, so a later AddUsingCnt
    // still gives 1 and IsUsing turns true.
    m_UsingCnt = std::max(m_UsingCnt - 1, 0);
}

void AssetInfo::ClearUsingCnt() {
    if (hotfix_ClearUsingCnt) {
        hotfix_ClearUsingCnt.Invoke<void>(this);
        return;
    }
    m_UsingCnt = 0;
}

void AssetInfo::_AddSubFile(const std::string& name) {
    if (hotfix__AddSubFile) {
        hotfix__AddSubFile.Invoke<void>(this, name);
        return;
    }
    if (!name.empty()) {
        // The name is stored as given, while the load methods lower-case what they look up. Names
        // must therefore arrive in lower case, or those methods will not find them.
        mChildFileNameHashs.insert(name);
    }
}

bool AssetInfo::ContainFileNameHash(const std::string& name) const {
    if (hotfix_ContainFileNameHash) {
        return hotfix_ContainFileNameHash.Invoke<bool>(this, name);
    }
    return mChildFileNameHashs.contains(name);
}

void AssetInfo::_InitDependFileCapity(int32_t capacity) {
    if (hotfix__InitDependFileCapity) {
        hotfix__InitDependFileCapity.Invoke<void>(this, capacity);
        return;
    }
    // The capacity is a size hint, and the first reservation stays: 3 followed by 8 reserves for
    // 3, and _AddDependFile still grows the list past it. The clamp matters because a negative
    // number cast to size_t would become a huge request and make reserve throw.
    if (mDependFileNames.capacity() == 0) {
        mDependFileNames.reserve(size_t(std::max(capacity, 0)));
    }
}

void AssetInfo::_AddDependFile(const std::string& name, int32_t refCount) {
    if (hotfix__AddDependFile) {
        hotfix__AddDependFile.Invoke<void>(this, name, refCount);
        return;
    }
    if (!name.empty()) {
        // Entries are not merged. A name listed with 1 and again with 2 is released twice by
        // RemoveDepend, 3 in total.
        mDependFileNames.push_back({name, refCount});
    }
}

std::string AssetInfo::GetDependFileName(int32_t index) const {
    if (hotfix_GetDependFileName) {
        return hotfix_GetDependFileName.Invoke<std::string>(this, index);
    }
    return index >= 0 && index < DependFileCount() ? mDependFileNames[size_t(index)].fileName : std::string();
}

int32_t AssetInfo::GetDependFileRef(int32_t index) const {
    if (hotfix_GetDependFileRef) {
        return hotfix_GetDependFileRef.Invoke<int32_t>(this, index);
    }
    return index >= 0 && index < DependFileCount() ? mDependFileNames[size_t(index)].refCount : 0;
}

bool AssetInfo::GetOrgResMap(const std::string& name, ObjectPtr& object) const {
    // Cleared first, so the caller never keeps an old object after a false result.
    object = nullptr;
    if (name.empty()) {
        return false;
    }
    const auto found = m_OrgResMap.find(name);
    if (found == m_OrgResMap.end() || !found->second) {
        return false;
    }
    object = found->second;
    return true;
}

AssetInfo::ObjectPtr AssetInfo::GetOrgAsset(const std::string& name) const {
    ObjectPtr object;
    GetOrgResMap(name, object);
    return object;
}

void AssetInfo::AddOrgResMap(const std::string& name, const ObjectPtr& object) {
    if (hotfix_AddOrgResMap) {
        hotfix_AddOrgResMap.Invoke<void>(this, name, object);
        return;
    }
    if (!name.empty() && object) {
        m_OrgResMap[name] = object;
    }
}

std::string AssetInfo::GetOrgAssetFileName(const Engine::Object* object) const {
    if (hotfix_GetOrgAssetFileName_0) {
        return hotfix_GetOrgAssetFileName_0.Invoke<std::string>(this, object);
    }
    return object ? GetOrgAssetFileName(object->GetInstanceID()) : std::string();
}

std::string AssetInfo::GetOrgAssetFileName(int32_t instanceId) const {
    if (hotfix_GetOrgAssetFileName_1) {
        return hotfix_GetOrgAssetFileName_1.Invoke<std::string>(this, instanceId);
    }
    // A linear scan by instance id, in name order. An object stored under two names reports the
    // alphabetically first one.
    for (const auto& [name, object] : m_OrgResMap) {
        if (object && object->GetInstanceID() == instanceId) {
            return name;
        }
    }
    return {};
}

bool AssetInfo::ContainsOrgAsset(int32_t instanceId) const {
    if (hotfix_ContainsOrgAsset_1) {
        return hotfix_ContainsOrgAsset_1.Invoke<bool>(this, instanceId);
    }
    // An empty result can stand for "not found" because AddOrgResMap refuses empty names.
    return !GetOrgAssetFileName(instanceId).empty();
}

bool AssetInfo::ContainsOrgAsset(const Engine::Object* object) const {
    if (hotfix_ContainsOrgAsset_0) {
        return hotfix_ContainsOrgAsset_0.Invoke<bool>(this, object);
    }
    return object && ContainsOrgAsset(object->GetInstanceID());
}

bool AssetInfo::Load() {
    if (hotfix_Load) {
        return hotfix_Load.Invoke<bool>(this);
    }
    // An open bundle counts as success, so repeated calls do not open the file again.
    if (mBundle) {
        return true;
    }
    if (mFileName.empty()) {
        return false;
    }
    switch (mCompressType) {
        case AssetCompressType::astNone:
        case AssetCompressType::astEngineZip:
        case AssetCompressType::astEngineLzo:
            mBundle = Engine::AssetBundle::LoadFromFile(mFileName);
            return mBundle != nullptr;
        default:
            return false;
    }
}

// The type is tested before the cast, so user data that is empty or holds something else gives
// null. What is boxed is a plain pointer that keeps nothing alive: a record must outlive the tasks
// and lists that carry it.
AssetInfo* AssetInfo::RecordOf(const Runtime::Value& userData) {
    const Runtime::NativeType* type = userData.Type();
    return type && type->IsAssignableTo(Runtime::TypeOf<AssetInfo>()) ? userData.Cast<AssetInfo*>() : nullptr;
}

// Three outcomes give true: the bundle is already open and nothing is queued, a creation in flight
// is joined, or a new one is started. The caller therefore cannot take true to mean that a task
// was added to the list.
bool AssetInfo::LoadAsync(const std::shared_ptr<TaskList>& taskList, int32_t priority) {
    if (hotfix_LoadAsync) {
        return hotfix_LoadAsync.Invoke<bool>(this, taskList, priority);
    }
    if (mBundle) {
        return true;
    }
    if (mFileName.empty() || !taskList) {
        return false;
    }
    // A task released by the list that owned it (a chain that failed) is no longer in flight.
    if (m_AsyncTask && RecordOf(m_AsyncTask->UserData()) != this) {
        m_AsyncTask.reset();
    }
    // One creation per record: a second request waits for the same task instead of opening the
    // file twice. The list that started the task goes on driving it.
    if (m_AsyncTask) {
        AddNoOwnerToTaskList(taskList, m_AsyncTask);
        return true;
    }
    const std::shared_ptr<BundleCreateAsyncTask> task = BundleCreateAsyncTask::Create(mFileName, priority);
    if (!task) {
        return false;
    }
    m_AsyncTask = task;
    // StartLoad may hand over a bundle straight away. The task is queued all the same, so the
    // chain still sees it finish in its turn.
    if (std::shared_ptr<Engine::AssetBundle> bundle = task->StartLoad()) {
        mBundle = std::move(bundle);
    }
    // Both result handlers find the record through this value, and DoCheckTaskVaild rejects a task
    // without it.
    task->SetUserData(Runtime::Value::Box(this));
    taskList->AddTask(task, true);
    // The list's own user data names the chain's root. A list that was not made by CreateTaskList
    // may carry no record, and then only the local handler is attached.
    if (AssetInfo* root = RecordOf(taskList->UserData())) {
        task->AddResultEvent(TaskResultEvent(root, &AssetInfo::OnTaskResult));
    }
    task->AddResultEvent(TaskResultEvent(&AssetInfo::OnLocalAsyncResult));
    return true;
}

std::shared_ptr<TaskList> AssetInfo::CreateTaskList(const EndEvent& onEnd) {
    if (hotfix_CreateTaskList) {
        return hotfix_CreateTaskList.Invoke<std::shared_ptr<TaskList>>(this, onEnd);
    }
    // A second call while the chain is running returns the same list and just adds its callback,
    // so several callers can wait for one chain.
    if (!m_TaskList) {
        m_TaskList = std::make_shared<TaskList>();
        m_TaskList->SetUserData(Runtime::Value::Box(this));
        if (!m_Timer) {
            m_Timer = TimerMgr::Instance().CreateTimer(0.0f, true, false);
            m_Timer->AddListener(::OnTimerEvent(this, &AssetInfo::OnTimerEvt));
        }
    }
    if (onEnd) {
        m_EndEvt.Add(onEnd);
    }
    return m_TaskList;
}

void AssetInfo::AddNoOwnerToTaskList(const std::shared_ptr<TaskList>& taskList,
                                     const std::shared_ptr<ITask>& task) {
    if (hotfix_AddNoOwnerToTaskList) {
        hotfix_AddNoOwnerToTaskList.Invoke<void>(taskList, task);
        return;
    }
    // The Contains test also keeps the root from subscribing twice to one task, which would handle
    // its result twice.
    if (!taskList || !task || taskList->Contains(task.get())) {
        return;
    }
    taskList->AddTask(task, false);
    if (AssetInfo* root = RecordOf(taskList->UserData())) {
        task->AddResultEvent(TaskResultEvent(root, &AssetInfo::OnTaskResult));
    }
}

bool AssetInfo::DoCheckTaskVaild(ITask& task) {
    return !task.UserData().IsNull();
}

void AssetInfo::OnTimerEvt(Timer& timer, float deltaTime) {
    if (hotfix_OnTimerEvt) {
        hotfix_OnTimerEvt.Invoke<void>(this, timer, deltaTime);
        return;
    }
    // A handler may end the chain while the list is being processed.
    const std::shared_ptr<TaskList> list = m_TaskList;
    if (!list) {
        return;
    }
    if (!m_DoCheckTaskEvt) {
        m_DoCheckTaskEvt = &AssetInfo::DoCheckTaskVaild;
    }
    list->ProcessDoneContinue(m_DoCheckTaskEvt);
    if (m_TaskList != list || !list->IsEmpty()) {
        return;
    }
    EndChain(true);
}

void AssetInfo::OnTaskResult(ITask& task) {
    if (hotfix_OnTaskResult) {
        hotfix_OnTaskResult.Invoke<void>(this, task);
        return;
    }
    if (!task.IsDone()) {
        return;
    }
    const AssetInfo* record = RecordOf(task.UserData());
    // A failed creation does not matter when the record has a bundle by other means, for instance
    // from a synchronous Load made meanwhile. The task is then just taken off the list like a
    // finished one.
    if (task.IsFail() && record && !record->mBundle) {
        AbortChain(true);
        return;
    }
    if (m_TaskList) {
        m_TaskList->RemoveTask(&task);
    }
}

// Static, because the record comes from the task and not from the chain's root: one chain can open
// bundles for many records.
void AssetInfo::OnLocalAsyncResult(ITask& task) {
    if (hotfix_OnLocalAsyncResult) {
        hotfix_OnLocalAsyncResult.Invoke<void>(task);
        return;
    }
    auto* creation = dynamic_cast<BundleCreateAsyncTask*>(&task);
    AssetInfo* record = creation ? RecordOf(creation->UserData()) : nullptr;
    if (!record) {
        return;
    }
    if (task.IsDone()) {
        if (task.IsOk() && creation->Bundle()) {
            record->mBundle = creation->Bundle();
        }
        // The member is emptied before Release, so the record no longer shows a creation in flight
        // while the task is being released. The local pointer keeps the task alive until then.
        if (const std::shared_ptr<BundleCreateAsyncTask> own = std::move(record->m_AsyncTask)) {
            own->Release();
        }
    }
    record->DecUsingCnt();
}

// Only creations this list owns are forgotten. If the list owns A and B and has joined C of
// another record from another list, a failure of A makes the records of A and B drop their task
// and one using count each, while C's record keeps its task. The list is not changed during the
// walk, so the node links stay valid; it is emptied afterwards by ClearTaskData.
void AssetInfo::AbortChain(bool callEnd) {
    if (m_TaskList) {
        for (auto* node = m_TaskList->Tasks().First(); node; node = node->Next()) {
            const auto* creation = dynamic_cast<const BundleCreateAsyncTask*>(node->Value.get());
            AssetInfo* member =
                creation && creation->_Owner() == m_TaskList.get() ? RecordOf(creation->UserData()) : nullptr;
            if (member && member->m_AsyncTask.get() == creation) {
                // The list releases the task itself.
                member->m_AsyncTask.reset();
                member->DecUsingCnt();
            }
        }
    }
    if (callEnd) {
        EndChain(false);
    } else {
        ClearTaskData();
    }
}

// The callbacks run while the list and timer are still in place, and the local object's destructor
// clears them on return or on a throw.
void AssetInfo::EndChain(bool ok) {
    // The chain's data goes even when an end callback throws.
    struct ClearOnExit {
        AssetInfo& record;
        ~ClearOnExit() { record.ClearTaskData(); }
    } clear{*this};
    if (!m_EndEvt.IsEmpty()) {
        m_EndEvt.Invoke(ok);
    }
}

void AssetInfo::ClearTaskData() {
    if (hotfix_ClearTaskData) {
        hotfix_ClearTaskData.Invoke<void>(this);
        return;
    }
    m_EndEvt.Clear();
    m_DoCheckTaskEvt = nullptr;
    // Each member is moved into a local before it is disposed of, here and below. A call that
    // comes back into this method during the release finds null and does nothing, so nothing is
    // released twice.
    if (const std::shared_ptr<ITimer> timer = std::move(m_Timer)) {
        timer->Dispose();
    }
    if (const std::shared_ptr<WWWFileLoadTask> task = std::move(m_WWWTask)) {
        task->Release();
    }
    if (const std::shared_ptr<BundleCreateAsyncTask> task = std::move(m_AsyncTask)) {
        task->Release();
    }
    if (const std::shared_ptr<TaskList> list = std::move(m_TaskList)) {
        list->Clear();
    }
}

// Sub-file names, dependencies, file name and compression kind survive, so the record can be
// loaded again. The flag decides whether objects already loaded from the bundle go with it.
void AssetInfo::Reset(bool unloadAllLoadedObjects) {
    m_OrgResMap.clear();
    // Pending items stay with the registry until they finish.
    m_AsyncLoadDict.clear();
    m_UsingCnt = 0;
    if (const std::shared_ptr<Engine::AssetBundle> bundle = std::move(mBundle)) {
        bundle->Unload(unloadAllLoadedObjects);
    }
    ClearTaskData();
    mCache.reset();
}

void AssetInfo::UnLoad(bool isDecDepend) {
    if (hotfix_UnLoad) {
        hotfix_UnLoad.Invoke<void>(this, isDecDepend);
        return;
    }
    // Read before Reset, which empties mBundle. A record that never opened its bundle gives
    // nothing back to its dependencies.
    const bool wasLoaded = mBundle != nullptr;
    Reset(true);
    // This has to follow Reset: RemoveDepend skips a record in use, and Reset is what brings the
    // using count to 0.
    if (isDecDepend && wasLoaded) {
        DecDependInfo();
    }
}

void AssetInfo::UnUsed(bool isDecDepend) {
    if (hotfix_UnUsed) {
        hotfix_UnUsed.Invoke<void>(this, isDecDepend);
        return;
    }
    const bool wasLoaded = mBundle != nullptr;
    Reset(false);
    if (isDecDepend && wasLoaded) {
        DecDependInfo();
    }
}

void AssetInfo::DecDependInfo() {
    if (hotfix_DecDependInfo) {
        hotfix_DecDependInfo.Invoke<void>(this);
        return;
    }
    RemoveDepend(this);
}

void AssetInfo::RemoveDepend(AssetInfo* record) {
    AssetLoader* loader = Loader();
    if (!record || !loader || record->mDependFileNames.empty() || record->IsUsing()) {
        return;
    }
    // Marks the record as being walked, which stops cycles. If A depends on B and B on A,
    // releasing A may unload B, whose own walk then meets A, sees the flag and skips it.
    record->mIsLocalUsing = true;
    // A release may unload a dependency, which walks its own dependencies in turn.
    const std::vector<DependFileInfo> depends = record->mDependFileNames;
    for (const DependFileInfo& depend : depends) {
        const std::shared_ptr<AssetInfo> dependency = loader->FindAssetInfo(depend.fileName);
        if (dependency && !dependency->mIsLocalUsing && dependency->mCache) {
            // The weight is the one recorded with the dependency: a refCount of 2 takes 2 off that
            // cache's count in one call. A dependency without a cache is passed over.
            AssetCacheManager::Instance().CacheDecRefCount(dependency->mCache, depend.refCount, true);
        }
    }
    record->mIsLocalUsing = false;
}

AssetLoader* AssetInfo::Loader() {
    return dynamic_cast<AssetLoader*>(ResourceMgr::Instance().AssetLoader());
}

void AssetInfo::_BundleUnLoadFalse() {
    if (hotfix__BundleUnLoadFalse) {
        hotfix__BundleUnLoadFalse.Invoke<void>(this);
        return;
    }
    // The stored objects, using count and cache stay, so LoadObject goes on serving what it had
    // already stored but can load nothing new.
    if (const std::shared_ptr<Engine::AssetBundle> bundle = std::move(mBundle)) {
        bundle->Unload(false);
    }
}

void AssetInfo::ForgetObject(Engine::Object& object) {
    // Matched by address, not by name. An object that has no entry here is still reported to the
    // cache manager.
    const auto found = std::find_if(m_OrgResMap.begin(), m_OrgResMap.end(),
                                    [&](const auto& entry) { return entry.second.get() == &object; });
    // Kept alive past its entry for the cache manager.
    ObjectPtr hold;
    if (found != m_OrgResMap.end()) {
        hold = std::move(found->second);
        m_OrgResMap.erase(found);
    }
    AssetCacheManager::Instance()._RemoveOrgObj(&object, true);
}

void AssetInfo::OnUnloadAsset(Engine::Object& object) {
    if (hotfix_OnUnloadAsset) {
        hotfix_OnUnloadAsset.Invoke<void>(this, object);
        return;
    }
    // Held while the object's own entry goes, which may be the last owner of the sprite.
    const std::shared_ptr<Engine::Texture> texture = [&]() -> std::shared_ptr<Engine::Texture> {
        const auto* sprite = dynamic_cast<const Engine::Sprite*>(&object);
        return sprite ? sprite->GetTexture() : nullptr;
    }();
    // The object may be gone after this call, so it must not be touched below; the texture was
    // fetched beforehand for that reason.
    ForgetObject(object);
    if (texture) {
        ForgetObject(*texture);
    }
}

AssetInfo::ObjectPtr AssetInfo::LoadObject(const std::string& name, std::type_index type) {
    if (name.empty()) {
        return nullptr;
    }
    const std::string subFile = Runtime::ToLowerInvariant(name);
    if (!ContainFileNameHash(subFile)) {
        return nullptr;
    }
    // Looked up before the bundle test, so a stored object is returned even after the bundle was
    // closed. The store is keyed by name alone, and the requested type plays no part in a hit.
    if (ObjectPtr stored = GetOrgAsset(subFile)) {
        return stored;
    }
    if (!mBundle) {
        return nullptr;
    }
    ObjectPtr object = mBundle->LoadAsset(LastComponent(subFile), type);
    // A null result is not stored, so a failed load is tried again on the next call.
    AddOrgResMap(subFile, object);
    return object;
}

std::vector<AssetInfo::ObjectPtr> AssetInfo::LoadSubs(const std::string& name, std::type_index type) {
    const std::string subFile = Runtime::ToLowerInvariant(name);
    if (name.empty() || !mBundle || !ContainFileNameHash(subFile)) {
        return {};
    }
    // The result goes straight to the caller and is not stored, so each call asks the bundle
    // again.
    return mBundle->LoadAssetWithSubAssets(LastComponent(subFile), type);
}

// The shared path of both asynchronous loads; start is the one step that differs, making the
// engine request from the asset's short name. Nothing here reads or fills m_OrgResMap: a caller
// that wants the object kept must store it from onProcess through AddOrgResMap.
template <class Start>
bool AssetInfo::LoadAsyncRequest(const std::string& name, std::type_index type, int32_t priority,
                                 const OnProcess& onProcess, Start start) {
    if (name.empty() || !mBundle) {
        return false;
    }
    const std::string subFile = Runtime::ToLowerInvariant(name);
    if (!ContainFileNameHash(subFile)) {
        return false;
    }
    if (const auto pending = FindAsyncLoadDict({subFile, type})) {
        AsyncOperationMgr::Instance().AddAsyncOperation<Engine::AssetBundleRequest, AsyncLoadKey>(
            pending->Operation(), onProcess);
        return true;
    }
    const RequestPtr request = start(LastComponent(subFile));
    if (!request) {
        return false;
    }
    // A request that is finished at once is reported directly and never registered, so no pending
    // entry is left behind.
    if (request->IsDone()) {
        if (onProcess) {
            onProcess(request, true);
        }
        return true;
    }
    request->SetPriority(priority);
    return AddAsyncOperation(subFile, type, request, onProcess);
}

bool AssetInfo::LoadObjectAsync(const std::string& name, std::type_index type, int32_t priority,
                                const OnProcess& onProcess) {
    return LoadAsyncRequest(name, type, priority, onProcess,
                            [&](const std::string& asset) { return mBundle->LoadAssetAsync(asset, type); });
}

bool AssetInfo::LoadSubsAsync(const std::string& name, std::type_index type, int32_t priority,
                              const OnProcess& onProcess) {
    return LoadAsyncRequest(name, type, priority, onProcess, [&](const std::string& asset) {
        return mBundle->LoadAssetWithSubAssetsAsync(asset, type);
    });
}

bool AssetInfo::AddAsyncOperation(const std::string& name, std::type_index type, const RequestPtr& request,
                                  const OnProcess& onProcess) {
    // The type is half of the pending key, so a request without a real type is refused.
    if (name.empty() || type == typeid(void) || !request) {
        return false;
    }
    AsyncOperationMgr& registry = AsyncOperationMgr::Instance();
    const auto item =
        registry.AddAsyncOperation<Engine::AssetBundleRequest, AsyncLoadKey>(request, onProcess);
    if (!item) {
        return false;
    }
    // The entry must exist, with its key set as the item's user data, before the clean-up handler
    // is attached: OnAsyncLoadEvt reads that key to know which entry to erase.
    AddAsyncLoadDict({name, type}, item);
    registry.AddAsyncOperation<Engine::AssetBundleRequest, AsyncLoadKey>(
        request, OnProcess(this, &AssetInfo::OnAsyncLoadEvt));
    return true;
}

void AssetInfo::AddAsyncLoadDict(const AsyncLoadKey& key, const std::shared_ptr<LoadItem>& item) {
    if (!item) {
        return;
    }
    item->SetUserData(key);
    m_AsyncLoadDict[key] = item;
}

std::shared_ptr<AssetInfo::LoadItem> AssetInfo::FindAsyncLoadDict(const AsyncLoadKey& key) const {
    // Name and type must both match, so one sub-file requested as two types has two separate
    // entries.
    const auto found = m_AsyncLoadDict.find(key);
    return found == m_AsyncLoadDict.end() ? nullptr : found->second;
}

void AssetInfo::RemoveAsyncLoadDict(const AsyncLoadKey& key) {
    if (!key.fileName.empty()) {
        m_AsyncLoadDict.erase(key);
    }
}

void AssetInfo::OnAsyncLoadEvt(const RequestPtr& request, bool done) {
    // Progress reports leave the entry in place so that later requests can still join. It goes
    // once the request is done, and a new request for the same key then starts afresh.
    if (!done) {
        return;
    }
    if (const auto item =
            AsyncOperationMgr::Instance().FindItem<Engine::AssetBundleRequest, AsyncLoadKey>(request.get())) {
        RemoveAsyncLoadDict(item->UserData());
    }
}

void AssetInfo::PreLoadAll(std::type_index type,
                           const std::function<void(AssetInfo&, const ObjectPtr&)>& onLoad) {
    // A copy, because onLoad receives the record and may change the name set, which would
    // invalidate iterators into it.
    const std::vector<std::string> names(mChildFileNameHashs.begin(), mChildFileNameHashs.end());
    for (const std::string& name : names) {
        // Goes through LoadObject, so objects already stored are handed out again without a second
        // load, and names that yield nothing are skipped.
        if (const ObjectPtr object = LoadObject(name, type); object && onLoad) {
            onLoad(*this, object);
        }
    }
}

}  // namespace NsLib::ResMgr

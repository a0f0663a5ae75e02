#include "resources/AssetCacheManager.h"

#include <algorithm>
#include <vector>

#include "foundation/EventDispatch.h"
#include "foundation/LogMgr.h"
#include "foundation/TimerMgr.h"
#include "platform/engine/Application.h"
#include "platform/engine/Profiler.h"
#include "platform/engine/Resources.h"
#include "platform/engine/WorldObject.h"

namespace NsLib::ResMgr {
namespace {

bool IsEditor() {
    const Engine::Application* application = Engine::Application::Current();
    return application && (application->Platform() == Engine::RuntimePlatform::WindowsEditor ||
                           application->Platform() == Engine::RuntimePlatform::MacEditor);
}

// Visits up to `count` caches from the head. Each visit moves or removes its node, so nodes moved to
// the tail in this walk are not seen again; a walk whose next node was taken elsewhere stops.
template <class Visit>
void Walk(LinkedList<AssetCache*>& list, int count, Visit visit) {
    AssetCache::Node* node = list.First();
    for (int i = 0; i < count && node; ++i) {
        AssetCache::Node* next = node->Next();
        if (AssetCache* cache = node->Value) {
            visit(*cache);
        }
        if (next && next->List() != &list) {
            break;
        }
        node = next;
    }
}

int WalkCount(const LinkedList<AssetCache*>& list, bool limitTick) {
    return limitTick ? std::min(list.Count(), AssetCacheManager::cCacheTickCount) : list.Count();
}

void Unlink(AssetCache& cache) {
    if (cache.HasLinkListNode()) {
        const auto& node = cache.LinkListNode();
        if (auto* list = node->List()) {
            list->Remove(*node);
        }
    }
}

}  // namespace

AssetCacheManager::AssetCacheManager() {
    mRunTime = TimerMgr::Instance().CreateTimer(false, 0.0f, true, false);
    mRunTime->AddListener(::OnTimerEvent(this, &AssetCacheManager::OnTimerEvent));
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

AssetCacheManager::~AssetCacheManager() {
    if (mRunTime) {
        mRunTime->RemoveListener(::OnTimerEvent(this, &AssetCacheManager::OnTimerEvent));
    }
}

float AssetCacheManager::GetCurrentTime() const {
    if (hotfix_GetCurrentTime) {
        return hotfix_GetCurrentTime.Invoke<float>(this);
    }
    const Engine::Application* application = Engine::Application::Current();
    return application ? static_cast<float>(application->GetTime().RealtimeSinceStartup()) : 0.0f;
}

uint64_t AssetCacheManager::GetCheckMemorySize() const {
    if (hotfix_GetCheckMemorySize) {
        return hotfix_GetCheckMemorySize.Invoke<uint64_t>(this);
    }
    const uint64_t reserved = Engine::Profiler::GetTotalReservedMemory();
    return IsEditor() ? reserved / 2 : reserved;
}

AssetCacheManager::CachePtr AssetCacheManager::Registered(const AssetCache* cache) const {
    const auto found = mCacheSet.find(cache);
    return found == mCacheSet.end() ? nullptr : found->second;
}

void AssetCacheManager::Register(const CachePtr& cache, CacheList& list) {
    mCacheSet.emplace(cache.get(), cache);
    Unlink(*cache);
    list.AddLast(cache->LinkListNode());
}

void AssetCacheManager::MoveToTail(AssetCache& cache, CacheList& list) {
    Unlink(cache);
    list.AddLast(cache.LinkListNode());
}

void AssetCacheManager::_AddOrUpdateUsedList(const CachePtr& cache, int32_t count) {
    if (hotfix__AddOrUpdateUsedList) {
        hotfix__AddOrUpdateUsedList.Invoke<void>(this, cache, count);
        return;
    }
    if (!cache || CacheAddRefCount(cache, count, true)) {
        return;
    }
    cache->_AddRefCount(count);
    cache->SetLastUsedTime(GetCurrentTime());
    Register(cache, mUsedCacheList);
}

bool AssetCacheManager::CacheAddRefCount(const CachePtr& cache, int32_t count, bool isUseTime) {
    if (hotfix_CacheAddRefCount) {
        return hotfix_CacheAddRefCount.Invoke<bool>(this, cache, count, isUseTime);
    }
    if (!cache) {
        return false;
    }
    const bool wasTemp = RemoveTempAsset(cache);
    if (IsRegistered(cache.get())) {
        cache->_AddRefCount(count);
        if (isUseTime) {
            cache->SetLastUsedTime(GetCurrentTime());
        }
        return true;
    }
    if (!wasTemp) {
        return false;
    }
    cache->_AddRefCount(count);
    cache->SetLastUsedTime(GetCurrentTime());
    Register(cache, mUsedCacheList);
    return true;
}

bool AssetCacheManager::CacheDecRefCount(const CachePtr& cache, int32_t count, bool isUseTime) {
    if (hotfix_CacheDecRefCount) {
        return hotfix_CacheDecRefCount.Invoke<bool>(this, cache, count, isUseTime);
    }
    if (!cache || !IsRegistered(cache.get())) {
        return false;
    }
    const bool wasReferenced = cache->RefCount() > 0;
    cache->_DecRefCount(count);
    if (wasReferenced) {
        cache->SetLastUsedTime(GetCurrentTime());
    }
    return true;
}

void AssetCacheManager::_OnLoadObject(const Engine::Object* object, const CachePtr& cache) {
    if (hotfix__OnLoadObject) {
        hotfix__OnLoadObject.Invoke<void>(this, object, cache);
        return;
    }
    if (!object || !cache) {
        return;
    }
    const int32_t id = object->GetInstanceID();
    if (const auto found = mObjCacheMap.find(id); found != mObjCacheMap.end()) {
        if (found->second->RefCount() <= 0) {
            found->second->SetLastUsedTime(GetCurrentTime());
        }
        return;
    }
    RemoveTempAsset(cache);
    cache->SetLastUsedTime(GetCurrentTime());
    cache->AddObj(id);
    if (!IsRegistered(cache.get())) {
        Register(cache, mNotUsedCacheList);
    }
    mObjCacheMap.emplace(id, cache);
}

bool AssetCacheManager::_OnCreateWorldObject(const Engine::Object* instObj, const Engine::Object* orgObj) {
    if (hotfix__OnCreateWorldObject) {
        return hotfix__OnCreateWorldObject.Invoke<bool>(this, instObj, orgObj);
    }
    if (!instObj || !orgObj) {
        return false;
    }
    const int32_t instId = instObj->GetInstanceID();
    if (mInstObjToObjMap.contains(instId)) {
        LogMgr::Instance().LogError("_OnCreateWorldObject: instObj's Id is exist");
        return false;
    }
    const CachePtr cache = FindOrgObjCache(orgObj);
    if (!cache) {
        LogMgr::Instance().LogError("_OnCreateWorldObject: not call Load WorldObject");
        return false;
    }
    _AddOrUpdateUsedList(cache, 1);
    mInstObjToObjMap.emplace(instId, orgObj->GetInstanceID());
    return true;
}

void AssetCacheManager::_OnDestroyWorldObject(int32_t instanceId) {
    if (hotfix__OnDestroyWorldObject) {
        hotfix__OnDestroyWorldObject.Invoke<void>(this, instanceId);
        return;
    }
    const auto found = mInstObjToObjMap.find(instanceId);
    if (found == mInstObjToObjMap.end()) {
        return;
    }
    const int32_t orgId = found->second;
    mInstObjToObjMap.erase(found);
    if (const auto cache = mObjCacheMap.find(orgId); cache != mObjCacheMap.end()) {
        CacheDecRefCount(cache->second, 1, true);
    }
}

AssetCacheManager::CachePtr AssetCacheManager::FindOrgObjCache(const Engine::Object* object) const {
    if (hotfix_FindOrgObjCache) {
        return hotfix_FindOrgObjCache.Invoke<CachePtr>(this, object);
    }
    if (!object) {
        return nullptr;
    }
    const auto found = mObjCacheMap.find(object->GetInstanceID());
    return found == mObjCacheMap.end() ? nullptr : found->second;
}

bool AssetCacheManager::GetInstWorldObjectOrgId(int32_t instanceId, int32_t& orgId) const {
    if (hotfix_GetInstWorldObjectOrgId) {
        return hotfix_GetInstWorldObjectOrgId.Invoke<bool>(this, instanceId, IL::Out(orgId));
    }
    const auto found = mInstObjToObjMap.find(instanceId);
    if (found == mInstObjToObjMap.end()) {
        orgId = 0;
        return false;
    }
    orgId = found->second;
    return true;
}

AssetCacheManager::CachePtr AssetCacheManager::FindInstWorldObjectCache(const Engine::Object* instObj) const {
    if (hotfix_FindInstWorldObjectCache) {
        return hotfix_FindInstWorldObjectCache.Invoke<CachePtr>(this, instObj);
    }
    int32_t orgId = 0;
    if (!instObj || !GetInstWorldObjectOrgId(instObj->GetInstanceID(), orgId)) {
        return nullptr;
    }
    const auto found = mObjCacheMap.find(orgId);
    return found == mObjCacheMap.end() ? nullptr : found->second;
}

void AssetCacheManager::_AddTempAsset(const CachePtr& cache) {
    if (hotfix__AddTempAsset) {
        hotfix__AddTempAsset.Invoke<void>(this, cache);
        return;
    }
    // A registered cache already has its node on the used or the unused list.
    if (!cache || IsTempAsset(cache.get()) || IsRegistered(cache.get())) {
        return;
    }
    mTempDict.emplace(cache.get(), cache);
    Unlink(*cache);
    mTempAssetList.AddLast(cache->LinkListNode());
}

bool AssetCacheManager::RemoveTempAsset(const CachePtr& cache) {
    if (hotfix_RemoveTempAsset) {
        return hotfix_RemoveTempAsset.Invoke<bool>(this, cache);
    }
    if (!cache || mTempDict.erase(cache.get()) == 0) {
        return false;
    }
    if (cache->HasLinkListNode() && cache->LinkListNode()->List() == &mTempAssetList) {
        mTempAssetList.Remove(*cache->LinkListNode());
    }
    return true;
}

void AssetCacheManager::RemoveCache(const CachePtr& cache, bool isUnloadTrue) {
    if (hotfix_RemoveCache) {
        hotfix_RemoveCache.Invoke<void>(this, cache, isUnloadTrue);
        return;
    }
    if (!cache) {
        return;
    }
    const CachePtr keep = cache;
    EventDispatch::Instance().TriggerEvent<CachePtr>(_Event_CACHEDESTROY_START, keep);
    for (const int32_t id : keep->GetObjEnumerator()) {
        if (const auto found = mObjCacheMap.find(id); found != mObjCacheMap.end() && found->second == keep) {
            mObjCacheMap.erase(found);
        }
    }
    mCacheSet.erase(keep.get());
    if (isUnloadTrue) {
        keep->UnLoad();
    } else {
        keep->UnUsed();
    }
    EventDispatch::Instance().TriggerEvent<CachePtr>(_EVENT_CACHEDESTROY_END, keep);
}

void AssetCacheManager::_Unload(const CachePtr& cache, bool isUnloadTrue) {
    if (hotfix__Unload) {
        hotfix__Unload.Invoke<void>(this, cache, isUnloadTrue);
        return;
    }
    if (!cache) {
        return;
    }
    const CachePtr keep = cache;
    if (!RemoveTempAsset(keep)) {
        Unlink(*keep);
    }
    RemoveCache(keep, isUnloadTrue);
}

void AssetCacheManager::_RemoveOrgObj(Engine::Object* object, bool isUnloadAsset) {
    if (hotfix__RemoveOrgObj) {
        hotfix__RemoveOrgObj.Invoke<void>(this, object, isUnloadAsset);
        return;
    }
    if (!object) {
        return;
    }
    const int32_t id = object->GetInstanceID();
    if (const auto found = mObjCacheMap.find(id); found != mObjCacheMap.end()) {
        found->second->RemoveObj(id);
        mObjCacheMap.erase(found);
    }
    if (isUnloadAsset) {
        Engine::Resources::UnloadAsset(Engine::Ptr<Engine::Object>(object));
    }
}

void AssetCacheManager::_OnUnloadAsset(const CachePtr& cache, Engine::Object* object) {
    if (hotfix__OnUnloadAsset) {
        hotfix__OnUnloadAsset.Invoke<void>(this, cache, object);
        return;
    }
    if (!cache || !IsRegistered(cache.get()) || !object || object->IsDestroyed() ||
        dynamic_cast<Engine::WorldObject*>(object)) {
        return;
    }
    cache->UnloadAsset(*object);
}

void AssetCacheManager::OnTimerEvent(Timer& timer, float deltaTime) {
    if (hotfix_OnTimerEvent) {
        hotfix_OnTimerEvent.Invoke<void>(this, timer, deltaTime);
        return;
    }
    const float now = GetCurrentTime();
    UnLoadTempAssetInfo();
    UpdateNotUsedList(now, true);
    UpdateUsedList(now, true);
    if (!cIsUseCacheMemoryClear) {
        return;
    }
    m_MemClearTime = std::max(0.0f, m_MemClearTime - deltaTime);
    if (m_MemClearTime <= 0.0f && GetCheckMemorySize() >= cCacheMemoryLimit) {
        m_MemClearTime = m_MemClearMaxTime;
        ClearAllNotUsedList(true);
    }
}

void AssetCacheManager::UnLoadTempAssetInfo() {
    if (hotfix_UnLoadTempAssetInfo) {
        hotfix_UnLoadTempAssetInfo.Invoke<void>(this);
        return;
    }
    std::vector<CachePtr> temps;
    for (AssetCache::Node* node = mTempAssetList.First(); node; node = node->Next()) {
        if (node->Value) {
            temps.push_back(node->Value->shared_from_this());
        }
    }
    mTempAssetList.Clear();
    mTempDict.clear();
    for (const CachePtr& cache : temps) {
        if (cache->IsNotUsed()) {
            RemoveCache(cache, true);
        }
    }
}

void AssetCacheManager::UpdateUsedList(float now, bool limitTick) {
    if (hotfix_UpdateUsedList) {
        hotfix_UpdateUsedList.Invoke<void>(this, now, limitTick);
        return;
    }
    Walk(mUsedCacheList, WalkCount(mUsedCacheList, limitTick), [&](AssetCache& cache) {
        if (cache.RefCount() != 0) {
            cache.SetLastUsedTime(now);
            MoveToTail(cache, mUsedCacheList);
        } else {
            MoveToTail(cache, mNotUsedCacheList);
        }
    });
}

void AssetCacheManager::UpdateNotUsedList(float now, bool limitTick) {
    if (hotfix_UpdateNotUsedList) {
        hotfix_UpdateNotUsedList.Invoke<void>(this, now, limitTick);
        return;
    }
    Walk(mNotUsedCacheList, WalkCount(mNotUsedCacheList, limitTick), [&](AssetCache& cache) {
        if (now - cache.LastUsedTime() >= cCacheUnUsedTime && cache.IsNotUsed()) {
            const CachePtr keep = cache.shared_from_this();
            Unlink(cache);
            RemoveCache(keep, true);
        } else {
            MoveToTail(cache, cache.RefCount() < 1 ? mNotUsedCacheList : mUsedCacheList);
        }
    });
}

bool AssetCacheManager::ClearAllNotUsedList(bool checkRef) {
    if (hotfix_ClearAllNotUsedList) {
        return hotfix_ClearAllNotUsedList.Invoke<bool>(this, checkRef);
    }
    bool removed = false;
    Walk(mNotUsedCacheList, mNotUsedCacheList.Count(), [&](AssetCache& cache) {
        if (!checkRef || cache.IsNotUsed()) {
            const CachePtr keep = cache.shared_from_this();
            Unlink(cache);
            RemoveCache(keep, true);
            removed = true;
        } else {
            MoveToTail(cache, mUsedCacheList);
        }
    });
    return removed;
}

void AssetCacheManager::ClearAllUsedList() {
    if (hotfix_ClearAllUsedList) {
        hotfix_ClearAllUsedList.Invoke<void>(this);
        return;
    }
    Walk(mUsedCacheList, mUsedCacheList.Count(), [&](AssetCache& cache) {
        const CachePtr keep = cache.shared_from_this();
        Unlink(cache);
        RemoveCache(keep, true);
    });
    mUsedCacheList.Clear();
}

void AssetCacheManager::ClearAllLists() {
    if (hotfix_ClearAllLists) {
        hotfix_ClearAllLists.Invoke<void>(this);
        return;
    }
    ClearAllNotUsedList(false);
    ClearAllUsedList();
}

void AssetCacheManager::ClearUnUsed(bool isStep) {
    if (hotfix_ClearUnUsed) {
        hotfix_ClearUnUsed.Invoke<void>(this, isStep);
        return;
    }
    const float now = GetCurrentTime();
    while (true) {
        UpdateUsedList(now, false);
        UpdateNotUsedList(now, false);
        if (mNotUsedCacheList.Count() == 0 || isStep) {
            return;
        }
        if (!ClearAllNotUsedList(true)) {
            return;
        }
    }
}

void AssetCacheManager::_CheckAssetBundleCount(int32_t addCount) {
    if (hotfix__CheckAssetBundleCount) {
        hotfix__CheckAssetBundleCount.Invoke<void>(this, addCount);
        return;
    }
    if (cIsCheckAssetBundleCount &&
        addCount + static_cast<int32_t>(mCacheSet.size()) >= cAssetBundleMaxCount) {
        ClearUnUsed(false);
    }
}

void AssetCacheManager::AutoUpdateClear(bool isUnloadTrue) {
    if (hotfix_AutoUpdateClear) {
        hotfix_AutoUpdateClear.Invoke<void>(this, isUnloadTrue);
        return;
    }
    std::vector<CachePtr> caches;
    for (CacheList* list : {&mTempAssetList, &mNotUsedCacheList, &mUsedCacheList}) {
        for (AssetCache::Node* node = list->First(); node; node = node->Next()) {
            if (node->Value) {
                caches.push_back(node->Value->shared_from_this());
            }
        }
    }
    for (const CachePtr& cache : caches) {
        if (isUnloadTrue) {
            cache->UnLoad();
        } else {
            cache->UnUsed();
        }
    }
    mTempAssetList.Clear();
    mNotUsedCacheList.Clear();
    mUsedCacheList.Clear();
    mTempDict.clear();
    mObjCacheMap.clear();
    mInstObjToObjMap.clear();
    mCacheSet.clear();
}

}  // namespace NsLib::ResMgr

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/StaticSingleton.h"
#include "foundation/Timer.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Object.h"
#include "resources/AssetCache.h"
#include "resources/LinkedList.h"

namespace NsLib::ResMgr {

// Keeps every cache on a used or an unused list, walks a few entries of each on every timer tick
// and unloads caches unreferenced for 10 s of real time, or every unreferenced cache at once when the
// reserved memory reaches the limit. Instances of loaded templates count on their template's cache.
// Main thread only.
class AssetCacheManager : public StaticSingleton<AssetCacheManager> {
public:
    using CachePtr = std::shared_ptr<AssetCache>;
    using CacheList = LinkedList<AssetCache*>;

    static constexpr float cCacheUnUsedTime = 10.0f;
    static constexpr int32_t cCacheTickCount = 5;
    static constexpr bool cIsUseCacheMemoryClear = true;
    static constexpr uint32_t cCacheMemoryLimit = 209715200;
    static constexpr int32_t cAssetBundleMaxCount = 200;
    static constexpr bool cIsCheckAssetBundleCount = false;
    static constexpr float m_MemClearMaxTime = 10.0f;
    static inline const std::string _Event_CACHEDESTROY_START = "OnCacheStartDestroy";
    static inline const std::string _EVENT_CACHEDESTROY_END = "OnCacheEndDestroy";

    AssetCacheManager();
    ~AssetCacheManager();
    AssetCacheManager(const AssetCacheManager&) = delete;
    AssetCacheManager& operator=(const AssetCacheManager&) = delete;

    void _AddOrUpdateUsedList(const CachePtr& cache, int32_t count);
    bool CacheAddRefCount(const CachePtr& cache, int32_t count, bool isUseTime);
    bool CacheDecRefCount(const CachePtr& cache, int32_t count, bool isUseTime);
    void _OnLoadObject(const Engine::Object* object, const CachePtr& cache);
    bool _OnCreateWorldObject(const Engine::Object* instObj, const Engine::Object* orgObj);
    void _OnDestroyWorldObject(int32_t instanceId);

    CachePtr FindOrgObjCache(const Engine::Object* object) const;
    bool GetInstWorldObjectOrgId(int32_t instanceId, int32_t& orgId) const;
    CachePtr FindInstWorldObjectCache(const Engine::Object* instObj) const;

    void _AddTempAsset(const CachePtr& cache);
    // True when the cache was temporary.
    bool RemoveTempAsset(const CachePtr& cache);
    void RemoveCache(const CachePtr& cache, bool isUnloadTrue);
    void _Unload(const CachePtr& cache, bool isUnloadTrue);
    void _RemoveOrgObj(Engine::Object* object, bool isUnloadAsset);
    void _OnUnloadAsset(const CachePtr& cache, Engine::Object* object);

    void UpdateUsedList(float now, bool limitTick);
    void UpdateNotUsedList(float now, bool limitTick);
    bool ClearAllNotUsedList(bool checkRef);
    void ClearAllUsedList();
    void ClearAllLists();
    void ClearUnUsed(bool isStep);
    void _CheckAssetBundleCount(int32_t addCount);
    // After a resource update or at quit: every cache unloaded or closed, without events.
    void AutoUpdateClear(bool isUnloadTrue);

    const CacheList* UsedCacheList() const {
        if (hotfix_get_UsedCacheList) {
            return hotfix_get_UsedCacheList.Invoke<const CacheList*>(this);
        }
        return &mUsedCacheList;
    }
    const CacheList* NotUsedCacheList() const {
        if (hotfix_get_NotUsedCacheList) {
            return hotfix_get_NotUsedCacheList.Invoke<const CacheList*>(this);
        }
        return &mNotUsedCacheList;
    }
    int UsedCacheCount() const {
        if (hotfix_get_UsedCacheCount) {
            return hotfix_get_UsedCacheCount.Invoke<int>(this);
        }
        return mUsedCacheList.Count();
    }
    int NotUsedCacheCount() const {
        if (hotfix_get_NotUsedCacheCount) {
            return hotfix_get_NotUsedCacheCount.Invoke<int>(this);
        }
        return mNotUsedCacheList.Count();
    }
    int AllBunldeCnt() const {
        if (hotfix_get_AllBunldeCnt) {
            return hotfix_get_AllBunldeCnt.Invoke<int>(this);
        }
        return UsedCacheCount() + NotUsedCacheCount();
    }
    bool IsRegistered(const AssetCache* cache) const { return mCacheSet.contains(cache); }
    bool IsTempAsset(const AssetCache* cache) const { return mTempDict.contains(cache); }
    // Reserved memory in bytes, halved inside the editor.
    uint64_t GetCheckMemorySize() const;
    // Real time since start-up in seconds.
    float GetCurrentTime() const;

private:
    void OnTimerEvent(Timer& timer, float deltaTime);
    void UnLoadTempAssetInfo();
    void Register(const CachePtr& cache, CacheList& list);
    static void MoveToTail(AssetCache& cache, CacheList& list);
    CachePtr Registered(const AssetCache* cache) const;

    TAVRIX_HOOKABLE(AssetCacheManager, "NsLib.ResMgr.AssetCacheManager");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(_AddOrUpdateUsedList);
    TAVRIX_HOTFIX(CacheAddRefCount);
    TAVRIX_HOTFIX(CacheDecRefCount);
    TAVRIX_HOTFIX(_OnLoadObject);
    TAVRIX_HOTFIX(_OnCreateWorldObject);
    TAVRIX_HOTFIX(_OnDestroyWorldObject);
    TAVRIX_HOTFIX(FindOrgObjCache);
    TAVRIX_HOTFIX(GetInstWorldObjectOrgId);
    TAVRIX_HOTFIX(FindInstWorldObjectCache);
    TAVRIX_HOTFIX(_AddTempAsset);
    TAVRIX_HOTFIX(RemoveTempAsset);
    TAVRIX_HOTFIX(RemoveCache);
    TAVRIX_HOTFIX(_Unload);
    TAVRIX_HOTFIX(_RemoveOrgObj);
    TAVRIX_HOTFIX(_OnUnloadAsset);
    TAVRIX_HOTFIX(UpdateUsedList);
    TAVRIX_HOTFIX(UpdateNotUsedList);
    TAVRIX_HOTFIX(ClearAllNotUsedList);
    TAVRIX_HOTFIX(ClearAllUsedList);
    TAVRIX_HOTFIX(ClearAllLists);
    TAVRIX_HOTFIX(ClearUnUsed);
    TAVRIX_HOTFIX(_CheckAssetBundleCount);
    TAVRIX_HOTFIX(AutoUpdateClear);
    TAVRIX_HOTFIX_GET(UsedCacheList);
    TAVRIX_HOTFIX_GET(NotUsedCacheList);
    TAVRIX_HOTFIX_GET(UsedCacheCount);
    TAVRIX_HOTFIX_GET(NotUsedCacheCount);
    TAVRIX_HOTFIX_GET(AllBunldeCnt);
    TAVRIX_HOTFIX(GetCheckMemorySize);
    TAVRIX_HOTFIX(GetCurrentTime);
    TAVRIX_HOTFIX(OnTimerEvent);
    TAVRIX_HOTFIX(UnLoadTempAssetInfo);

    float m_MemClearTime = 0.0f;
    CacheList mNotUsedCacheList;
    CacheList mUsedCacheList;
    std::unordered_map<const AssetCache*, CachePtr> mCacheSet;
    std::unordered_map<int32_t, CachePtr> mObjCacheMap;
    std::unordered_map<int32_t, int32_t> mInstObjToObjMap;
    std::shared_ptr<Timer> mRunTime;
    CacheList mTempAssetList;
    std::unordered_map<const AssetCache*, CachePtr> mTempDict;
};

}  // namespace NsLib::ResMgr

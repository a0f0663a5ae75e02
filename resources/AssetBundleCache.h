#pragma once

#include <memory>

#include "foundation/ObjectPool.h"
#include "hotupdate/hook/HookSlot.h"
#include "resources/AssetCache.h"

namespace NsLib::ResMgr {

class AssetInfo;

// The cache of one bundle record: unloading it unloads the record's bundle. Pooled.
class AssetBundleCache : public AssetCache {
public:
    AssetBundleCache() {
        if (hotfix_ctor) {
            hotfix_ctor.Invoke<void>(this);
        }
    }

    static std::shared_ptr<AssetBundleCache> Create(AssetInfo* target);
    static void InPool(const std::shared_ptr<AssetBundleCache>& cache);
    static int GetPoolCount();

    // Records live as long as the loader's maps, longer than their caches.
    AssetInfo* Target() const { return mTarget; }
    bool IsloadDecDepend() const { return m_IsloadDecDepend; }
    void SetIsloadDecDepend(bool value) { m_IsloadDecDepend = value; }

    bool IsNotUsed() const override;

protected:
    void OnUnLoad() override;
    void OnUnUsed() override;
    void OnUnloadAsset(Engine::Object& object) override;

private:
    TAVRIX_HOOKABLE(AssetBundleCache, "NsLib.ResMgr.AssetBundleCache", AssetCache);
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(Create);
    TAVRIX_HOTFIX(InPool);
    TAVRIX_HOTFIX(GetPoolCount);
    TAVRIX_HOTFIX(OnUnLoad);
    TAVRIX_HOTFIX(OnUnUsed);
    TAVRIX_HOTFIX(OnUnloadAsset);
    TAVRIX_HOTFIX_GET(IsNotUsed);

    AssetInfo* mTarget = nullptr;
    bool m_IsloadDecDepend = true;

    static inline bool m_PoolUsed = true;
    static inline bool m_PoolInited = false;
    static inline Utils::ObjectPool<AssetBundleCache> m_Pool;
};

}  // namespace NsLib::ResMgr

#include "resources/AssetBundleCache.h"

#include "resources/AssetInfo.h"

namespace NsLib::ResMgr {

std::shared_ptr<AssetBundleCache> AssetBundleCache::Create(AssetInfo* target) {
    if (hotfix_Create) {
        return hotfix_Create.Invoke<std::shared_ptr<AssetBundleCache>>(target);
    }
    std::shared_ptr<AssetBundleCache> cache;
    if (m_PoolUsed) {
        if (!m_PoolInited) {
            m_PoolInited = true;
            m_Pool.Init(0, nullptr, nullptr);
        }
        cache = m_Pool.GetObject();
    } else {
        cache = std::make_shared<AssetBundleCache>();
    }
    cache->mTarget = target;
    cache->m_IsloadDecDepend = true;
    return cache;
}

void AssetBundleCache::InPool(const std::shared_ptr<AssetBundleCache>& cache) {
    if (hotfix_InPool) {
        hotfix_InPool.Invoke<void>(cache);
        return;
    }
    if (!cache) {
        return;
    }
    cache->mTarget = nullptr;
    cache->m_IsloadDecDepend = true;
    if (m_PoolUsed) {
        m_Pool.Store(cache);
    } else {
        cache->ClearLinkListNode();
    }
}

int AssetBundleCache::GetPoolCount() {
    if (hotfix_GetPoolCount) {
        return hotfix_GetPoolCount.Invoke<int>();
    }
    return m_Pool.Count();
}

bool AssetBundleCache::IsNotUsed() const {
    if (hotfix_get_IsNotUsed) {
        return hotfix_get_IsNotUsed.Invoke<bool>(this);
    }
    return RefCount() <= 0 && (!mTarget || !mTarget->IsUsing());
}

void AssetBundleCache::OnUnLoad() {
    if (hotfix_OnUnLoad) {
        hotfix_OnUnLoad.Invoke<void>(this);
        return;
    }
    if (mTarget) {
        mTarget->UnLoad(m_IsloadDecDepend);
    }
    InPool(std::static_pointer_cast<AssetBundleCache>(shared_from_this()));
}

void AssetBundleCache::OnUnUsed() {
    if (hotfix_OnUnUsed) {
        hotfix_OnUnUsed.Invoke<void>(this);
        return;
    }
    if (mTarget) {
        mTarget->UnUsed(m_IsloadDecDepend);
    }
    InPool(std::static_pointer_cast<AssetBundleCache>(shared_from_this()));
}

void AssetBundleCache::OnUnloadAsset(Engine::Object& object) {
    if (hotfix_OnUnloadAsset) {
        hotfix_OnUnloadAsset.Invoke<void>(this, object);
        return;
    }
    if (mTarget) {
        mTarget->OnUnloadAsset(object);
    }
}

}  // namespace NsLib::ResMgr

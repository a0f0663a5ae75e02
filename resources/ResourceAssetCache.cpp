/*
 * Fills, retires and recycles the cache records of built-in assets. Create takes a record from the
 * pool and sets its target, file and type. Both OnUnLoad and OnUnUsed first take the record off
 * the loader's map and then call InPool, which wipes it; the reverse order would hand the loader a
 * record with no name or type. OnUnloadAsset leaves the unloading to the cache manager.
 */
#include "resources/ResourceAssetCache.h"

#include "foundation/LogMgr.h"
#include "platform/engine/Application.h"
#include "platform/engine/WorldObject.h"
#include "resources/AssetCacheManager.h"
#include "resources/ResourceMgr.h"
#include "resources/ResourcesLoader.h"

namespace NsLib::ResMgr {

std::shared_ptr<ResourceAssetCache> ResourceAssetCache::Create(std::shared_ptr<Engine::Object> target,
                                                               std::string fileName,
                                                               std::type_index targetType) {
    std::shared_ptr<ResourceAssetCache> cache;
    if (m_PoolUsed) {
        // Pool setup waits for the first Create.
        if (!m_PoolInited) {
            m_PoolInited = true;
            m_Pool.Init(0, nullptr, nullptr);
        }
        cache = m_Pool.GetObject();
    } else {
        cache = std::make_shared<ResourceAssetCache>();
    }
    cache->mTarget = std::move(target);
    cache->mFileName = std::move(fileName);
    cache->mTargetType = targetType;
    // Reads mTargetType, so it must follow that assignment; a recycled record would otherwise keep
    // the false left by Forget.
    cache->CheckWorldObject();
    return cache;
}

void ResourceAssetCache::InPool(const std::shared_ptr<ResourceAssetCache>& cache) {
    if (hotfix_InPool) {
        hotfix_InPool.Invoke<void>(cache);
        return;
    }
    if (!cache) {
        return;
    }
    cache->Forget();
    if (m_PoolUsed) {
        m_Pool.Store(cache);
    } else {
        cache->ClearLinkListNode();
    }
}

void ResourceAssetCache::CheckWorldObject() {
    if (hotfix_CheckWorldObject) {
        hotfix_CheckWorldObject.Invoke<void>(this);
        return;
    }
    mIsWorldObject = mTargetType == std::type_index(typeid(Engine::WorldObject));
}

void ResourceAssetCache::LeaveLoaderMap() const {
    if (auto* loader = dynamic_cast<ResourcesLoader*>(ResourceMgr::Instance().ResLoader())) {
        loader->OnCacheDestroy(*this);
    }
}

void ResourceAssetCache::Forget() {
    // Gives up the strong hold, which lets the sweep of unused assets free the target if nobody
    // else holds it.
    mTarget.reset();
    mTargetType.reset();
    mIsWorldObject = false;
    mFileName.clear();
}

void ResourceAssetCache::OnUnLoad() {
    if (hotfix_OnUnLoad) {
        hotfix_OnUnLoad.Invoke<void>(this);
        return;
    }
    const Engine::Application* application = Engine::Application::Current();
    if (mIsWorldObject && application &&
        (application->Platform() == Engine::RuntimePlatform::WindowsEditor ||
         application->Platform() == Engine::RuntimePlatform::MacEditor)) {
        // Only a warning: the record is still retired below.
        LogMgr::Instance().LogWarning(
            "ResourceAssetCache OnUnLoad: WorldObject is not UnLoad in EditorMode!");
    }
    LeaveLoaderMap();
    // The engine frees the target with its sweep of unused assets once nothing holds it.
    InPool(std::static_pointer_cast<ResourceAssetCache>(shared_from_this()));
}

void ResourceAssetCache::OnUnUsed() {
    if (hotfix_OnUnUsed) {
        hotfix_OnUnUsed.Invoke<void>(this);
        return;
    }
    LeaveLoaderMap();
    InPool(std::static_pointer_cast<ResourceAssetCache>(shared_from_this()));
}

void ResourceAssetCache::OnUnloadAsset(Engine::Object& object) {
    if (hotfix_OnUnloadAsset) {
        hotfix_OnUnloadAsset.Invoke<void>(this, object);
        return;
    }
    if (mIsWorldObject) {
        return;
    }
    // Holds this record alive while the manager drops its entries for it.
    const auto self = std::static_pointer_cast<ResourceAssetCache>(shared_from_this());
    AssetCacheManager& manager = AssetCacheManager::Instance();
    manager._RemoveOrgObj(&object, true);
    // The object may be another one than the target, in which case the record goes only when it is
    // no longer used; for the target itself that is not asked.
    if (&object != mTarget.get()) {
        if (!IsNotUsed()) {
            return;
        }
        manager._RemoveOrgObj(mTarget.get(), true);
    }
    manager._Unload(self, true);
}

}  // namespace NsLib::ResMgr

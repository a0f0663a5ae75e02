/*
 * Declares a record that ties one built-in asset to its file name and requested type. Create and
 * InPool bracket its use: between them the record holds the asset strongly, and InPool empties it
 * for the next Create. The protected overrides carry out its release.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "foundation/ObjectPool.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Object.h"
#include "resources/AssetCache.h"

namespace NsLib::ResMgr {

// The cache of one object loaded from the built-in store. Pooled.
class ResourceAssetCache : public AssetCache {
public:
    ResourceAssetCache() {
        if (hotfix_ctor) {
            hotfix_ctor.Invoke<void>(this);
        }
    }

    static std::shared_ptr<ResourceAssetCache> Create(std::shared_ptr<Engine::Object> target,
                                                      std::string fileName, std::type_index targetType);
    static void InPool(const std::shared_ptr<ResourceAssetCache>& cache);
    static int GetPoolCount() {
        if (hotfix_GetPoolCount) {
            return hotfix_GetPoolCount.Invoke<int>();
        }
        return m_Pool.Count();
    }

    const std::shared_ptr<Engine::Object>& Target() const { return mTarget; }
    const std::optional<std::type_index>& TargetType() const { return mTargetType; }
    bool IsWorldObject() const { return mIsWorldObject; }
    const std::string& FileName() const { return mFileName; }

protected:
    void OnUnLoad() override;
    void OnUnUsed() override;
    void OnUnloadAsset(Engine::Object& object) override;

private:
    void CheckWorldObject();
    // Drops this cache's entry from the built-in loader's map.
    void LeaveLoaderMap() const;
    // Resets the fields that Create fills. InPool calls it before storing the record, so that a
    // pooled one keeps no asset alive.
    void Forget();

    TAVRIX_HOOKABLE(ResourceAssetCache, "NsLib.ResMgr.ResourceAssetCache", AssetCache);
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(InPool);
    TAVRIX_HOTFIX(GetPoolCount);
    TAVRIX_HOTFIX(CheckWorldObject);
    TAVRIX_HOTFIX(OnUnLoad);
    TAVRIX_HOTFIX(OnUnUsed);
    TAVRIX_HOTFIX(OnUnloadAsset);

    // Held strongly: while a cache holds its target the engine's unused-asset sweep keeps it.
    std::shared_ptr<Engine::Object> mTarget;
    // Empty while the record lies in the pool, as type_index has no empty value of its own.
    std::optional<std::type_index> mTargetType;
    // Derived from mTargetType by CheckWorldObject; OnUnloadAsset does nothing for such records.
    bool mIsWorldObject = false;
    std::string mFileName;

    static inline bool m_PoolUsed = true;
    static inline bool m_PoolInited = false;
    static inline Utils::ObjectPool<ResourceAssetCache> m_Pool;
};

}  // namespace NsLib::ResMgr

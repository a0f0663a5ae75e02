#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "foundation/StructComparser.h"
#include "hotupdate/hook/HookSlot.h"
#include "resources/IResourceLoader.h"
#include "resources/ResourceAssetCache.h"

namespace NsLib::ResMgr {

// The loader of the assets built into the package (the engine's built-in store). It cuts a
// relative file name down to the store path and remembers, per (file name, type), which cache holds
// the object loaded for it. Main thread only.
class ResourcesLoader final : public IResourceLoader {
public:
    struct CacheKey {
        std::string fileName;  // as the caller gave it, prefix and extension included
        std::type_index resType = typeid(void);

        bool Equals(const CacheKey& other) const {
            return resType == other.resType && fileName == other.fileName;
        }
        int GetHashCode() const;
    };

    static inline const std::string cResourcesStartPath = "resources/";

    ResourcesLoader();

    // True for a built-in resource name, which is then replaced by its store path.
    static bool IsResLoaderFileName(std::string& fileName);

    std::shared_ptr<ResourceAssetCache> FindCache(const std::string& fileName, std::type_index type) const;
    // The remembered object when it is alive and a T.
    template <class T>
    std::shared_ptr<T> FindCache(const std::string& fileName) const {
        const auto cache = FindCache(fileName, typeid(T));
        auto object = cache ? std::dynamic_pointer_cast<T>(cache->Target()) : nullptr;
        return object && !object->IsDestroyed() ? object : nullptr;
    }
    // Applies the reference rules of the cache type; the cache that now holds the object, or null.
    std::shared_ptr<AssetCache> AddRefCache(const std::string& fileName,
                                            const std::shared_ptr<Engine::Object>& object,
                                            ResourceCacheType cacheType, std::type_index type);
    void AddRefSprites(const std::shared_ptr<AssetCache>& cache, const Sprites& sprites,
                       ResourceCacheType cacheType);
    void AddCacheMap(const std::shared_ptr<AssetCache>& cache);
    void OnCacheDestroy(const ResourceAssetCache& cache);
    void AutoUpdateClear() {
        if (hotfix_AutoUpdateClear) {
            hotfix_AutoUpdateClear.Invoke<void>(this);
            return;
        }
        m_CacheMap.clear();
    }
    int CacheMapCount() const { return static_cast<int>(m_CacheMap.size()); }

    bool OnSceneLoad(const std::string& sceneName) override;
    bool OnSceneLoadAsync(const std::string& sceneName, const OnSceneEnd& onEnd, int32_t priority) override;
    bool OnSceneClose(const std::string& sceneName) override;
    std::shared_ptr<Engine::Font> LoadFont(const std::string& fileName, ResourceCacheType cacheType) override;
    bool LoadFontAsync(const std::string& fileName, ResourceCacheType cacheType, const OnProgress& onProcess,
                       int32_t priority) override;
    std::shared_ptr<Engine::WorldObject> LoadPrefab(const std::string& fileName,
                                                    ResourceCacheType cacheType) override;
    bool LoadPrefabAsync(const std::string& fileName, ResourceCacheType cacheType,
                         const OnProgress& onProcess, int32_t priority) override;
    std::shared_ptr<Engine::Material> LoadMaterial(const std::string& fileName,
                                                   ResourceCacheType cacheType) override;
    bool LoadMaterialAsync(const std::string& fileName, ResourceCacheType cacheType,
                           const OnProgress& onProcess, int32_t priority) override;
    std::shared_ptr<Engine::Texture> LoadTexture(const std::string& fileName,
                                                 ResourceCacheType cacheType) override;
    bool LoadTextureAsync(const std::string& fileName, ResourceCacheType cacheType,
                          const OnProgress& onProcess, int32_t priority) override;
    std::shared_ptr<Engine::AudioClip> LoadAudioClip(const std::string& fileName,
                                                     ResourceCacheType cacheType) override;
    bool LoadAudioClipAsync(const std::string& fileName, ResourceCacheType cacheType,
                            const OnProgress& onProcess, int32_t priority) override;
    std::optional<std::string> LoadText(const std::string& fileName, ResourceCacheType cacheType) override;
    std::optional<Bytes> LoadBytes(const std::string& fileName, ResourceCacheType cacheType) override;
    bool LoadTextAsync(const std::string& fileName, ResourceCacheType cacheType, const OnProgress& onProcess,
                       int32_t priority) override;
    std::shared_ptr<Engine::RuntimeAnimatorController> LoadAniController(
        const std::string& fileName, ResourceCacheType cacheType) override;
    bool LoadAniControllerAsync(const std::string& fileName, ResourceCacheType cacheType,
                                const OnProgress& onProcess, int32_t priority) override;
    std::shared_ptr<Engine::AnimationClip> LoadAnimationClip(const std::string& fileName,
                                                             ResourceCacheType cacheType) override;
    bool LoadAnimationClipAsync(const std::string& fileName, ResourceCacheType cacheType,
                                const OnProgress& onProcess, int32_t priority) override;
    std::shared_ptr<Engine::Shader> LoadShader(const std::string& fileName,
                                               ResourceCacheType cacheType) override;
    bool LoadShaderAsync(const std::string& fileName, ResourceCacheType cacheType,
                         const OnProgress& onProcess, int32_t priority) override;
    std::optional<Sprites> LoadSprites(const std::string& fileName) override;
    bool LoadSpritesAsync(const std::string& fileName, const OnSpritesProgress& onProcess,
                          int32_t priority) override;
    std::shared_ptr<Engine::DataAsset> LoadDataAsset(const std::string& fileName,
                                                     ResourceCacheType cacheType) override;
    bool LoadDataAssetAsync(const std::string& fileName, ResourceCacheType cacheType,
                            const OnProgress& onProcess, int32_t priority) override;
    std::shared_ptr<Engine::SpriteAtlas> LoadSpriteAtlas(const std::string& fileName,
                                                         ResourceCacheType cacheType) override;
    std::shared_ptr<Engine::ShaderVariantCollection> LoadShaderVarCollection(
        const std::string& fileName, ResourceCacheType cacheType) override;
    bool LoadShaderVarCollectionAsync(const std::string& fileName, ResourceCacheType cacheType,
                                      const OnProgress& onProcess, int32_t priority) override;
    std::shared_ptr<AssetCache> CreateCache(const std::shared_ptr<Engine::Object>& object,
                                            const std::string& fileName, std::type_index type) override;

private:
    using Comparer = Utils::StructComparser<CacheKey>;

    template <class T>
    std::shared_ptr<T> LoadObject(const std::string& fileName, ResourceCacheType cacheType);
    template <class T>
    bool LoadObjectAsync(const std::string& fileName, ResourceCacheType cacheType,
                         const OnProgress& onProcess, int32_t priority);
    // Registers the sprites of a texture that has a built-in cache; nothing when there are none.
    std::optional<Sprites> RegisterSprites(const std::string& fileName,
                                           const std::shared_ptr<AssetCache>& cache);

    TAVRIX_HOOKABLE(ResourcesLoader, "NsLib.ResMgr.ResourcesLoader", IResourceLoader);
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(IsResLoaderFileName);
    TAVRIX_HOTFIX(AddRefSprites);
    TAVRIX_HOTFIX(AddCacheMap);
    TAVRIX_HOTFIX(OnCacheDestroy);
    TAVRIX_HOTFIX(AutoUpdateClear);
    TAVRIX_HOTFIX(OnSceneLoad);
    TAVRIX_HOTFIX(OnSceneLoadAsync);
    TAVRIX_HOTFIX(OnSceneClose);
    TAVRIX_HOTFIX(LoadFont);
    TAVRIX_HOTFIX(LoadFontAsync);
    TAVRIX_HOTFIX(LoadPrefab);
    TAVRIX_HOTFIX(LoadPrefabAsync);
    TAVRIX_HOTFIX(LoadMaterial);
    TAVRIX_HOTFIX(LoadMaterialAsync);
    TAVRIX_HOTFIX(LoadTexture);
    TAVRIX_HOTFIX(LoadTextureAsync);
    TAVRIX_HOTFIX(LoadAudioClip);
    TAVRIX_HOTFIX(LoadAudioClipAsync);
    TAVRIX_HOTFIX(LoadTextAsync);
    TAVRIX_HOTFIX(LoadAniController);
    TAVRIX_HOTFIX(LoadAniControllerAsync);
    TAVRIX_HOTFIX(LoadAnimationClip);
    TAVRIX_HOTFIX(LoadAnimationClipAsync);
    TAVRIX_HOTFIX(LoadShader);
    TAVRIX_HOTFIX(LoadShaderAsync);
    TAVRIX_HOTFIX(LoadDataAsset);
    TAVRIX_HOTFIX(LoadDataAssetAsync);
    TAVRIX_HOTFIX(LoadSpriteAtlas);
    TAVRIX_HOTFIX(LoadShaderVarCollection);
    TAVRIX_HOTFIX(LoadShaderVarCollectionAsync);

    std::unordered_map<CacheKey, std::shared_ptr<ResourceAssetCache>, Comparer, Comparer> m_CacheMap;
};

}  // namespace NsLib::ResMgr

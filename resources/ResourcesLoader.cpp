#include "resources/ResourcesLoader.h"

#include <algorithm>
#include <cctype>

#include "foundation/LogMgr.h"
#include "platform/engine/Log.h"
#include "platform/engine/ResourceRequest.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TextAsset.h"
#include "resources/AssetCacheManager.h"
#include "resources/AsyncOperationMgr.h"
#include "resources/FilePathMgr.h"
#include "resources/ResourceMgr.h"

namespace NsLib::ResMgr {
namespace {

size_t FindIgnoreCase(std::string_view text, std::string_view part) {
    const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return found == text.end() ? std::string_view::npos : static_cast<size_t>(found - text.begin());
}

}  // namespace

int ResourcesLoader::CacheKey::GetHashCode() const {
    std::int32_t hash = Utils::FilePathMgr::InitHashValue();
    Utils::FilePathMgr::HashCode(hash, std::string_view(fileName));
    Utils::FilePathMgr::HashCode(hash, resType);
    return hash;
}

ResourcesLoader::ResourcesLoader() : m_CacheMap(0, Comparer::Default(), Comparer::Default()) {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

bool ResourcesLoader::IsResLoaderFileName(std::string& fileName) {
    if (hotfix_IsResLoaderFileName) {
        return hotfix_IsResLoaderFileName.Invoke<bool>(IL::Ref(fileName));
    }
    if (fileName.empty()) {
        return false;
    }
    const size_t prefix = FindIgnoreCase(fileName, cResourcesStartPath);
    if (prefix == std::string::npos) {
        return false;
    }
    const size_t start = prefix + cResourcesStartPath.size();
    // Only a "." after the prefix ends the path: one inside an outer folder name is not an extension.
    const size_t dot = fileName.rfind('.');
    if (dot != std::string::npos && dot >= start) {
        fileName = fileName.substr(start, dot - start);
    } else if (dot != std::string::npos) {
        fileName = fileName.substr(start);
    }
    return true;
}

std::shared_ptr<ResourceAssetCache> ResourcesLoader::FindCache(const std::string& fileName,
                                                               std::type_index type) const {
    const auto found = m_CacheMap.find(CacheKey{fileName, type});
    return found == m_CacheMap.end() ? nullptr : found->second;
}

std::shared_ptr<AssetCache> ResourcesLoader::AddRefCache(const std::string& fileName,
                                                         const std::shared_ptr<Engine::Object>& object,
                                                         ResourceCacheType cacheType, std::type_index type) {
    if (!object || object->IsDestroyed()) {
        return nullptr;
    }
    AssetCacheManager& manager = AssetCacheManager::Instance();
    std::shared_ptr<AssetCache> cache = manager.FindOrgObjCache(object.get());
    if (cacheType == ResourceCacheType::rctNone) {
        if (cache) {
            return cache;
        }
        cache = ResourceMgr::Instance().ResLoader()->CreateCache(object, fileName, type);
        manager._AddTempAsset(cache);
        return cache;
    }
    if (!cache) {
        cache = ResourceMgr::Instance().ResLoader()->CreateCache(object, fileName, type);
        if (!cache) {
            return nullptr;
        }
    }
    if (cacheType == ResourceCacheType::rctRefAdd) {
        manager._AddOrUpdateUsedList(cache, 1);
    }
    manager._OnLoadObject(object.get(), cache);
    return cache;
}

void ResourcesLoader::AddRefSprites(const std::shared_ptr<AssetCache>& cache, const Sprites& sprites,
                                    ResourceCacheType cacheType) {
    if (hotfix_AddRefSprites) {
        hotfix_AddRefSprites.Invoke<void>(this, cache, sprites, cacheType);
        return;
    }
    if (!cache || sprites.empty() || cacheType == ResourceCacheType::rctNone) {
        return;
    }
    AssetCacheManager& manager = AssetCacheManager::Instance();
    if (cacheType == ResourceCacheType::rctRefAdd) {
        manager._AddOrUpdateUsedList(cache, static_cast<int32_t>(sprites.size()));
    }
    for (const auto& sprite : sprites) {
        manager._OnLoadObject(sprite.get(), cache);
    }
}

void ResourcesLoader::AddCacheMap(const std::shared_ptr<AssetCache>& cache) {
    if (hotfix_AddCacheMap) {
        hotfix_AddCacheMap.Invoke<void>(this, cache);
        return;
    }
    const auto resource = std::dynamic_pointer_cast<ResourceAssetCache>(cache);
    if (!resource || !resource->Target() || resource->Target()->IsDestroyed() || !resource->TargetType() ||
        resource->FileName().empty()) {
        return;
    }
    const auto [entry, added] =
        m_CacheMap.try_emplace(CacheKey{resource->FileName(), *resource->TargetType()}, resource);
    if (!added && entry->second != resource) {
        entry->second = resource;
        Engine::Debug::LogError("[AddCacheMap] CacheMap " + resource->FileName() + " exists!");
    }
}

void ResourcesLoader::OnCacheDestroy(const ResourceAssetCache& cache) {
    if (hotfix_OnCacheDestroy) {
        hotfix_OnCacheDestroy.Invoke<void>(this, cache);
        return;
    }
    if (!cache.TargetType() || cache.FileName().empty()) {
        return;
    }
    m_CacheMap.erase(CacheKey{cache.FileName(), *cache.TargetType()});
}

std::shared_ptr<AssetCache> ResourcesLoader::CreateCache(const std::shared_ptr<Engine::Object>& object,
                                                         const std::string& fileName, std::type_index type) {
    return object ? ResourceAssetCache::Create(object, fileName, type) : nullptr;
}

template <class T>
std::shared_ptr<T> ResourcesLoader::LoadObject(const std::string& fileName, ResourceCacheType cacheType) {
    if (fileName.empty()) {
        return nullptr;
    }
    std::shared_ptr<T> object = FindCache<T>(fileName);
    const bool fresh = !object;
    if (fresh) {
        std::string path = fileName;
        if (!IsResLoaderFileName(path)) {
            return nullptr;
        }
        object = Engine::Resources::Load<T>(path);
    }
    const auto cache = AddRefCache(fileName, object, cacheType, typeid(T));
    if (fresh && cache) {
        AddCacheMap(cache);
    }
    return object;
}

template <class T>
bool ResourcesLoader::LoadObjectAsync(const std::string& fileName, ResourceCacheType cacheType,
                                      const OnProgress& onProcess, int32_t priority) {
    if (fileName.empty()) {
        return false;
    }
    const auto report = [onProcess](float progress, bool done,
                                    const std::shared_ptr<Engine::Object>& object) {
        if (onProcess) {
            onProcess(progress, done, object);
        }
    };
    if (const auto cached = FindCache<T>(fileName);
        cached && AddRefCache(fileName, cached, cacheType, typeid(T))) {
        report(1.0f, true, cached);
        return true;
    }
    std::string path = fileName;
    if (!IsResLoaderFileName(path)) {
        return false;
    }
    const auto request = Engine::Resources::LoadAsync(path, typeid(T));
    if (!request) {
        return false;
    }
    // Returns whether the finished request produced an object.
    const auto complete = [this, fileName, path, cacheType, report](
                              const std::shared_ptr<Engine::ResourceRequest>& req, bool done) {
        if (!done) {
            report(req->Progress(), false, nullptr);
            return false;
        }
        const std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(req->Asset());
        // An object destroyed while the request ran counts as absent.
        if (!object || object->IsDestroyed()) {
            LogMgr::Instance().LogError("LoadObjectAsync: (" + path + ") error!");
            return false;
        }
        if (const auto cache = AddRefCache(fileName, object, cacheType, typeid(T))) {
            AddCacheMap(cache);
        }
        report(req->Progress(), true, object);
        return true;
    };
    if (request->IsDone()) {
        return complete(request, true);
    }
    request->SetPriority(priority);
    return AsyncOperationMgr::Instance().AddAsyncOperation<Engine::ResourceRequest, int>(
               request, [complete](const std::shared_ptr<Engine::ResourceRequest>& req, bool done) {
                   complete(req, done);
               }) != nullptr;
}

bool ResourcesLoader::OnSceneLoad(const std::string& sceneName) {
    if (hotfix_OnSceneLoad) {
        return hotfix_OnSceneLoad.Invoke<bool>(this, sceneName);
    }
    return true;
}

bool ResourcesLoader::OnSceneLoadAsync(const std::string& sceneName, const OnSceneEnd& onEnd,
                                       int32_t priority) {
    if (hotfix_OnSceneLoadAsync) {
        return hotfix_OnSceneLoadAsync.Invoke<bool>(this, sceneName, onEnd, priority);
    }
    if (onEnd) {
        onEnd();
    }
    return true;
}

bool ResourcesLoader::OnSceneClose(const std::string& sceneName) {
    if (hotfix_OnSceneClose) {
        return hotfix_OnSceneClose.Invoke<bool>(this, sceneName);
    }
    return !sceneName.empty();
}

std::shared_ptr<Engine::Font> ResourcesLoader::LoadFont(const std::string& fileName,
                                                        ResourceCacheType cacheType) {
    if (hotfix_LoadFont) {
        return hotfix_LoadFont.Invoke<std::shared_ptr<Engine::Font>>(this, fileName, cacheType);
    }
    return LoadObject<Engine::Font>(fileName, cacheType);
}

bool ResourcesLoader::LoadFontAsync(const std::string& fileName, ResourceCacheType cacheType,
                                    const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadFontAsync) {
        return hotfix_LoadFontAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return LoadObjectAsync<Engine::Font>(fileName, cacheType, onProcess, priority);
}

std::shared_ptr<Engine::WorldObject> ResourcesLoader::LoadPrefab(const std::string& fileName,
                                                                 ResourceCacheType cacheType) {
    if (hotfix_LoadPrefab) {
        return hotfix_LoadPrefab.Invoke<std::shared_ptr<Engine::WorldObject>>(this, fileName, cacheType);
    }
    return LoadObject<Engine::WorldObject>(fileName, cacheType);
}

bool ResourcesLoader::LoadPrefabAsync(const std::string& fileName, ResourceCacheType cacheType,
                                      const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadPrefabAsync) {
        return hotfix_LoadPrefabAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return LoadObjectAsync<Engine::WorldObject>(fileName, cacheType, onProcess, priority);
}

std::shared_ptr<Engine::Material> ResourcesLoader::LoadMaterial(const std::string& fileName,
                                                                ResourceCacheType cacheType) {
    if (hotfix_LoadMaterial) {
        return hotfix_LoadMaterial.Invoke<std::shared_ptr<Engine::Material>>(this, fileName, cacheType);
    }
    return LoadObject<Engine::Material>(fileName, cacheType);
}

bool ResourcesLoader::LoadMaterialAsync(const std::string& fileName, ResourceCacheType cacheType,
                                        const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadMaterialAsync) {
        return hotfix_LoadMaterialAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return LoadObjectAsync<Engine::Material>(fileName, cacheType, onProcess, priority);
}

std::shared_ptr<Engine::Texture> ResourcesLoader::LoadTexture(const std::string& fileName,
                                                              ResourceCacheType cacheType) {
    if (hotfix_LoadTexture) {
        return hotfix_LoadTexture.Invoke<std::shared_ptr<Engine::Texture>>(this, fileName, cacheType);
    }
    return LoadObject<Engine::Texture>(fileName, cacheType);
}

bool ResourcesLoader::LoadTextureAsync(const std::string& fileName, ResourceCacheType cacheType,
                                       const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadTextureAsync) {
        return hotfix_LoadTextureAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return LoadObjectAsync<Engine::Texture>(fileName, cacheType, onProcess, priority);
}

std::shared_ptr<Engine::AudioClip> ResourcesLoader::LoadAudioClip(const std::string& fileName,
                                                                  ResourceCacheType cacheType) {
    if (hotfix_LoadAudioClip) {
        return hotfix_LoadAudioClip.Invoke<std::shared_ptr<Engine::AudioClip>>(this, fileName, cacheType);
    }
    return LoadObject<Engine::AudioClip>(fileName, cacheType);
}

bool ResourcesLoader::LoadAudioClipAsync(const std::string& fileName, ResourceCacheType cacheType,
                                         const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadAudioClipAsync) {
        return hotfix_LoadAudioClipAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return LoadObjectAsync<Engine::AudioClip>(fileName, cacheType, onProcess, priority);
}

std::optional<std::string> ResourcesLoader::LoadText(const std::string& fileName,
                                                     ResourceCacheType cacheType) {
    const auto asset = LoadObject<Engine::TextAsset>(fileName, cacheType);
    return asset ? std::optional<std::string>(std::in_place, asset->Text()) : std::nullopt;
}

std::optional<IResourceLoader::Bytes> ResourcesLoader::LoadBytes(const std::string& fileName,
                                                                 ResourceCacheType cacheType) {
    const auto asset = LoadObject<Engine::TextAsset>(fileName, cacheType);
    if (!asset) {
        return std::nullopt;
    }
    const auto bytes = asset->Bytes();
    return Bytes(bytes.begin(), bytes.end());
}

bool ResourcesLoader::LoadTextAsync(const std::string& fileName, ResourceCacheType cacheType,
                                    const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadTextAsync) {
        return hotfix_LoadTextAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return LoadObjectAsync<Engine::TextAsset>(fileName, cacheType, onProcess, priority);
}

std::shared_ptr<Engine::RuntimeAnimatorController> ResourcesLoader::LoadAniController(
    const std::string& fileName, ResourceCacheType cacheType) {
    if (hotfix_LoadAniController) {
        return hotfix_LoadAniController.Invoke<std::shared_ptr<Engine::RuntimeAnimatorController>>(
            this, fileName, cacheType);
    }
    return LoadObject<Engine::RuntimeAnimatorController>(fileName, cacheType);
}

bool ResourcesLoader::LoadAniControllerAsync(const std::string& fileName, ResourceCacheType cacheType,
                                             const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadAniControllerAsync) {
        return hotfix_LoadAniControllerAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return LoadObjectAsync<Engine::RuntimeAnimatorController>(fileName, cacheType, onProcess, priority);
}

std::shared_ptr<Engine::AnimationClip> ResourcesLoader::LoadAnimationClip(const std::string& fileName,
                                                                          ResourceCacheType cacheType) {
    if (hotfix_LoadAnimationClip) {
        return hotfix_LoadAnimationClip.Invoke<std::shared_ptr<Engine::AnimationClip>>(this, fileName,
                                                                                       cacheType);
    }
    return LoadObject<Engine::AnimationClip>(fileName, cacheType);
}

bool ResourcesLoader::LoadAnimationClipAsync(const std::string& fileName, ResourceCacheType cacheType,
                                             const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadAnimationClipAsync) {
        return hotfix_LoadAnimationClipAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return LoadObjectAsync<Engine::AnimationClip>(fileName, cacheType, onProcess, priority);
}

std::shared_ptr<Engine::Shader> ResourcesLoader::LoadShader(const std::string& fileName,
                                                            ResourceCacheType cacheType) {
    if (hotfix_LoadShader) {
        return hotfix_LoadShader.Invoke<std::shared_ptr<Engine::Shader>>(this, fileName, cacheType);
    }
    return LoadObject<Engine::Shader>(fileName, cacheType);
}

bool ResourcesLoader::LoadShaderAsync(const std::string& fileName, ResourceCacheType cacheType,
                                      const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadShaderAsync) {
        return hotfix_LoadShaderAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return LoadObjectAsync<Engine::Shader>(fileName, cacheType, onProcess, priority);
}

std::optional<IResourceLoader::Sprites> ResourcesLoader::RegisterSprites(
    const std::string& fileName, const std::shared_ptr<AssetCache>& cache) {
    std::string path = fileName;
    if (!std::dynamic_pointer_cast<ResourceAssetCache>(cache) || !IsResLoaderFileName(path)) {
        return std::nullopt;
    }
    Sprites sprites = Engine::Resources::LoadAllSprites(path);
    if (sprites.empty()) {
        return std::nullopt;
    }
    AddRefSprites(cache, sprites, ResourceCacheType::rctRefAdd);
    return sprites;
}

std::optional<IResourceLoader::Sprites> ResourcesLoader::LoadSprites(const std::string& fileName) {
    if (fileName.empty()) {
        return std::nullopt;
    }
    const auto texture = LoadObject<Engine::Texture>(fileName, ResourceCacheType::rctTemp);
    if (!texture) {
        return std::nullopt;
    }
    return RegisterSprites(fileName, AssetCacheManager::Instance().FindOrgObjCache(texture.get()));
}

bool ResourcesLoader::LoadSpritesAsync(const std::string& fileName, const OnSpritesProgress& onProcess,
                                       int32_t priority) {
    const auto report = [onProcess](float progress, bool done, const std::optional<Sprites>& sprites) {
        if (onProcess) {
            onProcess(progress, done, sprites);
        }
    };
    return LoadObjectAsync<Engine::Texture>(
        fileName, ResourceCacheType::rctRefAdd,
        [this, fileName, report](float progress, bool done, const std::shared_ptr<Engine::Object>& object) {
            if (!done) {
                report(progress, false, std::nullopt);
                return;
            }
            const auto cache = object ? AssetCacheManager::Instance().FindOrgObjCache(object.get()) : nullptr;
            if (!cache) {
                report(progress, true, std::nullopt);
                return;
            }
            // The sprites hold the texture from here on, not the load itself.
            ResourceMgr::Instance().DestroyObject(object, false);
            report(progress, true, RegisterSprites(fileName, cache));
        },
        priority);
}

std::shared_ptr<Engine::DataAsset> ResourcesLoader::LoadDataAsset(const std::string& fileName,
                                                                  ResourceCacheType cacheType) {
    if (hotfix_LoadDataAsset) {
        return hotfix_LoadDataAsset.Invoke<std::shared_ptr<Engine::DataAsset>>(this, fileName, cacheType);
    }
    return LoadObject<Engine::DataAsset>(fileName, cacheType);
}

bool ResourcesLoader::LoadDataAssetAsync(const std::string& fileName, ResourceCacheType cacheType,
                                         const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadDataAssetAsync) {
        return hotfix_LoadDataAssetAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return LoadObjectAsync<Engine::DataAsset>(fileName, cacheType, onProcess, priority);
}

std::shared_ptr<Engine::SpriteAtlas> ResourcesLoader::LoadSpriteAtlas(const std::string& fileName,
                                                                      ResourceCacheType cacheType) {
    if (hotfix_LoadSpriteAtlas) {
        return hotfix_LoadSpriteAtlas.Invoke<std::shared_ptr<Engine::SpriteAtlas>>(this, fileName, cacheType);
    }
    return LoadObject<Engine::SpriteAtlas>(fileName, cacheType);
}

std::shared_ptr<Engine::ShaderVariantCollection> ResourcesLoader::LoadShaderVarCollection(
    const std::string& fileName, ResourceCacheType cacheType) {
    if (hotfix_LoadShaderVarCollection) {
        return hotfix_LoadShaderVarCollection.Invoke<std::shared_ptr<Engine::ShaderVariantCollection>>(
            this, fileName, cacheType);
    }
    return LoadObject<Engine::ShaderVariantCollection>(fileName, cacheType);
}

bool ResourcesLoader::LoadShaderVarCollectionAsync(const std::string& fileName, ResourceCacheType cacheType,
                                                   const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadShaderVarCollectionAsync) {
        return hotfix_LoadShaderVarCollectionAsync.Invoke<bool>(this, fileName, cacheType, onProcess,
                                                                priority);
    }
    return LoadObjectAsync<Engine::ShaderVariantCollection>(fileName, cacheType, onProcess, priority);
}

}  // namespace NsLib::ResMgr

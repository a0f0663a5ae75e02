/*
 * Loads assets and scenes, makes counted instances of templates and gives references back. A load
 * asks the bundle loader first and falls back to the built-in one. Counted instances pass through
 * CreateWorldObject, which records them against their template in AssetCacheManager, and an
 * optional watcher component reports their destruction through OnDestroyInstObject. DestroyObject
 * and the ABUnload methods lead the other way, from an object to its cache and, for bundles, on to
 * the caches it depends on. Where a method opens with a test of a hotfix_ slot, a bound slot
 * replaces the whole body.
 */
#include "resources/ResourceMgr.h"

#include "foundation/LogMgr.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Shader.h"
#include "platform/engine/Transform.h"
#include "resources/AssetBundleCache.h"
#include "resources/AssetCacheManager.h"
#include "resources/AssetLoader.h"
#include "resources/AsyncOperationMgr.h"
#include "resources/PrefabCarrier.h"
#include "resources/ResInstDelayDestroy.h"
#include "resources/ResInstDestroy.h"

namespace NsLib::ResMgr {
namespace {

// A pointer that is set but whose object the engine has destroyed counts as no answer, so the
// built-in loader is still asked.
template <class T>
bool Found(const std::shared_ptr<T>& object) {
    return object && !object->IsDestroyed();
}
// Presence decides, not content: an optional holding an empty text is an answer and stops the
// search.
template <class T>
bool Found(const std::optional<T>& value) {
    return value.has_value();
}
// For async loads: true means the loader has taken the request, so the other loader must not start
// it again.
bool Found(bool accepted) {
    return accepted;
}

// The bundle loader's answer when it has one, else the built-in loader's.
template <class Op, class... Args>
auto Ask(IResourceLoader* bundles, IResourceLoader& builtin, Op op, const Args&... args) {
    if (bundles) {
        auto result = (bundles->*op)(args...);
        if (Found(result)) {
            return result;
        }
    }
    return (builtin.*op)(args...);
}

// Play is taken to mean that an Application exists. DestroyObject relies on this to choose between
// immediate and deferred destruction.
bool IsPlaying() {
    return Engine::Application::Current() != nullptr;
}

}  // namespace

// The kind is registered here so that a data asset naming "Common.PrefabCarrier" can be built as
// that class once loading starts. The slot runs after the native setup and adds to it, unlike the
// method slots.
ResourceMgr::ResourceMgr()
    : mResLoader(std::make_unique<ResourcesLoader>()),
      mAssetLoader(std::make_unique<NsLib::ResMgr::AssetLoader>()) {
    Engine::DataAsset::RegisterKind<Common::PrefabCarrier>("Common.PrefabCarrier");
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

// The pattern of the synchronous loads: both loaders get the same cacheType, and with rctRefAdd
// the caller owes one DestroyObject for a non-null result.
std::shared_ptr<Engine::WorldObject> ResourceMgr::LoadPrefab(const std::string& fileName,
                                                             ResourceCacheType cacheType) {
    if (hotfix_LoadPrefab) {
        return hotfix_LoadPrefab.Invoke<std::shared_ptr<Engine::WorldObject>>(this, fileName, cacheType);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadPrefab, fileName, cacheType);
}

// The loaders take cacheType before onProcess, the reverse of this signature, so the order in the
// Ask call matters. False means that neither loader took the request.
bool ResourceMgr::LoadPrefabAsync(const std::string& fileName, const OnProgress& onProcess,
                                  ResourceCacheType cacheType, int32_t priority) {
    if (hotfix_LoadPrefabAsync) {
        return hotfix_LoadPrefabAsync.Invoke<bool>(this, fileName, onProcess, cacheType, priority);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadPrefabAsync, fileName, cacheType, onProcess,
               priority);
}

std::shared_ptr<Engine::Texture> ResourceMgr::LoadTexture(const std::string& fileName,
                                                          ResourceCacheType cacheType) {
    if (hotfix_LoadTexture) {
        return hotfix_LoadTexture.Invoke<std::shared_ptr<Engine::Texture>>(this, fileName, cacheType);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadTexture, fileName, cacheType);
}

bool ResourceMgr::LoadTextureAsync(const std::string& fileName, const OnProgress& onProcess,
                                   ResourceCacheType cacheType, int32_t priority) {
    if (hotfix_LoadTextureAsync) {
        return hotfix_LoadTextureAsync.Invoke<bool>(this, fileName, onProcess, cacheType, priority);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadTextureAsync, fileName, cacheType, onProcess,
               priority);
}

std::shared_ptr<Engine::Material> ResourceMgr::LoadMaterial(const std::string& fileName,
                                                            ResourceCacheType cacheType) {
    if (hotfix_LoadMaterial) {
        return hotfix_LoadMaterial.Invoke<std::shared_ptr<Engine::Material>>(this, fileName, cacheType);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadMaterial, fileName, cacheType);
}

bool ResourceMgr::LoadMaterialAsync(const std::string& fileName, const OnProgress& onProcess,
                                    ResourceCacheType cacheType, int32_t priority) {
    if (hotfix_LoadMaterialAsync) {
        return hotfix_LoadMaterialAsync.Invoke<bool>(this, fileName, onProcess, cacheType, priority);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadMaterialAsync, fileName, cacheType,
               onProcess, priority);
}

std::shared_ptr<Engine::AudioClip> ResourceMgr::LoadAudioClip(const std::string& fileName,
                                                              ResourceCacheType cacheType) {
    if (hotfix_LoadAudioClip) {
        return hotfix_LoadAudioClip.Invoke<std::shared_ptr<Engine::AudioClip>>(this, fileName, cacheType);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadAudioClip, fileName, cacheType);
}

bool ResourceMgr::LoadAudioClipAsync(const std::string& fileName, const OnProgress& onProcess,
                                     ResourceCacheType cacheType, int32_t priority) {
    if (hotfix_LoadAudioClipAsync) {
        return hotfix_LoadAudioClipAsync.Invoke<bool>(this, fileName, onProcess, cacheType, priority);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadAudioClipAsync, fileName, cacheType,
               onProcess, priority);
}

// Has no slot to consult. The optional tells a missing text from an empty one: nullopt comes back
// only when neither loader had an answer.
std::optional<std::string> ResourceMgr::LoadText(const std::string& fileName, ResourceCacheType cacheType) {
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadText, fileName, cacheType);
}

bool ResourceMgr::LoadTextAsync(const std::string& fileName, const OnProgress& onProcess,
                                ResourceCacheType cacheType, int32_t priority) {
    if (hotfix_LoadTextAsync) {
        return hotfix_LoadTextAsync.Invoke<bool>(this, fileName, onProcess, cacheType, priority);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadTextAsync, fileName, cacheType, onProcess,
               priority);
}

std::optional<IResourceLoader::Bytes> ResourceMgr::LoadBytes(const std::string& fileName,
                                                             ResourceCacheType cacheType) {
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadBytes, fileName, cacheType);
}

std::shared_ptr<Engine::AnimationClip> ResourceMgr::LoadAnimationClip(const std::string& fileName,
                                                                      ResourceCacheType cacheType) {
    if (hotfix_LoadAnimationClip) {
        return hotfix_LoadAnimationClip.Invoke<std::shared_ptr<Engine::AnimationClip>>(this, fileName,
                                                                                       cacheType);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadAnimationClip, fileName, cacheType);
}

bool ResourceMgr::LoadAnimationClipAsync(const std::string& fileName, const OnProgress& onProcess,
                                         ResourceCacheType cacheType, int32_t priority) {
    if (hotfix_LoadAnimationClipAsync) {
        return hotfix_LoadAnimationClipAsync.Invoke<bool>(this, fileName, onProcess, cacheType, priority);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadAnimationClipAsync, fileName, cacheType,
               onProcess, priority);
}

std::shared_ptr<Engine::RuntimeAnimatorController> ResourceMgr::LoadAniController(
    const std::string& fileName, ResourceCacheType cacheType) {
    if (hotfix_LoadAniController) {
        return hotfix_LoadAniController.Invoke<std::shared_ptr<Engine::RuntimeAnimatorController>>(
            this, fileName, cacheType);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadAniController, fileName, cacheType);
}

bool ResourceMgr::LoadAniControllerAsync(const std::string& fileName, const OnProgress& onProcess,
                                         ResourceCacheType cacheType, int32_t priority) {
    if (hotfix_LoadAniControllerAsync) {
        return hotfix_LoadAniControllerAsync.Invoke<bool>(this, fileName, onProcess, cacheType, priority);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadAniControllerAsync, fileName, cacheType,
               onProcess, priority);
}

std::shared_ptr<Engine::Shader> ResourceMgr::LoadShader(const std::string& fileName,
                                                        ResourceCacheType cacheType) {
    if (hotfix_LoadShader) {
        return hotfix_LoadShader.Invoke<std::shared_ptr<Engine::Shader>>(this, fileName, cacheType);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadShader, fileName, cacheType);
}

bool ResourceMgr::LoadShaderAsync(const std::string& fileName, const OnProgress& onProcess,
                                  ResourceCacheType cacheType, int32_t priority) {
    if (hotfix_LoadShaderAsync) {
        return hotfix_LoadShaderAsync.Invoke<bool>(this, fileName, onProcess, cacheType, priority);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadShaderAsync, fileName, cacheType, onProcess,
               priority);
}

std::shared_ptr<Engine::Font> ResourceMgr::LoadFont(const std::string& fileName,
                                                    ResourceCacheType cacheType) {
    if (hotfix_LoadFont) {
        return hotfix_LoadFont.Invoke<std::shared_ptr<Engine::Font>>(this, fileName, cacheType);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadFont, fileName, cacheType);
}

bool ResourceMgr::LoadFontAsync(const std::string& fileName, const OnProgress& onProcess,
                                ResourceCacheType cacheType, int32_t priority) {
    if (hotfix_LoadFontAsync) {
        return hotfix_LoadFontAsync.Invoke<bool>(this, fileName, onProcess, cacheType, priority);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadFontAsync, fileName, cacheType, onProcess,
               priority);
}

std::shared_ptr<Engine::DataAsset> ResourceMgr::LoadDataAsset(const std::string& fileName,
                                                              ResourceCacheType cacheType) {
    if (hotfix_LoadDataAsset) {
        return hotfix_LoadDataAsset.Invoke<std::shared_ptr<Engine::DataAsset>>(this, fileName, cacheType);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadDataAsset, fileName, cacheType);
}

// Takes cacheType before onProcess, unlike the other typed async loads here; a call copied from
// one of them needs its arguments swapped.
bool ResourceMgr::LoadDataAssetAsync(const std::string& fileName, ResourceCacheType cacheType,
                                     const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadDataAssetAsync) {
        return hotfix_LoadDataAssetAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadDataAssetAsync, fileName, cacheType,
               onProcess, priority);
}

std::shared_ptr<Engine::SpriteAtlas> ResourceMgr::LoadSpriteAtlas(const std::string& fileName,
                                                                  ResourceCacheType cacheType) {
    if (hotfix_LoadSpriteAtlas) {
        return hotfix_LoadSpriteAtlas.Invoke<std::shared_ptr<Engine::SpriteAtlas>>(this, fileName, cacheType);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadSpriteAtlas, fileName, cacheType);
}

std::shared_ptr<Engine::ShaderVariantCollection> ResourceMgr::LoadShaderVarCollection(
    const std::string& fileName, ResourceCacheType cacheType) {
    if (hotfix_LoadShaderVarCollection) {
        return hotfix_LoadShaderVarCollection.Invoke<std::shared_ptr<Engine::ShaderVariantCollection>>(
            this, fileName, cacheType);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadShaderVarCollection, fileName, cacheType);
}

bool ResourceMgr::LoadShaderVarCollectionAsync(const std::string& fileName, const OnProgress& onProcess,
                                               ResourceCacheType cacheType, int32_t priority) {
    if (hotfix_LoadShaderVarCollectionAsync) {
        return hotfix_LoadShaderVarCollectionAsync.Invoke<bool>(this, fileName, onProcess, cacheType,
                                                                priority);
    }
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadShaderVarCollectionAsync, fileName,
               cacheType, onProcess, priority);
}

// No cacheType is taken here, so how the sprites are held is left to the loader. An empty set of
// sprites, unlike nullopt, counts as found.
std::optional<ResourceMgr::Sprites> ResourceMgr::LoadSprites(const std::string& fileName) {
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadSprites, fileName);
}

bool ResourceMgr::LoadSpritesAsync(const std::string& fileName, const OnSpritesProgress& onProcess,
                                   int32_t priority) {
    return Ask(AssetLoader(), *mResLoader, &IResourceLoader::LoadSpritesAsync, fileName, onProcess, priority);
}

// A loader has to accept the scene before the engine is told to load it by name. With neither
// accepting, the engine is not called. True therefore needs both a loader and the engine to
// accept.
bool ResourceMgr::LoadScene(const std::string& sceneName, bool isAdd) {
    if (hotfix_LoadScene) {
        return hotfix_LoadScene.Invoke<bool>(this, sceneName, isAdd);
    }
    if (mAssetLoader && mAssetLoader->OnSceneLoad(sceneName)) {
        LogMgr::Instance().Log("Loading AssetBundle Scene: " + sceneName);
    } else if (mResLoader->OnSceneLoad(sceneName)) {
        LogMgr::Instance().Log("Loading Resources Scene: " + sceneName);
    } else {
        return false;
    }
    return Engine::SceneManager::LoadScene(
        sceneName, isAdd ? Engine::LoadSceneMode::Additive : Engine::LoadSceneMode::Single);
}

// Two steps: a loader fetches the scene's data, then onEnd starts the engine's own load through
// DoLoadSceneAsync. Once a loader accepts, the other is not tried, even if the engine then fails
// to start the scene.
bool ResourceMgr::LoadSceneAsync(const std::string& sceneName, bool isAdd, const OnSceneProgress& onProcess,
                                 bool isLoadedActive, int32_t priority) {
    if (hotfix_LoadSceneAsync) {
        return hotfix_LoadSceneAsync.Invoke<bool>(this, sceneName, isAdd, onProcess, isLoadedActive,
                                                  priority);
    }
    // A loader that has the scene's data at once runs the end step inside its call; its result is
    // then the answer, so that a scene the engine cannot load is not reported as started.
    const auto started = std::make_shared<std::optional<bool>>();
    // The closure holds copies of its arguments and shares started, so it can run long after this
    // method has returned. It holds this object by plain pointer, which must stay alive until
    // then.
    const IResourceLoader::OnSceneEnd onEnd(
        [this, started, sceneName, isAdd, onProcess, isLoadedActive, priority] {
            *started = DoLoadSceneAsync(sceneName, isAdd, onProcess, isLoadedActive, priority);
        });
    if (mAssetLoader && mAssetLoader->OnSceneLoadAsync(sceneName, onEnd, priority)) {
        LogMgr::Instance().Log("Loading AssetBundle Scene: " + sceneName);
        // With onEnd already run, its own result is returned, so a refused scene gives false. With
        // the data still on its way, started is empty and the answer is true.
        return started->value_or(true);
    }
    if (mResLoader->OnSceneLoadAsync(sceneName, onEnd, priority)) {
        LogMgr::Instance().Log("Loading Resources Scene: " + sceneName);
        return started->value_or(true);
    }
    return false;
}

// Starts the engine's load and has AsyncOperationMgr report its progress through onProcess. An
// operation already done is reported once with done set and is not queued. False means that the
// engine gave no operation or the queue did not take it.
bool ResourceMgr::DoLoadSceneAsync(const std::string& sceneName, bool isAdd, const OnSceneProgress& onProcess,
                                   bool isLoadedActive, int32_t priority) {
    if (hotfix_DoLoadSceneAsync) {
        return hotfix_DoLoadSceneAsync.Invoke<bool>(this, sceneName, isAdd, onProcess, isLoadedActive,
                                                    priority);
    }
    const auto operation = Engine::SceneManager::LoadSceneAsync(
        sceneName, isAdd ? Engine::LoadSceneMode::Additive : Engine::LoadSceneMode::Single);
    if (!operation) {
        return false;
    }
    const auto report = [onProcess](const std::shared_ptr<Engine::SceneLoadOperation>& opr, bool done) {
        if (onProcess) {
            onProcess(opr, done);
        }
    };
    if (operation->IsDone()) {
        report(operation, true);
        return true;
    }
    // With isLoadedActive false the scene loads but is held back from activation; onProcess
    // receives the operation, through which the caller can allow it later.
    operation->SetAllowSceneActivation(isLoadedActive);
    operation->SetPriority(priority);
    using Item = AsyncOperationMgr::AsyncOperationItem<Engine::SceneLoadOperation, int>;
    Item::OnProcess poll = report;
    if (!isLoadedActive) {
        // A held scene stops at 0.9 and never finishes by itself: stop polling it there.
        poll = [report](const std::shared_ptr<Engine::SceneLoadOperation>& opr, bool done) {
            // Reported before the removal, so the caller still sees the step that reached 0.9. For
            // instance, polls at 0.5 and 0.9 give two reports and then none.
            report(opr, done);
            if (opr->Progress() >= 0.9f) {
                AsyncOperationMgr::Instance().RemoveAsyncOperation(opr.get());
            }
        };
    }
    return AsyncOperationMgr::Instance().AddAsyncOperation<Engine::SceneLoadOperation, int>(operation,
                                                                                            poll) != nullptr;
}

// The built-in loader is told only if the bundle loader is absent or declines. The engine's unload
// is started, not awaited, and then the cache manager is asked to clear what is unused.
void ResourceMgr::CloseScene(const std::string& sceneName) {
    if (hotfix_CloseScene) {
        hotfix_CloseScene.Invoke<void>(this, sceneName);
        return;
    }
    if (!mAssetLoader || !mAssetLoader->OnSceneClose(sceneName)) {
        mResLoader->OnSceneClose(sceneName);
    }
    Engine::SceneManager::UnloadSceneAsync(sceneName);
    AssetCacheManager::Instance().ClearUnUsed(false);
}

// Concerns bundles only: without a bundle loader of the concrete AssetLoader type this does
// nothing and onFinish is not called.
void ResourceMgr::LoadConfigs(const OnFinish& onFinish, Engine::Behaviour* async, bool isThreadMode) {
    if (auto* bundles = dynamic_cast<NsLib::ResMgr::AssetLoader*>(mAssetLoader.get())) {
        bundles->LoadConfigs(onFinish, async, isThreadMode);
    }
}

// typeid(void) stands for no type and is refused. False also comes back when there is no bundle
// loader, and in both cases onEnd is not called.
bool ResourceMgr::PreLoadAssetBundle(const std::string& fileName, std::type_index type, const OnFinish& onEnd,
                                     int32_t priority) {
    auto* bundles = dynamic_cast<NsLib::ResMgr::AssetLoader*>(mAssetLoader.get());
    return bundles && type != typeid(void) && bundles->PreloadAllType(fileName, type, onEnd, priority);
}

// Warm-up runs before onEnd, so the caller's code comes after it, and it runs whether ok is true
// or false.
void ResourceMgr::PreLoadAndBuildAssetBundleShaders(const std::string& fileName, const OnFinish& onEnd,
                                                    int32_t priority) {
    PreLoadAssetBundle(
        fileName, typeid(Engine::Shader),
        [onEnd](bool ok) {
            Engine::Shader::WarmupAllShaders();
            if (onEnd) {
                onEnd(ok);
            }
        },
        priority);
}

std::string ResourceMgr::GetABShaderFileNameByName(const std::string& shaderName) const {
    const auto* bundles = dynamic_cast<const NsLib::ResMgr::AssetLoader*>(mAssetLoader.get());
    return bundles ? bundles->GetShaderFileNameByName(shaderName) : std::string();
}

std::string ResourceMgr::GetAssetBundleFileName(const std::string& fileName) const {
    const auto* bundles = dynamic_cast<const NsLib::ResMgr::AssetLoader*>(mAssetLoader.get());
    return bundles ? bundles->GetAssetBundleFileName(fileName) : std::string();
}

// Lets one sweep run at a time: a call made while the last one is unfinished is dropped, not
// queued.
void ResourceMgr::UnloadUnUsed() {
    if (hotfix_UnloadUnUsed) {
        hotfix_UnloadUnUsed.Invoke<void>(this);
        return;
    }
    if (!m_UnUsedOpr || m_UnUsedOpr->IsDone()) {
        m_UnUsedOpr = Engine::Resources::UnloadUnusedAssets();
    }
}

// Shared teardown of OnApplicationQuit and AutoUpdateClear. Pending operations go first, then
// caches, then the loaders: a built-in cache that unloads reaches back into mResLoader to leave
// its map, so the loader has to be still in order at that point.
void ResourceMgr::OnAppExit(bool isUnloadTrue) {
    if (hotfix_OnAppExit) {
        hotfix_OnAppExit.Invoke<void>(this, isUnloadTrue);
        return;
    }
    AsyncOperationMgr::Instance().Clear();
    AssetCacheManager::Instance().AutoUpdateClear(isUnloadTrue);
    if (auto* bundles = dynamic_cast<NsLib::ResMgr::AssetLoader*>(mAssetLoader.get())) {
        bundles->AutoUpdateClear();
    }
    mResLoader->AutoUpdateClear();
}

void ResourceMgr::OnApplicationQuit() {
    if (hotfix_OnApplicationQuit) {
        hotfix_OnApplicationQuit.Invoke<void>(this);
        return;
    }
    // Set before the teardown, so that a DestroyObject call made during it no longer asks the
    // engine for deferred destruction.
    m_IsQuitApp = true;
    OnAppExit(true);
}

void ResourceMgr::AutoUpdateClear() {
    if (hotfix_AutoUpdateClear) {
        hotfix_AutoUpdateClear.Invoke<void>(this);
        return;
    }
    // The sweep follows the clearing, so that what the caches have just let go can be freed.
    OnAppExit(false);
    UnloadUnUsed();
}

// Adds the component that notices the instance's end. Null and Watcher::None pass through
// unchanged, so results can be chained without a test.
Engine::Ptr<Engine::WorldObject> ResourceMgr::Watch(const Engine::Ptr<Engine::WorldObject>& inst,
                                                    Watcher watcher, float delay) {
    if (!inst || watcher == Watcher::None) {
        return inst;
    }
    if (watcher == Watcher::Destroy) {
        inst->AddComponent<ResInstDestroy>()->CheckVisible();
    } else {
        const auto component = inst->AddComponent<ResInstDelayDestroy>();
        // Set before CheckVisible, which wakes an inactive instance: Start reads the delay when it
        // runs and schedules the destruction with it.
        component->DelayDestroyTime = delay;
        component->CheckVisible();
    }
    return inst;
}

// Places first and watches second, so an inactive instance is already in position when
// CheckVisible switches it on for a moment. Without a placement the instance keeps the pose it was
// made with.
Engine::Ptr<Engine::WorldObject> ResourceMgr::Finish(const Engine::Ptr<Engine::WorldObject>& inst,
                                                     const std::optional<Placement>& at, Watcher watcher,
                                                     float delay) {
    if (inst && at) {
        inst->GetTransform()->SetPosition(at->position);
        inst->GetTransform()->SetRotation(at->rotation);
    }
    return Watch(inst, watcher, delay);
}

// Serves the InstantiateWorldObj overloads, which start from a template already in hand. For a
// template without a cache the watcher and delay are ignored, and the caller has to end the
// instance itself.
Engine::Ptr<Engine::WorldObject> ResourceMgr::Instantiate(const Engine::Ptr<Engine::WorldObject>& orgObj,
                                                          const std::optional<Placement>& at, Watcher watcher,
                                                          float delay) {
    if (!orgObj) {
        return nullptr;
    }
    // Only an instance of a recorded template can be counted; any other is returned plain.
    if (!AssetCacheManager::Instance().FindOrgObjCache(orgObj.Get())) {
        return Finish(Engine::WorldObject::Instantiate(orgObj), at, Watcher::None, 0.0f);
    }
    return Finish(CreateWorldObject(orgObj), at, watcher, delay);
}

// The template is loaded with rctTemp, so no reference is owed for it; CreateWorldObject then
// records the instance against its template. No watcher is added, so the caller should end the
// instance through DestroyInstWorldObj or DestroyObject, which report its ID to the cache manager.
Engine::Ptr<Engine::WorldObject> ResourceMgr::CreatePrefab(const std::string& fileName) {
    if (hotfix_CreatePrefab) {
        return hotfix_CreatePrefab.Invoke<Engine::Ptr<Engine::WorldObject>>(this, fileName);
    }
    const auto orgObj = LoadPrefab(fileName, ResourceCacheType::rctTemp);
    return orgObj ? CreateWorldObject(Engine::Ptr<Engine::WorldObject>(orgObj)) : nullptr;
}

// The overloads by file name share CreatePrefab and differ in placement and watcher. A failed load
// gives null, which Finish passes through. They go through CreatePrefab's slot too, so replacing
// that one changes them all.
Engine::Ptr<Engine::WorldObject> ResourceMgr::CreateWorldObject(const std::string& fileName) {
    if (hotfix_CreateWorldObject_1) {
        return hotfix_CreateWorldObject_1.Invoke<Engine::Ptr<Engine::WorldObject>>(this, fileName);
    }
    return Finish(CreatePrefab(fileName), std::nullopt, Watcher::Destroy, 0.0f);
}

Engine::Ptr<Engine::WorldObject> ResourceMgr::CreateWorldObject(const std::string& fileName,
                                                                Engine::Vector3 position,
                                                                Engine::Quaternion rotation) {
    if (hotfix_CreateWorldObject_3) {
        return hotfix_CreateWorldObject_3.Invoke<Engine::Ptr<Engine::WorldObject>>(this, fileName, position,
                                                                                   rotation);
    }
    return Finish(CreatePrefab(fileName), Placement{position, rotation}, Watcher::Destroy, 0.0f);
}

// The delay runs from the start of the watcher component, not from this call.
Engine::Ptr<Engine::WorldObject> ResourceMgr::CreateWorldObject(const std::string& fileName, float delay) {
    if (hotfix_CreateWorldObject_2) {
        return hotfix_CreateWorldObject_2.Invoke<Engine::Ptr<Engine::WorldObject>>(this, fileName, delay);
    }
    return Finish(CreatePrefab(fileName), std::nullopt, Watcher::DelayDestroy, delay);
}

Engine::Ptr<Engine::WorldObject> ResourceMgr::CreateWorldObject(const std::string& fileName,
                                                                Engine::Vector3 position,
                                                                Engine::Quaternion rotation, float delay) {
    if (hotfix_CreateWorldObject_4) {
        return hotfix_CreateWorldObject_4.Invoke<Engine::Ptr<Engine::WorldObject>>(this, fileName, position,
                                                                                   rotation, delay);
    }
    return Finish(CreatePrefab(fileName), Placement{position, rotation}, Watcher::DelayDestroy, delay);
}

// The place where a counted instance is made: the copy and its template are handed to the cache
// manager, whose _OnDestroyWorldObject later takes the copy's ID. CreatePrefab, Instantiate and
// CreateAsync come here, so its slot affects them too.
Engine::Ptr<Engine::WorldObject> ResourceMgr::CreateWorldObject(
    const Engine::Ptr<Engine::WorldObject>& orgObj) {
    if (hotfix_CreateWorldObject_0) {
        return hotfix_CreateWorldObject_0.Invoke<Engine::Ptr<Engine::WorldObject>>(this, orgObj);
    }
    if (!orgObj) {
        return nullptr;
    }
    const auto inst = Engine::WorldObject::Instantiate(orgObj);
    AssetCacheManager::Instance()._OnCreateWorldObject(inst.Get(), orgObj.Get());
    return inst;
}

Engine::Ptr<Engine::WorldObject> ResourceMgr::InstantiateWorldObj(
    const Engine::Ptr<Engine::WorldObject>& orgObj) {
    if (hotfix_InstantiateWorldObj_0) {
        return hotfix_InstantiateWorldObj_0.Invoke<Engine::Ptr<Engine::WorldObject>>(this, orgObj);
    }
    return Instantiate(orgObj, std::nullopt, Watcher::Destroy, 0.0f);
}

Engine::Ptr<Engine::WorldObject> ResourceMgr::InstantiateWorldObj(
    const Engine::Ptr<Engine::WorldObject>& orgObj, Engine::Vector3 position, Engine::Quaternion rotation) {
    if (hotfix_InstantiateWorldObj_2) {
        return hotfix_InstantiateWorldObj_2.Invoke<Engine::Ptr<Engine::WorldObject>>(this, orgObj, position,
                                                                                     rotation);
    }
    return Instantiate(orgObj, Placement{position, rotation}, Watcher::Destroy, 0.0f);
}

Engine::Ptr<Engine::WorldObject> ResourceMgr::InstantiateWorldObj(
    const Engine::Ptr<Engine::WorldObject>& orgObj, float delay) {
    if (hotfix_InstantiateWorldObj_1) {
        return hotfix_InstantiateWorldObj_1.Invoke<Engine::Ptr<Engine::WorldObject>>(this, orgObj, delay);
    }
    return Instantiate(orgObj, std::nullopt, Watcher::DelayDestroy, delay);
}

Engine::Ptr<Engine::WorldObject> ResourceMgr::InstantiateWorldObj(
    const Engine::Ptr<Engine::WorldObject>& orgObj, Engine::Vector3 position, Engine::Quaternion rotation,
    float delay) {
    if (hotfix_InstantiateWorldObj_3) {
        return hotfix_InstantiateWorldObj_3.Invoke<Engine::Ptr<Engine::WorldObject>>(this, orgObj, position,
                                                                                     rotation, delay);
    }
    return Instantiate(orgObj, Placement{position, rotation}, Watcher::DelayDestroy, delay);
}

// Loads the template, then makes the instance inside the load's callback. Progress reports carry a
// null instance; the final one carries done and the instance, or done and null if the load gave no
// template. A progress of 0.4 is thus passed on as (0.4, false, null).
bool ResourceMgr::CreateAsync(const std::string& fileName, Watcher watcher, float delay,
                              const OnInstProgress& onProcess, int32_t priority) {
    const auto report = [onProcess](float progress, bool done, const Engine::Ptr<Engine::WorldObject>& inst) {
        if (onProcess) {
            onProcess(progress, done, inst);
        }
    };
    return LoadPrefabAsync(
        fileName,
        [this, report, watcher, delay](float progress, bool done,
                                       const std::shared_ptr<Engine::Object>& object) {
            const auto orgObj = std::dynamic_pointer_cast<Engine::WorldObject>(object);
            if (!done || !orgObj) {
                report(progress, done, nullptr);
                return;
            }
            // Order matters: rctRefAdd keeps the template's cache referenced until here, and the
            // new instance must be recorded before that reference is returned, or the template
            // would for a moment be held by nobody.
            const auto inst = CreateWorldObject(Engine::Ptr<Engine::WorldObject>(orgObj));
            // The instance now keeps the template; the load's own reference goes back.
            DestroyObject(Engine::Ptr<Engine::Object>(orgObj), false);
            report(progress, true, Watch(inst, watcher, delay));
        },
        ResourceCacheType::rctRefAdd, priority);
}

bool ResourceMgr::CreatePrefabAsync(const std::string& fileName, const OnInstProgress& onProcess,
                                    int32_t priority) {
    if (hotfix_CreatePrefabAsync) {
        return hotfix_CreatePrefabAsync.Invoke<bool>(this, fileName, onProcess, priority);
    }
    return CreateAsync(fileName, Watcher::None, 0.0f, onProcess, priority);
}

bool ResourceMgr::CreateWorldObjectAsync(const std::string& fileName, const OnInstProgress& onProcess,
                                         int32_t priority) {
    if (hotfix_CreateWorldObjectAsync_0) {
        return hotfix_CreateWorldObjectAsync_0.Invoke<bool>(this, fileName, onProcess, priority);
    }
    return CreateAsync(fileName, Watcher::Destroy, 0.0f, onProcess, priority);
}

bool ResourceMgr::CreateWorldObjectAsync(const std::string& fileName, float delay,
                                         const OnInstProgress& onProcess, int32_t priority) {
    if (hotfix_CreateWorldObjectAsync_1) {
        return hotfix_CreateWorldObjectAsync_1.Invoke<bool>(this, fileName, delay, onProcess, priority);
    }
    return CreateAsync(fileName, Watcher::DelayDestroy, delay, onProcess, priority);
}

// For counted instances that the caller ends itself. The ID is read first because the object may
// be gone after DestroyImmediate; the cache manager needs only the ID.
void ResourceMgr::DestroyInstWorldObj(const Engine::Ptr<Engine::WorldObject>& obj, bool isImm) {
    if (hotfix_DestroyInstWorldObj) {
        hotfix_DestroyInstWorldObj.Invoke<void>(this, obj, isImm);
        return;
    }
    if (!obj) {
        return;
    }
    const int32_t id = obj->GetInstanceID();
    if (isImm) {
        Engine::Object::DestroyImmediate(obj);
    } else {
        Engine::Object::Destroy(obj);
    }
    AssetCacheManager::Instance()._OnDestroyWorldObject(id);
}

// ResInstDestroy calls this when its instance is destroyed. Nothing is destroyed here: only the ID
// is passed on to the cache manager.
void ResourceMgr::OnDestroyInstObject(int32_t instanceId) {
    if (hotfix_OnDestroyInstObject_1) {
        hotfix_OnDestroyInstObject_1.Invoke<void>(this, instanceId);
        return;
    }
    AssetCacheManager::Instance()._OnDestroyWorldObject(instanceId);
}

void ResourceMgr::OnDestroyInstObject(const Engine::Ptr<Engine::WorldObject>& obj) {
    if (hotfix_OnDestroyInstObject_0) {
        hotfix_OnDestroyInstObject_0.Invoke<void>(this, obj);
        return;
    }
    if (obj) {
        OnDestroyInstObject(obj->GetInstanceID());
    }
}

// Ends an object by asking in turn whether it is a component, a loaded asset, an instance or a
// plain object. A loaded asset with a cache loses one reference and is not destroyed. With
// isUnloadAsset set, a world object that could not be released as an asset is left alone.
void ResourceMgr::DestroyObject(const Engine::Ptr<Engine::Object>& obj, bool isUnloadAsset) {
    if (hotfix_DestroyObject) {
        hotfix_DestroyObject.Invoke<void>(this, obj, isUnloadAsset);
        return;
    }
    Engine::Object* object = obj.Get();
    if (!object) {
        return;
    }
    // A transform stands for its whole object, so its owner is taken instead; any other component
    // is destroyed alone, and no cache is touched for it.
    if (auto* transform = dynamic_cast<Engine::Transform*>(object)) {
        object = transform->GetWorldObject().Get();
    } else if (dynamic_cast<Engine::Component*>(object)) {
        Engine::Object::Destroy(obj);
        return;
    }
    const Engine::Ptr<Engine::Object> target(object);
    // Must come before any destruction: a template handed out by a loader has to be released
    // through its cache, since destroying it would hit every other holder.
    if (UnLoadOrgObject(target, isUnloadAsset)) {
        return;
    }
    if (dynamic_cast<Engine::WorldObject*>(object)) {
        if (isUnloadAsset) {
            return;
        }
        const int32_t id = object->GetInstanceID();
        // Outside play the destruction is immediate. During quitting the engine is not asked at
        // all, but the ID is still reported so that the cache manager's records stay right.
        if (!IsPlaying()) {
            Engine::Object::DestroyImmediate(target);
        } else if (!m_IsQuitApp) {
            Engine::Object::Destroy(target);
        }
        AssetCacheManager::Instance()._OnDestroyWorldObject(id);
        return;
    }
    // What is left is neither a released asset nor a world object, so only the engine has to be
    // told.
    if (!IsPlaying()) {
        Engine::Object::DestroyImmediate(target);
    } else if (!m_IsQuitApp) {
        Engine::Object::Destroy(target);
    }
}

void ResourceMgr::DestroyObjects(const std::vector<Engine::Ptr<Engine::Object>>& objs, bool isUnloadAsset) {
    if (hotfix_DestroyObjects) {
        hotfix_DestroyObjects.Invoke<void>(this, objs, isUnloadAsset);
        return;
    }
    for (const auto& obj : objs) {
        DestroyObject(obj, isUnloadAsset);
    }
}

// True means the object was dealt with as an asset and must not be destroyed by the caller. With a
// cache, one reference is given back, and the cache manager is asked to unload the asset on top
// only if isUnloadAsset is set.
bool ResourceMgr::UnLoadOrgObject(const Engine::Ptr<Engine::Object>& obj, bool isUnloadAsset) {
    if (hotfix_UnLoadOrgObject) {
        return hotfix_UnLoadOrgObject.Invoke<bool>(this, obj, isUnloadAsset);
    }
    Engine::Object* object = obj.Get();
    if (!object) {
        return false;
    }
    AssetCacheManager& manager = AssetCacheManager::Instance();
    if (const auto cache = manager.FindOrgObjCache(object)) {
        if (!manager.CacheDecRefCount(cache, 1, true)) {
            return false;
        }
        if (isUnloadAsset) {
            manager._OnUnloadAsset(cache, object);
        }
        return true;
    }
    // No cache: nothing was counted. Unloading such an object is done only on request, and never
    // for a world object, which DestroyObject handles instead.
    if (!isUnloadAsset || dynamic_cast<Engine::WorldObject*>(object)) {
        return false;
    }
    // A sprite's texture is a separate asset; it is read and unloaded while the sprite can still
    // be asked for it.
    if (const auto* sprite = dynamic_cast<Engine::Sprite*>(object); sprite && sprite->GetTexture()) {
        Engine::Resources::UnloadAsset(Engine::Ptr<Engine::Object>(sprite->GetTexture()));
    }
    Engine::Resources::UnloadAsset(obj);
    return true;
}

// Finds the cache behind a template or an instance. loaded is true only for the loaded object
// itself; ABUnloadFalse then knows that a reference of the caller's can be taken back, while an
// instance did not take one by loading.
std::shared_ptr<AssetCache> ResourceMgr::ReleaseCacheOf(const Engine::Object* object, bool& loaded) const {
    const AssetCacheManager& manager = AssetCacheManager::Instance();
    std::shared_ptr<AssetCache> cache = manager.FindOrgObjCache(object);
    loaded = cache != nullptr;
    if (!cache && dynamic_cast<const Engine::WorldObject*>(object)) {
        cache = manager.FindInstWorldObjectCache(object);
    }
    return cache;
}

// Unloads without asking the reference count, so other users of the same cache are affected as
// well. An object without a cache is ignored.
void ResourceMgr::ABUnloadTrue(const Engine::Ptr<Engine::Object>& obj) {
    if (hotfix_ABUnloadTrue) {
        hotfix_ABUnloadTrue.Invoke<void>(this, obj);
        return;
    }
    if (!obj) {
        return;
    }
    bool loaded = false;
    if (const auto cache = ReleaseCacheOf(obj.Get(), loaded)) {
        AssetCacheManager::Instance()._Unload(cache, true);
    }
}

// Lets go of the bundle behind an object. With unMySelf the caller's own reference is given up
// first. True means the object has a cache, not that a bundle was closed; null and unknown objects
// give false.
bool ResourceMgr::ABUnloadFalse(const Engine::Ptr<Engine::Object>& obj, bool unMySelf) {
    if (hotfix_ABUnloadFalse_1) {
        return hotfix_ABUnloadFalse_1.Invoke<bool>(this, obj, unMySelf);
    }
    if (!obj) {
        return false;
    }
    bool loaded = false;
    const auto cache = ReleaseCacheOf(obj.Get(), loaded);
    if (!cache) {
        return false;
    }
    if (unMySelf) {
        // If the count cannot be lowered, the call ends here, still with true, and the
        // dependencies keep their references.
        if (loaded && !AssetCacheManager::Instance().CacheDecRefCount(cache, 1, true)) {
            return true;
        }
        // Nobody is left: unload the cache and go on to its dependencies. Otherwise another holder
        // remains, and only the bundle side is let go below.
        if (cache->IsNotUsed()) {
            ABUnloadFalse(cache);
            return true;
        }
    }
    ABUnloadFalseDepend(cache);
    return true;
}

void ResourceMgr::ABUnloadFalse(const std::vector<Engine::Ptr<Engine::Object>>& objs, bool unMySelf) {
    if (hotfix_ABUnloadFalse_2) {
        hotfix_ABUnloadFalse_2.Invoke<void>(this, objs, unMySelf);
        return;
    }
    for (const auto& obj : objs) {
        ABUnloadFalse(obj, unMySelf);
    }
}

// Unloads an unused cache, then walks its dependencies the same way. The walk stops at a cache
// still in use: if A depends on B and B is used elsewhere, A goes, B stays, and the walk does not
// go below B.
void ResourceMgr::ABUnloadFalse(const std::shared_ptr<AssetCache>& cache) {
    if (hotfix_ABUnloadFalse_0) {
        hotfix_ABUnloadFalse_0.Invoke<void>(this, cache);
        return;
    }
    if (!cache || !cache->IsNotUsed()) {
        return;
    }
    // Taken first: the cache goes back to its pool once it is unloaded.
    const auto* bundleCache = dynamic_cast<const AssetBundleCache*>(cache.get());
    AssetInfo* record = bundleCache ? bundleCache->Target() : nullptr;
    AssetCacheManager::Instance()._Unload(cache, false);
    const auto* bundles = dynamic_cast<const NsLib::ResMgr::AssetLoader*>(mAssetLoader.get());
    if (!record || !bundles) {
        return;
    }
    for (const AssetInfo::DependFileInfo& depend : record->DependFileNames()) {
        if (const auto dependRecord = bundles->FindAssetInfo(depend.fileName);
            dependRecord && dependRecord->Cache()) {
            // The copied pointer keeps the dependency's cache alive during its own unload, even if
            // its record drops it meanwhile.
            ABUnloadFalse(std::shared_ptr<AssetCache>(dependRecord->Cache()));
        }
    }
}

// Closes a bundle without unloading its cache, and gives back the references held on its
// dependencies. The IsloadDecDepend flag has to be set and is cleared here, so a repeated call
// does nothing. A record that is still being used is left for a later call.
void ResourceMgr::ABUnloadFalseDepend(const std::shared_ptr<AssetCache>& cache) {
    if (hotfix_ABUnloadFalseDepend) {
        hotfix_ABUnloadFalseDepend.Invoke<void>(this, cache);
        return;
    }
    auto* bundleCache = dynamic_cast<AssetBundleCache*>(cache.get());
    if (!bundleCache || !bundleCache->IsloadDecDepend()) {
        return;
    }
    AssetInfo* record = bundleCache->Target();
    const auto* bundles = dynamic_cast<const NsLib::ResMgr::AssetLoader*>(mAssetLoader.get());
    if (!record || record->IsUsing() || !bundles) {
        return;
    }
    record->_BundleUnLoadFalse();
    // Cleared before the references go back, so that a nested call cannot subtract them again.
    bundleCache->SetIsloadDecDepend(false);
    AssetCacheManager& manager = AssetCacheManager::Instance();
    for (const AssetInfo::DependFileInfo& depend : record->DependFileNames()) {
        if (depend.fileName.empty()) {
            continue;
        }
        const auto dependRecord = bundles->FindAssetInfo(depend.fileName);
        if (!dependRecord || !dependRecord->Cache()) {
            continue;
        }
        const std::shared_ptr<AssetCache> dependCache = dependRecord->Cache();
        // The whole refCount is returned at once: a dependency listed with 2 loses 2.
        // ABUnloadFalse then closes it if nothing else uses it.
        if (manager.CacheDecRefCount(dependCache, depend.refCount, true)) {
            ABUnloadFalse(dependCache);
        }
    }
}

void ResourceMgr::RoutineAudioClipABUnloadFalse(const Engine::Ptr<Engine::AudioClip>& clip,
                                                Engine::Behaviour* host) {
    if (hotfix_RoutineAudioClipABUnloadFalse) {
        hotfix_RoutineAudioClipABUnloadFalse.Invoke<void>(this, clip, host);
        return;
    }
    if (!clip || !host) {
        return;
    }
    host->StartRoutine(AudioClipABUnloadFalse(clip));
}

// Puts the release off to the end of the frame, so that code still running in this frame can use
// the bundle. With a null object or host nothing is started.
void ResourceMgr::RoutineEndFrameABUnloadFalse(const Engine::Ptr<Engine::Object>& obj,
                                               Engine::Behaviour* host, bool unMySelf) {
    if (hotfix_RoutineEndFrameABUnloadFalse) {
        hotfix_RoutineEndFrameABUnloadFalse.Invoke<void>(this, obj, host, unMySelf);
        return;
    }
    if (!obj || !host) {
        return;
    }
    host->StartRoutine(EndFrameABUnloadFalse(obj, unMySelf));
}

Engine::Routine ResourceMgr::AudioClipABUnloadFalse(Engine::Ptr<Engine::AudioClip> clip) {
    // The engine's clips hold their data from their load on, so the bundle may close at once: the
    // clip stays playable after it.
    if (clip) {
        ABUnloadFalse(Engine::Ptr<Engine::Object>(clip), true);
    }
    // Makes this function a routine, as it awaits nothing.
    co_return;
}

// Both parameters are taken by value, so they live in the routine's own frame; a reference could
// be dangling by the time the wait is over.
Engine::Routine ResourceMgr::EndFrameABUnloadFalse(Engine::Ptr<Engine::Object> obj, bool unMySelf) {
    co_await Engine::WaitForEndOfFrame{};
    // Destroyed meanwhile: nothing is left to release.
    if (obj) {
        ABUnloadFalse(obj, unMySelf);
    }
}

}  // namespace NsLib::ResMgr

/*
 * Declares the manager that hands asset loads, scene changes, instance creation and bundle release
 * to two loaders it owns, one built in and one replaceable. Blocking loads return the asset, while
 * asynchronous ones return a bool and deliver the asset through a delegate. Instances come from a
 * file name or from a loaded template, and the private helpers carry placement, watcher and delay
 * for them. Many methods have a hook slot; in the bodies shown here a filled slot is tried first
 * and replaces the default code completely.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/StaticSingleton.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneLoadOperation.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/WorldObject.h"
#include "platform/runtime/Delegate.h"
#include "resources/IResourceLoader.h"
#include "resources/ResourcesLoader.h"

namespace NsLib::ResMgr {

// A forward declaration is enough because the class is used here only inside shared pointers. Code
// that looks into a cache needs the full definition.
class AssetCache;

// The one entry point for loading assets by relative file name, loading and closing scenes, making
// and releasing instances, and clearing resources after an update and at quit. Every load asks the
// bundle loader first and the built-in loader when the bundle loader gives nothing. Main thread only.
class ResourceMgr : public StaticSingleton<ResourceMgr> {
public:
    using OnProgress = IResourceLoader::OnProgress;
    using OnSpritesProgress = IResourceLoader::OnSpritesProgress;
    using Sprites = IResourceLoader::Sprites;
    // (the scene-load operation, finished)
    using OnSceneProgress = Runtime::Delegate<void(const std::shared_ptr<Engine::SceneLoadOperation>&, bool)>;
    // (progress, finished, the instance once finished)
    using OnInstProgress = Runtime::Delegate<void(float, bool, const Engine::Ptr<Engine::WorldObject>&)>;

    ResourceMgr();
    // Deleting the copy operations also keeps the compiler from generating moves, so the loaders
    // stay with one manager and pointers handed out by the getters are not carried off to another
    // object.
    ResourceMgr(const ResourceMgr&) = delete;
    ResourceMgr& operator=(const ResourceMgr&) = delete;

    // The caller gets a borrowed pointer; the manager keeps ownership, so it must not be deleted
    // or kept longer than the manager.
    IResourceLoader* ResLoader() const {
        // A slot converts to true when a replacement is installed. The replacement receives this
        // object first, then the method's own arguments, and its result is returned as the type
        // named in Invoke.
        if (hotfix_get_ResLoader) {
            return hotfix_get_ResLoader.Invoke<IResourceLoader*>(this);
        }
        return mResLoader.get();
    }
    // The bundle loader the constructor made, unless another was installed.
    IResourceLoader* AssetLoader() const {
        // With a replacement installed, the loader returned here can differ from the one held in
        // mAssetLoader, so code that reads the field directly skips the hook.
        if (hotfix_get_AssetLoader) {
            return hotfix_get_AssetLoader.Invoke<IResourceLoader*>(this);
        }
        return mAssetLoader.get();
    }
    // Takes ownership and destroys the loader held before, so a pointer obtained earlier from
    // AssetLoader is dead after this call and must be fetched again. Passing an empty pointer
    // makes the unhooked AssetLoader return null.
    void SetAssetLoader(std::unique_ptr<IResourceLoader> loader) { mAssetLoader = std::move(loader); }
    // Ask through this getter rather than the field, because a hook may answer in place of the
    // stored flag.
    bool IsQuitApp() const {
        if (hotfix_get_IsQuitApp) {
            return hotfix_get_IsQuitApp.Invoke<bool>(this);
        }
        return m_IsQuitApp;
    }

    // The signature has no separate error value, so an empty pointer is how a caller sees that no
    // prefab came back. The same holds for the other blocking loads that return a shared pointer.
    std::shared_ptr<Engine::WorldObject> LoadPrefab(const std::string& fileName, ResourceCacheType cacheType);
    // The bool is the immediate answer to the request, not the asset. The asset and its progress
    // arrive through onProcess.
    bool LoadPrefabAsync(const std::string& fileName, const OnProgress& onProcess,
                         ResourceCacheType cacheType, int32_t priority);
    std::shared_ptr<Engine::Texture> LoadTexture(const std::string& fileName, ResourceCacheType cacheType);
    bool LoadTextureAsync(const std::string& fileName, const OnProgress& onProcess,
                          ResourceCacheType cacheType, int32_t priority);
    std::shared_ptr<Engine::Material> LoadMaterial(const std::string& fileName, ResourceCacheType cacheType);
    bool LoadMaterialAsync(const std::string& fileName, const OnProgress& onProcess,
                           ResourceCacheType cacheType, int32_t priority);
    std::shared_ptr<Engine::AudioClip> LoadAudioClip(const std::string& fileName,
                                                     ResourceCacheType cacheType);
    bool LoadAudioClipAsync(const std::string& fileName, const OnProgress& onProcess,
                            ResourceCacheType cacheType, int32_t priority);
    // The optional keeps an empty text apart from no text: an empty file can come back as an
    // engaged optional holding a string of length 0, while a failure is an optional without a
    // value. Test has_value, not the length.
    std::optional<std::string> LoadText(const std::string& fileName, ResourceCacheType cacheType);
    bool LoadTextAsync(const std::string& fileName, const OnProgress& onProcess, ResourceCacheType cacheType,
                       int32_t priority);
    // Uses the same optional convention as LoadText, so zero bytes and no result stay distinct.
    // This one has no asynchronous partner.
    std::optional<IResourceLoader::Bytes> LoadBytes(const std::string& fileName, ResourceCacheType cacheType);
    std::shared_ptr<Engine::AnimationClip> LoadAnimationClip(const std::string& fileName,
                                                             ResourceCacheType cacheType);
    bool LoadAnimationClipAsync(const std::string& fileName, const OnProgress& onProcess,
                                ResourceCacheType cacheType, int32_t priority);
    std::shared_ptr<Engine::RuntimeAnimatorController> LoadAniController(const std::string& fileName,
                                                                         ResourceCacheType cacheType);
    bool LoadAniControllerAsync(const std::string& fileName, const OnProgress& onProcess,
                                ResourceCacheType cacheType, int32_t priority);
    std::shared_ptr<Engine::Shader> LoadShader(const std::string& fileName, ResourceCacheType cacheType);
    bool LoadShaderAsync(const std::string& fileName, const OnProgress& onProcess,
                         ResourceCacheType cacheType, int32_t priority);
    std::shared_ptr<Engine::Font> LoadFont(const std::string& fileName, ResourceCacheType cacheType);
    bool LoadFontAsync(const std::string& fileName, const OnProgress& onProcess, ResourceCacheType cacheType,
                       int32_t priority);
    std::shared_ptr<Engine::DataAsset> LoadDataAsset(const std::string& fileName,
                                                     ResourceCacheType cacheType);
    // The cache type stands before the delegate here, whereas the other asynchronous loads that
    // take one put the delegate first. Mind the order when copying a call.
    bool LoadDataAssetAsync(const std::string& fileName, ResourceCacheType cacheType,
                            const OnProgress& onProcess, int32_t priority);
    std::shared_ptr<Engine::SpriteAtlas> LoadSpriteAtlas(const std::string& fileName,
                                                         ResourceCacheType cacheType);
    std::shared_ptr<Engine::ShaderVariantCollection> LoadShaderVarCollection(const std::string& fileName,
                                                                             ResourceCacheType cacheType);
    bool LoadShaderVarCollectionAsync(const std::string& fileName, const OnProgress& onProcess,
                                      ResourceCacheType cacheType, int32_t priority);
    // One file name can yield several sprites, and an engaged optional may still hold an empty
    // list. There is no cache type to choose for sprites, in this form or the asynchronous one.
    std::optional<Sprites> LoadSprites(const std::string& fileName);
    bool LoadSpritesAsync(const std::string& fileName, const OnSpritesProgress& onProcess, int32_t priority);

    // False when no loader claims the scene or the engine cannot load it.
    bool LoadScene(const std::string& sceneName, bool isAdd);
    // The delegate carries the scene operation and a finished flag but no progress number, unlike
    // the delegate for instances.
    bool LoadSceneAsync(const std::string& sceneName, bool isAdd, const OnSceneProgress& onProcess,
                        bool isLoadedActive, int32_t priority);
    // Takes the same parameters as LoadSceneAsync but has a hook slot of its own, so either of the
    // two can be replaced without the other.
    bool DoLoadSceneAsync(const std::string& sceneName, bool isAdd, const OnSceneProgress& onProcess,
                          bool isLoadedActive, int32_t priority);
    void CloseScene(const std::string& sceneName);

    // The bundle manifest, preloading and names, through the bundle loader when it is an
    // `AssetLoader`; otherwise nothing, false or the empty string.
    using OnFinish = Runtime::Delegate<void(bool)>;
    // Nothing is returned, so success or failure can reach the caller only through onFinish. The
    // host component is a plain pointer that the manager does not own.
    void LoadConfigs(const OnFinish& onFinish, Engine::Behaviour* async, bool isThreadMode);
    bool PreLoadAssetBundle(const std::string& fileName, std::type_index type, const OnFinish& onEnd,
                            int32_t priority);
    // Preloads the bundle's shaders and warms up every loaded shader before `onEnd` hears the result.
    void PreLoadAndBuildAssetBundleShaders(const std::string& fileName, const OnFinish& onEnd,
                                           int32_t priority);
    std::string GetABShaderFileNameByName(const std::string& shaderName) const;
    std::string GetAssetBundleFileName(const std::string& fileName) const;

    // Starts a sweep of unused assets unless one is still running.
    void UnloadUnUsed();
    void OnAppExit(bool isUnloadTrue);
    void OnApplicationQuit();
    void AutoUpdateClear();

    // Instances. Each counted instance holds one reference on its template's cache until its
    // destruction is reported.
    Engine::Ptr<Engine::WorldObject> CreatePrefab(const std::string& fileName);
    // The overloads that take a file name differ by an optional placement and an optional delay;
    // the one that takes an object starts from a template already loaded.
    Engine::Ptr<Engine::WorldObject> CreateWorldObject(const std::string& fileName);
    Engine::Ptr<Engine::WorldObject> CreateWorldObject(const std::string& fileName, Engine::Vector3 position,
                                                       Engine::Quaternion rotation);
    Engine::Ptr<Engine::WorldObject> CreateWorldObject(const std::string& fileName, float delay);
    Engine::Ptr<Engine::WorldObject> CreateWorldObject(const std::string& fileName, Engine::Vector3 position,
                                                       Engine::Quaternion rotation, float delay);
    Engine::Ptr<Engine::WorldObject> CreateWorldObject(const Engine::Ptr<Engine::WorldObject>& orgObj);
    Engine::Ptr<Engine::WorldObject> InstantiateWorldObj(const Engine::Ptr<Engine::WorldObject>& orgObj);
    Engine::Ptr<Engine::WorldObject> InstantiateWorldObj(const Engine::Ptr<Engine::WorldObject>& orgObj,
                                                         Engine::Vector3 position,
                                                         Engine::Quaternion rotation);
    Engine::Ptr<Engine::WorldObject> InstantiateWorldObj(const Engine::Ptr<Engine::WorldObject>& orgObj,
                                                         float delay);
    Engine::Ptr<Engine::WorldObject> InstantiateWorldObj(const Engine::Ptr<Engine::WorldObject>& orgObj,
                                                         Engine::Vector3 position,
                                                         Engine::Quaternion rotation, float delay);
    // The asynchronous forms have no overload with a position or rotation, so a caller that needs
    // one sets it on the instance delivered by the finished call.
    bool CreatePrefabAsync(const std::string& fileName, const OnInstProgress& onProcess, int32_t priority);
    bool CreateWorldObjectAsync(const std::string& fileName, const OnInstProgress& onProcess,
                                int32_t priority);
    bool CreateWorldObjectAsync(const std::string& fileName, float delay, const OnInstProgress& onProcess,
                                int32_t priority);

    // Releasing.
    void DestroyInstWorldObj(const Engine::Ptr<Engine::WorldObject>& obj, bool isImm);
    // Works from the bare instance id, so a caller can report an instance without still holding a
    // pointer to it.
    void OnDestroyInstObject(int32_t instanceId);
    void OnDestroyInstObject(const Engine::Ptr<Engine::WorldObject>& obj);
    void DestroyObject(const Engine::Ptr<Engine::Object>& obj, bool isUnloadAsset);
    void DestroyObjects(const std::vector<Engine::Ptr<Engine::Object>>& objs, bool isUnloadAsset);
    // Accepts shared pointers to a concrete asset type and releases them one by one, so a hook on
    // DestroyObject sees each element while the hook on the plain DestroyObjects overload is not
    // consulted. T must be convertible to Engine::Object.
    template <class T>
    void DestroyObjects(const std::vector<std::shared_ptr<T>>& objs, bool isUnloadAsset) {
        // Nothing is filtered: a list of a, a, b makes three DestroyObject calls, two of them for
        // a, and an empty list makes none. The list is const, so the caller's shared pointers
        // still hold their objects afterwards.
        for (const auto& obj : objs) {
            DestroyObject(Engine::Ptr<Engine::Object>(obj), isUnloadAsset);
        }
    }
    void DestroySprites(const Sprites& sprites, bool isUnloadAsset) {
        if (hotfix_DestroySprites) {
            hotfix_DestroySprites.Invoke<void>(this, sprites, isUnloadAsset);
            // The return matters: without it the default release would run after the replacement
            // and the sprites would be released a second time.
            return;
        }
        // The element type of the list picks the overload; a list of shared pointers goes to the
        // template above and reaches DestroyObject once per sprite.
        DestroyObjects(sprites, isUnloadAsset);
    }
    // Gives one reference back; false when the object is not recorded (and was not unloaded).
    bool UnLoadOrgObject(const Engine::Ptr<Engine::Object>& obj, bool isUnloadAsset);

    // Bundle release, by the cache of a loaded object or of an instance's template. ABUnloadTrue
    // unloads the bundle with everything loaded from it, whatever the count; the ABUnloadFalse forms
    // close a bundle nothing uses any more, keeping its loaded objects, and then its unused
    // dependencies; ABUnloadFalseDepend closes a bundle still counted but no longer loading, giving
    // its dependencies' references back.
    void ABUnloadTrue(const Engine::Ptr<Engine::Object>& obj);
    bool ABUnloadFalse(const Engine::Ptr<Engine::Object>& obj, bool unMySelf);
    // Unlike the form for a single object, this returns nothing, so a caller that must know the
    // outcome for each object has to call that form itself.
    void ABUnloadFalse(const std::vector<Engine::Ptr<Engine::Object>>& objs, bool unMySelf);
    void ABUnloadFalse(const std::shared_ptr<AssetCache>& cache);
    void ABUnloadFalseDepend(const std::shared_ptr<AssetCache>& cache);
    // The same, deferred on the host component: once the clip's data is loaded, or at the end of the
    // frame.
    void RoutineAudioClipABUnloadFalse(const Engine::Ptr<Engine::AudioClip>& clip, Engine::Behaviour* host);
    void RoutineEndFrameABUnloadFalse(const Engine::Ptr<Engine::Object>& obj, Engine::Behaviour* host,
                                      bool unMySelf);

private:
    using WorldObjectPtr = Engine::Ptr<Engine::WorldObject>;

    // The string spells the namespace and class with dots. It is a plain literal, so renaming
    // either one does not update it.
    TAVRIX_HOOKABLE(ResourceMgr, "NsLib.ResMgr.ResourceMgr");
    TAVRIX_HOTFIX_CTOR();
    // The getter slots carry a get_ part in their names: this line provides the
    // hotfix_get_ResLoader that ResLoader tests.
    TAVRIX_HOTFIX_GET(ResLoader);
    TAVRIX_HOTFIX_GET(AssetLoader);
    TAVRIX_HOTFIX_GET(IsQuitApp);
    // This form suits a method name with a single signature and names its slot after it, as
    // hotfix_DestroySprites shows. An overloaded name uses the form that also takes a number and a
    // signature.
    TAVRIX_HOTFIX(LoadPrefab);
    TAVRIX_HOTFIX(LoadPrefabAsync);
    TAVRIX_HOTFIX(LoadTexture);
    TAVRIX_HOTFIX(LoadTextureAsync);
    TAVRIX_HOTFIX(LoadMaterial);
    TAVRIX_HOTFIX(LoadMaterialAsync);
    TAVRIX_HOTFIX(LoadAudioClip);
    TAVRIX_HOTFIX(LoadAudioClipAsync);
    TAVRIX_HOTFIX(LoadTextAsync);
    TAVRIX_HOTFIX(LoadAnimationClip);
    TAVRIX_HOTFIX(LoadAnimationClipAsync);
    TAVRIX_HOTFIX(LoadAniController);
    TAVRIX_HOTFIX(LoadAniControllerAsync);
    TAVRIX_HOTFIX(LoadShader);
    TAVRIX_HOTFIX(LoadShaderAsync);
    TAVRIX_HOTFIX(LoadFont);
    TAVRIX_HOTFIX(LoadFontAsync);
    TAVRIX_HOTFIX(LoadDataAsset);
    TAVRIX_HOTFIX(LoadDataAssetAsync);
    TAVRIX_HOTFIX(LoadSpriteAtlas);
    TAVRIX_HOTFIX(LoadShaderVarCollection);
    TAVRIX_HOTFIX(LoadShaderVarCollectionAsync);
    TAVRIX_HOTFIX(LoadScene);
    TAVRIX_HOTFIX(LoadSceneAsync);
    TAVRIX_HOTFIX(DoLoadSceneAsync);
    TAVRIX_HOTFIX(CloseScene);
    TAVRIX_HOTFIX(UnloadUnUsed);
    TAVRIX_HOTFIX(OnAppExit);
    TAVRIX_HOTFIX(OnApplicationQuit);
    TAVRIX_HOTFIX(AutoUpdateClear);
    TAVRIX_HOTFIX(CreatePrefab);
    // The numbers tell the overloads apart and do not follow the order of declaration: 0 is the
    // template form, which is declared last, and 1 is the form with only a file name. Match by
    // signature, not by position.
    TAVRIX_HOTFIX_OVERLOAD(CreateWorldObject, 0, WorldObjectPtr(const WorldObjectPtr&));
    TAVRIX_HOTFIX_OVERLOAD(CreateWorldObject, 1, WorldObjectPtr(const std::string&));
    TAVRIX_HOTFIX_OVERLOAD(CreateWorldObject, 2, WorldObjectPtr(const std::string&, float));
    TAVRIX_HOTFIX_OVERLOAD(CreateWorldObject, 3,
                           WorldObjectPtr(const std::string&, Engine::Vector3, Engine::Quaternion));
    TAVRIX_HOTFIX_OVERLOAD(CreateWorldObject, 4,
                           WorldObjectPtr(const std::string&, Engine::Vector3, Engine::Quaternion, float));
    // Here 1 is the form with a delay and 2 the form with a placement, although the placement form
    // is declared first.
    TAVRIX_HOTFIX_OVERLOAD(InstantiateWorldObj, 0, WorldObjectPtr(const WorldObjectPtr&));
    TAVRIX_HOTFIX_OVERLOAD(InstantiateWorldObj, 1, WorldObjectPtr(const WorldObjectPtr&, float));
    TAVRIX_HOTFIX_OVERLOAD(InstantiateWorldObj, 2,
                           WorldObjectPtr(const WorldObjectPtr&, Engine::Vector3, Engine::Quaternion));
    TAVRIX_HOTFIX_OVERLOAD(InstantiateWorldObj, 3,
                           WorldObjectPtr(const WorldObjectPtr&, Engine::Vector3, Engine::Quaternion, float));
    TAVRIX_HOTFIX(CreatePrefabAsync);
    TAVRIX_HOTFIX_OVERLOAD(CreateWorldObjectAsync, 0,
                           bool(const std::string&, const OnInstProgress&, int32_t));
    TAVRIX_HOTFIX_OVERLOAD(CreateWorldObjectAsync, 1,
                           bool(const std::string&, float, const OnInstProgress&, int32_t));
    TAVRIX_HOTFIX(DestroyInstWorldObj);
    // Number 0 takes the object and 1 the instance id, the reverse of the order in which the
    // methods are declared.
    TAVRIX_HOTFIX_OVERLOAD(OnDestroyInstObject, 0, void(const WorldObjectPtr&));
    TAVRIX_HOTFIX_OVERLOAD(OnDestroyInstObject, 1, void(int32_t));
    TAVRIX_HOTFIX(DestroyObject);
    // The generic form is not a method the registry knows, so this one stands alone.
    TAVRIX_HOTFIX_NAMED(DestroyObjects, "DestroyObjects",
                        static_cast<void (ResourceMgr::*)(const std::vector<Engine::Ptr<Engine::Object>>&,
                                                          bool)>(&ResourceMgr::DestroyObjects));
    TAVRIX_HOTFIX(DestroySprites);
    TAVRIX_HOTFIX(UnLoadOrgObject);
    TAVRIX_HOTFIX(ABUnloadTrue);
    // The cache form is number 0, the single object 1 and the list 2. Only number 1 returns a
    // bool, so a replacement for it must supply a result.
    TAVRIX_HOTFIX_OVERLOAD(ABUnloadFalse, 0, void(const std::shared_ptr<AssetCache>&));
    TAVRIX_HOTFIX_OVERLOAD(ABUnloadFalse, 1, bool(const Engine::Ptr<Engine::Object>&, bool));
    TAVRIX_HOTFIX_OVERLOAD(ABUnloadFalse, 2, void(const std::vector<Engine::Ptr<Engine::Object>>&, bool));
    TAVRIX_HOTFIX(ABUnloadFalseDepend);
    TAVRIX_HOTFIX(RoutineAudioClipABUnloadFalse);
    TAVRIX_HOTFIX(RoutineEndFrameABUnloadFalse);

    // Says which kind of watch a new instance is to get. It travels with the delay through the
    // private creation helpers, so the public overloads can share them.
    enum class Watcher { None, Destroy, DelayDestroy };
    // Keeps position and rotation together, so a helper gets both or neither. Passed as an
    // optional, it separates no placement from a deliberate one at the origin: position 0, 0, 0 is
    // still an engaged value.
    struct Placement {
        Engine::Vector3 position;
        Engine::Quaternion rotation;
    };

    // Starts from an instance that already exists, whereas Instantiate starts from a template; the
    // last three parameters are the same in both.
    Engine::Ptr<Engine::WorldObject> Finish(const Engine::Ptr<Engine::WorldObject>& inst,
                                            const std::optional<Placement>& at, Watcher watcher, float delay);
    Engine::Ptr<Engine::WorldObject> Instantiate(const Engine::Ptr<Engine::WorldObject>& orgObj,
                                                 const std::optional<Placement>& at, Watcher watcher,
                                                 float delay);
    Engine::Ptr<Engine::WorldObject> Watch(const Engine::Ptr<Engine::WorldObject>& inst, Watcher watcher,
                                           float delay);
    // Has no placement parameter, in line with the public asynchronous forms. The instance is
    // delivered through onProcess, and the bool answers only the request.
    bool CreateAsync(const std::string& fileName, Watcher watcher, float delay,
                     const OnInstProgress& onProcess, int32_t priority);
    // The cache a release policy works on; `loaded` tells a loaded object from an instance.
    std::shared_ptr<AssetCache> ReleaseCacheOf(const Engine::Object* object, bool& loaded) const;
    // Takes the clip by value, where the public method takes a reference, so the routine has its
    // own pointer while it waits and does not depend on the caller's variable.
    Engine::Routine AudioClipABUnloadFalse(Engine::Ptr<Engine::AudioClip> clip);
    Engine::Routine EndFrameABUnloadFalse(Engine::Ptr<Engine::Object> obj, bool unMySelf);

    // Empty until an operation is stored, so it has to be tested for null before its state is
    // read.
    std::shared_ptr<Engine::AsyncOperation> m_UnUsedOpr;
    bool m_IsQuitApp = false;
    // Held by its concrete type and without a setter, unlike the bundle loader, which can be
    // exchanged while running.
    std::unique_ptr<ResourcesLoader> mResLoader;
    // Deleted through the interface, so IResourceLoader needs a virtual destructor. As the last
    // member it is destroyed first, while the built-in loader still exists; reordering these
    // fields changes that.
    std::unique_ptr<IResourceLoader> mAssetLoader;
};

}  // namespace NsLib::ResMgr

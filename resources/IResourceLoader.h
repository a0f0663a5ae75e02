/*
 * Declares the contract through which callers load scenes and assets without knowing which back
 * end does the work. Most asset kinds come as a pair: a blocking call that returns the typed
 * object, and an asynchronous one that takes a callback and a priority and returns a bool.
 * Asynchronous results arrive as the base Engine::Object, so the receiver converts them to the
 * type it asked for. The interface holds no state and sets no order of calls; whatever an
 * implementation needs to track, it keeps itself.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/Font.h"
#include "platform/engine/Material.h"
#include "platform/engine/Object.h"
#include "platform/engine/RuntimeAnimatorController.h"
#include "platform/engine/Shader.h"
#include "platform/engine/ShaderVariantCollection.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/Texture.h"
#include "platform/engine/WorldObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/NativeType.h"
#include "resources/AssetCache.h"
#include "resources/ResourceCacheType.h"

namespace NsLib::ResMgr {

// One loading back end (bundles or the built-in store). File names are relative names of the form
// "resources/" + path + extension; every object handed out is reported to the cache registry.
class IResourceLoader {
public:
    using Bytes = std::vector<uint8_t>;
    using Sprites = std::vector<std::shared_ptr<Engine::Sprite>>;
    // (progress 0 to 1, finished, the loaded object once finished)
    using OnProgress = Runtime::Delegate<void(float, bool, const std::shared_ptr<Engine::Object>&)>;
    using OnSpritesProgress = Runtime::Delegate<void(float, bool, const std::optional<Sprites>&)>;
    using OnSceneEnd = Runtime::Delegate<void()>;

    // Has to be spelled out, because declaring the deleted copy constructor below suppresses the
    // implicit default constructor that derived back ends call.
    IResourceLoader() = default;
    // Back ends are used by pointer or reference. Copying through this base would slice off the
    // derived part, so both copy operations are deleted, which also rules out moves.
    IResourceLoader(const IResourceLoader&) = delete;
    IResourceLoader& operator=(const IResourceLoader&) = delete;
    // Virtual, so that destroying a back end through an IResourceLoader pointer runs the derived
    // destructor too.
    virtual ~IResourceLoader() = default;

    // Every operation from here on is pure virtual. A new one added to this class leaves each back
    // end abstract until it implements that operation as well.
    virtual bool OnSceneLoad(const std::string& sceneName) = 0;
    // onEnd takes no arguments, so unlike OnProgress it cannot tell its receiver about progress or
    // about success and failure.
    virtual bool OnSceneLoadAsync(const std::string& sceneName, const OnSceneEnd& onEnd,
                                  int32_t priority) = 0;
    virtual bool OnSceneClose(const std::string& sceneName) = 0;
    // The signature has no error value besides an empty pointer, so check the result before using
    // it.
    virtual std::shared_ptr<Engine::Font> LoadFont(const std::string& fileName,
                                                   ResourceCacheType cacheType) = 0;
    // onProcess and fileName come by const reference. A back end that needs them after this call
    // has returned must keep its own copies, since the caller's objects may be gone by then.
    virtual bool LoadFontAsync(const std::string& fileName, ResourceCacheType cacheType,
                               const OnProgress& onProcess, int32_t priority) = 0;
    virtual std::shared_ptr<Engine::WorldObject> LoadPrefab(const std::string& fileName,
                                                            ResourceCacheType cacheType) = 0;
    virtual bool LoadPrefabAsync(const std::string& fileName, ResourceCacheType cacheType,
                                 const OnProgress& onProcess, int32_t priority) = 0;
    virtual std::shared_ptr<Engine::Material> LoadMaterial(const std::string& fileName,
                                                           ResourceCacheType cacheType) = 0;
    virtual bool LoadMaterialAsync(const std::string& fileName, ResourceCacheType cacheType,
                                   const OnProgress& onProcess, int32_t priority) = 0;
    virtual std::shared_ptr<Engine::Texture> LoadTexture(const std::string& fileName,
                                                         ResourceCacheType cacheType) = 0;
    virtual bool LoadTextureAsync(const std::string& fileName, ResourceCacheType cacheType,
                                  const OnProgress& onProcess, int32_t priority) = 0;
    virtual std::shared_ptr<Engine::AudioClip> LoadAudioClip(const std::string& fileName,
                                                             ResourceCacheType cacheType) = 0;
    virtual bool LoadAudioClipAsync(const std::string& fileName, ResourceCacheType cacheType,
                                    const OnProgress& onProcess, int32_t priority) = 0;
    // Nothing when there is no such text asset; an empty text is a text.
    virtual std::optional<std::string> LoadText(const std::string& fileName, ResourceCacheType cacheType) = 0;
    // The optional keeps a missing asset apart from one of zero length: no value against a vector
    // of size 0. The bytes are returned by value, so the caller owns them and may change them.
    virtual std::optional<Bytes> LoadBytes(const std::string& fileName, ResourceCacheType cacheType) = 0;
    // The callback gets the text asset.
    virtual bool LoadTextAsync(const std::string& fileName, ResourceCacheType cacheType,
                               const OnProgress& onProcess, int32_t priority) = 0;
    virtual std::shared_ptr<Engine::RuntimeAnimatorController> LoadAniController(
        const std::string& fileName, ResourceCacheType cacheType) = 0;
    virtual bool LoadAniControllerAsync(const std::string& fileName, ResourceCacheType cacheType,
                                        const OnProgress& onProcess, int32_t priority) = 0;
    virtual std::shared_ptr<Engine::AnimationClip> LoadAnimationClip(const std::string& fileName,
                                                                     ResourceCacheType cacheType) = 0;
    virtual bool LoadAnimationClipAsync(const std::string& fileName, ResourceCacheType cacheType,
                                        const OnProgress& onProcess, int32_t priority) = 0;
    virtual std::shared_ptr<Engine::Shader> LoadShader(const std::string& fileName,
                                                       ResourceCacheType cacheType) = 0;
    virtual bool LoadShaderAsync(const std::string& fileName, ResourceCacheType cacheType,
                                 const OnProgress& onProcess, int32_t priority) = 0;
    // One file name yields a whole set of sprites here, and unlike the single-object loads there
    // is no cache type to choose. Test the optional before the vector, which may itself be empty.
    virtual std::optional<Sprites> LoadSprites(const std::string& fileName) = 0;
    // Needs its own callback type: the result is a vector of sprites, not one Engine::Object, so
    // OnProgress could not carry it.
    virtual bool LoadSpritesAsync(const std::string& fileName, const OnSpritesProgress& onProcess,
                                  int32_t priority) = 0;
    virtual std::shared_ptr<Engine::DataAsset> LoadDataAsset(const std::string& fileName,
                                                             ResourceCacheType cacheType) = 0;
    virtual bool LoadDataAssetAsync(const std::string& fileName, ResourceCacheType cacheType,
                                    const OnProgress& onProcess, int32_t priority) = 0;
    // Has no asynchronous counterpart in this interface, so a caller that works through
    // IResourceLoader gets an atlas by the blocking call only.
    virtual std::shared_ptr<Engine::SpriteAtlas> LoadSpriteAtlas(const std::string& fileName,
                                                                 ResourceCacheType cacheType) = 0;
    virtual std::shared_ptr<Engine::ShaderVariantCollection> LoadShaderVarCollection(
        const std::string& fileName, ResourceCacheType cacheType) = 0;
    virtual bool LoadShaderVarCollectionAsync(const std::string& fileName, ResourceCacheType cacheType,
                                              const OnProgress& onProcess, int32_t priority) = 0;
    // Takes an object that is already loaded. The type is passed separately because the pointer is
    // only known as Engine::Object here, and the same file name can be asked for as different
    // types.
    virtual std::shared_ptr<AssetCache> CreateCache(const std::shared_ptr<Engine::Object>& object,
                                                    const std::string& fileName, std::type_index type) = 0;
};

// The name is a string literal, so renaming the C++ class or its namespace does not change it.
TAVRIX_NATIVE_CLASS(IResourceLoader, "NsLib.ResMgr.IResourceLoader");

}  // namespace NsLib::ResMgr

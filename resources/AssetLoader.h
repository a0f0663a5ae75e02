#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/runtime/Delegate.h"
#include "resources/AssetCompressType.h"
#include "resources/AssetInfo.h"
#include "resources/DependBinaryFile.h"
#include "resources/IResourceLoader.h"

namespace NsLib::ResMgr {

// The bundle back end of the resource facade. The manifest ("AssetBundles.xml") fills two name maps:
// every bundle's resolved path and every sub-file name to the bundle's record, and shader names to
// the sub-file defining them. A load lower-cases its name, finds the record, loads the bundles it
// depends on first, then the bundle and the object, and keeps the reference counts of the bundles'
// caches in step with what it handed out. Null or false sends the facade to the built-in loader.
// Main thread only, except the worker parse of LoadBinaryLoomAsync, which publishes on the main thread.
class AssetLoader final : public IResourceLoader {
public:
    using RecordPtr = std::shared_ptr<AssetInfo>;
    using OnFinish = Runtime::Delegate<void(bool)>;
    // Bundle name as the manifest writes it, to its resolved path: one file test per name and parse.
    using CheckFileNameMap = std::unordered_map<std::string, std::string>;

    static inline const std::string cXmlFileName = "AssetBundles.xml";
    static inline const std::string cSceneExtension = ".scene";
    static constexpr int32_t cLoadConfigMaxAsyncCnt = 1000;

    AssetLoader();
    ~AssetLoader() override;

    // Progress of the manifest parse, 0 to 1; safe from any thread.
    float LoadConfigProcess() const;
    void SetLoadConfigProcess(float value);

    // Loads the manifest bundle and parses its text asset: on a worker (isThreadMode), as a routine on
    // `async`, or at once. onFinish gets whether the manifest was read.
    void LoadConfigs(const OnFinish& onFinish, Engine::Behaviour* async, bool isThreadMode);
    void LoadBinary(const std::string& bytes, const OnFinish& onFinish, Engine::Behaviour* async,
                    bool isThreadMode, int32_t maxAsyncCnt);
    // True when the manifest was read; no progress, no callback.
    bool LoadBinarySync(const std::string& bytes);
    // Applies the manifest across frames, waiting for the end of the frame every maxAsyncCnt units
    // (a new record, a sub-file, a dependency).
    Engine::Routine LoadBinaryAsync(std::string bytes, OnFinish onFinish, int32_t maxAsyncCnt);
    // Reads and resolves on a worker; the maps change only in the completion on the main thread.
    void LoadBinaryLoomAsync(const std::string& bytes, const OnFinish& onFinish);
    // The manifest's XML form; nothing is applied when the text does not parse.
    void LoadXml(const std::string& text);

    std::string GetXmlFileName();
    // The copy in the writable directory when there is one, else the streaming-assets path.
    std::string GetCheckFileName(const std::string& fileName, bool isWWW, bool isUseABCreateFromFile);
    std::string GetCheckWritePathFileName(const std::string& fileName, bool isWWW);
    static void InitCheckFileNameMap(std::optional<CheckFileNameMap>& map, int32_t capacity);
    // The first resolution of a name is kept for the rest of the parse.
    std::string GetCheckFileName(std::optional<CheckFileNameMap>& map, const std::string& abFileName,
                                 bool isWWW, bool isUseABCreateFromFile);

    // First mapping wins; a name mapped to another record is logged.
    void AddFileAssetMap(const std::string& fileName, const RecordPtr& record);
    // Exactly this name, no case folding.
    RecordPtr FindAssetInfo(const std::string& fileName) const;
    std::string GetAssetBundleFileName(const std::string& fileName) const;
    std::string GetShaderFileNameByName(const std::string& shaderName) const;
    bool _ExistsFileName(const std::string& localFileName) const;
    void AutoUpdateClear();
    size_t AssetFileNameCount() const { return mAssetFileNameMap.size(); }

    // Dependency-first loads; the bundle counter counts the bundles this request loads.
    bool LoadAssetInfo(AssetInfo* record, int32_t& bundleCount, const std::string& resFileName);
    bool LoadAsyncAssetInfo(AssetInfo* record, const std::shared_ptr<TaskList>& taskList,
                            int32_t& bundleCount, int32_t priority, const std::string& resFileName,
                            const AssetInfo::EndEvent& onEnd);
    void AddOrUpdateAssetCache(AssetInfo* record);
    void AddOrUpdateDependAssetCache(AssetInfo* record);
    void AddRefAssetCache(AssetInfo* record, bool isNew, ResourceCacheType cacheType);
    static bool IsAssetInfoUnloadDep(const AssetInfo* record, const std::string& resFileName);

    // Loads every sub-file of the bundle named exactly abFileName as `type`; onEnd gets the outcome.
    bool PreloadAllType(const std::string& abFileName, std::type_index type, const OnFinish& onEnd,
                        int32_t priority);
    template <class T>
    bool PreloadAllType(const std::string& abFileName, const OnFinish& onEnd) {
        return PreloadAllType(abFileName, typeid(T), onEnd, 0);
    }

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

    // The name passed on unchanged; the extension is there for a replacement.
    std::string TransFileName(const std::string& fileName, const std::string& extension) const;

private:
    // One manifest block with its names resolved, ready to be applied to the maps.
    struct Resolved {
        std::string fileName;
        AssetCompressType compressType = AssetCompressType::astNone;
        std::vector<DependBinaryFile::SubFileInfo> subFiles;
        int32_t dependCapacity = 0;
        std::vector<AssetInfo::DependFileInfo> depends;
    };
    // Where names resolve to; read on the main thread, so that a worker never asks the engine.
    struct Roots {
        std::string writePath;
        std::string streamingFromFile;
        std::string streamingOther;
    };
    // Shared with a worker parse, which may outlive the loader.
    struct Shared {
        std::mutex binaryLoomLock;
        mutable std::mutex progressLock;
        float progress = 0.0f;
    };

    Roots CurrentRoots();
    static std::string Resolve(const Roots& roots, std::optional<CheckFileNameMap>& map,
                               const std::string& abFileName, bool isUseABCreateFromFile);
    static bool IsCreateFromFile(int32_t compressType);
    // Reads the manifest and resolves its names; false (maps untouched) for a manifest not read.
    static bool ReadBinary(const std::string& bytes, const Roots& roots, std::vector<Resolved>& blocks,
                           const std::function<void(int32_t, int32_t)>& onBlock);
    // The record for the block's path, and whether it was made now.
    std::pair<RecordPtr, bool> FindOrCreateRecord(const Resolved& block);
    // False for a sub-file entry without a name.
    bool ApplySubFile(const RecordPtr& record, const DependBinaryFile::SubFileInfo& subFile);
    void ApplyBlock(const Resolved& block);
    void Finish(const OnFinish& onFinish, bool ok);

    template <class T>
    std::shared_ptr<T> LoadObject(const std::string& fileName, ResourceCacheType cacheType);
    template <class T>
    bool LoadObjectAsync(const std::string& fileName, ResourceCacheType cacheType,
                         const OnProgress& onProcess, int32_t priority);
    bool DoLoadObjectAsync(const RecordPtr& record, const std::string& name, std::type_index type,
                           ResourceCacheType cacheType, int32_t priority, const OnProgress& onProcess);
    void OnLoadObjectAsync(const std::string& fileName, AssetInfo* record, bool isNew,
                           const std::shared_ptr<Engine::Object>& object, ResourceCacheType cacheType);
    void DoPreloadAllType(AssetInfo* record, std::type_index type);
    void OnPreaLoadObj(AssetInfo& record, const std::shared_ptr<Engine::Object>& object);
    std::optional<Sprites> _LoadSprites(const std::string& fileName, ResourceCacheType cacheType);
    bool _LoadSpritesAsync(const std::string& fileName, const std::shared_ptr<Engine::Texture>& texture,
                           ResourceCacheType cacheType, int32_t priority, const OnSpritesProgress& onProcess);
    void _OnLoadSprites(AssetInfo* record, const Sprites& objects, ResourceCacheType cacheType);
    // The record's cache, made when it has none.
    const std::shared_ptr<AssetBundleCache>& EnsureCache(AssetInfo& record);

    TAVRIX_HOOKABLE(AssetLoader, "NsLib.ResMgr.AssetLoader", IResourceLoader);
    TAVRIX_HOTFIX_GET(LoadConfigProcess);
    TAVRIX_HOTFIX_SET(LoadConfigProcess);
    TAVRIX_HOTFIX(LoadXml);
    TAVRIX_HOTFIX(GetXmlFileName);
    TAVRIX_HOTFIX(GetCheckWritePathFileName);
    TAVRIX_HOTFIX(GetAssetBundleFileName);
    TAVRIX_HOTFIX(GetShaderFileNameByName);
    TAVRIX_HOTFIX(_ExistsFileName);
    TAVRIX_HOTFIX(AutoUpdateClear);
    TAVRIX_HOTFIX(TransFileName);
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

    std::shared_ptr<Shared> m_Shared;
    std::unordered_map<std::string, RecordPtr> mAssetFileNameMap;
    std::unordered_map<std::string, std::string> mShaderNameMap;
    // Completions of worker parses still queued check this before touching the maps.
    std::shared_ptr<bool> m_Alive;
};

}  // namespace NsLib::ResMgr

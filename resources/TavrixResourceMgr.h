#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/Material.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Texture.h"
#include "platform/engine/WorldObject.h"
#include "resources/ResourceCacheType.h"
#include "resources/ResourceMgr.h"

// The typed front for game code and the hot-update assembly: loads by a path below the resource
// root ("resources/" + path is the file name passed on), chosen by the exact type asked for.
class TavrixResourceMgr {
public:
    using WorldObjects = std::vector<std::shared_ptr<Engine::WorldObject>>;

    // Null for a missing asset, and, with a logged error, for a type it cannot load. A text asset is a
    // new one around the loaded text (the reference is held on the loaded one); a sprite is the first
    // of its texture; data assets are loaded for kinds whose direct base is the data-asset type.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path, NsLib::ResMgr::ResourceCacheType cacheType) {
        using Mgr = NsLib::ResMgr::ResourceMgr;
        const std::string fileName = "resources/" + path;
        if constexpr (std::is_same_v<T, Engine::WorldObject>) {
            return Mgr::Instance().LoadPrefab(fileName, cacheType);
        } else if constexpr (std::is_same_v<T, Engine::AudioClip>) {
            return Mgr::Instance().LoadAudioClip(fileName, cacheType);
        } else if constexpr (std::is_same_v<T, Engine::AnimationClip>) {
            return Mgr::Instance().LoadAnimationClip(fileName, cacheType);
        } else if constexpr (std::is_same_v<T, Engine::Texture>) {
            return Mgr::Instance().LoadTexture(fileName, cacheType);
        } else if constexpr (std::is_same_v<T, Engine::TextAsset>) {
            return LoadTextAsset(fileName, cacheType);
        } else if constexpr (std::is_same_v<T, Engine::Sprite>) {
            return LoadSprite(fileName);
        } else if constexpr (std::is_same_v<T, Engine::Material>) {
            return Mgr::Instance().LoadMaterial(fileName, cacheType);
        } else if constexpr (std::is_same_v<T, Engine::SpriteAtlas>) {
            return Mgr::Instance().LoadSpriteAtlas(fileName, cacheType);
        } else if constexpr (std::is_base_of_v<Engine::DataAsset, T>) {
            return std::dynamic_pointer_cast<T>(LoadDataAsset(fileName, path, cacheType, typeid(T)));
        } else {
            LogCannotLoad(typeid(T), path);
            return nullptr;
        }
    }

    // Always added to the open scenes.
    static bool LoadScene(const std::string& path);
    static void UnLoadScene(const std::string& path);
    // The templates that the folder's "PrefabCarrier.asset" lists (that very array), or null.
    static std::shared_ptr<WorldObjects> LoadAllWorldObject(const std::string& path,
                                                            NsLib::ResMgr::ResourceCacheType cacheType);

private:
    static std::shared_ptr<Engine::TextAsset> LoadTextAsset(const std::string& fileName,
                                                            NsLib::ResMgr::ResourceCacheType cacheType);
    static std::shared_ptr<Engine::Sprite> LoadSprite(const std::string& fileName);
    static std::shared_ptr<Engine::DataAsset> LoadDataAsset(const std::string& fileName,
                                                            const std::string& path,
                                                            NsLib::ResMgr::ResourceCacheType cacheType,
                                                            const std::type_info& type);
    static void LogCannotLoad(const std::type_info& type, const std::string& path);

    TAVRIX_HOOKABLE(TavrixResourceMgr, "TavrixResourceMgr");
    TAVRIX_HOTFIX(LoadScene);
    TAVRIX_HOTFIX(UnLoadScene);
};

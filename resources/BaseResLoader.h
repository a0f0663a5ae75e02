#pragma once

#include <any>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/CachedBehaviour.h"
#include "foundation/ObjectPool.h"
#include "foundation/StructComparser.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Animator.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/TextMesh.h"
#include "platform/engine/WorldObject.h"
#include "platform/runtime/Delegate.h"
#include "resources/IResourceLoader.h"
#include "resources/ResourceMgr.h"

namespace NsLib::ResMgr {

// Remembers which loaded resources were handed to which object and gives each back to the resource
// facade when its slot is bound again or cleared and when this component dies, so a reference taken
// by a load lives exactly as long as the binding. Main thread only.
class BaseResLoader : public Utils::CachedBehaviour {
public:
    using Object = std::shared_ptr<Engine::Object>;
    using Objects = std::vector<Object>;
    using Materials = std::vector<std::shared_ptr<Engine::Material>>;
    using Sprites = IResourceLoader::Sprites;

    // One slot: the object that shows the resource (or the resource itself for caller-kept
    // references), the resource kind and the slot's name inside the object.
    struct ResKey {
        int32_t instanceId = 0;
        std::type_index resType = typeid(void);
        // A missing name is another slot than an empty one.
        std::optional<std::string> resName;

        bool Equals(const ResKey& other) const {
            return instanceId == other.instanceId && resType == other.resType && resName == other.resName;
        }
        bool operator==(const ResKey& other) const { return Equals(other); }
        int GetHashCode() const;
    };

    class ResKeyComparser : public Utils::StructComparser<ResKey> {};

    // What one slot holds: exactly one of `obj` and `objs`, and the file they came from when recorded.
    class ResValue : public std::enable_shared_from_this<ResValue> {
    public:
        Object obj;
        std::optional<Objects> objs;
        std::string tag;

        ResValue();
        static std::shared_ptr<ResValue> Create();
        void Release();
        void Reset();

    private:
        static void InPool(const std::shared_ptr<ResValue>& value);

        TAVRIX_HOOKABLE(ResValue, "NsLib.ResMgr.BaseResLoader+ResValue");
        TAVRIX_HOTFIX_CTOR();
        TAVRIX_HOTFIX(Create);
        TAVRIX_HOTFIX(Release);
        TAVRIX_HOTFIX(Reset);
        TAVRIX_HOTFIX(InPool);

        static inline bool m_InitPool = false;
        static inline Utils::ObjectPool<ResValue> m_Pool;
    };

    // Staggered loads: a provider answers false when it has no item at the index, ending the walk.
    template <class T>
    using OnGetItem = Runtime::Delegate<bool(int32_t, Engine::Ptr<T>&, std::string&)>;
    template <class T>
    using OnGetItem1 = Runtime::Delegate<bool(int32_t, Engine::Ptr<T>&, std::string&, std::string&)>;
    template <class T>
    using OnLoadItem = Runtime::Delegate<bool(const Engine::Ptr<T>&, const std::string&)>;
    template <class T>
    using OnLoadItem1 =
        Runtime::Delegate<bool(const Engine::Ptr<T>&, const std::string&, const std::string&)>;

    static constexpr const char* _cMainTex = "_MainTex";
    static constexpr const char* _cMainMat = "_Mat_0";
    static constexpr const char* _cMat1 = "_Mat_1";
    static constexpr const char* _cMat2 = "_Mat_2";
    static constexpr const char* _cMat3 = "_Mat_3";
    static constexpr Engine::WaitForEndOfFrame m_EndOfFrame{};

    static ResKey CreateKey(int32_t instanceId, std::type_index resType, std::optional<std::string> resName);
    std::shared_ptr<ResValue> CreateValue(Object obj, std::string tag);
    std::shared_ptr<ResValue> CreateValue(Objects objs, std::string tag);
    void CheckResMap();
    void CheckVisible();

    bool FindResValue(const ResKey& key, std::shared_ptr<ResValue>& value) const;
    bool FindResValue(int32_t instanceId, std::type_index resType, std::shared_ptr<ResValue>& value,
                      const std::optional<std::string>& resName = std::string()) const;
    bool FindResValue(const Engine::Ptr<Engine::Object>& target, std::type_index resType,
                      std::shared_ptr<ResValue>& value,
                      const std::optional<std::string>& resName = std::string()) const;
    bool Contains(const ResKey& key) const;

    void SetResource(int32_t instanceId, Object res, std::type_index resType,
                     const std::optional<std::string>& resName = std::string(), std::string tag = {});
    void SetResource(const Engine::Ptr<Engine::Object>& target, Object res, std::type_index resType,
                     const std::optional<std::string>& resName = std::string(), std::string tag = {});
    template <class T>
    void SetResource(const Engine::Ptr<Engine::Object>& target, std::shared_ptr<T> res,
                     const std::optional<std::string>& resName = std::string(), std::string tag = {}) {
        SetResource(target, Object(std::move(res)), typeid(T), resName, std::move(tag));
    }
    void SetResources(int32_t instanceId, std::optional<Objects> res, std::type_index resType,
                      const std::optional<std::string>& resName = std::string(), std::string tag = {});
    void SetResources(const Engine::Ptr<Engine::Object>& target, std::optional<Objects> res,
                      std::type_index resType, const std::optional<std::string>& resName = std::string(),
                      std::string tag = {});
    void ClearResource(const Engine::Ptr<Engine::Object>& target, std::type_index resType,
                       const std::optional<std::string>& resName = std::string());
    template <class T>
    void ClearResource(const Engine::Ptr<Engine::Object>& target,
                       const std::optional<std::string>& resName = std::string()) {
        ClearResource(target, typeid(T), resName);
    }
    void DestroyResource(const ResKey& key);
    void DestroyResource(int32_t instanceId, std::type_index resType,
                         const std::optional<std::string>& resName = std::string());
    void ClearAllResources();
    // Absent until the first binding; then every bound object, arrays flattened, empty ones kept.
    std::optional<Objects> GetResList() const;
    // Empty for a negative index, else "_Mat_" and the index.
    static std::string GetMatResName(int32_t matIdx);

    // Material copies owned by this component, by instance id.
    std::shared_ptr<Engine::Material> GetInstanceMaterialMap(int32_t instanceId) const;
    void AddOrSetInstanceMaterialMap(int32_t instanceId, std::shared_ptr<Engine::Material> cloneMaterial);
    void ClearInstanceMaterialMap();
    void ClearInstanceMaterialMap(int32_t instanceId);

    // Renderer, sprite, font and controller slots; each load answers whether the slot now shows a
    // loaded resource. Materials answer 0 (nothing), 1 (the bound file again) or 2 (newly loaded).
    int SetMaterialResource(const Engine::Ptr<Engine::Renderer>& target, const std::string& fileName,
                            std::shared_ptr<Engine::Material>& material);
    bool LoadMaterial(const Engine::Ptr<Engine::Renderer>& renderer, const std::string& fileName);
    void ClearMaterials(const Engine::Ptr<Engine::MeshRenderer>& renderer);
    void ClearMaterial(const Engine::Ptr<Engine::SpriteRenderer>& renderer);
    bool LoadSprite(const Engine::Ptr<Engine::SpriteRenderer>& renderer, const std::string& fileName);
    bool LoadSprite(const Engine::Ptr<Engine::SpriteRenderer>& renderer, const std::string& fileName,
                    const std::string& spriteName);
    bool LoadTexture(const Engine::Ptr<Engine::MeshRenderer>& renderer, const std::string& fileName,
                     const std::string& matName);
    void ClearTexture(const Engine::Ptr<Engine::MeshRenderer>& renderer, const std::string& matName);
    bool LoadMainTexture(const Engine::Ptr<Engine::MeshRenderer>& renderer, const std::string& fileName);
    void ClearMainTexture(const Engine::Ptr<Engine::MeshRenderer>& renderer);
    bool LoadFont(const Engine::Ptr<Engine::TextMesh>& textMesh, const std::string& fileName);
    void ClearFont(const Engine::Ptr<Engine::TextMesh>& textMesh);
    bool LoadAniController(const Engine::Ptr<Engine::Animator>& animator, const std::string& fileName);
    void ClearAniController(const Engine::Ptr<Engine::Animator>& animator);

    // Caller-kept references, bound under the loaded object's own id.
    bool LoadWorldObject(std::shared_ptr<Engine::WorldObject>& target, const std::string& fileName);
    void ClearWorldObject(std::shared_ptr<Engine::WorldObject>& target);
    bool LoadMaterial(std::shared_ptr<Engine::Material>& target, const std::string& fileName);
    void ClearMaterail(std::shared_ptr<Engine::Material>& target);
    bool LoadTexture(std::shared_ptr<Engine::Texture>& target, const std::string& fileName);
    void ClearTexture(std::shared_ptr<Engine::Texture>& target);
    bool LoadShader(std::shared_ptr<Engine::Shader>& target, const std::string& fileName);
    void ClearShader(std::shared_ptr<Engine::Shader>& target);
    bool LoadAudioClip(std::shared_ptr<Engine::AudioClip>& target, const std::string& fileName);
    void ClearAudioClip(std::shared_ptr<Engine::AudioClip>& target);
    bool LoadAnimationClip(std::shared_ptr<Engine::AnimationClip>& target, const std::string& fileName);
    void ClearAnimationClip(std::shared_ptr<Engine::AnimationClip>& target);

    static Engine::Ptr<Engine::WorldObject> CreateWorldObject(const std::string& fileName);
    template <class T>
    static Engine::Ptr<T> CreateWorldObject(const std::string& fileName) {
        const Engine::Ptr<Engine::WorldObject> inst = CreateWorldObject(fileName);
        return inst ? inst->GetComponent<T>() : nullptr;
    }
    static Engine::Ptr<Engine::WorldObject> InstantiateWorldObj(
        const Engine::Ptr<Engine::WorldObject>& orgObj);
    // The binder of a world object (this kind or a derived one), or absent.
    static Engine::Ptr<BaseResLoader> Of(const Engine::Ptr<Engine::WorldObject>& obj);
    // Gives back what the object's binder holds before the engine destroys the object.
    static void DestroyWorldObj(const Engine::Ptr<Engine::WorldObject>& obj);
    static void DestroySprite(const std::shared_ptr<Engine::Sprite>& sprite);

    // Staggered loads: one item at once, then one per wait (the delay when it is positive, else the
    // end of the frame). A new walk with the same provider stops the one running.
    std::optional<Engine::RoutineHandle> LoadMaterialAsync(int32_t start, int32_t end,
                                                           const OnGetItem<Engine::MeshRenderer>& provider,
                                                           float delayTime);
    std::optional<Engine::RoutineHandle> LoadMaterialAsync(int32_t start, int32_t end,
                                                           const OnGetItem<Engine::SpriteRenderer>& provider,
                                                           float delayTime);
    std::optional<Engine::RoutineHandle> LoadMainTextureAsync(int32_t start, int32_t end,
                                                              const OnGetItem<Engine::MeshRenderer>& provider,
                                                              float delayTime);
    std::optional<Engine::RoutineHandle> LoadFontAsync(int32_t start, int32_t end,
                                                       const OnGetItem<Engine::TextMesh>& provider,
                                                       float delayTime);
    std::optional<Engine::RoutineHandle> LoadAniControllerAsync(int32_t start, int32_t end,
                                                                const OnGetItem<Engine::Animator>& provider,
                                                                float delayTime);
    std::optional<Engine::RoutineHandle> LoadSpriteAsync(int32_t start, int32_t end,
                                                         const OnGetItem1<Engine::SpriteRenderer>& provider,
                                                         float delayTime);

    // The walk, not started yet.
    template <class T>
    Engine::Routine LoadAsync(int32_t start, int32_t end, OnGetItem<T> provider, OnLoadItem<T> loader,
                              float delayTime) {
        return Walk<T>(start, end, std::move(provider), std::move(loader), delayTime);
    }
    template <class T>
    Engine::Routine LoadAsync(int32_t start, int32_t end, OnGetItem1<T> provider, OnLoadItem1<T> loader,
                              float delayTime) {
        return Walk<T>(start, end, std::move(provider), std::move(loader), delayTime);
    }

    // Keys compare as callbacks (same target, same method). Absent without a key, a routine or a
    // component that can run one.
    template <class K>
    std::optional<Engine::RoutineHandle> StartLoadRoutine(const K& key, Engine::Routine routine) {
        if (!key || !routine) {
            return std::nullopt;
        }
        StopLoadRoutine(key);
        if (IsDestroyed() || !GetWorldObject()) {
            return std::nullopt;
        }
        Engine::RoutineHandle handle = StartRoutine(std::move(routine));
        m_EvtRoutineMap.push_back({std::any(key), &KeyEquals<K>, handle});
        return handle;
    }
    template <class K>
    void StopLoadRoutine(const K& key) {
        StopLoadRoutine(std::any(key), &KeyEquals<K>);
    }
    void StopAllLoadRoutines();

protected:
    // Asked before a binding's objects are given back; false drops the binding without giving back.
    virtual bool InternalDestroyResource(const ResKey& key, const ResValue& value);
    void OnDestroy() override;

private:
    using KeyCompare = bool (*)(const std::any&, const std::any&);
    struct LoadRoutine {
        std::any key;
        KeyCompare equals;
        Engine::RoutineHandle handle;
    };

    template <class K>
    static bool KeyEquals(const std::any& x, const std::any& y) {
        const K* first = std::any_cast<K>(&x);
        const K* second = std::any_cast<K>(&y);
        return first && second && *first == *second;
    }
    void StopLoadRoutine(const std::any& key, KeyCompare equals);

    using ResPtr = std::shared_ptr<ResValue>;
    using OptionalName = std::optional<std::string>;
    using ObjectPtr = Engine::Ptr<Engine::Object>;
    using MeshPtr = Engine::Ptr<Engine::MeshRenderer>;
    using SpritePtr = Engine::Ptr<Engine::SpriteRenderer>;

    TAVRIX_HOOKABLE(BaseResLoader, "NsLib.ResMgr.BaseResLoader", Utils::CachedBehaviour);
    TAVRIX_HOTFIX(CreateKey);
    TAVRIX_HOTFIX(CheckResMap);
    TAVRIX_HOTFIX(CheckVisible);
    TAVRIX_HOTFIX_OVERLOAD(FindResValue, 0, bool(const ResKey&, ResPtr&) const);
    TAVRIX_HOTFIX_OVERLOAD(FindResValue, 1,
                           bool(const ObjectPtr&, std::type_index, ResPtr&, const OptionalName&) const);
    TAVRIX_HOTFIX_OVERLOAD(FindResValue, 2,
                           bool(int32_t, std::type_index, ResPtr&, const OptionalName&) const);
    TAVRIX_HOTFIX(Contains);
    TAVRIX_HOTFIX_OVERLOAD(DestroyResource, 0, void(const ResKey&));
    TAVRIX_HOTFIX_OVERLOAD(DestroyResource, 1, void(int32_t, std::type_index, const OptionalName&));
    TAVRIX_HOTFIX(ClearAllResources);
    TAVRIX_HOTFIX(GetMatResName);
    TAVRIX_HOTFIX(GetInstanceMaterialMap);
    TAVRIX_HOTFIX(AddOrSetInstanceMaterialMap);
    TAVRIX_HOTFIX_OVERLOAD(ClearInstanceMaterialMap, 0, void());
    TAVRIX_HOTFIX_OVERLOAD(ClearInstanceMaterialMap, 1, void(int32_t));
    TAVRIX_HOTFIX(SetMaterialResource);
    TAVRIX_HOTFIX_OVERLOAD(LoadMaterial, 0, bool(std::shared_ptr<Engine::Material>&, const std::string&));
    TAVRIX_HOTFIX_OVERLOAD(LoadMaterial, 1, bool(const Engine::Ptr<Engine::Renderer>&, const std::string&));
    TAVRIX_HOTFIX(ClearMaterials);
    TAVRIX_HOTFIX(ClearMaterial);
    TAVRIX_HOTFIX_OVERLOAD(LoadSprite, 0, bool(const SpritePtr&, const std::string&));
    TAVRIX_HOTFIX_OVERLOAD(LoadSprite, 1, bool(const SpritePtr&, const std::string&, const std::string&));
    TAVRIX_HOTFIX_OVERLOAD(LoadTexture, 0, bool(std::shared_ptr<Engine::Texture>&, const std::string&));
    TAVRIX_HOTFIX_OVERLOAD(LoadTexture, 1, bool(const MeshPtr&, const std::string&, const std::string&));
    TAVRIX_HOTFIX_OVERLOAD(ClearTexture, 0, void(std::shared_ptr<Engine::Texture>&));
    TAVRIX_HOTFIX_OVERLOAD(ClearTexture, 1, void(const MeshPtr&, const std::string&));
    TAVRIX_HOTFIX(LoadMainTexture);
    TAVRIX_HOTFIX(ClearMainTexture);
    TAVRIX_HOTFIX(LoadFont);
    TAVRIX_HOTFIX(ClearFont);
    TAVRIX_HOTFIX(LoadAniController);
    TAVRIX_HOTFIX(ClearAniController);
    TAVRIX_HOTFIX(LoadWorldObject);
    TAVRIX_HOTFIX(ClearWorldObject);
    TAVRIX_HOTFIX(ClearMaterail);
    TAVRIX_HOTFIX(LoadShader);
    TAVRIX_HOTFIX(ClearShader);
    TAVRIX_HOTFIX(LoadAudioClip);
    TAVRIX_HOTFIX(ClearAudioClip);
    TAVRIX_HOTFIX(LoadAnimationClip);
    TAVRIX_HOTFIX(ClearAnimationClip);
    TAVRIX_HOTFIX(InstantiateWorldObj);
    TAVRIX_HOTFIX(Of);
    TAVRIX_HOTFIX(DestroyWorldObj);
    TAVRIX_HOTFIX(DestroySprite);
    TAVRIX_HOTFIX(StopAllLoadRoutines);
    TAVRIX_HOTFIX(InternalDestroyResource);
    TAVRIX_HOTFIX(OnDestroy);

    // Gives a binding's objects back unless the derived binder keeps them.
    void Release(const ResKey& key, const std::shared_ptr<ResValue>& value);
    template <class T>
    bool LoadKept(std::shared_ptr<T>& target, const std::string& fileName,
                  std::shared_ptr<T> (ResourceMgr::*load)(const std::string&, ResourceCacheType));
    template <class T>
    void ClearKept(std::shared_ptr<T>& target);

    template <class T, class Provider, class Loader>
    Engine::Routine Walk(int32_t start, int32_t end, Provider provider, Loader loader, float delayTime) {
        if (start < 0 || end < 0 || end < start || !provider || !loader) {
            co_return;
        }
        const bool delayMode = delayTime > std::numeric_limits<float>::denorm_min();
        const Engine::WaitForSeconds delay{delayTime};
        // Wide enough to step past the largest end without overflowing.
        for (int64_t index = start;; ++index) {
            Engine::Ptr<T> target;
            std::string fileName;
            std::string param;
            bool found = false;
            if (index <= end) {
                if constexpr (std::is_same_v<Provider, OnGetItem1<T>>) {
                    found = provider(static_cast<int32_t>(index), target, fileName, param);
                } else {
                    found = provider(static_cast<int32_t>(index), target, fileName);
                }
            }
            if (!found) {
                StopLoadRoutine(provider);
                co_return;
            }
            if (target && !fileName.empty()) {
                if constexpr (std::is_same_v<Provider, OnGetItem1<T>>) {
                    loader(target, fileName, param);
                } else {
                    loader(target, fileName);
                }
            }
            if (delayMode) {
                co_await delay;
            } else {
                co_await m_EndOfFrame;
            }
        }
    }

    std::optional<std::unordered_map<ResKey, std::shared_ptr<ResValue>, ResKeyComparser, ResKeyComparser>>
        m_ResMap;
    bool m_IsCheckedVisible = false;
    std::optional<std::unordered_map<int32_t, std::shared_ptr<Engine::Material>>> m_InstanceMaterialMap;
    std::vector<LoadRoutine> m_EvtRoutineMap;
};

TAVRIX_NATIVE_TYPE(BaseResLoader::ResKey, "NsLib.ResMgr.BaseResLoader+ResKey");

}  // namespace NsLib::ResMgr

#include "resources/BaseResLoader.h"

#include "resources/FilePathMgr.h"

namespace NsLib::ResMgr {
namespace {

Engine::Ptr<Engine::Object> PtrOf(const BaseResLoader::Object& object) {
    return Engine::Ptr<Engine::Object>(object.get());
}

template <class T>
BaseResLoader::Objects ToObjects(const std::vector<std::shared_ptr<T>>& items) {
    return BaseResLoader::Objects(items.begin(), items.end());
}

}  // namespace

int BaseResLoader::ResKey::GetHashCode() const {
    std::int32_t hash = Utils::FilePathMgr::InitHashValue();
    Utils::FilePathMgr::HashCode(hash, instanceId);
    Utils::FilePathMgr::HashCode(hash, resType);
    if (resName) {
        Utils::FilePathMgr::HashCode(hash, std::string_view(*resName));
    } else {
        Utils::FilePathMgr::HashCode(hash, std::int32_t{0});
    }
    return hash;
}

BaseResLoader::ResValue::ResValue() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

std::shared_ptr<BaseResLoader::ResValue> BaseResLoader::ResValue::Create() {
    if (hotfix_Create) {
        return hotfix_Create.Invoke<std::shared_ptr<ResValue>>();
    }
    if (!m_InitPool) {
        m_InitPool = true;
        m_Pool.Init(0, nullptr, nullptr);
    }
    return m_Pool.GetObject();
}

void BaseResLoader::ResValue::Release() {
    if (hotfix_Release) {
        return hotfix_Release.Invoke<void>(this);
    }
    InPool(shared_from_this());
}

void BaseResLoader::ResValue::Reset() {
    if (hotfix_Reset) {
        return hotfix_Reset.Invoke<void>(this);
    }
    obj = nullptr;
    objs.reset();
    tag.clear();
}

void BaseResLoader::ResValue::InPool(const std::shared_ptr<ResValue>& value) {
    if (hotfix_InPool) {
        return hotfix_InPool.Invoke<void>(value);
    }
    value->Reset();
    m_Pool.Store(value);
}

BaseResLoader::ResKey BaseResLoader::CreateKey(int32_t instanceId, std::type_index resType,
                                               std::optional<std::string> resName) {
    if (hotfix_CreateKey) {
        return hotfix_CreateKey.Invoke<ResKey>(instanceId, resType, resName);
    }
    return ResKey{instanceId, resType, std::move(resName)};
}

std::shared_ptr<BaseResLoader::ResValue> BaseResLoader::CreateValue(Object obj, std::string tag) {
    auto value = ResValue::Create();
    value->obj = std::move(obj);
    value->tag = std::move(tag);
    return value;
}

std::shared_ptr<BaseResLoader::ResValue> BaseResLoader::CreateValue(Objects objs, std::string tag) {
    auto value = ResValue::Create();
    value->objs = std::move(objs);
    value->tag = std::move(tag);
    return value;
}

void BaseResLoader::CheckResMap() {
    if (hotfix_CheckResMap) {
        return hotfix_CheckResMap.Invoke<void>(this);
    }
    if (!m_ResMap) {
        m_ResMap.emplace();
    }
}

void BaseResLoader::CheckVisible() {
    if (hotfix_CheckVisible) {
        return hotfix_CheckVisible.Invoke<void>(this);
    }
    if (m_IsCheckedVisible) {
        return;
    }
    m_IsCheckedVisible = true;
    const Engine::Ptr<Engine::WorldObject> worldObject = CachedWorldObject();
    if (worldObject && !worldObject->ActiveSelf()) {
        worldObject->SetActive(true);
        worldObject->SetActive(false);
    }
}

bool BaseResLoader::FindResValue(const ResKey& key, std::shared_ptr<ResValue>& value) const {
    if (hotfix_FindResValue_0) {
        return hotfix_FindResValue_0.Invoke<bool>(this, key, IL::Out(value));
    }
    value = nullptr;
    if (!m_ResMap) {
        return false;
    }
    const auto found = m_ResMap->find(key);
    if (found == m_ResMap->end()) {
        return false;
    }
    value = found->second;
    return true;
}

bool BaseResLoader::FindResValue(int32_t instanceId, std::type_index resType,
                                 std::shared_ptr<ResValue>& value,
                                 const std::optional<std::string>& resName) const {
    if (hotfix_FindResValue_2) {
        return hotfix_FindResValue_2.Invoke<bool>(this, instanceId, resType, IL::Out(value), resName);
    }
    return FindResValue(CreateKey(instanceId, resType, resName), value);
}

bool BaseResLoader::FindResValue(const Engine::Ptr<Engine::Object>& target, std::type_index resType,
                                 std::shared_ptr<ResValue>& value,
                                 const std::optional<std::string>& resName) const {
    if (hotfix_FindResValue_1) {
        return hotfix_FindResValue_1.Invoke<bool>(this, target, resType, IL::Out(value), resName);
    }
    if (!target) {
        value = nullptr;
        return false;
    }
    return FindResValue(target->GetInstanceID(), resType, value, resName);
}

bool BaseResLoader::Contains(const ResKey& key) const {
    if (hotfix_Contains) {
        return hotfix_Contains.Invoke<bool>(this, key);
    }
    return m_ResMap && m_ResMap->contains(key);
}

void BaseResLoader::SetResource(int32_t instanceId, Object res, std::type_index resType,
                                const std::optional<std::string>& resName, std::string tag) {
    const ResKey key = CreateKey(instanceId, resType, resName);
    DestroyResource(key);
    if (!res) {
        return;
    }
    CheckResMap();
    CheckVisible();
    m_ResMap->insert_or_assign(key, CreateValue(std::move(res), std::move(tag)));
}

void BaseResLoader::SetResource(const Engine::Ptr<Engine::Object>& target, Object res,
                                std::type_index resType, const std::optional<std::string>& resName,
                                std::string tag) {
    if (!target) {
        // Its object died before it could be bound: nobody else would give it back.
        ResourceMgr::Instance().DestroyObject(PtrOf(res), false);
        return;
    }
    SetResource(target->GetInstanceID(), std::move(res), resType, resName, std::move(tag));
}

void BaseResLoader::SetResources(int32_t instanceId, std::optional<Objects> res, std::type_index resType,
                                 const std::optional<std::string>& resName, std::string tag) {
    const ResKey key = CreateKey(instanceId, resType, resName);
    DestroyResource(key);
    if (!res) {
        return;
    }
    CheckResMap();
    CheckVisible();
    m_ResMap->insert_or_assign(key, CreateValue(std::move(*res), std::move(tag)));
}

void BaseResLoader::SetResources(const Engine::Ptr<Engine::Object>& target, std::optional<Objects> res,
                                 std::type_index resType, const std::optional<std::string>& resName,
                                 std::string tag) {
    if (!target) {
        if (res) {
            ResourceMgr::Instance().DestroyObjects(*res, false);
        }
        return;
    }
    SetResources(target->GetInstanceID(), std::move(res), resType, resName, std::move(tag));
}

void BaseResLoader::ClearResource(const Engine::Ptr<Engine::Object>& target, std::type_index resType,
                                  const std::optional<std::string>& resName) {
    SetResource(target, nullptr, resType, resName, std::string());
}

void BaseResLoader::Release(const ResKey& key, const std::shared_ptr<ResValue>& value) {
    if (InternalDestroyResource(key, *value)) {
        ResourceMgr& manager = ResourceMgr::Instance();
        if (value->obj) {
            manager.DestroyObject(PtrOf(value->obj), false);
        }
        if (value->objs) {
            manager.DestroyObjects(*value->objs, false);
        }
    }
    value->Release();
}

void BaseResLoader::DestroyResource(const ResKey& key) {
    if (hotfix_DestroyResource_0) {
        return hotfix_DestroyResource_0.Invoke<void>(this, key);
    }
    if (!m_ResMap) {
        return;
    }
    // Out of the map first: giving an instance back may destroy objects that reach this binder.
    auto binding = m_ResMap->extract(key);
    if (binding) {
        Release(binding.key(), binding.mapped());
    }
}

void BaseResLoader::DestroyResource(int32_t instanceId, std::type_index resType,
                                    const std::optional<std::string>& resName) {
    if (hotfix_DestroyResource_1) {
        return hotfix_DestroyResource_1.Invoke<void>(this, instanceId, resType, resName);
    }
    DestroyResource(CreateKey(instanceId, resType, resName));
}

void BaseResLoader::ClearAllResources() {
    if (hotfix_ClearAllResources) {
        return hotfix_ClearAllResources.Invoke<void>(this);
    }
    StopAllLoadRoutines();
    ClearInstanceMaterialMap();
    if (!m_ResMap) {
        return;
    }
    const auto bindings = std::exchange(*m_ResMap, {});
    for (const auto& [key, value] : bindings) {
        Release(key, value);
    }
}

std::optional<BaseResLoader::Objects> BaseResLoader::GetResList() const {
    if (!m_ResMap) {
        return std::nullopt;
    }
    Objects list;
    for (const auto& [key, value] : *m_ResMap) {
        if (value->obj) {
            list.push_back(value->obj);
        }
        if (value->objs) {
            list.insert(list.end(), value->objs->begin(), value->objs->end());
        }
    }
    return list;
}

std::string BaseResLoader::GetMatResName(int32_t matIdx) {
    if (hotfix_GetMatResName) {
        return hotfix_GetMatResName.Invoke<std::string>(matIdx);
    }
    return matIdx < 0 ? std::string() : "_Mat_" + std::to_string(matIdx);
}

std::shared_ptr<Engine::Material> BaseResLoader::GetInstanceMaterialMap(int32_t instanceId) const {
    if (hotfix_GetInstanceMaterialMap) {
        return hotfix_GetInstanceMaterialMap.Invoke<std::shared_ptr<Engine::Material>>(this, instanceId);
    }
    if (!m_InstanceMaterialMap) {
        return nullptr;
    }
    const auto found = m_InstanceMaterialMap->find(instanceId);
    return found == m_InstanceMaterialMap->end() ? nullptr : found->second;
}

void BaseResLoader::AddOrSetInstanceMaterialMap(int32_t instanceId,
                                                std::shared_ptr<Engine::Material> cloneMaterial) {
    if (hotfix_AddOrSetInstanceMaterialMap) {
        return hotfix_AddOrSetInstanceMaterialMap.Invoke<void>(this, instanceId, cloneMaterial);
    }
    if (m_InstanceMaterialMap) {
        if (const auto found = m_InstanceMaterialMap->find(instanceId);
            found != m_InstanceMaterialMap->end()) {
            if (found->second == cloneMaterial) {
                // Already the stored copy: destroying it first would store a dead material.
                return;
            }
            Engine::Object::Destroy(PtrOf(found->second));
            if (cloneMaterial) {
                found->second = std::move(cloneMaterial);
            } else {
                m_InstanceMaterialMap->erase(found);
            }
            return;
        }
    }
    if (!cloneMaterial) {
        return;
    }
    if (!m_InstanceMaterialMap) {
        m_InstanceMaterialMap.emplace();
    }
    m_InstanceMaterialMap->emplace(instanceId, std::move(cloneMaterial));
}

void BaseResLoader::ClearInstanceMaterialMap() {
    if (hotfix_ClearInstanceMaterialMap_0) {
        return hotfix_ClearInstanceMaterialMap_0.Invoke<void>(this);
    }
    if (!m_InstanceMaterialMap) {
        return;
    }
    for (const auto& [id, material] : std::exchange(*m_InstanceMaterialMap, {})) {
        Engine::Object::Destroy(PtrOf(material));
    }
}

void BaseResLoader::ClearInstanceMaterialMap(int32_t instanceId) {
    if (hotfix_ClearInstanceMaterialMap_1) {
        return hotfix_ClearInstanceMaterialMap_1.Invoke<void>(this, instanceId);
    }
    AddOrSetInstanceMaterialMap(instanceId, nullptr);
}

bool BaseResLoader::InternalDestroyResource(const ResKey& key, const ResValue& value) {
    if (hotfix_InternalDestroyResource) {
        return hotfix_InternalDestroyResource.Invoke<bool>(this, key, value);
    }
    return true;
}

void BaseResLoader::OnDestroy() {
    if (hotfix_OnDestroy) {
        return hotfix_OnDestroy.Invoke<void>(this);
    }
    ClearAllResources();
}

int BaseResLoader::SetMaterialResource(const Engine::Ptr<Engine::Renderer>& target,
                                       const std::string& fileName,
                                       std::shared_ptr<Engine::Material>& material) {
    if (hotfix_SetMaterialResource) {
        return hotfix_SetMaterialResource.Invoke<int>(this, target, fileName, IL::Ref(material));
    }
    material = nullptr;
    if (!target || fileName.empty()) {
        return 0;
    }
    if (std::shared_ptr<ResValue> bound;
        FindResValue(target, typeid(Engine::Material), bound) && bound->tag == fileName) {
        material = std::dynamic_pointer_cast<Engine::Material>(bound->obj);
        return 1;
    }
    material = ResourceMgr::Instance().LoadMaterial(fileName, ResourceCacheType::rctRefAdd);
    if (!material) {
        return 0;
    }
    ClearResource<Materials>(target);
    SetResource<Engine::Material>(target, material, std::string(), fileName);
    return 2;
}

bool BaseResLoader::LoadMaterial(const Engine::Ptr<Engine::Renderer>& renderer, const std::string& fileName) {
    if (hotfix_LoadMaterial_1) {
        return hotfix_LoadMaterial_1.Invoke<bool>(this, renderer, fileName);
    }
    std::shared_ptr<Engine::Material> material;
    const int result = SetMaterialResource(renderer, fileName, material);
    if (!renderer) {
        return false;
    }
    if (result == 2 || (result == 1 && !renderer->SharedMaterial())) {
        renderer->SetSharedMaterial(material);
    } else if (result == 0) {
        renderer->SetSharedMaterial(nullptr);
        return false;
    }
    return material != nullptr;
}

void BaseResLoader::ClearMaterials(const Engine::Ptr<Engine::MeshRenderer>& renderer) {
    if (hotfix_ClearMaterials) {
        return hotfix_ClearMaterials.Invoke<void>(this, renderer);
    }
    if (!renderer) {
        return;
    }
    ClearResource<Materials>(renderer);
    ClearResource<Engine::Material>(renderer);
    renderer->SetSharedMaterial(nullptr);
    renderer->SetMaterial(nullptr);
    renderer->SetSharedMaterials({});
    renderer->SetMaterials({});
}

void BaseResLoader::ClearMaterial(const Engine::Ptr<Engine::SpriteRenderer>& renderer) {
    if (hotfix_ClearMaterial) {
        return hotfix_ClearMaterial.Invoke<void>(this, renderer);
    }
    if (!renderer) {
        return;
    }
    ClearResource<Engine::Material>(renderer);
    renderer->SetSharedMaterial(nullptr);
    renderer->SetMaterial(nullptr);
}

bool BaseResLoader::LoadSprite(const Engine::Ptr<Engine::SpriteRenderer>& renderer,
                               const std::string& fileName) {
    if (hotfix_LoadSprite_0) {
        return hotfix_LoadSprite_0.Invoke<bool>(this, renderer, fileName);
    }
    if (!renderer || fileName.empty()) {
        return false;
    }
    std::shared_ptr<Engine::Sprite> sprite;
    std::shared_ptr<ResValue> bound;
    if (!FindResValue(renderer, typeid(Sprites), bound) || bound->tag != fileName) {
        const std::optional<Sprites> sprites = ResourceMgr::Instance().LoadSprites(fileName);
        if (!sprites || sprites->empty()) {
            renderer->SetSprite(nullptr);
            ClearResource<Sprites>(renderer);
            return false;
        }
        // The earlier sprites go back only now, after the new ones are in.
        SetResources(renderer, ToObjects(*sprites), typeid(Sprites), std::string(), fileName);
        sprite = sprites->front();
    } else {
        if (!bound->objs || bound->objs->empty()) {
            renderer->SetSprite(nullptr);
            return false;
        }
        sprite = std::dynamic_pointer_cast<Engine::Sprite>(bound->objs->front());
    }
    renderer->SetSprite(sprite);
    return sprite && !sprite->IsDestroyed();
}

bool BaseResLoader::LoadSprite(const Engine::Ptr<Engine::SpriteRenderer>& renderer,
                               const std::string& fileName, const std::string& spriteName) {
    if (hotfix_LoadSprite_1) {
        return hotfix_LoadSprite_1.Invoke<bool>(this, renderer, fileName, spriteName);
    }
    if (!renderer || fileName.empty() || spriteName.empty()) {
        return false;
    }
    const auto named = [&spriteName](const Object& object) {
        auto sprite = std::dynamic_pointer_cast<Engine::Sprite>(object);
        return sprite && !sprite->IsDestroyed() && sprite->Name() == spriteName ? sprite : nullptr;
    };
    if (std::shared_ptr<ResValue> bound; FindResValue(renderer, typeid(Sprites), bound)) {
        // Another file's sprites stay bound; this form does not load the new file.
        if (bound->tag == fileName && bound->objs) {
            for (const Object& object : *bound->objs) {
                if (auto sprite = named(object)) {
                    renderer->SetSprite(std::move(sprite));
                    return true;
                }
            }
        }
        renderer->SetSprite(nullptr);
        return false;
    }
    const std::optional<Sprites> sprites = ResourceMgr::Instance().LoadSprites(fileName);
    if (sprites) {
        for (const auto& candidate : *sprites) {
            if (auto sprite = named(candidate)) {
                renderer->SetSprite(std::move(sprite));
                SetResources(renderer, ToObjects(*sprites), typeid(Sprites), std::string(), fileName);
                return true;
            }
        }
        for (const auto& sprite : *sprites) {
            DestroySprite(sprite);
        }
    }
    renderer->SetSprite(nullptr);
    ClearResource<Sprites>(renderer);
    return false;
}

bool BaseResLoader::LoadTexture(const Engine::Ptr<Engine::MeshRenderer>& renderer,
                                const std::string& fileName, const std::string& matName) {
    if (hotfix_LoadTexture_1) {
        return hotfix_LoadTexture_1.Invoke<bool>(this, renderer, fileName, matName);
    }
    if (!renderer || fileName.empty() || matName.empty()) {
        return false;
    }
    const std::shared_ptr<Engine::Material> material = renderer->GetMaterial();
    if (!material) {
        return false;
    }
    auto texture = ResourceMgr::Instance().LoadTexture(fileName, ResourceCacheType::rctRefAdd);
    SetResource<Engine::Texture>(renderer, texture, matName);
    material->SetTexture(matName, texture);
    return texture != nullptr;
}

void BaseResLoader::ClearTexture(const Engine::Ptr<Engine::MeshRenderer>& renderer,
                                 const std::string& matName) {
    if (hotfix_ClearTexture_1) {
        return hotfix_ClearTexture_1.Invoke<void>(this, renderer, matName);
    }
    if (!renderer) {
        return;
    }
    ClearResource<Engine::Texture>(renderer, matName);
    if (const auto material = renderer->GetMaterial()) {
        material->SetTexture(matName, nullptr);
    }
}

bool BaseResLoader::LoadMainTexture(const Engine::Ptr<Engine::MeshRenderer>& renderer,
                                    const std::string& fileName) {
    if (hotfix_LoadMainTexture) {
        return hotfix_LoadMainTexture.Invoke<bool>(this, renderer, fileName);
    }
    if (!renderer || fileName.empty() || !renderer->SharedMaterial()) {
        return false;
    }
    ClearResource<Engine::Texture>(renderer, std::string(_cMainTex));
    auto texture = ResourceMgr::Instance().LoadTexture(fileName, ResourceCacheType::rctRefAdd);
    SetResource<Engine::Texture>(renderer, texture, std::string(_cMainTex));
    renderer->GetMaterial()->SetTexture(_cMainTex, texture);
    return texture != nullptr;
}

void BaseResLoader::ClearMainTexture(const Engine::Ptr<Engine::MeshRenderer>& renderer) {
    if (hotfix_ClearMainTexture) {
        return hotfix_ClearMainTexture.Invoke<void>(this, renderer);
    }
    if (renderer) {
        ClearResource<Engine::Texture>(renderer, std::string(_cMainTex));
    }
}

bool BaseResLoader::LoadFont(const Engine::Ptr<Engine::TextMesh>& textMesh, const std::string& fileName) {
    if (hotfix_LoadFont) {
        return hotfix_LoadFont.Invoke<bool>(this, textMesh, fileName);
    }
    if (!textMesh) {
        return false;
    }
    ClearResource<Engine::Font>(textMesh);
    auto font = ResourceMgr::Instance().LoadFont(fileName, ResourceCacheType::rctRefAdd);
    if (font) {
        SetResource<Engine::Font>(textMesh, font);
    }
    textMesh->SetFont(font);
    return font != nullptr;
}

void BaseResLoader::ClearFont(const Engine::Ptr<Engine::TextMesh>& textMesh) {
    if (hotfix_ClearFont) {
        return hotfix_ClearFont.Invoke<void>(this, textMesh);
    }
    if (textMesh) {
        ClearResource<Engine::Font>(textMesh);
    }
}

bool BaseResLoader::LoadAniController(const Engine::Ptr<Engine::Animator>& animator,
                                      const std::string& fileName) {
    if (hotfix_LoadAniController) {
        return hotfix_LoadAniController.Invoke<bool>(this, animator, fileName);
    }
    if (!animator || fileName.empty()) {
        return false;
    }
    ClearResource<Engine::RuntimeAnimatorController>(animator);
    auto controller = ResourceMgr::Instance().LoadAniController(fileName, ResourceCacheType::rctRefAdd);
    if (controller) {
        SetResource<Engine::RuntimeAnimatorController>(animator, controller);
    }
    animator->SetController(controller);
    return controller != nullptr;
}

void BaseResLoader::ClearAniController(const Engine::Ptr<Engine::Animator>& animator) {
    if (hotfix_ClearAniController) {
        return hotfix_ClearAniController.Invoke<void>(this, animator);
    }
    if (animator) {
        ClearResource<Engine::RuntimeAnimatorController>(animator);
    }
}

template <class T>
bool BaseResLoader::LoadKept(std::shared_ptr<T>& target, const std::string& fileName,
                             std::shared_ptr<T> (ResourceMgr::*load)(const std::string&, ResourceCacheType)) {
    if (fileName.empty()) {
        return false;
    }
    ClearKept(target);
    target = (ResourceMgr::Instance().*load)(fileName, ResourceCacheType::rctRefAdd);
    if (target) {
        SetResource(target->GetInstanceID(), target, typeid(T));
    }
    return target != nullptr;
}

template <class T>
void BaseResLoader::ClearKept(std::shared_ptr<T>& target) {
    if (!target) {
        return;
    }
    DestroyResource(target->GetInstanceID(), typeid(T));
    target = nullptr;
}

bool BaseResLoader::LoadWorldObject(std::shared_ptr<Engine::WorldObject>& target,
                                    const std::string& fileName) {
    if (hotfix_LoadWorldObject) {
        return hotfix_LoadWorldObject.Invoke<bool>(this, IL::Ref(target), fileName);
    }
    return LoadKept(target, fileName, &ResourceMgr::LoadPrefab);
}
void BaseResLoader::ClearWorldObject(std::shared_ptr<Engine::WorldObject>& target) {
    if (hotfix_ClearWorldObject) {
        return hotfix_ClearWorldObject.Invoke<void>(this, IL::Ref(target));
    }
    ClearKept(target);
}
bool BaseResLoader::LoadMaterial(std::shared_ptr<Engine::Material>& target, const std::string& fileName) {
    if (hotfix_LoadMaterial_0) {
        return hotfix_LoadMaterial_0.Invoke<bool>(this, IL::Ref(target), fileName);
    }
    return LoadKept(target, fileName, &ResourceMgr::LoadMaterial);
}
void BaseResLoader::ClearMaterail(std::shared_ptr<Engine::Material>& target) {
    if (hotfix_ClearMaterail) {
        return hotfix_ClearMaterail.Invoke<void>(this, IL::Ref(target));
    }
    ClearKept(target);
}
bool BaseResLoader::LoadTexture(std::shared_ptr<Engine::Texture>& target, const std::string& fileName) {
    if (hotfix_LoadTexture_0) {
        return hotfix_LoadTexture_0.Invoke<bool>(this, IL::Ref(target), fileName);
    }
    return LoadKept(target, fileName, &ResourceMgr::LoadTexture);
}
void BaseResLoader::ClearTexture(std::shared_ptr<Engine::Texture>& target) {
    if (hotfix_ClearTexture_0) {
        return hotfix_ClearTexture_0.Invoke<void>(this, IL::Ref(target));
    }
    ClearKept(target);
}
bool BaseResLoader::LoadShader(std::shared_ptr<Engine::Shader>& target, const std::string& fileName) {
    if (hotfix_LoadShader) {
        return hotfix_LoadShader.Invoke<bool>(this, IL::Ref(target), fileName);
    }
    return LoadKept(target, fileName, &ResourceMgr::LoadShader);
}
void BaseResLoader::ClearShader(std::shared_ptr<Engine::Shader>& target) {
    if (hotfix_ClearShader) {
        return hotfix_ClearShader.Invoke<void>(this, IL::Ref(target));
    }
    ClearKept(target);
}
bool BaseResLoader::LoadAudioClip(std::shared_ptr<Engine::AudioClip>& target, const std::string& fileName) {
    if (hotfix_LoadAudioClip) {
        return hotfix_LoadAudioClip.Invoke<bool>(this, IL::Ref(target), fileName);
    }
    return LoadKept(target, fileName, &ResourceMgr::LoadAudioClip);
}
void BaseResLoader::ClearAudioClip(std::shared_ptr<Engine::AudioClip>& target) {
    if (hotfix_ClearAudioClip) {
        return hotfix_ClearAudioClip.Invoke<void>(this, IL::Ref(target));
    }
    ClearKept(target);
}
bool BaseResLoader::LoadAnimationClip(std::shared_ptr<Engine::AnimationClip>& target,
                                      const std::string& fileName) {
    if (hotfix_LoadAnimationClip) {
        return hotfix_LoadAnimationClip.Invoke<bool>(this, IL::Ref(target), fileName);
    }
    return LoadKept(target, fileName, &ResourceMgr::LoadAnimationClip);
}
void BaseResLoader::ClearAnimationClip(std::shared_ptr<Engine::AnimationClip>& target) {
    if (hotfix_ClearAnimationClip) {
        return hotfix_ClearAnimationClip.Invoke<void>(this, IL::Ref(target));
    }
    ClearKept(target);
}

Engine::Ptr<Engine::WorldObject> BaseResLoader::CreateWorldObject(const std::string& fileName) {
    return ResourceMgr::Instance().CreateWorldObject(fileName);
}

Engine::Ptr<Engine::WorldObject> BaseResLoader::InstantiateWorldObj(
    const Engine::Ptr<Engine::WorldObject>& orgObj) {
    if (hotfix_InstantiateWorldObj) {
        return hotfix_InstantiateWorldObj.Invoke<Engine::Ptr<Engine::WorldObject>>(orgObj);
    }
    return ResourceMgr::Instance().InstantiateWorldObj(orgObj);
}

Engine::Ptr<BaseResLoader> BaseResLoader::Of(const Engine::Ptr<Engine::WorldObject>& obj) {
    if (hotfix_Of) {
        return hotfix_Of.Invoke<Engine::Ptr<BaseResLoader>>(obj);
    }
    if (!obj) {
        return nullptr;
    }
    for (const auto& component : obj->Components()) {
        if (auto* loader = dynamic_cast<BaseResLoader*>(component.get()); loader && !loader->IsDestroyed()) {
            return Engine::Ptr<BaseResLoader>(loader);
        }
    }
    return nullptr;
}

void BaseResLoader::DestroyWorldObj(const Engine::Ptr<Engine::WorldObject>& obj) {
    if (hotfix_DestroyWorldObj) {
        return hotfix_DestroyWorldObj.Invoke<void>(obj);
    }
    if (!obj) {
        return;
    }
    if (const Engine::Ptr<BaseResLoader> loader = Of(obj)) {
        loader->ClearAllResources();
    }
    Engine::Object::Destroy(obj);
}

void BaseResLoader::DestroySprite(const std::shared_ptr<Engine::Sprite>& sprite) {
    if (hotfix_DestroySprite) {
        return hotfix_DestroySprite.Invoke<void>(sprite);
    }
    if (sprite) {
        ResourceMgr::Instance().DestroyObject(Engine::Ptr<Engine::Object>(sprite.get()), false);
    }
}

std::optional<Engine::RoutineHandle> BaseResLoader::LoadMaterialAsync(
    int32_t start, int32_t end, const OnGetItem<Engine::MeshRenderer>& provider, float delayTime) {
    const OnLoadItem<Engine::MeshRenderer> loader(
        [this](const Engine::Ptr<Engine::MeshRenderer>& target, const std::string& fileName) {
            return LoadMaterial(target, fileName);
        });
    return StartLoadRoutine(provider, LoadAsync(start, end, provider, loader, delayTime));
}

std::optional<Engine::RoutineHandle> BaseResLoader::LoadMaterialAsync(
    int32_t start, int32_t end, const OnGetItem<Engine::SpriteRenderer>& provider, float delayTime) {
    const OnLoadItem<Engine::SpriteRenderer> loader(
        [this](const Engine::Ptr<Engine::SpriteRenderer>& target, const std::string& fileName) {
            return LoadMaterial(target, fileName);
        });
    return StartLoadRoutine(provider, LoadAsync(start, end, provider, loader, delayTime));
}

std::optional<Engine::RoutineHandle> BaseResLoader::LoadMainTextureAsync(
    int32_t start, int32_t end, const OnGetItem<Engine::MeshRenderer>& provider, float delayTime) {
    const OnLoadItem<Engine::MeshRenderer> loader(this, &BaseResLoader::LoadMainTexture);
    return StartLoadRoutine(provider, LoadAsync(start, end, provider, loader, delayTime));
}

std::optional<Engine::RoutineHandle> BaseResLoader::LoadFontAsync(int32_t start, int32_t end,
                                                                  const OnGetItem<Engine::TextMesh>& provider,
                                                                  float delayTime) {
    const OnLoadItem<Engine::TextMesh> loader(this, &BaseResLoader::LoadFont);
    return StartLoadRoutine(provider, LoadAsync(start, end, provider, loader, delayTime));
}

std::optional<Engine::RoutineHandle> BaseResLoader::LoadAniControllerAsync(
    int32_t start, int32_t end, const OnGetItem<Engine::Animator>& provider, float delayTime) {
    const OnLoadItem<Engine::Animator> loader(this, &BaseResLoader::LoadAniController);
    return StartLoadRoutine(provider, LoadAsync(start, end, provider, loader, delayTime));
}

std::optional<Engine::RoutineHandle> BaseResLoader::LoadSpriteAsync(
    int32_t start, int32_t end, const OnGetItem1<Engine::SpriteRenderer>& provider, float delayTime) {
    const OnLoadItem1<Engine::SpriteRenderer> loader(
        [this](const Engine::Ptr<Engine::SpriteRenderer>& target, const std::string& fileName,
               const std::string& spriteName) { return LoadSprite(target, fileName, spriteName); });
    return StartLoadRoutine(provider, LoadAsync(start, end, provider, loader, delayTime));
}

void BaseResLoader::StopLoadRoutine(const std::any& key, KeyCompare equals) {
    for (auto entry = m_EvtRoutineMap.begin(); entry != m_EvtRoutineMap.end(); ++entry) {
        if (equals(entry->key, key)) {
            const Engine::RoutineHandle handle = entry->handle;
            m_EvtRoutineMap.erase(entry);
            StopRoutine(handle);
            return;
        }
    }
}

void BaseResLoader::StopAllLoadRoutines() {
    if (hotfix_StopAllLoadRoutines) {
        return hotfix_StopAllLoadRoutines.Invoke<void>(this);
    }
    for (const LoadRoutine& entry : std::exchange(m_EvtRoutineMap, {})) {
        StopRoutine(entry.handle);
    }
}

}  // namespace NsLib::ResMgr

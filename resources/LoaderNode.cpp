#include "resources/LoaderNode.h"

#include <utility>

#include "resources/ResourceMgr.h"

namespace NsLib::ResMgr {

LoaderNode::LoaderNode() : m_Node(std::make_shared<ListNode>()) {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

std::shared_ptr<LoaderNode> LoaderNode::Create(const std::string& fileName, ResourceCacheType cacheType,
                                               std::type_index resType, bool isAsync, std::any callBack) {
    if (hotfix_Create) {
        return hotfix_Create.Invoke<std::shared_ptr<LoaderNode>>(fileName, cacheType, resType, isAsync,
                                                                 callBack);
    }
    if (!m_InitPool) {
        m_InitPool = true;
        m_Pool.Init(0, nullptr, nullptr);
    }
    auto node = m_Pool.GetObject();
    node->m_ResFileName = fileName;
    node->m_ResCacheType = cacheType;
    node->m_ResType = resType;
    node->m_IsAsync = isAsync;
    node->m_CallBack.push_back(std::move(callBack));
    return node;
}

void LoaderNode::AddCallBack(std::any callBack) {
    if (hotfix_AddCallBack) {
        return hotfix_AddCallBack.Invoke<void>(this, callBack);
    }
    m_CallBack.push_back(std::move(callBack));
}

std::shared_ptr<LoaderNode::ListNode> LoaderNode::LinkNode() const {
    if (hotfix_get_LinkNode) {
        return hotfix_get_LinkNode.Invoke<std::shared_ptr<ListNode>>(this);
    }
    return m_Node;
}

std::string LoaderNode::ResFileName() const {
    if (hotfix_get_ResFileName) {
        return hotfix_get_ResFileName.Invoke<std::string>(this);
    }
    return m_ResFileName;
}

ResourceCacheType LoaderNode::CacheType() const {
    if (hotfix_get_CacheType) {
        return hotfix_get_CacheType.Invoke<ResourceCacheType>(this);
    }
    return m_ResCacheType;
}

std::type_index LoaderNode::ResType() const {
    if (hotfix_get_ResType) {
        return hotfix_get_ResType.Invoke<std::type_index>(this);
    }
    return m_ResType;
}

bool LoaderNode::IsAsync() const {
    if (hotfix_get_IsAsync) {
        return hotfix_get_IsAsync.Invoke<bool>(this);
    }
    return m_IsAsync;
}

void LoaderNode::Reset() {
    if (hotfix_Reset) {
        return hotfix_Reset.Invoke<void>(this);
    }
    m_ResFileName.clear();
    m_ResCacheType = ResourceCacheType::rctNone;
    m_CallBack.clear();
    m_ResType = typeid(void);
    m_IsAsync = false;
}

void LoaderNode::Destroy() {
    if (hotfix_Destroy) {
        return hotfix_Destroy.Invoke<void>(this);
    }
    Reset();
    m_Pool.Store(shared_from_this());
}

template <class T, class Sync, class Async>
void LoaderNode::Run(Sync sync, Async async) const {
    ResourceMgr& manager = ResourceMgr::Instance();
    bool first = true;
    for (const std::any& entry : m_CallBack) {
        const auto* typed = std::any_cast<OnLoadProgress<T>>(&entry);
        const OnLoadProgress<T> callBack = typed ? *typed : OnLoadProgress<T>();
        // A later caller nobody can answer would only take a reference nobody gives back.
        if (!std::exchange(first, false) && !callBack) {
            continue;
        }
        if (!m_IsAsync) {
            std::shared_ptr<T> object = (manager.*sync)(m_ResFileName, m_ResCacheType);
            if (callBack) {
                callBack(1.0f, true, object);
            }
            continue;
        }
        ResourceMgr::OnProgress report;
        if (callBack) {
            report = ResourceMgr::OnProgress(
                [callBack](float progress, bool done, const std::shared_ptr<Engine::Object>& object) {
                    callBack(progress, done, std::dynamic_pointer_cast<T>(object));
                });
        }
        if (!async(manager, m_ResFileName, report, m_ResCacheType) && callBack) {
            callBack(1.0f, true, nullptr);
        }
    }
}

void LoaderNode::DoLoad() const {
    if (hotfix_DoLoad) {
        return hotfix_DoLoad.Invoke<void>(this);
    }
    using Mgr = ResourceMgr;
    // The facade's asynchronous forms, each started with priority 0.
    const auto start = [](auto method) {
        return [method](Mgr& manager, const std::string& fileName, const Mgr::OnProgress& report,
                        ResourceCacheType cacheType) {
            return (manager.*method)(fileName, report, cacheType, 0);
        };
    };
    if (m_ResType == typeid(Engine::WorldObject)) {
        Run<Engine::WorldObject>(&Mgr::LoadPrefab, start(&Mgr::LoadPrefabAsync));
    } else if (m_ResType == typeid(Engine::Texture)) {
        Run<Engine::Texture>(&Mgr::LoadTexture, start(&Mgr::LoadTextureAsync));
    } else if (m_ResType == typeid(Engine::Material)) {
        Run<Engine::Material>(&Mgr::LoadMaterial, start(&Mgr::LoadMaterialAsync));
    } else if (m_ResType == typeid(Engine::Shader)) {
        Run<Engine::Shader>(&Mgr::LoadShader, start(&Mgr::LoadShaderAsync));
    } else if (m_ResType == typeid(Engine::AnimationClip)) {
        Run<Engine::AnimationClip>(&Mgr::LoadAnimationClip, start(&Mgr::LoadAnimationClipAsync));
    } else if (m_ResType == typeid(Engine::AudioClip)) {
        Run<Engine::AudioClip>(&Mgr::LoadAudioClip, start(&Mgr::LoadAudioClipAsync));
    } else if (m_ResType == typeid(Engine::RuntimeAnimatorController)) {
        Run<Engine::RuntimeAnimatorController>(&Mgr::LoadAniController, start(&Mgr::LoadAniControllerAsync));
    } else if (m_ResType == typeid(Engine::DataAsset)) {
        Run<Engine::DataAsset>(&Mgr::LoadDataAsset,
                               [](Mgr& manager, const std::string& fileName, const Mgr::OnProgress& report,
                                  ResourceCacheType cacheType) {
                                   return manager.LoadDataAssetAsync(fileName, cacheType, report, 0);
                               });
    } else if (m_ResType == typeid(Engine::ShaderVariantCollection)) {
        Run<Engine::ShaderVariantCollection>(&Mgr::LoadShaderVarCollection,
                                             start(&Mgr::LoadShaderVarCollectionAsync));
    }
}

}  // namespace NsLib::ResMgr

#include "resources/LoaderGroup.h"

#include <utility>

#include "platform/engine/Log.h"

namespace NsLib::ResMgr {

void LoaderGroup::RegisterTextLabel_LoadFont(const Engine::Ptr<Engine::TextMesh>& target,
                                             const std::string& fileName) {
    CreateLoaderGroupNode(target, fileName, LoaderGroupSubNodeType::TextLabel_Font, nullptr);
}

void LoaderGroup::RegisterSpriteView_SpriteData(const Engine::Ptr<Engine::SpriteRenderer>& target,
                                                const std::string& fileName) {
    CreateLoaderGroupNode(target, fileName, LoaderGroupSubNodeType::SpriteView_SpriteData, nullptr);
}

void LoaderGroup::RegisterSpriteView_SpriteData(const Engine::Ptr<Engine::SpriteRenderer>& target,
                                                const std::string& fileName, const std::string& spriteName) {
    if (!spriteName.empty()) {
        CreateLoaderGroupNode(target, fileName, LoaderGroupSubNodeType::SpriteView_SpriteData, spriteName);
    }
}

void LoaderGroup::RegisterSpriteView_Material(const Engine::Ptr<Engine::SpriteRenderer>& target,
                                              const std::string& fileName) {
    CreateLoaderGroupNode(target, fileName, LoaderGroupSubNodeType::SpriteView_Material, nullptr);
}

void LoaderGroup::RegisterMeshView_Material(const Engine::Ptr<Engine::MeshRenderer>& target,
                                            const std::string& fileName) {
    CreateLoaderGroupNode(target, fileName, LoaderGroupSubNodeType::MeshView_Material, nullptr);
}

void LoaderGroup::RegisterMeshView_MainTexture(const Engine::Ptr<Engine::MeshRenderer>& target,
                                               const std::string& fileName) {
    CreateLoaderGroupNode(target, fileName, LoaderGroupSubNodeType::MeshView_MainTexture, nullptr);
}

void LoaderGroup::RegisterMeshView_Texture(const Engine::Ptr<Engine::MeshRenderer>& target,
                                           const std::string& fileName, const std::string& shaderTexName) {
    if (!shaderTexName.empty()) {
        CreateLoaderGroupNode(target, fileName, LoaderGroupSubNodeType::MeshView_Texture, shaderTexName);
    }
}

void LoaderGroup::CreateLoaderGroupNode(const Engine::Ptr<Engine::Object>& target,
                                        const std::string& fileName, LoaderGroupSubNodeType subType,
                                        Runtime::Value param) {
    if (!target || fileName.empty()) {
        return;
    }
    const LoaderGroupNodeType type = GetLoaderGroupNodeType(subType);
    if (type == LoaderGroupNodeType::None) {
        return;
    }
    const LoaderGroupKey key{fileName, type};
    if (const auto found = LoadMap().find(key); found != LoadMap().end()) {
        found->second->AddSubNode(subType, target, std::move(param));
        return;
    }
    const auto node = CreateNodeByPool(fileName, type);
    node->AddSubNode(subType, target, std::move(param));
    AddLoadNode(key, node);
}

LoaderGroupNodeType LoaderGroup::GetLoaderGroupNodeType(LoaderGroupSubNodeType subType) {
    using Sub = LoaderGroupSubNodeType;
    using Node = LoaderGroupNodeType;
    switch (subType) {
        case Sub::TextLabel_Font:
            return Node::Font;
        case Sub::SpriteView_Material:
        case Sub::MeshView_Material:
        case Sub::AltWidgetTexture_Material:
        case Sub::AltWidgetSprite_Material:
        case Sub::AltWidget2DSprite_Material:
            return Node::Material;
        case Sub::SpriteView_SpriteData:
        case Sub::AltWidget2DSprite_SpriteData:
            return Node::SpriteData;
        case Sub::MeshView_MainTexture:
        case Sub::MeshView_Texture:
        case Sub::AltWidgetTexture_MainTexture:
        case Sub::AltWidgetTexture_Texture:
        case Sub::AltWidgetSprite_MainTexture:
        case Sub::AltWidget2DSprite_MainTexture:
            return Node::Texture;
        case Sub::AltWidgetSprite_Atals:
            return Node::Atals;
        case Sub::SkeletonAnim_ScriptObject:
            return Node::Skeleton;
        default:
            Engine::Debug::LogError("[ErrorSubNodeType] " + std::to_string(static_cast<int32_t>(subType)));
            return Node::None;
    }
}

void LoaderGroup::AddLoadNode(const LoaderGroupKey& key, const std::shared_ptr<LoaderGroupNode>& node) {
    // No node is deeper than another (every depth is the largest), so a new node always goes last.
    const auto& link = node->LinkListNode();
    if (NodeList* list = link->List()) {
        list->Remove(*link);
    }
    LoadList().AddLast(link);
    LoadMap().insert_or_assign(key, node);
}

void LoaderGroup::Remove(LoaderGroupNode& node) {
    LoadList().Remove(*node.LinkListNode());
    const auto owned = LoadMap().extract(LoaderGroupKey{node.FileName(), node.Type()});
    DestroyNodeByPool(owned ? owned.mapped() : nullptr);
}

void LoaderGroup::Update() {
    if (!m_LoadList || !m_Loader) {
        return;
    }
    for (int32_t handled = 0; handled < m_MaxLoadCount && m_LoadList->First(); ++handled) {
        LoaderGroupNode& node = *m_LoadList->First()->Value;
        node.Load(m_Loader);
        Remove(node);
    }
}

void LoaderGroup::LoadAll(int32_t instanceId, LoaderGroupSubNodeType subType) {
    if (!m_LoadList || !m_LoadMap || !m_Loader) {
        return;
    }
    for (NodeList::Node* link = m_LoadList->First(); link;) {
        LoaderGroupNode& node = *link->Value;
        link = link->Next();
        if (node.LoadAll(instanceId, m_Loader, subType) && node.LoadCount() == 0) {
            Remove(node);
        }
    }
}

void LoaderGroup::Clear() {
    if (m_LoadList) {
        m_LoadList->Clear();
    }
    if (m_LoadMap) {
        for (const auto& [key, node] : std::exchange(*m_LoadMap, {})) {
            DestroyNodeByPool(node);
        }
    }
}

void LoaderGroup::AttachLoader() {
    m_Loader = BaseResLoader::Of(GetWorldObject());
}

void LoaderGroup::InitPool() {
    if (!s_NodePoolInited) {
        s_NodePoolInited = true;
        m_NodePool.Init(0, nullptr, nullptr);
    }
}

std::shared_ptr<LoaderGroupNode> LoaderGroup::CreateNodeByPool(const std::string& fileName,
                                                               LoaderGroupNodeType type) {
    InitPool();
    auto node = m_NodePool.GetObject();
    node->Init(fileName, type);
    return node;
}

void LoaderGroup::DestroyNodeByPool(const std::shared_ptr<LoaderGroupNode>& node) {
    if (!node) {
        return;
    }
    InitPool();
    node->Reset();
    m_NodePool.Store(node);
}

LoaderGroup::NodeList& LoaderGroup::LoadList() {
    if (!m_LoadList) {
        m_LoadList.emplace();
    }
    return *m_LoadList;
}

LoaderGroup::LoadMapType& LoaderGroup::LoadMap() {
    if (!m_LoadMap) {
        m_LoadMap.emplace();
    }
    return *m_LoadMap;
}

void LoaderGroup::Awake() {
    AttachLoader();
}

void LoaderGroup::OnDestroy() {
    Clear();
}

}  // namespace NsLib::ResMgr

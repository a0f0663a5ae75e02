/*
 * Queues requests to put a loaded asset on a render target and works them off a few at a time.
 * Each Register method ends in CreateLoaderGroupNode, which merges requests for the same file and
 * asset kind into one node. A node is held in a map for lookup and in a linked list for order, and
 * the two must change together. Update loads from the front of the list through m_Loader, LoadAll
 * serves one instance ahead of its turn, and finished nodes return to a pool. A hook that is set
 * replaces the method's own body.
 */
#include "resources/LoaderGroup.h"

#include <utility>

#include "platform/engine/Log.h"

namespace NsLib::ResMgr {

void LoaderGroup::RegisterTextLabel_LoadFont(const Engine::Ptr<Engine::TextMesh>& target,
                                             const std::string& fileName) {
    if (hotfix_RegisterTextLabel_LoadFont) {
        return hotfix_RegisterTextLabel_LoadFont.Invoke<void>(this, target, fileName);
    }
    CreateLoaderGroupNode(target, fileName, LoaderGroupSubNodeType::TextLabel_Font, nullptr);
}

void LoaderGroup::RegisterSpriteView_SpriteData(const Engine::Ptr<Engine::SpriteRenderer>& target,
                                                const std::string& fileName) {
    if (hotfix_RegisterSpriteView_SpriteData_0) {
        return hotfix_RegisterSpriteView_SpriteData_0.Invoke<void>(this, target, fileName);
    }
    CreateLoaderGroupNode(target, fileName, LoaderGroupSubNodeType::SpriteView_SpriteData, nullptr);
}

void LoaderGroup::RegisterSpriteView_SpriteData(const Engine::Ptr<Engine::SpriteRenderer>& target,
                                                const std::string& fileName, const std::string& spriteName) {
    if (hotfix_RegisterSpriteView_SpriteData_1) {
        return hotfix_RegisterSpriteView_SpriteData_1.Invoke<void>(this, target, fileName, spriteName);
    }
    // An empty sprite name drops the request without a message. The overload without a name does
    // register, with a null parameter.
    if (!spriteName.empty()) {
        CreateLoaderGroupNode(target, fileName, LoaderGroupSubNodeType::SpriteView_SpriteData, spriteName);
    }
}

void LoaderGroup::RegisterSpriteView_Material(const Engine::Ptr<Engine::SpriteRenderer>& target,
                                              const std::string& fileName) {
    if (hotfix_RegisterSpriteView_Material) {
        return hotfix_RegisterSpriteView_Material.Invoke<void>(this, target, fileName);
    }
    CreateLoaderGroupNode(target, fileName, LoaderGroupSubNodeType::SpriteView_Material, nullptr);
}

void LoaderGroup::RegisterMeshView_Material(const Engine::Ptr<Engine::MeshRenderer>& target,
                                            const std::string& fileName) {
    if (hotfix_RegisterMeshView_Material) {
        return hotfix_RegisterMeshView_Material.Invoke<void>(this, target, fileName);
    }
    CreateLoaderGroupNode(target, fileName, LoaderGroupSubNodeType::MeshView_Material, nullptr);
}

void LoaderGroup::RegisterMeshView_MainTexture(const Engine::Ptr<Engine::MeshRenderer>& target,
                                               const std::string& fileName) {
    if (hotfix_RegisterMeshView_MainTexture) {
        return hotfix_RegisterMeshView_MainTexture.Invoke<void>(this, target, fileName);
    }
    CreateLoaderGroupNode(target, fileName, LoaderGroupSubNodeType::MeshView_MainTexture, nullptr);
}

void LoaderGroup::RegisterMeshView_Texture(const Engine::Ptr<Engine::MeshRenderer>& target,
                                           const std::string& fileName, const std::string& shaderTexName) {
    if (hotfix_RegisterMeshView_Texture) {
        return hotfix_RegisterMeshView_Texture.Invoke<void>(this, target, fileName, shaderTexName);
    }
    // The texture name becomes the sub node's parameter, and without one nothing is queued.
    // RegisterMeshView_MainTexture needs no name.
    if (!shaderTexName.empty()) {
        CreateLoaderGroupNode(target, fileName, LoaderGroupSubNodeType::MeshView_Texture, shaderTexName);
    }
}

void LoaderGroup::CreateLoaderGroupNode(const Engine::Ptr<Engine::Object>& target,
                                        const std::string& fileName, LoaderGroupSubNodeType subType,
                                        Runtime::Value param) {
    if (hotfix_CreateLoaderGroupNode) {
        return hotfix_CreateLoaderGroupNode.Invoke<void>(this, target, fileName, subType, param);
    }
    if (!target || fileName.empty()) {
        return;
    }
    // The key uses the asset kind, not the sub type, so different uses of one file share a node.
    // For example, SpriteView_Material and MeshView_Material for the same file both map to
    // Material and become two sub nodes under one key.
    const LoaderGroupNodeType type = GetLoaderGroupNodeType(subType);
    if (type == LoaderGroupNodeType::None) {
        return;
    }
    const LoaderGroupKey key{fileName, type};
    // Joining an existing node leaves its place in the queue unchanged, so a late request is
    // served as early as the first one for that file.
    if (const auto found = LoadMap().find(key); found != LoadMap().end()) {
        found->second->AddSubNode(subType, target, std::move(param));
        return;
    }
    const auto node = CreateNodeByPool(fileName, type);
    node->AddSubNode(subType, target, std::move(param));
    AddLoadNode(key, node);
}

LoaderGroupNodeType LoaderGroup::GetLoaderGroupNodeType(LoaderGroupSubNodeType subType) {
    if (hotfix_GetLoaderGroupNodeType) {
        return hotfix_GetLoaderGroupNodeType.Invoke<LoaderGroupNodeType>(subType);
    }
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
        // An unmapped sub type is logged with its number, and the None returned here makes
        // CreateLoaderGroupNode drop the request. A new sub type therefore needs a case above.
        default:
            Engine::Debug::LogError("[ErrorSubNodeType] " + std::to_string(static_cast<int32_t>(subType)));
            return Node::None;
    }
}

void LoaderGroup::AddLoadNode(const LoaderGroupKey& key, const std::shared_ptr<LoaderGroupNode>& node) {
    if (hotfix_AddLoadNode) {
        return hotfix_AddLoadNode.Invoke<void>(this, key, node);
    }
    // No node is deeper than another (every depth is the largest), so a new node always goes last.
    const auto& link = node->LinkListNode();
    // AddLast accepts only a detached link, so a link that is still in a list is taken out first.
    if (NodeList* list = link->List()) {
        list->Remove(*link);
    }
    LoadList().AddLast(link);
    LoadMap().insert_or_assign(key, node);
}

// The node must be in the list. Its key is read before the pool resets it, and extract moves the
// owning pointer out of the map, which keeps the node alive until it has been handed over. The
// reference must not be used after this call, because the node may be given out again for another
// file.
void LoaderGroup::Remove(LoaderGroupNode& node) {
    LoadList().Remove(*node.LinkListNode());
    const auto owned = LoadMap().extract(LoaderGroupKey{node.FileName(), node.Type()});
    DestroyNodeByPool(owned ? owned.mapped() : nullptr);
}

void LoaderGroup::Update() {
    if (hotfix_Update) {
        return hotfix_Update.Invoke<void>(this);
    }
    // Without a loader the queue is left as it is, and loading goes on once one is set.
    if (!m_LoadList || !m_Loader) {
        return;
    }
    // The head is read afresh on each pass because Remove unlinks it. With five nodes queued and a
    // limit of 2, three calls handle 2, 2 and 1.
    for (int32_t handled = 0; handled < m_MaxLoadCount && m_LoadList->First(); ++handled) {
        LoaderGroupNode& node = *m_LoadList->First()->Value;
        node.Load(m_Loader);
        Remove(node);
    }
}

void LoaderGroup::LoadAll(int32_t instanceId, LoaderGroupSubNodeType subType) {
    if (hotfix_LoadAll) {
        return hotfix_LoadAll.Invoke<void>(this, instanceId, subType);
    }
    if (!m_LoadList || !m_LoadMap || !m_Loader) {
        return;
    }
    for (NodeList::Node* link = m_LoadList->First(); link;) {
        LoaderGroupNode& node = *link->Value;
        // Steps on before the node can be removed, since Remove clears the link's next pointer and
        // would end the walk early.
        link = link->Next();
        // A node goes only when its load count has reached 0; otherwise it stays queued for
        // Update. m_MaxLoadCount does not limit this walk.
        if (node.LoadAll(instanceId, m_Loader, subType) && node.LoadCount() == 0) {
            Remove(node);
        }
    }
}

void LoaderGroup::Clear() {
    if (hotfix_Clear) {
        return hotfix_Clear.Invoke<void>(this);
    }
    // The links are detached before the nodes go to the pool, so the list does not keep pointing
    // at nodes that may be reused.
    if (m_LoadList) {
        m_LoadList->Clear();
    }
    if (m_LoadMap) {
        // The exchange empties the member map first and the loop walks the old contents, so the
        // group already looks empty while its nodes are handed back.
        for (const auto& [key, node] : std::exchange(*m_LoadMap, {})) {
            DestroyNodeByPool(node);
        }
    }
}

void LoaderGroup::AttachLoader() {
    if (hotfix_AttachLoader) {
        return hotfix_AttachLoader.Invoke<void>(this);
    }
    m_Loader = BaseResLoader::Of(GetWorldObject());
}

void LoaderGroup::InitPool() {
    if (hotfix_InitPool) {
        return hotfix_InitPool.Invoke<void>();
    }
    // Both pool functions call this before they touch the pool; the flag makes the initialisation
    // run once.
    if (!s_NodePoolInited) {
        s_NodePoolInited = true;
        m_NodePool.Init(0, nullptr, nullptr);
    }
}

std::shared_ptr<LoaderGroupNode> LoaderGroup::CreateNodeByPool(const std::string& fileName,
                                                               LoaderGroupNodeType type) {
    if (hotfix_CreateNodeByPool) {
        return hotfix_CreateNodeByPool.Invoke<std::shared_ptr<LoaderGroupNode>>(fileName, type);
    }
    InitPool();
    auto node = m_NodePool.GetObject();
    // Runs for every node taken out, reused or new, so file name and type always match the key it
    // will be stored under.
    node->Init(fileName, type);
    return node;
}

void LoaderGroup::DestroyNodeByPool(const std::shared_ptr<LoaderGroupNode>& node) {
    if (hotfix_DestroyNodeByPool) {
        return hotfix_DestroyNodeByPool.Invoke<void>(node);
    }
    if (!node) {
        return;
    }
    InitPool();
    // Reset comes before Store, so a node is already reset by the time the pool can hand it out.
    node->Reset();
    m_NodePool.Store(node);
}

int32_t LoaderGroup::MaxLoadCount() const {
    if (hotfix_get_MaxLoadCount) {
        return hotfix_get_MaxLoadCount.Invoke<int32_t>(this);
    }
    return m_MaxLoadCount;
}

void LoaderGroup::SetMaxLoadCount(int32_t value) {
    if (hotfix_set_MaxLoadCount) {
        return hotfix_set_MaxLoadCount.Invoke<void>(this, value);
    }
    // Not range-checked: with 0 or less, Update loads nothing, while LoadAll still works.
    m_MaxLoadCount = value;
}

Engine::Ptr<BaseResLoader> LoaderGroup::Loader() const {
    if (hotfix_get_Loader) {
        return hotfix_get_Loader.Invoke<Engine::Ptr<BaseResLoader>>(this);
    }
    return m_Loader;
}

void LoaderGroup::SetLoader(const Engine::Ptr<BaseResLoader>& value) {
    if (hotfix_set_Loader) {
        return hotfix_set_Loader.Invoke<void>(this, value);
    }
    // Nodes do not remember a loader. Those already queued use whichever one is set when their
    // turn comes.
    m_Loader = value;
}

// Creates the list on first use. Update, LoadAll and Clear test m_LoadList directly instead, so an
// idle group does not allocate one just by being polled.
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
    if (hotfix_Awake) {
        return hotfix_Awake.Invoke<void>(this);
    }
    AttachLoader();
}

void LoaderGroup::OnDestroy() {
    if (hotfix_OnDestroy) {
        return hotfix_OnDestroy.Invoke<void>(this);
    }
    // Requests still waiting are dropped without being loaded, and their nodes go back to the
    // pool.
    Clear();
}

}  // namespace NsLib::ResMgr

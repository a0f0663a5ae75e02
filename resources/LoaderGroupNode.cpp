#include "resources/LoaderGroupNode.h"

#include <limits>
#include <utility>

namespace NsLib::ResMgr {

LoaderGroupNode::LoaderGroupNode() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

LoaderGroupNode::~LoaderGroupNode() {
    // A node dropped with assignments (its group never woke) still frees them: each link holds its
    // sub-node, which holds the link.
    if (m_SubNodeList) {
        while (SubNodeList::Node* link = m_SubNodeList->First()) {
            Unlink(*link);
        }
    }
}

std::shared_ptr<LoaderGroupSubNode> LoaderGroupNode::Unlink(SubNodeList::Node& link) {
    std::shared_ptr<LoaderGroupSubNode> subNode = std::exchange(link.Value, nullptr);
    m_SubNodeList->Remove(link);
    return subNode;
}

void LoaderGroupNode::Init(std::string fileName, LoaderGroupNodeType type) {
    if (hotfix_Init) {
        return hotfix_Init.Invoke<void>(this, fileName, type);
    }
    m_FileName = std::move(fileName);
    m_LoaderGroupNodeType = type;
}

void LoaderGroupNode::Reset() {
    if (hotfix_Reset) {
        return hotfix_Reset.Invoke<void>(this);
    }
    m_LoaderGroupNodeType = LoaderGroupNodeType::None;
    m_FileName.clear();
    if (m_SubNodeList) {
        while (SubNodeList::Node* link = m_SubNodeList->First()) {
            DestroySubNodeByPool(Unlink(*link));
        }
    }
}

void LoaderGroupNode::AddSubNode(LoaderGroupSubNodeType subType, const Engine::Ptr<Engine::Object>& target,
                                 Runtime::Value param) {
    if (hotfix_AddSubNode) {
        return hotfix_AddSubNode.Invoke<void>(this, subType, target, param);
    }
    if (!m_SubNodeList) {
        m_SubNodeList.emplace();
    }
    if (IsFind(subType, target)) {
        return;
    }
    const auto subNode = CreateSubNodeByPool(subType, target, std::move(param));
    const auto& link = subNode->LinkNode();
    link->Value = subNode;
    m_SubNodeList->AddLast(link);
}

bool LoaderGroupNode::IsFind(LoaderGroupSubNodeType subType,
                             const Engine::Ptr<Engine::Object>& target) const {
    if (hotfix_IsFind) {
        return hotfix_IsFind.Invoke<bool>(this, subType, target);
    }
    if (!m_SubNodeList) {
        return false;
    }
    for (const SubNodeList::Node* link = m_SubNodeList->First(); link; link = link->Next()) {
        const LoaderGroupSubNode& subNode = *link->Value;
        if (subNode.IsVaild() && subNode.type() == subType && subNode.target() == target) {
            return true;
        }
    }
    return false;
}

void LoaderGroupNode::Load(const Engine::Ptr<BaseResLoader>& loader) {
    if (hotfix_Load) {
        return hotfix_Load.Invoke<void>(this, loader);
    }
    if (!loader || !m_SubNodeList) {
        return;
    }
    while (SubNodeList::Node* link = m_SubNodeList->First()) {
        const auto subNode = Unlink(*link);
        DoLoad(loader, subNode.get());
        DestroySubNodeByPool(subNode);
    }
}

bool LoaderGroupNode::LoadAll(int32_t instanceId, const Engine::Ptr<BaseResLoader>& loader,
                              LoaderGroupSubNodeType subType) {
    if (hotfix_LoadAll) {
        return hotfix_LoadAll.Invoke<bool>(this, instanceId, loader, subType);
    }
    if (!m_SubNodeList || !loader) {
        return false;
    }
    for (SubNodeList::Node* link = m_SubNodeList->First(); link; link = link->Next()) {
        LoaderGroupSubNode& subNode = *link->Value;
        if (!subNode.IsVaild() || subNode.target()->GetInstanceID() != instanceId) {
            continue;
        }
        const auto taken = Unlink(*link);
        if (IsLoadAllMustLoad(taken->type(), subType)) {
            DoLoad(loader, taken.get());
        }
        DestroySubNodeByPool(taken);
        return true;
    }
    return false;
}

void LoaderGroupNode::DoLoad(const Engine::Ptr<BaseResLoader>& loader, LoaderGroupSubNode* subNode) {
    if (hotfix_DoLoad) {
        return hotfix_DoLoad.Invoke<void>(this, loader, subNode);
    }
    if (DoAltUILoad(loader, subNode)) {
        return;
    }
    if (!loader || !subNode || !subNode->IsVaild() || m_FileName.empty()) {
        return;
    }
    const Runtime::Value& param = subNode->Param();
    const std::string text =
        param.Kind() == Runtime::ValueKind::String ? param.Cast<std::string>() : std::string();
    switch (subNode->type()) {
        case LoaderGroupSubNodeType::TextLabel_Font:
            if (const auto textLabel = subNode->textLabel()) {
                loader->LoadFont(textLabel, m_FileName);
            }
            break;
        case LoaderGroupSubNodeType::SpriteView_Material:
            if (const auto spriteView = subNode->spriteView()) {
                loader->LoadMaterial(spriteView, m_FileName);
            }
            break;
        case LoaderGroupSubNodeType::SpriteView_SpriteData:
            if (const auto spriteView = subNode->spriteView()) {
                if (text.empty()) {
                    loader->LoadSprite(spriteView, m_FileName);
                } else {
                    loader->LoadSprite(spriteView, m_FileName, text);
                }
            }
            break;
        case LoaderGroupSubNodeType::MeshView_Material:
            if (const auto meshView = subNode->meshView()) {
                loader->LoadMaterial(meshView, m_FileName);
            }
            break;
        case LoaderGroupSubNodeType::MeshView_MainTexture:
            if (const auto meshView = subNode->meshView()) {
                loader->LoadMainTexture(meshView, m_FileName);
            }
            break;
        case LoaderGroupSubNodeType::MeshView_Texture:
            if (const auto meshView = subNode->meshView(); meshView && !text.empty()) {
                loader->LoadTexture(meshView, m_FileName, text);
            }
            break;
        default:
            break;
    }
}

bool LoaderGroupNode::DoAltUILoad(const Engine::Ptr<BaseResLoader>& loader, LoaderGroupSubNode* subNode) {
    if (hotfix_DoAltUILoad) {
        return hotfix_DoAltUILoad.Invoke<bool>(this, loader, subNode);
    }
    return false;
}

int32_t LoaderGroupNode::GetFirstDepth() const {
    if (hotfix_GetFirstDepth) {
        return hotfix_GetFirstDepth.Invoke<int32_t>(this);
    }
    return std::numeric_limits<int32_t>::max();
}

void LoaderGroupNode::InitPool() {
    if (hotfix_InitPool) {
        return hotfix_InitPool.Invoke<void>();
    }
    if (!s_SubNodePoolInited) {
        s_SubNodePoolInited = true;
        m_SubNodePool.Init(0, nullptr, nullptr);
    }
}

std::shared_ptr<LoaderGroupSubNode> LoaderGroupNode::CreateSubNodeByPool(
    LoaderGroupSubNodeType subType, const Engine::Ptr<Engine::Object>& target, Runtime::Value param) {
    if (hotfix_CreateSubNodeByPool) {
        return hotfix_CreateSubNodeByPool.Invoke<std::shared_ptr<LoaderGroupSubNode>>(subType, target, param);
    }
    InitPool();
    auto subNode = m_SubNodePool.GetObject();
    subNode->Init(subType, target, std::move(param));
    return subNode;
}

void LoaderGroupNode::DestroySubNodeByPool(const std::shared_ptr<LoaderGroupSubNode>& subNode) {
    if (hotfix_DestroySubNodeByPool) {
        return hotfix_DestroySubNodeByPool.Invoke<void>(subNode);
    }
    if (!subNode) {
        return;
    }
    InitPool();
    subNode->Reset();
    m_SubNodePool.Store(subNode);
}

bool LoaderGroupNode::IsLoadAllMustLoad(LoaderGroupSubNodeType currentType, LoaderGroupSubNodeType nextType) {
    if (hotfix_IsLoadAllMustLoad) {
        return hotfix_IsLoadAllMustLoad.Invoke<bool>(currentType, nextType);
    }
    return currentType != nextType;
}

std::string LoaderGroupNode::FileName() const {
    if (hotfix_get_FileName) {
        return hotfix_get_FileName.Invoke<std::string>(this);
    }
    return m_FileName;
}

LoaderGroupNodeType LoaderGroupNode::Type() const {
    if (hotfix_get_Type) {
        return hotfix_get_Type.Invoke<LoaderGroupNodeType>(this);
    }
    return m_LoaderGroupNodeType;
}

int LoaderGroupNode::LoadCount() const {
    if (hotfix_get_LoadCount) {
        return hotfix_get_LoadCount.Invoke<int>(this);
    }
    return m_SubNodeList ? m_SubNodeList->Count() : 0;
}

std::shared_ptr<LoaderGroupNode::ListNode> LoaderGroupNode::LinkListNode() {
    if (hotfix_get_LinkListNode) {
        return hotfix_get_LinkListNode.Invoke<std::shared_ptr<ListNode>>(this);
    }
    if (!m_LinkListNode) {
        m_LinkListNode = std::make_shared<ListNode>(this);
    }
    return m_LinkListNode;
}

}  // namespace NsLib::ResMgr

#include "resources/LoaderGroupSubNode.h"

#include <utility>

namespace NsLib::ResMgr {

LoaderGroupSubNode::LoaderGroupSubNode() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

void LoaderGroupSubNode::Init(LoaderGroupSubNodeType subType, const Engine::Ptr<Engine::Object>& target,
                              Runtime::Value param) {
    if (hotfix_Init) {
        return hotfix_Init.Invoke<void>(this, subType, target, param);
    }
    m_type = subType;
    m_target = target;
    m_Param = std::move(param);
}

void LoaderGroupSubNode::Reset() {
    if (hotfix_Reset) {
        return hotfix_Reset.Invoke<void>(this);
    }
    m_type = LoaderGroupSubNodeType::None;
    m_target = nullptr;
    m_Param = nullptr;
}

LoaderGroupSubNodeType LoaderGroupSubNode::type() const {
    if (hotfix_get_type) {
        return hotfix_get_type.Invoke<LoaderGroupSubNodeType>(this);
    }
    return m_type;
}

void LoaderGroupSubNode::SetType(LoaderGroupSubNodeType value) {
    if (hotfix_set_type) {
        return hotfix_set_type.Invoke<void>(this, value);
    }
    m_type = value;
}

Engine::Ptr<Engine::Object> LoaderGroupSubNode::target() const {
    if (hotfix_get_target) {
        return hotfix_get_target.Invoke<Engine::Ptr<Engine::Object>>(this);
    }
    return m_target;
}

void LoaderGroupSubNode::SetTarget(const Engine::Ptr<Engine::Object>& value) {
    if (hotfix_set_target) {
        return hotfix_set_target.Invoke<void>(this, value);
    }
    m_target = value;
}

Runtime::Value LoaderGroupSubNode::Param() const {
    if (hotfix_get_Param) {
        return hotfix_get_Param.Invoke<Runtime::Value>(this);
    }
    return m_Param;
}

bool LoaderGroupSubNode::IsVaild() const {
    if (hotfix_get_IsVaild) {
        return hotfix_get_IsVaild.Invoke<bool>(this);
    }
    return m_type != LoaderGroupSubNodeType::None && m_target;
}

bool LoaderGroupSubNode::IsWorldObject() const {
    if (hotfix_get_IsWorldObject) {
        return hotfix_get_IsWorldObject.Invoke<bool>(this);
    }
    return dynamic_cast<Engine::WorldObject*>(m_target.Get()) != nullptr;
}

Engine::Ptr<Engine::SpriteRenderer> LoaderGroupSubNode::spriteView() const {
    if (hotfix_get_spriteView) {
        return hotfix_get_spriteView.Invoke<Engine::Ptr<Engine::SpriteRenderer>>(this);
    }
    return As<Engine::SpriteRenderer>();
}

Engine::Ptr<Engine::MeshRenderer> LoaderGroupSubNode::meshView() const {
    if (hotfix_get_meshView) {
        return hotfix_get_meshView.Invoke<Engine::Ptr<Engine::MeshRenderer>>(this);
    }
    return As<Engine::MeshRenderer>();
}

Engine::Ptr<Engine::TextMesh> LoaderGroupSubNode::textLabel() const {
    if (hotfix_get_textLabel) {
        return hotfix_get_textLabel.Invoke<Engine::Ptr<Engine::TextMesh>>(this);
    }
    return As<Engine::TextMesh>();
}

std::shared_ptr<LoaderGroupSubNode::LinkListNode> LoaderGroupSubNode::LinkNode() {
    if (hotfix_get_LinkNode) {
        return hotfix_get_LinkNode.Invoke<std::shared_ptr<LinkListNode>>(this);
    }
    if (!m_LinkNode) {
        m_LinkNode = std::make_shared<LinkListNode>();
    }
    return m_LinkNode;
}

}  // namespace NsLib::ResMgr

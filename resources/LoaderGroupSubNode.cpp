#include "resources/LoaderGroupSubNode.h"

#include <utility>

namespace NsLib::ResMgr {

void LoaderGroupSubNode::Init(LoaderGroupSubNodeType subType, const Engine::Ptr<Engine::Object>& target,
                              Runtime::Value param) {
    m_type = subType;
    m_target = target;
    m_Param = std::move(param);
}

void LoaderGroupSubNode::Reset() {
    m_type = LoaderGroupSubNodeType::None;
    m_target = nullptr;
    m_Param = nullptr;
}

const std::shared_ptr<LoaderGroupSubNode::LinkListNode>& LoaderGroupSubNode::LinkNode() {
    if (!m_LinkNode) {
        m_LinkNode = std::make_shared<LinkListNode>();
    }
    return m_LinkNode;
}

}  // namespace NsLib::ResMgr

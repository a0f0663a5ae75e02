#include "resources/AssetCache.h"

#include <algorithm>

namespace NsLib::ResMgr {

void AssetCache::_DecRefCount(int32_t count) {
    mRefCount = std::max(0, mRefCount - count);
}

void AssetCache::RemoveObj(const Engine::Object* object) {
    if (object) {
        RemoveObj(object->GetInstanceID());
    }
}

void AssetCache::UnLoad() {
    RemoveAllObj();
    OnUnLoad();
    mRefCount = 0;
}

void AssetCache::UnUsed() {
    RemoveAllObj();
    OnUnUsed();
    mRefCount = 0;
}

void AssetCache::UnloadAsset(Engine::Object& object) {
    if (mObjSet.erase(object.GetInstanceID()) > 0) {
        OnUnloadAsset(object);
    }
}

const std::shared_ptr<AssetCache::Node>& AssetCache::LinkListNode() {
    if (!m_LinkListNode) {
        m_LinkListNode = std::make_shared<Node>(this);
    }
    return m_LinkListNode;
}

void AssetCache::ClearLinkListNode() {
    if (m_LinkListNode) {
        m_LinkListNode->Value = nullptr;
        m_LinkListNode.reset();
    }
}

}  // namespace NsLib::ResMgr

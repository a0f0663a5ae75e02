#include "resources/AssetCache.h"

#include <algorithm>

namespace NsLib::ResMgr {

float AssetCache::LastUsedTime() const {
    if (hotfix_get_LastUsedTime) {
        return hotfix_get_LastUsedTime.Invoke<float>(this);
    }
    return m_LastUsedTime;
}

void AssetCache::SetLastUsedTime(float value) {
    if (hotfix_set_LastUsedTime) {
        hotfix_set_LastUsedTime.Invoke<void>(this, value);
        return;
    }
    m_LastUsedTime = value;
}

int32_t AssetCache::RefCount() const {
    if (hotfix_get_RefCount) {
        return hotfix_get_RefCount.Invoke<int32_t>(this);
    }
    return mRefCount;
}

void AssetCache::_AddRefCount(int32_t count) {
    if (hotfix__AddRefCount) {
        hotfix__AddRefCount.Invoke<void>(this, count);
        return;
    }
    mRefCount += count;
}

void AssetCache::_DecRefCount(int32_t count) {
    if (hotfix__DecRefCount) {
        hotfix__DecRefCount.Invoke<void>(this, count);
        return;
    }
    mRefCount = std::max(0, mRefCount - count);
}

void AssetCache::AddObj(int32_t instanceId) {
    if (hotfix_AddObj) {
        hotfix_AddObj.Invoke<void>(this, instanceId);
        return;
    }
    mObjSet.insert(instanceId);
}

bool AssetCache::existsObj(int32_t instanceId) const {
    if (hotfix_existsObj) {
        return hotfix_existsObj.Invoke<bool>(this, instanceId);
    }
    return mObjSet.contains(instanceId);
}

void AssetCache::RemoveObj(int32_t instanceId) {
    if (hotfix_RemoveObj_1) {
        hotfix_RemoveObj_1.Invoke<void>(this, instanceId);
        return;
    }
    mObjSet.erase(instanceId);
}

void AssetCache::RemoveObj(const Engine::Object* object) {
    if (hotfix_RemoveObj_0) {
        hotfix_RemoveObj_0.Invoke<void>(this, object);
        return;
    }
    if (object) {
        RemoveObj(object->GetInstanceID());
    }
}

void AssetCache::RemoveAllObj() {
    if (hotfix_RemoveAllObj) {
        hotfix_RemoveAllObj.Invoke<void>(this);
        return;
    }
    mObjSet.clear();
}

void AssetCache::UnLoad() {
    if (hotfix_UnLoad) {
        hotfix_UnLoad.Invoke<void>(this);
        return;
    }
    RemoveAllObj();
    OnUnLoad();
    mRefCount = 0;
}

void AssetCache::UnUsed() {
    if (hotfix_UnUsed) {
        hotfix_UnUsed.Invoke<void>(this);
        return;
    }
    RemoveAllObj();
    OnUnUsed();
    mRefCount = 0;
}

void AssetCache::UnloadAsset(Engine::Object& object) {
    if (hotfix_UnloadAsset) {
        hotfix_UnloadAsset.Invoke<void>(this, object);
        return;
    }
    if (mObjSet.erase(object.GetInstanceID()) > 0) {
        OnUnloadAsset(object);
    }
}

bool AssetCache::HasLinkListNode() const {
    if (hotfix_get_HasLinkListNode) {
        return hotfix_get_HasLinkListNode.Invoke<bool>(this);
    }
    return m_LinkListNode != nullptr;
}

std::shared_ptr<AssetCache::Node> AssetCache::LinkListNode() {
    if (hotfix_get_LinkListNode) {
        return hotfix_get_LinkListNode.Invoke<std::shared_ptr<Node>>(this);
    }
    if (!m_LinkListNode) {
        m_LinkListNode = std::make_shared<Node>(this);
    }
    return m_LinkListNode;
}

void AssetCache::ClearLinkListNode() {
    if (hotfix_ClearLinkListNode) {
        hotfix_ClearLinkListNode.Invoke<void>(this);
        return;
    }
    if (m_LinkListNode) {
        m_LinkListNode->Value = nullptr;
        m_LinkListNode.reset();
    }
}

bool AssetCache::IsNotUsed() const {
    if (hotfix_get_IsNotUsed) {
        return hotfix_get_IsNotUsed.Invoke<bool>(this);
    }
    return mRefCount <= 0;
}

void AssetCache::OnUnUsed() {
    if (hotfix_OnUnUsed) {
        hotfix_OnUnUsed.Invoke<void>(this);
    }
}

}  // namespace NsLib::ResMgr

#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "platform/engine/Object.h"
#include "resources/LinkedList.h"

namespace NsLib::ResMgr {

// Counts the references callers hold on one loaded bundle or built-in object and records the
// instance ids of the objects loaded under it.
class AssetCache : public std::enable_shared_from_this<AssetCache> {
public:
    using Node = LinkedListNode<AssetCache*>;

    AssetCache() = default;
    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;
    virtual ~AssetCache() = default;

    float LastUsedTime() const { return m_LastUsedTime; }
    void SetLastUsedTime(float value) { m_LastUsedTime = value; }
    int32_t RefCount() const { return mRefCount; }
    void _AddRefCount(int32_t count) { mRefCount += count; }
    void _DecRefCount(int32_t count);

    void AddObj(int32_t instanceId) { mObjSet.insert(instanceId); }
    bool existsObj(int32_t instanceId) const { return mObjSet.contains(instanceId); }
    void RemoveObj(int32_t instanceId) { mObjSet.erase(instanceId); }
    void RemoveObj(const Engine::Object* object);
    const std::unordered_set<int32_t>& GetObjEnumerator() const { return mObjSet; }
    void RemoveAllObj() { mObjSet.clear(); }

    void UnLoad();
    void UnUsed();
    void UnloadAsset(Engine::Object& object);

    bool HasLinkListNode() const { return m_LinkListNode != nullptr; }
    // Made on first request and kept, also across pooling.
    const std::shared_ptr<Node>& LinkListNode();
    void ClearLinkListNode();

    virtual bool IsNotUsed() const { return mRefCount <= 0; }

protected:
    virtual void OnUnLoad() = 0;
    virtual void OnUnUsed() {}
    virtual void OnUnloadAsset(Engine::Object& object) = 0;

private:
    float m_LastUsedTime = 0.0f;
    int32_t mRefCount = 0;
    std::unordered_set<int32_t> mObjSet;
    std::shared_ptr<Node> m_LinkListNode;
};

}  // namespace NsLib::ResMgr

#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Object.h"
#include "resources/LinkedList.h"

namespace NsLib::ResMgr {

// Counts the references callers hold on one loaded bundle or built-in object and records the
// instance ids of the objects loaded under it.
class AssetCache : public std::enable_shared_from_this<AssetCache> {
public:
    using Node = LinkedListNode<AssetCache*>;

    AssetCache() {
        if (hotfix_ctor) {
            hotfix_ctor.Invoke<void>(this);
        }
    }
    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;
    virtual ~AssetCache() = default;

    float LastUsedTime() const;
    void SetLastUsedTime(float value);
    int32_t RefCount() const;
    void _AddRefCount(int32_t count);
    void _DecRefCount(int32_t count);

    void AddObj(int32_t instanceId);
    bool existsObj(int32_t instanceId) const;
    void RemoveObj(int32_t instanceId);
    void RemoveObj(const Engine::Object* object);
    const std::unordered_set<int32_t>& GetObjEnumerator() const { return mObjSet; }
    void RemoveAllObj();

    void UnLoad();
    void UnUsed();
    void UnloadAsset(Engine::Object& object);

    bool HasLinkListNode() const;
    // Made on first request and kept, also across pooling.
    std::shared_ptr<Node> LinkListNode();
    void ClearLinkListNode();

    virtual bool IsNotUsed() const;

protected:
    virtual void OnUnLoad() = 0;
    virtual void OnUnUsed();
    virtual void OnUnloadAsset(Engine::Object& object) = 0;

private:
    TAVRIX_HOOKABLE(AssetCache, "NsLib.ResMgr.AssetCache");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX_GET(LastUsedTime);
    TAVRIX_HOTFIX_SET(LastUsedTime);
    TAVRIX_HOTFIX_GET(RefCount);
    TAVRIX_HOTFIX(_AddRefCount);
    TAVRIX_HOTFIX(_DecRefCount);
    TAVRIX_HOTFIX(AddObj);
    TAVRIX_HOTFIX(existsObj);
    TAVRIX_HOTFIX_OVERLOAD(RemoveObj, 0, void(const Engine::Object*));
    TAVRIX_HOTFIX_OVERLOAD(RemoveObj, 1, void(int32_t));
    TAVRIX_HOTFIX(RemoveAllObj);
    TAVRIX_HOTFIX(UnLoad);
    TAVRIX_HOTFIX(UnUsed);
    TAVRIX_HOTFIX(UnloadAsset);
    TAVRIX_HOTFIX_GET(HasLinkListNode);
    TAVRIX_HOTFIX_GET(LinkListNode);
    TAVRIX_HOTFIX(ClearLinkListNode);
    TAVRIX_HOTFIX_GET(IsNotUsed);
    TAVRIX_HOTFIX(OnUnUsed);

    float m_LastUsedTime = 0.0f;
    int32_t mRefCount = 0;
    std::unordered_set<int32_t> mObjSet;
    std::shared_ptr<Node> m_LinkListNode;
};

TAVRIX_NATIVE_CLASS(AssetCache::Node, "System.Collections.Generic.LinkedListNode`1[NsLib.ResMgr.AssetCache]");
TAVRIX_NATIVE_CLASS(LinkedList<AssetCache*>,
                    "System.Collections.Generic.LinkedList`1[NsLib.ResMgr.AssetCache]");

}  // namespace NsLib::ResMgr

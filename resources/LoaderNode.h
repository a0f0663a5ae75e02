#pragma once

#include <any>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/ObjectPool.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/runtime/Delegate.h"
#include "resources/LinkedList.h"
#include "resources/ResourceCacheType.h"

namespace NsLib::ResMgr {

// One typed load request waiting in a LoaderNodeMgr. A caller's callback is used only when it is a
// progress callback of exactly the requested kind.
class LoaderNode : public std::enable_shared_from_this<LoaderNode> {
public:
    // (progress, finished, the loaded object or none)
    template <class T>
    using OnLoadProgress = Runtime::Delegate<void(float, bool, const std::shared_ptr<T>&)>;
    // The queue holds its requests only while they are linked.
    using ListNode = LinkedListNode<std::shared_ptr<LoaderNode>>;

    LoaderNode();

    static std::shared_ptr<LoaderNode> Create(const std::string& fileName, ResourceCacheType cacheType,
                                              std::type_index resType, bool isAsync, std::any callBack);
    // Back to the pool, reset; the list node stays with the request.
    void Destroy();
    // Loads for the first caller and again for every later one it can answer, so each caller
    // answered holds its own reference.
    void DoLoad() const;
    // Another caller of the same waiting request.
    void AddCallBack(std::any callBack);

    std::shared_ptr<ListNode> LinkNode() const;
    std::string ResFileName() const;
    ResourceCacheType CacheType() const;
    std::type_index ResType() const;
    bool IsAsync() const;
    // The first caller's callback first. A list of every caller's callback has no slot: the runtime's
    // property holds one callback.
    const std::vector<std::any>& CallBack() const { return m_CallBack; }

private:
    void Reset();

    TAVRIX_HOOKABLE(LoaderNode, "NsLib.ResMgr.LoaderNode");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(Create);
    TAVRIX_HOTFIX(Destroy);
    TAVRIX_HOTFIX(DoLoad);
    TAVRIX_HOTFIX(AddCallBack);
    TAVRIX_HOTFIX_GET(LinkNode);
    TAVRIX_HOTFIX_GET(ResFileName);
    TAVRIX_HOTFIX_GET(CacheType);
    TAVRIX_HOTFIX_GET(ResType);
    TAVRIX_HOTFIX_GET(IsAsync);
    TAVRIX_HOTFIX(Reset);

    template <class T, class Sync, class Async>
    void Run(Sync sync, Async async) const;

    std::shared_ptr<ListNode> m_Node;
    std::string m_ResFileName;
    ResourceCacheType m_ResCacheType = ResourceCacheType::rctNone;
    std::vector<std::any> m_CallBack;
    std::type_index m_ResType = typeid(void);
    bool m_IsAsync = false;

    static inline bool m_InitPool = false;
    static inline Utils::ObjectPool<LoaderNode> m_Pool;
};

TAVRIX_NATIVE_CLASS(LoaderNode::ListNode,
                    "System.Collections.Generic.LinkedListNode`1[NsLib.ResMgr.LoaderNode]");

}  // namespace NsLib::ResMgr

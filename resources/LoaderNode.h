#pragma once

#include <any>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/ObjectPool.h"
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

    LoaderNode() : m_Node(std::make_shared<ListNode>()) {}

    static std::shared_ptr<LoaderNode> Create(const std::string& fileName, ResourceCacheType cacheType,
                                              std::type_index resType, bool isAsync, std::any callBack);
    // Back to the pool, reset; the list node stays with the request.
    void Destroy();
    // Loads for the first caller and again for every later one it can answer, so each caller
    // answered holds its own reference.
    void DoLoad() const;
    // Another caller of the same waiting request.
    void AddCallBack(std::any callBack) { m_CallBack.push_back(std::move(callBack)); }

    const std::shared_ptr<ListNode>& LinkNode() const { return m_Node; }
    const std::string& ResFileName() const { return m_ResFileName; }
    ResourceCacheType CacheType() const { return m_ResCacheType; }
    std::type_index ResType() const { return m_ResType; }
    bool IsAsync() const { return m_IsAsync; }
    // The first caller's callback first.
    const std::vector<std::any>& CallBack() const { return m_CallBack; }

private:
    void Reset();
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

}  // namespace NsLib::ResMgr

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/ObjectPool.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Ptr.h"
#include "platform/runtime/Value.h"
#include "resources/BaseResLoader.h"
#include "resources/LinkedList.h"
#include "resources/LoaderGroupKey.h"
#include "resources/LoaderGroupSubNode.h"

namespace NsLib::ResMgr {

// One file as one resource kind with the assignments waiting for it, in registration order; at most
// one valid assignment per (sub-type, target).
class LoaderGroupNode {
public:
    using ListNode = LinkedListNode<LoaderGroupNode*>;

    LoaderGroupNode();
    LoaderGroupNode(const LoaderGroupNode&) = delete;
    LoaderGroupNode& operator=(const LoaderGroupNode&) = delete;
    virtual ~LoaderGroupNode();

    void Init(std::string fileName, LoaderGroupNodeType type);
    // Every sub-node goes back to the pool.
    void Reset();
    // A second registration of the same (sub-type, target) keeps the first and its param.
    void AddSubNode(LoaderGroupSubNodeType subType, const Engine::Ptr<Engine::Object>& target,
                    Runtime::Value param);
    bool IsFind(LoaderGroupSubNodeType subType, const Engine::Ptr<Engine::Object>& target) const;
    // Carries out every assignment and empties the node.
    void Load(const Engine::Ptr<BaseResLoader>& loader);
    // Takes out the first valid assignment of that target, carrying it out unless its sub-type is
    // subType; false when the target has none here.
    bool LoadAll(int32_t instanceId, const Engine::Ptr<BaseResLoader>& loader,
                 LoaderGroupSubNodeType subType);
    static bool IsLoadAllMustLoad(LoaderGroupSubNodeType currentType, LoaderGroupSubNodeType nextType);
    virtual void DoLoad(const Engine::Ptr<BaseResLoader>& loader, LoaderGroupSubNode* subNode);
    // The alternative-UI widgets' hook; they are not built, so nothing is taken here.
    bool DoAltUILoad(const Engine::Ptr<BaseResLoader>& loader, LoaderGroupSubNode* subNode);
    // Every node has the same depth, so queue order is registration order.
    int32_t GetFirstDepth() const;

    static void InitPool();
    static std::shared_ptr<LoaderGroupSubNode> CreateSubNodeByPool(LoaderGroupSubNodeType subType,
                                                                   const Engine::Ptr<Engine::Object>& target,
                                                                   Runtime::Value param);
    static void DestroySubNodeByPool(const std::shared_ptr<LoaderGroupSubNode>& subNode);

    std::string FileName() const;
    LoaderGroupNodeType Type() const;
    int LoadCount() const;
    std::shared_ptr<ListNode> LinkListNode();

private:
    TAVRIX_HOOKABLE(LoaderGroupNode, "NsLib.ResMgr.LoaderGroupNode");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(Init);
    TAVRIX_HOTFIX(Reset);
    TAVRIX_HOTFIX(AddSubNode);
    TAVRIX_HOTFIX(IsFind);
    TAVRIX_HOTFIX(Load);
    TAVRIX_HOTFIX(LoadAll);
    TAVRIX_HOTFIX(IsLoadAllMustLoad);
    TAVRIX_HOTFIX(DoLoad);
    TAVRIX_HOTFIX(DoAltUILoad);
    TAVRIX_HOTFIX(GetFirstDepth);
    TAVRIX_HOTFIX(InitPool);
    TAVRIX_HOTFIX(CreateSubNodeByPool);
    TAVRIX_HOTFIX(DestroySubNodeByPool);
    TAVRIX_HOTFIX_GET(FileName);
    TAVRIX_HOTFIX_GET(Type);
    TAVRIX_HOTFIX_GET(LoadCount);
    TAVRIX_HOTFIX_GET(LinkListNode);

    using SubNodeList = LinkedList<std::shared_ptr<LoaderGroupSubNode>>;

    // Unlinks a sub-node and hands back the hold its list node had.
    std::shared_ptr<LoaderGroupSubNode> Unlink(SubNodeList::Node& link);

    std::string m_FileName;
    std::optional<SubNodeList> m_SubNodeList;
    LoaderGroupNodeType m_LoaderGroupNodeType = LoaderGroupNodeType::None;
    std::shared_ptr<ListNode> m_LinkListNode;

    static inline bool s_SubNodePoolInited = false;
    static inline Utils::ObjectPool<LoaderGroupSubNode> m_SubNodePool;
};

TAVRIX_NATIVE_CLASS(LoaderGroupNode::ListNode,
                    "System.Collections.Generic.LinkedListNode`1[NsLib.ResMgr.LoaderGroupNode]");

}  // namespace NsLib::ResMgr

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "foundation/ObjectPool.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/TextMesh.h"
#include "platform/runtime/Value.h"
#include "resources/BaseResLoader.h"
#include "resources/LinkedList.h"
#include "resources/LoaderGroupKey.h"
#include "resources/LoaderGroupNode.h"

namespace NsLib::ResMgr {

// Queues resource assignments for the components of its world object and carries out at most
// MaxLoadCount files a frame, each with all its targets, through the world object's binder.
class LoaderGroup : public Engine::Behaviour {
public:
    using NodeList = LinkedList<LoaderGroupNode*>;
    using LoadMapType = std::unordered_map<LoaderGroupKey, std::shared_ptr<LoaderGroupNode>,
                                           LoaderGroupKeyComparser, LoaderGroupKeyComparser>;

    void RegisterTextLabel_LoadFont(const Engine::Ptr<Engine::TextMesh>& target, const std::string& fileName);
    void RegisterSpriteView_SpriteData(const Engine::Ptr<Engine::SpriteRenderer>& target,
                                       const std::string& fileName);
    // Nothing for an empty sprite name.
    void RegisterSpriteView_SpriteData(const Engine::Ptr<Engine::SpriteRenderer>& target,
                                       const std::string& fileName, const std::string& spriteName);
    void RegisterSpriteView_Material(const Engine::Ptr<Engine::SpriteRenderer>& target,
                                     const std::string& fileName);
    void RegisterMeshView_Material(const Engine::Ptr<Engine::MeshRenderer>& target,
                                   const std::string& fileName);
    void RegisterMeshView_MainTexture(const Engine::Ptr<Engine::MeshRenderer>& target,
                                      const std::string& fileName);
    // Nothing for an empty property name.
    void RegisterMeshView_Texture(const Engine::Ptr<Engine::MeshRenderer>& target,
                                  const std::string& fileName, const std::string& shaderTexName);

    void CreateLoaderGroupNode(const Engine::Ptr<Engine::Object>& target, const std::string& fileName,
                               LoaderGroupSubNodeType subType, Runtime::Value param);
    // None, with an error line, for the sub-types that belong to no node kind.
    static LoaderGroupNodeType GetLoaderGroupNodeType(LoaderGroupSubNodeType subType);
    void AddLoadNode(const LoaderGroupKey& key, const std::shared_ptr<LoaderGroupNode>& node);
    // Carries out that target's queued assignments now, one per node, dropping those of subType.
    void LoadAll(int32_t instanceId, LoaderGroupSubNodeType subType);
    void Clear();
    void AttachLoader();

    static void InitPool();
    static std::shared_ptr<LoaderGroupNode> CreateNodeByPool(const std::string& fileName,
                                                             LoaderGroupNodeType type);
    static void DestroyNodeByPool(const std::shared_ptr<LoaderGroupNode>& node);

    int32_t MaxLoadCount() const;
    void SetMaxLoadCount(int32_t value);
    Engine::Ptr<BaseResLoader> Loader() const;
    void SetLoader(const Engine::Ptr<BaseResLoader>& value);
    // The group's own containers, handed out by reference, so they have no slots.
    NodeList& LoadList();
    LoadMapType& LoadMap();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Takes a node out of list and map and pools it.
    void Remove(LoaderGroupNode& node);

    TAVRIX_HOOKABLE(LoaderGroup, "NsLib.ResMgr.LoaderGroup", Engine::Behaviour);
    TAVRIX_HOTFIX(RegisterTextLabel_LoadFont);
    TAVRIX_HOTFIX_OVERLOAD(RegisterSpriteView_SpriteData, 0,
                           void(const Engine::Ptr<Engine::SpriteRenderer>&, const std::string&));
    TAVRIX_HOTFIX_OVERLOAD(RegisterSpriteView_SpriteData, 1,
                           void(const Engine::Ptr<Engine::SpriteRenderer>&, const std::string&,
                                const std::string&));
    TAVRIX_HOTFIX(RegisterSpriteView_Material);
    TAVRIX_HOTFIX(RegisterMeshView_Material);
    TAVRIX_HOTFIX(RegisterMeshView_MainTexture);
    TAVRIX_HOTFIX(RegisterMeshView_Texture);
    TAVRIX_HOTFIX(CreateLoaderGroupNode);
    TAVRIX_HOTFIX(GetLoaderGroupNodeType);
    TAVRIX_HOTFIX(AddLoadNode);
    TAVRIX_HOTFIX(LoadAll);
    TAVRIX_HOTFIX(Clear);
    TAVRIX_HOTFIX(AttachLoader);
    TAVRIX_HOTFIX(InitPool);
    TAVRIX_HOTFIX(CreateNodeByPool);
    TAVRIX_HOTFIX(DestroyNodeByPool);
    TAVRIX_HOTFIX_GET(MaxLoadCount);
    TAVRIX_HOTFIX_SET(MaxLoadCount);
    TAVRIX_HOTFIX_GET(Loader);
    TAVRIX_HOTFIX_SET(Loader);
    TAVRIX_HOTFIX(Awake);
    TAVRIX_HOTFIX(Update);
    TAVRIX_HOTFIX(OnDestroy);

    int32_t m_MaxLoadCount = 1;
    Engine::Ptr<BaseResLoader> m_Loader;
    // The map owns the nodes that the list orders; declared first so the list goes first.
    std::optional<LoadMapType> m_LoadMap;
    std::optional<NodeList> m_LoadList;

    static inline bool s_NodePoolInited = false;
    static inline Utils::ObjectPool<LoaderGroupNode> m_NodePool;
};

}  // namespace NsLib::ResMgr

#pragma once

#include <cstdint>
#include <memory>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/TextMesh.h"
#include "platform/engine/WorldObject.h"
#include "platform/runtime/Value.h"
#include "resources/LinkedList.h"

namespace NsLib::ResMgr {

// The target kind and slot of one assignment. The alternative-UI and skeleton kinds are queued
// like the others but nothing here assigns them.
enum class LoaderGroupSubNodeType : int32_t {
    None = 0,
    TextLabel_Font = 1,
    SpriteView_Material = 2,
    SpriteView_SpriteData = 3,
    MeshView_Material = 4,
    MeshView_MainTexture = 5,
    MeshView_Texture = 6,
    AltWidgetTexture_MainTexture = 7,
    AltWidgetTexture_Material = 8,
    AltWidgetTexture_Texture = 9,
    AltWidgetSprite_Atals = 10,
    AltWidgetSprite_Material = 11,
    AltWidgetSprite_MainTexture = 12,
    AltWidgetSprite_Texture = 13,
    AltWidget2DSprite_MainTexture = 14,
    AltWidget2DSprite_SpriteData = 15,
    AltWidget2DSprite_Material = 16,
    AltWidget2DSprite_Texture = 17,
    SkeletonAnim_ScriptObject = 18
};

// One queued assignment: put the node's file into this slot of this target.
class LoaderGroupSubNode {
public:
    // The list holds its sub-nodes only while they are linked (the node drops the hold on unlinking).
    using LinkListNode = LinkedListNode<std::shared_ptr<LoaderGroupSubNode>>;

    LoaderGroupSubNode();
    void Init(LoaderGroupSubNodeType subType, const Engine::Ptr<Engine::Object>& target,
              Runtime::Value param);
    void Reset();

    LoaderGroupSubNodeType type() const;
    void SetType(LoaderGroupSubNodeType value);
    Engine::Ptr<Engine::Object> target() const;
    void SetTarget(const Engine::Ptr<Engine::Object>& value);
    Runtime::Value Param() const;
    // A destroyed target counts as absent.
    bool IsVaild() const;
    bool IsWorldObject() const;
    Engine::Ptr<Engine::SpriteRenderer> spriteView() const;
    Engine::Ptr<Engine::MeshRenderer> meshView() const;
    Engine::Ptr<Engine::TextMesh> textLabel() const;
    // Made on first use and kept for life.
    std::shared_ptr<LinkListNode> LinkNode();

private:
    TAVRIX_HOOKABLE(LoaderGroupSubNode, "NsLib.ResMgr.LoaderGroupSubNode");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(Init);
    TAVRIX_HOTFIX(Reset);
    TAVRIX_HOTFIX_GET(type);
    TAVRIX_HOTFIX_NAMED(set_type, "set_type", &LoaderGroupSubNode::SetType);
    TAVRIX_HOTFIX_GET(target);
    TAVRIX_HOTFIX_NAMED(set_target, "set_target", &LoaderGroupSubNode::SetTarget);
    TAVRIX_HOTFIX_GET(Param);
    TAVRIX_HOTFIX_GET(IsVaild);
    TAVRIX_HOTFIX_GET(IsWorldObject);
    TAVRIX_HOTFIX_GET(spriteView);
    TAVRIX_HOTFIX_GET(meshView);
    TAVRIX_HOTFIX_GET(textLabel);
    TAVRIX_HOTFIX_GET(LinkNode);

    template <class T>
    Engine::Ptr<T> As() const {
        return Engine::Ptr<T>(dynamic_cast<T*>(m_target.Get()));
    }

    LoaderGroupSubNodeType m_type = LoaderGroupSubNodeType::None;
    Engine::Ptr<Engine::Object> m_target;
    std::shared_ptr<LinkListNode> m_LinkNode;
    Runtime::Value m_Param;
};

TAVRIX_NATIVE_TYPE(LoaderGroupSubNodeType, "NsLib.ResMgr.LoaderGroupSubNodeType");
TAVRIX_NATIVE_CLASS(LoaderGroupSubNode::LinkListNode,
                    "System.Collections.Generic.LinkedListNode`1[NsLib.ResMgr.LoaderGroupSubNode]");

}  // namespace NsLib::ResMgr

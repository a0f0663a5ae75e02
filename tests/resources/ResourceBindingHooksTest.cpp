#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <typeindex>

#include "hotupdate/hook/HookSlot.h"
#include "hotupdate/hook/RefOutParam.h"
#include "resources/BaseResLoader.h"
#include "resources/LoaderGroup.h"
#include "resources/LoaderGroupNode.h"
#include "resources/LoaderGroupSubNode.h"
#include "resources/LoaderNode.h"
#include "resources/LoaderNodeMgr.h"
#include "tests/hotupdate/hook/HookTesting.h"
#include "tests/resources/ResourceTestSupport.h"

namespace {

using Engine::Ptr;
using HookTesting::SlotCase;
using NsLib::ResMgr::BaseResLoader;
using NsLib::ResMgr::LoaderGroupNodeType;
using NsLib::ResMgr::LoaderGroupSubNodeType;
using Replacement = HookTesting::ScopedReplacement;
using ResourceTesting::ResourceCacheType;
using Runtime::Value;

constexpr const char* cLoader = "NsLib.ResMgr.BaseResLoader";

class ResourceBindingHooksTest : public ResourceTesting::ResourceTest {};

// Overloads are numbered fewer parameters first, then by signature key in culture order
// ("Engine.Material&" before "Engine.Renderer", "Engine.Object" before "System.Int32").
TEST_F(ResourceBindingHooksTest, OverloadsAndStandInTypesAreFiledUnderTheRuntimeNames) {
    const SlotCase cases[] = {
        {cLoader, "__Hotfix_CreateKey", nullptr,
         "NsLib.ResMgr.BaseResLoader+ResKey(System.Int32,System.Type,System.String)"},
        {cLoader, "__Hotfix_FindResValue_0", nullptr,
         "System.Boolean(NsLib.ResMgr.BaseResLoader+ResKey,NsLib.ResMgr.BaseResLoader+ResValue&)"},
        {cLoader, "__Hotfix_FindResValue_1", nullptr,
         "System.Boolean(Engine.Object,System.Type,NsLib.ResMgr.BaseResLoader+ResValue&,System.String)"},
        {cLoader, "__Hotfix_FindResValue_2", nullptr,
         "System.Boolean(System.Int32,System.Type,NsLib.ResMgr.BaseResLoader+ResValue&,System.String)"},
        {cLoader, "__Hotfix_DestroyResource_0", nullptr, "System.Void(NsLib.ResMgr.BaseResLoader+ResKey)"},
        {cLoader, "__Hotfix_DestroyResource_1", nullptr,
         "System.Void(System.Int32,System.Type,System.String)"},
        {cLoader, "__Hotfix_ClearInstanceMaterialMap_0", nullptr, "System.Void()"},
        {cLoader, "__Hotfix_ClearInstanceMaterialMap_1", nullptr, "System.Void(System.Int32)"},
        {cLoader, "__Hotfix_LoadMaterial_0", nullptr, "System.Boolean(Engine.Material&,System.String)"},
        {cLoader, "__Hotfix_LoadMaterial_1", nullptr, "System.Boolean(Engine.Renderer,System.String)"},
        {cLoader, "__Hotfix_LoadSprite_0", nullptr, "System.Boolean(Engine.SpriteRenderer,System.String)"},
        {cLoader, "__Hotfix_LoadSprite_1", nullptr,
         "System.Boolean(Engine.SpriteRenderer,System.String,System.String)"},
        {cLoader, "__Hotfix_LoadTexture_0", nullptr, "System.Boolean(Engine.Texture&,System.String)"},
        {cLoader, "__Hotfix_LoadTexture_1", nullptr,
         "System.Boolean(Engine.MeshRenderer,System.String,System.String)"},
        {cLoader, "__Hotfix_ClearTexture_0", nullptr, "System.Void(Engine.Texture&)"},
        {cLoader, "__Hotfix_ClearTexture_1", nullptr, "System.Void(Engine.MeshRenderer,System.String)"},
        {cLoader, "__Hotfix_SetMaterialResource", nullptr,
         "System.Int32(Engine.Renderer,System.String,Engine.Material&)"},
        {"NsLib.ResMgr.BaseResLoader+ResValue", "_c__Hotfix_ctor", nullptr, "System.Void()"},
        {"NsLib.ResMgr.BaseResLoader+ResValue", "__Hotfix_InPool", nullptr,
         "System.Void(NsLib.ResMgr.BaseResLoader+ResValue)"},
        {"NsLib.ResMgr.LoaderGroup", "__Hotfix_RegisterSpriteView_SpriteData_0", nullptr,
         "System.Void(Engine.SpriteRenderer,System.String)"},
        {"NsLib.ResMgr.LoaderGroup", "__Hotfix_RegisterSpriteView_SpriteData_1", nullptr,
         "System.Void(Engine.SpriteRenderer,System.String,System.String)"},
        {"NsLib.ResMgr.LoaderGroup", "__Hotfix_AddLoadNode", nullptr,
         "System.Void(NsLib.ResMgr.LoaderGroupKey,NsLib.ResMgr.LoaderGroupNode)"},
        {"NsLib.ResMgr.LoaderGroup", "__Hotfix_set_Loader", nullptr,
         "System.Void(NsLib.ResMgr.BaseResLoader)"},
        {"NsLib.ResMgr.LoaderGroupNode", "__Hotfix_LoadAll", nullptr,
         "System.Boolean(System.Int32,NsLib.ResMgr.BaseResLoader,NsLib.ResMgr.LoaderGroupSubNodeType)"},
        {"NsLib.ResMgr.LoaderGroupNode", "__Hotfix_get_LinkListNode", nullptr,
         "System.Collections.Generic.LinkedListNode`1[NsLib.ResMgr.LoaderGroupNode]()"},
        {"NsLib.ResMgr.LoaderGroupSubNode", "__Hotfix_Init", nullptr,
         "System.Void(NsLib.ResMgr.LoaderGroupSubNodeType,Engine.Object,System.Object)"},
        {"NsLib.ResMgr.LoaderGroupSubNode", "__Hotfix_set_type", nullptr,
         "System.Void(NsLib.ResMgr.LoaderGroupSubNodeType)"},
        {"NsLib.ResMgr.LoaderNode", "__Hotfix_Create", nullptr,
         "NsLib.ResMgr.LoaderNode(System.String,NsLib.ResMgr.ResourceCacheType,System.Type,System.Boolean,"
         "System.Object)"},
        {"NsLib.ResMgr.LoaderNode", "__Hotfix_get_ResType", nullptr, "System.Type()"},
        {"NsLib.ResMgr.LoaderNodeMgr", "_c__Hotfix_ctor", nullptr, "System.Void(System.Single)"},
        {"NsLib.ResMgr.LoaderNodeMgr", "__Hotfix_AddNode", nullptr,
         "System.Void(System.String,NsLib.ResMgr.ResourceCacheType,System.Type,System.Boolean,System."
         "Object)"},
    };
    HookTesting::ExpectSlotsFiled(cases);
    // Script components have no constructor slot.
    EXPECT_EQ(IL::HookSlot::Find(cLoader, "_c__Hotfix_ctor"), nullptr);
    EXPECT_EQ(IL::HookSlot::Find("NsLib.ResMgr.LoaderGroup", "_c__Hotfix_ctor"), nullptr);
    const auto* loader = Runtime::NativeType::Find(cLoader);
    const auto* cached = Runtime::NativeType::Find("Utils.CachedBehaviour");
    ASSERT_TRUE(loader && cached);
    EXPECT_TRUE(loader->IsAssignableTo(*cached));
}

TEST_F(ResourceBindingHooksTest, BinderLookupHandsKindAndMissingNameToTheReplacement) {
    const auto object = m_app->CreateWorldObject("Panel");
    const Ptr<BaseResLoader> loader = object->AddComponent<BaseResLoader>();
    const auto made = BaseResLoader::ResValue::Create();
    made->tag = "made";
    {
        const Replacement find(cLoader, "__Hotfix_FindResValue_1", [&](std::span<Value> args) {
            EXPECT_EQ(args[0].Cast<BaseResLoader*>(), loader.Get());
            EXPECT_EQ(args[1].Cast<Engine::WorldObject*>(), object.Get());
            EXPECT_EQ(args[2].Cast<std::type_index>(), std::type_index(typeid(Engine::Material)));
            EXPECT_TRUE(args[4].IsNull());
            args[3]
                .Cast<std::shared_ptr<IL::RefOutParam<std::shared_ptr<BaseResLoader::ResValue>>>>()
                ->value = made;
            return Value(true);
        });
        std::shared_ptr<BaseResLoader::ResValue> value;
        EXPECT_TRUE(loader->FindResValue(object, typeid(Engine::Material), value, std::nullopt));
        EXPECT_EQ(value, made);
    }
    std::shared_ptr<BaseResLoader::ResValue> value = made;
    EXPECT_FALSE(loader->FindResValue(object, typeid(Engine::Material), value, std::nullopt));
    EXPECT_EQ(value, nullptr);
    {
        // The pooled value keeps what it held.
        const Replacement reset("NsLib.ResMgr.BaseResLoader+ResValue", "__Hotfix_Reset",
                                [&](std::span<Value> args) {
                                    EXPECT_EQ(args[0].Cast<BaseResLoader::ResValue*>(), made.get());
                                    return Value();
                                });
        made->Reset();
    }
    EXPECT_EQ(made->tag, "made");
    made->Release();
}

TEST_F(ResourceBindingHooksTest, LoaderGroupReplacementsRunInsteadOfTheBody) {
    using NsLib::ResMgr::LoaderGroup;
    using NsLib::ResMgr::LoaderGroupNode;
    using NsLib::ResMgr::LoaderGroupSubNode;
    {
        // Sub-type 13 belongs to no node kind; the replacement answers for it without the error line.
        const Replacement kind("NsLib.ResMgr.LoaderGroup", "__Hotfix_GetLoaderGroupNodeType",
                               [](std::span<Value> args) {
                                   EXPECT_EQ(args[0].Cast<LoaderGroupSubNodeType>(),
                                             LoaderGroupSubNodeType::AltWidgetSprite_Texture);
                                   return Value::Box(LoaderGroupNodeType::Texture);
                               });
        EXPECT_EQ(LoaderGroup::GetLoaderGroupNodeType(LoaderGroupSubNodeType::AltWidgetSprite_Texture),
                  LoaderGroupNodeType::Texture);
    }
    EXPECT_EQ(LoaderGroup::GetLoaderGroupNodeType(LoaderGroupSubNodeType::AltWidgetSprite_Texture),
              LoaderGroupNodeType::None);

    const LoaderGroupNode node;
    {
        const Replacement count("NsLib.ResMgr.LoaderGroupNode", "__Hotfix_get_LoadCount",
                                [&](std::span<Value> args) {
                                    EXPECT_EQ(args[0].Cast<LoaderGroupNode*>(), &node);
                                    return Value(5);
                                });
        EXPECT_EQ(node.LoadCount(), 5);
    }
    EXPECT_EQ(node.LoadCount(), 0);

    LoaderGroupSubNode subNode;
    {
        const Replacement setType(
            "NsLib.ResMgr.LoaderGroupSubNode", "__Hotfix_set_type", [&](std::span<Value> args) {
                EXPECT_EQ(args[1].Cast<LoaderGroupSubNodeType>(), LoaderGroupSubNodeType::MeshView_Material);
                return Value();
            });
        subNode.SetType(LoaderGroupSubNodeType::MeshView_Material);
    }
    EXPECT_EQ(subNode.type(), LoaderGroupSubNodeType::None);
}

TEST_F(ResourceBindingHooksTest, DelayedQueueReplacementsSeeTheKindAndTheCallbackAsObjects) {
    using NsLib::ResMgr::LoaderNode;
    using NsLib::ResMgr::LoaderNodeMgr;
    const LoaderNode::OnLoadProgress<Engine::Texture> callBack(
        [](float, bool, const std::shared_ptr<Engine::Texture>&) {});
    const auto checkRequest = [&](std::span<Value> args) {
        EXPECT_EQ(args[0].Cast<std::string>(), "Face");
        EXPECT_EQ(args[2].Cast<std::type_index>(), std::type_index(typeid(Engine::Texture)));
        const auto boxed = args[4].Cast<std::any>();
        const auto* typed = std::any_cast<LoaderNode::OnLoadProgress<Engine::Texture>>(&boxed);
        ASSERT_NE(typed, nullptr);
        EXPECT_TRUE(static_cast<bool>(*typed));
    };
    {
        const Replacement create("NsLib.ResMgr.LoaderNode", "__Hotfix_Create", [&](std::span<Value> args) {
            checkRequest(args);
            return Value();
        });
        EXPECT_EQ(LoaderNode::Create("Face", ResourceCacheType::rctRefAdd, typeid(Engine::Texture), true,
                                     std::any(callBack)),
                  nullptr);
    }
    float delay = 0.0f;
    {
        // A constructor runs its body, then the replacement.
        const Replacement ctor("NsLib.ResMgr.LoaderNodeMgr", "_c__Hotfix_ctor", [&](std::span<Value> args) {
            delay = args[1].Cast<float>();
            return Value();
        });
        const LoaderNodeMgr queue(0.5f);
        EXPECT_EQ(queue.Count(), 0);
    }
    EXPECT_EQ(delay, 0.5f);
    LoaderNodeMgr queue(1.0f);
    {
        const Replacement add("NsLib.ResMgr.LoaderNodeMgr", "__Hotfix_AddNode", [&](std::span<Value> args) {
            EXPECT_EQ(args[0].Cast<LoaderNodeMgr*>(), &queue);
            checkRequest(args.subspan(1));
            return Value();
        });
        queue.AddNode("Face", ResourceCacheType::rctRefAdd, true, callBack);
    }
    EXPECT_EQ(queue.Count(), 0);
    queue.AddNode("Face", ResourceCacheType::rctRefAdd, true, callBack);
    EXPECT_EQ(queue.Count(), 1);
}

}  // namespace

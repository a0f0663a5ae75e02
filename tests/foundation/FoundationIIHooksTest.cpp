#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/CustomThread.h"
#include "foundation/Loom.h"
#include "foundation/MeshUtil.h"
#include "foundation/Test.h"
#include "foundation/ThreadAbortException.h"
#include "foundation/ThreadPool.h"
#include "foundation/ThreadPoolThread.h"
#include "foundation/XMLNode.h"
#include "foundation/XMLParser.h"
#include "hotupdate/hook/CallableMethod.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Application.h"
#include "tests/hotupdate/hook/HookTesting.h"

namespace {

using Runtime::Value;

using HookTesting::SlotCase;

TEST(FoundationIIHooksTest, SlotsAreFiledUnderTheRuntimeNames) {
    const char* const workerCtor =
        "System.Void(System.Action`1[System.Object],System.Object,System.Action`1[Utils.ThreadPoolThread])";
    const SlotCase cases[] = {
        {"XmlParser.XMLNodeList", "_c__Hotfix_ctor", ".ctor", "System.Void()"},
        {"XmlParser.XMLNodeList", "__Hotfix_Push", "Push", "System.Int32(XmlParser.XMLNode)"},
        {"XmlParser.XMLNodeList", "__Hotfix_Pop", "Pop", "XmlParser.XMLNode()"},
        {"XmlParser.XMLNode", "_c__Hotfix_ctor", ".ctor", "System.Void()"},
        {"XmlParser.XMLNode", "__Hotfix_GetObject", "GetObject", "XmlParser.XMLObject(System.String)"},
        {"XmlParser.XMLNode", "__Hotfix_GetNodeList", "GetNodeList", "XmlParser.XMLNodeList(System.String)"},
        {"Utils.CustomThread", "_c__Hotfix_ctor", ".ctor", "System.Void()"},
        {"Utils.CustomThread", "__Hotfix_IsThreadRuning", "IsThreadRuning", "System.Boolean()"},
        {"Utils.CustomThread", "__Hotfix_get_LocalThreadState", "get_LocalThreadState",
         "System.Threading.ThreadState()"},
        {"Utils.CustomThread", "__Hotfix_set_LocalThreadState", "set_LocalThreadState",
         "System.Void(System.Threading.ThreadState)"},
        // Overrides the base's OnFree: one method, no overload suffix.
        {"Utils.CustomThread", "__Hotfix_OnFree", "OnFree", "System.Void(System.Boolean)"},
        {"Utils.CustomThread", "__Hotfix_OnCheckEndStatus", "OnCheckEndStatus",
         "System.Void(Timer,System.Single)"},
        {"Utils.CustomThread", "__Hotfix_ThreadProc", "ThreadProc", "System.Void()"},
        {"Utils.ThreadPoolThread", "_c__Hotfix_ctor_0", ".ctor", "System.Void()"},
        {"Utils.ThreadPoolThread", "_c__Hotfix_ctor_1", ".ctor", workerCtor},
        {"Utils.ThreadPoolThread", "__Hotfix_get_State", "get_State", "System.Object()"},
        {"Utils.ThreadPoolThread", "__Hotfix_get_OnMainThreadEnd", "get_OnMainThreadEnd",
         "System.Action`1[Utils.ThreadPoolThread]()"},
        {"Utils.ThreadPoolThread", "__Hotfix_Execute", "Execute", "System.Void()"},
        {"Utils.ThreadPool", "_c__Hotfix_ctor", ".ctor", "System.Void()"},
        {"Utils.ThreadPool", "__Hotfix_get_MainThreadPool", "get_MainThreadPool", "Utils.ThreadPool()"},
        {"Utils.ThreadPool", "__Hotfix_QueueUserWorkItem", "QueueUserWorkItem",
         "System.Void(System.Action`1[System.Object],System.Object)"},
        {"Utils.ThreadPool", "__Hotfix_OnMainThreadEnd", "OnMainThreadEnd",
         "System.Void(Utils.ThreadPoolThread)"},
        {"Loom", "__Hotfix_get_Current", "get_Current", "Loom()"},
        {"Loom", "__Hotfix_QueueOnMainThread_0", "QueueOnMainThread", "System.Void(System.Action)"},
        {"Loom", "__Hotfix_QueueOnMainThread_1", "QueueOnMainThread",
         "System.Void(System.Action,System.Single)"},
        {"Loom", "__Hotfix_Update", "Update", "System.Void()"},
        {"Test", "__Hotfix_TestMethod", "TestMethod", "System.Void()"},
        {"Test", "__Hotfix_Awake", "Awake", "System.Void()"},
        {"MeshUtil", "__Hotfix_GetWorldVertices", "GetWorldVertices", "Engine.Vector3[](Engine.WorldObject)"},
        {"MeshUtil", "__Hotfix_HasValidMeshData", "HasValidMeshData", "System.Boolean(Engine.WorldObject)"},
        {"LegacySystem.ThreadAbortException", "_c__Hotfix_ctor", ".ctor", "System.Void()"},
    };
    HookTesting::ExpectSlotsFiled(cases);
    // Script components have no constructor slot.
    EXPECT_EQ(IL::HookSlot::Find("Loom", "_c__Hotfix_ctor"), nullptr);
    EXPECT_EQ(IL::HookSlot::Find("Test", "_c__Hotfix_ctor"), nullptr);
    // A boxed worker casts to its bases.
    const auto* worker = Runtime::NativeType::Find("Utils.ThreadPoolThread");
    const auto* disposable = Runtime::NativeType::Find("Utils.DisposeObject");
    ASSERT_TRUE(worker && disposable);
    EXPECT_TRUE(worker->IsAssignableTo(*disposable));
}

using Replacement = HookTesting::ScopedReplacement;

TEST(FoundationIIHooksTest, ReplacementRunsInsteadOfAMethodAndGetsTheInstanceFirst) {
    XmlParser::XMLNodeList list;
    const auto node = std::make_shared<XmlParser::XMLNode>();
    const XmlParser::XMLNodeList* seenList = nullptr;
    std::shared_ptr<XmlParser::XMLNode> seenNode;
    {
        const Replacement push("XmlParser.XMLNodeList", "__Hotfix_Push", [&](std::span<Value> args) {
            seenList = args[0].Cast<XmlParser::XMLNodeList*>();
            seenNode = args[1].Cast<std::shared_ptr<XmlParser::XMLNode>>();
            return Value(42);
        });
        EXPECT_EQ(list.Push(node), 42);
    }
    EXPECT_EQ(seenList, &list);
    EXPECT_EQ(seenNode, node);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Push(node), 1);

    // A node entry comes back from its box.
    const auto root = XmlParser::XMLParser().Parse("<a x=\"v\"/>");
    std::string seenPath;
    {
        const Replacement getObject("XmlParser.XMLNode", "__Hotfix_GetObject", [&](std::span<Value> args) {
            seenPath = args[1].Cast<std::string>();
            return Value::Box(XmlParser::XMLObject(std::string("replaced")));
        });
        EXPECT_EQ(root->GetValue("a>0>@x"), "replaced");
    }
    EXPECT_EQ(seenPath, "a>0>@x");
    EXPECT_EQ(root->GetValue("a>0>@x"), "v");
}

TEST(FoundationIIHooksTest, ConstructorSlotRunsAfterTheBody) {
    using Utils::ThreadPoolThread;
    const Utils::ThreadPoolThread* seenSelf = nullptr;
    Value stateInBody;
    Value stateArgument;
    bool workCalled = false;
    {
        const Replacement ctor("Utils.ThreadPoolThread", "_c__Hotfix_ctor_1", [&](std::span<Value> args) {
            const auto* self = args[0].Cast<ThreadPoolThread*>();
            seenSelf = self;
            stateInBody = self->State();
            stateArgument = args[2];
            args[1].Cast<ThreadPoolThread::ThreadProcess>()(Value());
            return Value();
        });
        const ThreadPoolThread worker([&](const Value&) { workCalled = true; }, Value(7), nullptr);
        EXPECT_EQ(seenSelf, &worker);
    }
    EXPECT_EQ(stateInBody.Cast<int>(), 7);
    EXPECT_EQ(stateArgument.Cast<int>(), 7);
    EXPECT_TRUE(workCalled);
}

TEST(FoundationIIHooksTest, StaticReplacementGetsTheArgumentsOnly) {
    Engine::Application app;
    const Engine::Ptr<Engine::WorldObject> object = app.CreateWorldObject("plain");
    std::size_t argumentCount = 0;
    Engine::Ptr<Engine::WorldObject> seen;
    {
        const Replacement vertices("MeshUtil", "__Hotfix_GetWorldVertices", [&](std::span<Value> args) {
            argumentCount = args.size();
            seen = args[0].Cast<Engine::Ptr<Engine::WorldObject>>();
            return Value::Box(std::vector<Engine::Vector3>{{1, 2, 3}});
        });
        EXPECT_EQ(MeshUtil::GetWorldVertices(object), (std::vector<Engine::Vector3>{{1, 2, 3}}));
    }
    EXPECT_EQ(argumentCount, 1u);
    EXPECT_EQ(seen, object);
    EXPECT_TRUE(MeshUtil::GetWorldVertices(object).empty());
}

}  // namespace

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

using HookTesting::Recorded;

TEST(FoundationIIHooksTest, ReplacementRunsInsteadOfTheBodyWithTheInstanceFirst) {
    using Utils::ThreadPoolThread;
    const HookTesting::ReplacementCase cases[] = {
        {"method with a class argument", "XmlParser.XMLNodeList", "__Hotfix_Push",
         [](Recorded& rec) {
             XmlParser::XMLNodeList list;
             const auto node = std::make_shared<XmlParser::XMLNode>();
             rec.result = 42;
             EXPECT_EQ(list.Push(node), 42);
             EXPECT_EQ(list.Count(), 0u);
             ASSERT_EQ(rec.args.size(), 2u);
             EXPECT_EQ(rec.args[0].Cast<XmlParser::XMLNodeList*>(), &list);
             EXPECT_EQ(rec.args[1].Cast<std::shared_ptr<XmlParser::XMLNode>>(), node);
             rec.Remove();
             EXPECT_EQ(list.Push(node), 1);
         }},
        {"a node entry comes back from its box", "XmlParser.XMLNode", "__Hotfix_GetObject",
         [](Recorded& rec) {
             const auto root = XmlParser::XMLParser().Parse("<a x=\"v\"/>");
             rec.result = Value::Box(XmlParser::XMLObject(std::string("replaced")));
             EXPECT_EQ(root->GetValue("a>0>@x"), "replaced");
             ASSERT_EQ(rec.args.size(), 2u);
             EXPECT_EQ(rec.args[1].Cast<std::string>(), "a>0>@x");
             rec.Remove();
             EXPECT_EQ(root->GetValue("a>0>@x"), "v");
         }},
        {"constructor, after its body", "Utils.ThreadPoolThread", "_c__Hotfix_ctor_1",
         [](Recorded& rec) {
             Value stateInBody;
             rec.during = [&] {
                 stateInBody = rec.args[0].Cast<ThreadPoolThread*>()->State();
                 rec.args[1].Cast<ThreadPoolThread::ThreadProcess>()(Value());
             };
             bool workCalled = false;
             const ThreadPoolThread worker([&](const Value&) { workCalled = true; }, Value(7), nullptr);
             ASSERT_EQ(rec.args.size(), 4u);
             EXPECT_EQ(rec.args[0].Cast<ThreadPoolThread*>(), &worker);
             EXPECT_EQ(stateInBody.Cast<int>(), 7);
             EXPECT_EQ(rec.args[2].Cast<int>(), 7);
             EXPECT_TRUE(workCalled);
         }},
        {"static method, the arguments only", "MeshUtil", "__Hotfix_GetWorldVertices",
         [](Recorded& rec) {
             Engine::Application app;
             const Engine::Ptr<Engine::WorldObject> object = app.CreateWorldObject("plain");
             rec.result = Value::Box(std::vector<Engine::Vector3>{{1, 2, 3}});
             EXPECT_EQ(MeshUtil::GetWorldVertices(object), (std::vector<Engine::Vector3>{{1, 2, 3}}));
             ASSERT_EQ(rec.args.size(), 1u);
             EXPECT_EQ(rec.args[0].Cast<Engine::Ptr<Engine::WorldObject>>(), object);
             rec.Remove();
             EXPECT_TRUE(MeshUtil::GetWorldVertices(object).empty());
         }},
    };
    HookTesting::ExpectReplacementsRun(cases);
}

}  // namespace

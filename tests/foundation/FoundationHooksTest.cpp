#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "foundation/CachedBehaviour.h"
#include "foundation/DisposeObject.h"
#include "foundation/EventDispatch.h"
#include "foundation/LogMgr.h"
#include "foundation/SimpleObjPool.h"
#include "foundation/Timer.h"
#include "foundation/TimerController.h"
#include "foundation/TimerMgr.h"
#include "hotupdate/hook/CallableMethod.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Application.h"
#include "tests/hotupdate/hook/HookTesting.h"

namespace {

using Runtime::Value;

using HookTesting::SlotCase;

TEST(FoundationHooksTest, SlotsAreFiledUnderTheRuntimeNames) {
    const SlotCase cases[] = {
        {"Utils.DisposeObject", "_c__Hotfix_ctor", ".ctor", "System.Void()"},
        {"Utils.DisposeObject", "__Hotfix_Dispose_0", "Dispose", "System.Void()"},
        {"Utils.DisposeObject", "__Hotfix_Dispose_1", "Dispose", "System.Void(System.Boolean)"},
        {"Utils.DisposeObject", "__Hotfix_OnFree", "OnFree", "System.Void(System.Boolean)"},
        {"Utils.DisposeObject", "__Hotfix_Finalize", "Finalize", "System.Void()"},
        {"Timer", "_c__Hotfix_ctor_0", ".ctor", "System.Void()"},
        {"Timer", "_c__Hotfix_ctor_1", ".ctor", "System.Void(System.Boolean,System.Single,System.Boolean)"},
        // The inherited Dispose(bool) makes Timer's own Dispose an overload; OnFree overrides the base's.
        {"Timer", "__Hotfix_Dispose_0", "Dispose", "System.Void()"},
        {"Timer", "__Hotfix_OnFree", "OnFree", "System.Void(System.Boolean)"},
        {"Timer", "__Hotfix_Tick", "Tick", "System.Void(System.Single)"},
        {"Timer", "__Hotfix_ContainsEvent", "ContainsEvent", "System.Boolean(OnTimerEvent)"},
        {"Timer", "__Hotfix_get_IsDispose", "get_IsDispose", "System.Boolean()"},
        {"Timer", "__Hotfix_get_UserData", "get_UserData", "System.Object()"},
        {"Timer", "__Hotfix_set_UserData", "set_UserData", "System.Void(System.Object)"},
        {"Timer", "__Hotfix_set_IsUsePool", "set_IsUsePool", "System.Void(System.Boolean)"},
        {"TimerMgr", "_c__Hotfix_ctor", ".ctor", "System.Void()"},
        {"TimerMgr", "__Hotfix_CreateTimer_0", "CreateTimer",
         "ITimer(System.Single,System.Boolean,System.Boolean)"},
        {"TimerMgr", "__Hotfix_CreateTimer_1", "CreateTimer",
         "Timer(System.Boolean,System.Single,System.Boolean,System.Boolean)"},
        {"TimerMgr", "__Hotfix_UpdateTimeList", "UpdateTimeList",
         "System.Void(System.Collections.Generic.LinkedList`1[Timer],System.Single)"},
        {"TimerMgr", "__Hotfix_get_TimerPoolCount", "get_TimerPoolCount", "System.Int32()"},
        {"TimerMgr", "__Hotfix__TimerToPool", "_TimerToPool", "System.Void(Timer)"},
        {"TimerMgr", "__Hotfix__AddToPlayerList", "_AddToPlayerList",
         "System.Void(System.Collections.Generic.LinkedListNode`1[Timer])"},
        {"TimerMgr", "__Hotfix__RemovePlayerList", "_RemovePlayerList",
         "Timer(System.Collections.Generic.LinkedListNode`1[Timer])"},
        {"TimerController", "_c__Hotfix_ctor", ".ctor", "System.Void()"},
        {"TimerController", "__Hotfix_ClearTask_0", "ClearTask", "System.Void()"},
        {"TimerController", "__Hotfix_ClearTask_1", "ClearTask", "System.Void(System.Int32)"},
        {"TimerController", "__Hotfix_SetSpeed_0", "SetSpeed", "System.Void(System.Single)"},
        {"TimerController", "__Hotfix_SetSpeed_1", "SetSpeed", "System.Void(System.Int32,System.Single)"},
        {"TimerController", "__Hotfix_ResetSpeed_1", "ResetSpeed", "System.Void(System.Int32)"},
        {"TimerController", "__Hotfix_OnUpdate", "OnUpdate", "System.Void(System.Single)"},
        {"EventDispatch", "_c__Hotfix_ctor", ".ctor", "System.Void()"},
        // Only the parameterless forms are plain methods; the others are generic.
        {"EventDispatch", "__Hotfix_AddEvent", "AddEvent", "System.Void(System.String,System.Action)"},
        {"EventDispatch", "__Hotfix_RemoveEvent", "RemoveEvent", "System.Void(System.String,System.Action)"},
        {"EventDispatch", "__Hotfix_TriggerEvent", "TriggerEvent", "System.Void(System.String)"},
        {"LogMgr", "_c__Hotfix_ctor", ".ctor", "System.Void()"},
        {"LogMgr", "__Hotfix_LogWarning", "LogWarning", "System.Void(System.String)"},
        {"Utils.CachedBehaviour", "__Hotfix_CheckCachedCompentMap", "CheckCachedCompentMap", "System.Void()"},
        {"Utils.CachedBehaviour", "__Hotfix_get_CachedWorldObject", "get_CachedWorldObject",
         "Engine.WorldObject()"},
        {"Utils.CachedBehaviour", "__Hotfix_get_CachedTransform", "get_CachedTransform",
         "Engine.Transform()"},
        {"SimpleObjPool", "__Hotfix_GetPool", "GetPool",
         "SimpleObjPool+ObjPool(Engine.WorldObject,System.Int32,System.Int32)"},
        {"SimpleObjPool", "__Hotfix_Spawn_0", "Spawn", "Engine.WorldObject(Engine.WorldObject)"},
        {"SimpleObjPool", "__Hotfix_Spawn_1", "Spawn",
         "Engine.WorldObject(Engine.WorldObject,Engine.Vector3,Engine.Quaternion,Engine.Space)"},
        {"SimpleObjPool", "__Hotfix_Spawn_2", "Spawn",
         "Engine.WorldObject(Engine.WorldObject,Engine.Transform,Engine.Vector3,Engine.Quaternion,Engine."
         "Space)"},
        {"SimpleObjPool", "__Hotfix_SpawnAndReset_0", "SpawnAndReset",
         "Engine.WorldObject(Engine.WorldObject,System.Boolean)"},
        {"SimpleObjPool", "__Hotfix_SpawnAndReset_1", "SpawnAndReset",
         "Engine.WorldObject(Engine.WorldObject,Engine.Transform,System.Boolean)"},
        {"SimpleObjPool", "__Hotfix_Despawn", "Despawn",
         "System.Void(Engine.WorldObject,Engine.WorldObject)"},
        {"SimpleObjPool+ObjPool", "_c__Hotfix_ctor", ".ctor",
         "System.Void(Engine.WorldObject,System.Int32,System.Int32)"},
        {"SimpleObjPool+ObjPool", "__Hotfix_Spawn_0", "Spawn", "Engine.WorldObject()"},
        {"SimpleObjPool+ObjPool", "__Hotfix_Spawn_1", "Spawn",
         "Engine.WorldObject(Engine.Vector3,Engine.Quaternion,Engine.Space)"},
        {"SimpleObjPool+ObjPool", "__Hotfix_Spawn_2", "Spawn",
         "Engine.WorldObject(Engine.Transform,Engine.Vector3,Engine.Quaternion,Engine.Space)"},
        {"SimpleObjPool+ObjPool", "__Hotfix_SpawnAndReset_0", "SpawnAndReset",
         "Engine.WorldObject(System.Boolean)"},
        {"SimpleObjPool+ObjPool", "__Hotfix_SpawnAndReset_1", "SpawnAndReset",
         "Engine.WorldObject(Engine.Transform,System.Boolean)"},
        {"SimpleObjPool+ObjPool", "__Hotfix_Despawn", "Despawn", "System.Void(Engine.WorldObject)"},
    };
    HookTesting::ExpectSlotsFiled(cases);

    const std::pair<const char*, const char*> misses[] = {
        {"TimerMgr", "__Hotfix_TimerToPool"},
        {"Timer", "__Hotfix_Dispose"},
        {"Timer", "__Hotfix_Dispose_1"},
        {"Timer", "__Hotfix_PerTime"},
        {"DisposeObject", "__Hotfix_OnFree"},
        // A script component's constructor has no slot.
        {"Utils.CachedBehaviour", "_c__Hotfix_ctor"},
        // A static class has no constructor.
        {"SimpleObjPool", "_c__Hotfix_ctor"},
        // The handler map and the standard error base have no runtime type.
        {"EventDispatch", "__Hotfix_get_Events"},
        {"LogMgr", "__Hotfix_LogExcept"},
    };
    HookTesting::ExpectNoSlots(misses);
}

TEST(FoundationHooksTest, ClassesCastToTheirBasesAndInterfaces) {
    const std::pair<const char*, std::vector<const char*>> cases[] = {
        {"Timer", {"Utils.DisposeObject", "ITimer", "ITimerOnce"}},
        {"Utils.CachedBehaviour", {"Engine.Behaviour", "Engine.Component", "Engine.Object"}},
    };
    for (const auto& [name, bases] : cases) {
        const Runtime::NativeType* derived = Runtime::NativeType::Find(name);
        ASSERT_NE(derived, nullptr) << name;
        for (const char* base : bases) {
            const Runtime::NativeType* type = Runtime::NativeType::Find(base);
            ASSERT_NE(type, nullptr) << base;
            EXPECT_TRUE(derived->IsAssignableTo(*type)) << name << " " << base;
        }
    }
}

using HookTesting::Recorded;

TEST(FoundationHooksTest, ReplacementRunsInsteadOfTheBodyWithTheInstanceFirst) {
    const HookTesting::ReplacementCase cases[] = {
        {"plain method", "TimerController", "__Hotfix_OnUpdate",
         [](Recorded& rec) {
             TimerController controller;
             bool fired = false;
             controller.AddTask(static_cast<int>(ETimerType::Game), 0.0f, [&fired] { fired = true; });
             controller.OnUpdate(0.5f);
             EXPECT_FALSE(fired);
             ASSERT_EQ(rec.args.size(), 2u);
             EXPECT_EQ(rec.args[0].Cast<TimerController*>(), &controller);
             EXPECT_EQ(rec.args[1].Cast<float>(), 0.5f);
         }},
        {"overload, result cast to the interface", "TimerMgr", "__Hotfix_CreateTimer_0",
         [](Recorded& rec) {
             TimerMgr mgr;
             const auto own = std::make_shared<Timer>();
             rec.result = Value::Box(own);
             const int pooled = mgr.TimerPoolCount();
             const std::shared_ptr<ITimer> timer = mgr.CreateTimer(2.0f, true, false);
             EXPECT_EQ(timer.get(), static_cast<ITimer*>(own.get()));
             EXPECT_EQ(mgr.TimerPoolCount(), pooled);
             EXPECT_FALSE(own->IsPlaying());
             ASSERT_EQ(rec.args.size(), 4u);
             EXPECT_EQ(rec.args[0].Cast<TimerMgr*>(), &mgr);
             EXPECT_EQ(rec.args[1].Cast<float>(), 2.0f);
             EXPECT_TRUE(rec.args[2].Cast<bool>());
             EXPECT_FALSE(rec.args[3].Cast<bool>());
         }},
        {"property getter", "Timer", "__Hotfix_get_PerTime",
         [](Recorded& rec) {
             const Timer timer(false, 1.0f, false);
             rec.result = 7.5f;
             EXPECT_EQ(timer.PerTime(), 7.5f);
             ASSERT_EQ(rec.args.size(), 1u);
             EXPECT_EQ(rec.args[0].Cast<Timer*>(), &timer);
         }},
        {"property setter", "Timer", "__Hotfix_set_UserData",
         [](Recorded& rec) {
             Timer timer;
             timer.SetUserData(42);
             EXPECT_TRUE(timer.UserData().IsNull());
             ASSERT_EQ(rec.args.size(), 2u);
             EXPECT_EQ(rec.args[0].Cast<Timer*>(), &timer);
             EXPECT_EQ(rec.args[1].Cast<int>(), 42);
         }},
        {"constructor, after its body", "Timer", "_c__Hotfix_ctor_1",
         [](Recorded& rec) {
             float perTimeSeen = -1;
             rec.during = [&] { perTimeSeen = rec.args[0].Cast<Timer*>()->PerTime(); };
             const Timer timer(false, 3.0f, true);
             EXPECT_EQ(perTimeSeen, 3.0f);
             EXPECT_TRUE(timer.IngoreScaleTime());
             ASSERT_EQ(rec.args.size(), 4u);
             EXPECT_EQ(rec.args[0].Cast<Timer*>(), &timer);
             EXPECT_FALSE(rec.args[1].Cast<bool>());
             EXPECT_EQ(rec.args[2].Cast<float>(), 3.0f);
             EXPECT_TRUE(rec.args[3].Cast<bool>());
         }},
        {"static method, no instance", "TimerMgr", "__Hotfix_PoolReset",
         [](Recorded& rec) {
             const auto timer = std::make_shared<Timer>();
             const OnTimerEvent listener = [](Timer&, float) {};
             timer->AddListener(listener);
             TimerMgr::PoolReset(timer);
             EXPECT_TRUE(timer->ContainsEvent(listener));
             ASSERT_EQ(rec.args.size(), 1u);
             EXPECT_EQ(rec.args[0].Cast<std::shared_ptr<Timer>>(), timer);
         }},
        {"parameterless form of a generic method", "EventDispatch", "__Hotfix_AddEvent",
         [](Recorded& rec) {
             EventDispatch bus;
             int calls = 0;
             bus.AddEvent("ping", EventDispatch::Handler<>([&calls] { ++calls; }));
             // The generic forms keep their own bodies.
             bus.AddEvent("ping", EventDispatch::Handler<int>([&calls](int) { calls += 10; }));
             bus.TriggerEvent("ping", 1);
             EXPECT_EQ(calls, 10);
             ASSERT_EQ(rec.args.size(), 3u);
             EXPECT_EQ(rec.args[0].Cast<EventDispatch*>(), &bus);
             EXPECT_EQ(rec.args[1].Cast<std::string>(), "ping");
             rec.args[2].Cast<EventDispatch::Handler<>>()();
             EXPECT_EQ(calls, 11);
         }},
        {"static method with engine handles", "SimpleObjPool", "__Hotfix_Spawn_2",
         [](Recorded& rec) {
             Engine::Application app;
             const auto prefab = Engine::WorldObject::CreateTemplate("Loot");
             const Engine::Ptr<Engine::WorldObject> parent = app.CreateWorldObject("Parent");
             const Engine::Ptr<Engine::WorldObject> own = app.CreateWorldObject("Own");
             rec.result = Value::Box(own.Get());
             const Engine::Ptr<Engine::WorldObject> spawned =
                 SimpleObjPool::Spawn(prefab, parent->GetTransform(), {1, 2, 3},
                                      Engine::Quaternion::Identity(), Engine::Space::Self);
             EXPECT_EQ(spawned, own);
             EXPECT_EQ(app.WorldObjectCount(), 2u);
             ASSERT_EQ(rec.args.size(), 5u);
             EXPECT_EQ(rec.args[0].Cast<Engine::WorldObject*>(), prefab.get());
             EXPECT_EQ(rec.args[1].Cast<Engine::Transform*>(), parent->GetTransform().Get());
             EXPECT_EQ(rec.args[2].Cast<Engine::Vector3>(), (Engine::Vector3{1, 2, 3}));
             EXPECT_EQ(rec.args[3].Cast<Engine::Quaternion>(), Engine::Quaternion::Identity());
             EXPECT_EQ(rec.args[4].Cast<Engine::Space>(), Engine::Space::Self);
         }},
        {"method of a nested class", "SimpleObjPool+ObjPool", "__Hotfix_Despawn",
         [](Recorded& rec) {
             Engine::Application app;
             const auto prefab = Engine::WorldObject::CreateTemplate("Loot");
             SimpleObjPool::ObjPool pool(prefab, 0, 8);
             const Engine::Ptr<Engine::WorldObject> instance = pool.Spawn();
             pool.Despawn(instance);
             EXPECT_TRUE(instance->ActiveSelf());
             ASSERT_EQ(rec.args.size(), 2u);
             EXPECT_EQ(rec.args[0].Cast<SimpleObjPool::ObjPool*>(), &pool);
             EXPECT_EQ(rec.args[1].Cast<Engine::WorldObject*>(), instance.Get());
         }},
        {"property giving an engine handle", "Utils.CachedBehaviour", "__Hotfix_get_CachedWorldObject",
         [](Recorded& rec) {
             Engine::Application app;
             const Engine::Ptr<Engine::WorldObject> object = app.CreateWorldObject("Cached");
             const Engine::Ptr<Utils::CachedBehaviour> cached =
                 object->AddComponent<Utils::CachedBehaviour>();
             const Engine::Ptr<Engine::WorldObject> other = app.CreateWorldObject("Other");
             rec.result = Value::Box(other.Get());
             EXPECT_EQ(cached->CachedWorldObject(), other);
             ASSERT_EQ(rec.args.size(), 1u);
             EXPECT_EQ(rec.args[0].Cast<Utils::CachedBehaviour*>(), cached.Get());
         }},
        {"renamed method", "TimerMgr", "__Hotfix__TimerToPool",
         [](Recorded& rec) {
             TimerMgr mgr;
             const int pooled = mgr.TimerPoolCount();
             const auto timer = std::make_shared<Timer>();
             mgr.TimerToPool(timer);
             EXPECT_EQ(mgr.TimerPoolCount(), pooled);
             ASSERT_EQ(rec.args.size(), 2u);
             EXPECT_EQ(rec.args[0].Cast<TimerMgr*>(), &mgr);
             EXPECT_EQ(rec.args[1].Cast<std::shared_ptr<Timer>>(), timer);
         }},
    };
    HookTesting::ExpectReplacementsRun(cases);
}

}  // namespace

/*
 * Checks that methods of the resource classes can be replaced at run time through named hook
 * slots, and that a replacement sees the right arguments and gives back the right answer. The
 * first test compares a table of type names, slot names and signatures with what is registered,
 * then looks at slots that must be absent and at base-type relations. The second hands small
 * bodies to the hook helpers: a body sets an answer in a Recorded object, calls the real class and
 * inspects the recorded arguments. Most bodies then call Remove() and repeat the call to show the
 * native result. AssetCacheManager is a shared singleton, so a body that registers something there
 * must take it out again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "hotupdate/hook/CallableMethod.h"
#include "hotupdate/hook/HookSlot.h"
#include "hotupdate/hook/RefOutParam.h"
#include "resources/AssetCache.h"
#include "resources/AssetCacheManager.h"
#include "resources/AssetLoader.h"
#include "resources/AsyncOperationMgr.h"
#include "resources/FilePathMgr.h"
#include "resources/LevelLoadTask.h"
#include "resources/ResInstDelayDestroy.h"
#include "resources/ResourceAssetCache.h"
#include "resources/ResourceMgr.h"
#include "resources/ResourceMgrMonitor.h"
#include "resources/ResourcesLoader.h"
#include "resources/TaskList.h"
#include "resources/TavrixResourceMgr.h"
#include "tests/hotupdate/hook/HookTesting.h"

namespace {

using Runtime::Value;

using HookTesting::SlotCase;

// A slot is looked up by two plain strings, the type name and the slot name, so the compiler can't
// notice when a key no longer fits its method. This table is what notices. The signature stands
// beside the key so that a changed parameter or return type shows up as well as a changed name.
TEST(ResourceHooksTest, SlotsAreFiledUnderTheRuntimeNames) {
    // A row holds the type, the slot, a third entry that is null throughout this table, and the
    // signature: return type first, then the parameter types in parentheses. The instance is not
    // part of the signature, so the getter of RefCount reads System.Int32() although it needs an
    // object. Overloads are told apart by a numeric suffix, as in HashCode_5 for an Int32 and
    // HashCode_6 for a String. A trailing & marks a parameter passed by reference.
    const SlotCase cases[] = {
        {"Utils.FilePathMgr", "_c__Hotfix_ctor", nullptr, "System.Void()"},
        {"Utils.FilePathMgr", "__Hotfix_get_WritePath", nullptr, "System.String()"},
        {"Utils.FilePathMgr", "__Hotfix_InitHashValue", nullptr, "System.Int32()"},
        {"Utils.FilePathMgr", "__Hotfix_HashCode_0", nullptr, "System.Void(System.Int32&,Engine.Object)"},
        {"Utils.FilePathMgr", "__Hotfix_HashCode_1", nullptr, "System.Void(System.Int32&,System.Boolean)"},
        {"Utils.FilePathMgr", "__Hotfix_HashCode_2", nullptr, "System.Void(System.Int32&,System.Byte)"},
        {"Utils.FilePathMgr", "__Hotfix_HashCode_3", nullptr, "System.Void(System.Int32&,System.Char)"},
        {"Utils.FilePathMgr", "__Hotfix_HashCode_4", nullptr, "System.Void(System.Int32&,System.Int16)"},
        {"Utils.FilePathMgr", "__Hotfix_HashCode_5", nullptr, "System.Void(System.Int32&,System.Int32)"},
        {"Utils.FilePathMgr", "__Hotfix_HashCode_6", nullptr, "System.Void(System.Int32&,System.String)"},
        {"Utils.FilePathMgr", "__Hotfix_HashCode_7", nullptr, "System.Void(System.Int32&,System.UInt16)"},
        {"Utils.FilePathMgr", "__Hotfix_HashCode_8", nullptr, "System.Void(System.Int32&,System.UInt32)"},
        {"NsLib.ResMgr.ITask", "_c__Hotfix_ctor", nullptr, "System.Void()"},
        {"NsLib.ResMgr.ITask", "__Hotfix_AddResultEvent", nullptr,
         "System.Void(System.Action`1[NsLib.ResMgr.ITask])"},
        {"NsLib.ResMgr.ITask", "__Hotfix_set_Result", nullptr, "System.Void(System.Int32)"},
        {"NsLib.ResMgr.ITask", "__Hotfix_get_IsFail", nullptr, "System.Boolean()"},
        {"NsLib.ResMgr.TaskList", "__Hotfix_AddTask_0", nullptr,
         "System.Void(NsLib.ResMgr.ITask,System.Boolean)"},
        {"NsLib.ResMgr.TaskList", "__Hotfix_AddTask_1", nullptr,
         "System.Void(System.Collections.Generic.LinkedListNode`1[NsLib.ResMgr.ITask],System.Boolean)"},
        {"NsLib.ResMgr.TaskList", "__Hotfix_RemoveTask_0", nullptr, "System.Void(NsLib.ResMgr.ITask)"},
        {"NsLib.ResMgr.TaskList", "__Hotfix_RemoveTask_1", nullptr,
         "System.Void(System.Collections.Generic.LinkedListNode`1[NsLib.ResMgr.ITask])"},
        {"NsLib.ResMgr.TaskList", "__Hotfix_get_Count", nullptr, "System.Int32()"},
        {"NsLib.ResMgr.AsyncOperationMgr", "__Hotfix_RemoveAsyncOperation_0", nullptr,
         "System.Void(Engine.AsyncOperation)"},
        {"NsLib.ResMgr.AsyncOperationMgr", "__Hotfix_RemoveAsyncOperation_1", nullptr,
         "System.Void(NsLib.ResMgr.AsyncOperationMgr+IAsyncOperationItem)"},
        {"NsLib.ResMgr.AsyncOperationMgr", "__Hotfix_GetAsyncOptionTimerOpr", nullptr,
         "Engine.AsyncOperation(Timer)"},
        {"NsLib.ResMgr.LevelLoadTask", "_c__Hotfix_ctor", nullptr,
         "System.Void(System.String,System.Boolean,System.Boolean,System.Action`2[System.Single,System.Int32]"
         ")"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_get_ResLoader", nullptr, "NsLib.ResMgr.IResourceLoader()"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_LoadPrefab", nullptr,
         "Engine.WorldObject(System.String,NsLib.ResMgr.ResourceCacheType)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_CreateWorldObject_0", nullptr,
         "Engine.WorldObject(Engine.WorldObject)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_CreateWorldObject_1", nullptr,
         "Engine.WorldObject(System.String)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_CreateWorldObject_2", nullptr,
         "Engine.WorldObject(System.String,System.Single)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_CreateWorldObject_3", nullptr,
         "Engine.WorldObject(System.String,Engine.Vector3,Engine.Quaternion)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_CreateWorldObject_4", nullptr,
         "Engine.WorldObject(System.String,Engine.Vector3,Engine.Quaternion,System.Single)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_InstantiateWorldObj_0", nullptr,
         "Engine.WorldObject(Engine.WorldObject)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_InstantiateWorldObj_1", nullptr,
         "Engine.WorldObject(Engine.WorldObject,System.Single)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_InstantiateWorldObj_2", nullptr,
         "Engine.WorldObject(Engine.WorldObject,Engine.Vector3,Engine.Quaternion)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_InstantiateWorldObj_3", nullptr,
         "Engine.WorldObject(Engine.WorldObject,Engine.Vector3,Engine.Quaternion,System.Single)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_CreateWorldObjectAsync_0", nullptr,
         "System.Boolean(System.String,System.Action`3[System.Single,System.Boolean,Engine.WorldObject],"
         "System.Int32)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_CreateWorldObjectAsync_1", nullptr,
         "System.Boolean(System.String,System.Single,System.Action`3[System.Single,System.Boolean,Engine."
         "WorldObject],"
         "System.Int32)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_OnDestroyInstObject_0", nullptr,
         "System.Void(Engine.WorldObject)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_OnDestroyInstObject_1", nullptr, "System.Void(System.Int32)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_DestroyObjects", nullptr,
         "System.Void(Engine.Object[],System.Boolean)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_ABUnloadTrue", nullptr, "System.Void(Engine.Object)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_ABUnloadFalse_0", nullptr,
         "System.Void(NsLib.ResMgr.AssetCache)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_ABUnloadFalse_1", nullptr,
         "System.Boolean(Engine.Object,System.Boolean)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_ABUnloadFalse_2", nullptr,
         "System.Void(Engine.Object[],System.Boolean)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_ABUnloadFalseDepend", nullptr,
         "System.Void(NsLib.ResMgr.AssetCache)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_RoutineAudioClipABUnloadFalse", nullptr,
         "System.Void(Engine.AudioClip,Engine.Behaviour)"},
        {"NsLib.ResMgr.ResourceMgr", "__Hotfix_RoutineEndFrameABUnloadFalse", nullptr,
         "System.Void(Engine.Object,Engine.Behaviour,System.Boolean)"},
        {"NsLib.ResMgr.ResInstDestroy", "__Hotfix_OnDestroy", nullptr, "System.Void()"},
        {"NsLib.ResMgr.ResInstDelayDestroy", "__Hotfix_Start", nullptr, "System.Void()"},
        {"NsLib.ResMgr.ResourceMgrMonitor", "__Hotfix_Update", nullptr, "System.Void()"},
        {"TavrixResourceMgr", "__Hotfix_LoadScene", nullptr, "System.Boolean(System.String)"},
        {"NsLib.ResMgr.AssetCache", "_c__Hotfix_ctor", nullptr, "System.Void()"},
        {"NsLib.ResMgr.AssetCache", "__Hotfix_set_LastUsedTime", nullptr, "System.Void(System.Single)"},
        {"NsLib.ResMgr.AssetCache", "__Hotfix_get_RefCount", nullptr, "System.Int32()"},
        {"NsLib.ResMgr.AssetCache", "__Hotfix_RemoveObj_0", nullptr, "System.Void(Engine.Object)"},
        {"NsLib.ResMgr.AssetCache", "__Hotfix_RemoveObj_1", nullptr, "System.Void(System.Int32)"},
        {"NsLib.ResMgr.AssetCache", "__Hotfix_UnloadAsset", nullptr, "System.Void(Engine.Object)"},
        {"NsLib.ResMgr.AssetCache", "__Hotfix_get_LinkListNode", nullptr,
         "System.Collections.Generic.LinkedListNode`1[NsLib.ResMgr.AssetCache]()"},
        {"NsLib.ResMgr.AssetCache", "__Hotfix_get_IsNotUsed", nullptr, "System.Boolean()"},
        {"NsLib.ResMgr.AssetCache", "__Hotfix_OnUnUsed", nullptr, "System.Void()"},
        {"NsLib.ResMgr.ResourceAssetCache", "_c__Hotfix_ctor", nullptr, "System.Void()"},
        {"NsLib.ResMgr.ResourceAssetCache", "__Hotfix_InPool", nullptr,
         "System.Void(NsLib.ResMgr.ResourceAssetCache)"},
        // An override has the key of the method it overrides: not an overload.
        {"NsLib.ResMgr.ResourceAssetCache", "__Hotfix_OnUnUsed", nullptr, "System.Void()"},
        {"NsLib.ResMgr.ResourceAssetCache", "__Hotfix_OnUnloadAsset", nullptr, "System.Void(Engine.Object)"},
        {"NsLib.ResMgr.AssetCacheManager", "_c__Hotfix_ctor", nullptr, "System.Void()"},
        {"NsLib.ResMgr.AssetCacheManager", "__Hotfix__AddOrUpdateUsedList", nullptr,
         "System.Void(NsLib.ResMgr.AssetCache,System.Int32)"},
        {"NsLib.ResMgr.AssetCacheManager", "__Hotfix_GetInstWorldObjectOrgId", nullptr,
         "System.Boolean(System.Int32,System.Int32&)"},
        {"NsLib.ResMgr.AssetCacheManager", "__Hotfix_get_UsedCacheList", nullptr,
         "System.Collections.Generic.LinkedList`1[NsLib.ResMgr.AssetCache]()"},
        {"NsLib.ResMgr.AssetCacheManager", "__Hotfix_get_AllBunldeCnt", nullptr, "System.Int32()"},
        {"NsLib.ResMgr.AssetCacheManager", "__Hotfix_GetCheckMemorySize", nullptr, "System.UInt64()"},
        {"NsLib.ResMgr.AssetCacheManager", "__Hotfix_OnTimerEvent", nullptr,
         "System.Void(Timer,System.Single)"},
        {"NsLib.ResMgr.ResourcesLoader", "_c__Hotfix_ctor", nullptr, "System.Void()"},
        {"NsLib.ResMgr.ResourcesLoader", "__Hotfix_IsResLoaderFileName", nullptr,
         "System.Boolean(System.String&)"},
        {"NsLib.ResMgr.ResourcesLoader", "__Hotfix_AddRefSprites", nullptr,
         "System.Void(NsLib.ResMgr.AssetCache,Engine.Sprite[],NsLib.ResMgr.ResourceCacheType)"},
        {"NsLib.ResMgr.ResourcesLoader", "__Hotfix_OnCacheDestroy", nullptr,
         "System.Void(NsLib.ResMgr.ResourceAssetCache)"},
        {"NsLib.ResMgr.ResourcesLoader", "__Hotfix_OnSceneLoadAsync", nullptr,
         "System.Boolean(System.String,System.Action,System.Int32)"},
        {"NsLib.ResMgr.ResourcesLoader", "__Hotfix_LoadPrefab", nullptr,
         "Engine.WorldObject(System.String,NsLib.ResMgr.ResourceCacheType)"},
        {"NsLib.ResMgr.ResourcesLoader", "__Hotfix_LoadTextureAsync", nullptr,
         "System.Boolean(System.String,NsLib.ResMgr.ResourceCacheType,System.Action`3[System.Single,System."
         "Boolean,Engine.Object],System.Int32)"},
        {"NsLib.ResMgr.AssetLoader", "__Hotfix_get_LoadConfigProcess", nullptr, "System.Single()"},
        {"NsLib.ResMgr.AssetLoader", "__Hotfix_LoadXml", nullptr, "System.Void(System.String)"},
        {"NsLib.ResMgr.AssetLoader", "__Hotfix_LoadConfigs", nullptr,
         "System.Void(System.Action`1[System.Boolean],Engine.Behaviour,System.Boolean)"},
        {"NsLib.ResMgr.AssetLoader", "__Hotfix_LoadBinary", nullptr,
         "System.Void(System.String,System.Action`1[System.Boolean],Engine.Behaviour,System.Boolean,"
         "System.Int32)"},
        {"NsLib.ResMgr.AssetLoader", "__Hotfix_LoadBinarySync", nullptr, "System.Boolean(System.String)"},
        {"NsLib.ResMgr.AssetLoader", "__Hotfix_LoadBinaryLoomAsync", nullptr,
         "System.Void(System.String,System.Action`1[System.Boolean])"},
        {"NsLib.ResMgr.AssetLoader", "__Hotfix_TransFileName", nullptr,
         "System.String(System.String,System.String)"},
        {"NsLib.ResMgr.AssetLoader", "__Hotfix_OnSceneLoadAsync", nullptr,
         "System.Boolean(System.String,System.Action,System.Int32)"},
        {"NsLib.ResMgr.AssetInfo", "__Hotfix_DecDependInfo", nullptr, "System.Void()"},
    };
    // Takes the whole table at once. The checks after it call Find directly, because they expect
    // an absence or concern types instead of slots.
    HookTesting::ExpectSlotsFiled(cases);
    // Script components have no constructor slot; abstract methods have none.
    EXPECT_EQ(IL::HookSlot::Find("NsLib.ResMgr.ResInstDestroy", "_c__Hotfix_ctor"), nullptr);
    // Process is the step that a concrete task has to supply, as CountingTask does below. Find
    // answers null for a name that has no slot, which is what makes an absence testable.
    EXPECT_EQ(IL::HookSlot::Find("NsLib.ResMgr.ITask", "__Hotfix_Process"), nullptr);
    // The same rule for a cache: OnUnLoad has no body in AssetCache to replace. Overrides that do
    // have one, such as OnUnUsed in ResourceAssetCache, are filed under the derived type, as the
    // table shows.
    EXPECT_EQ(IL::HookSlot::Find("NsLib.ResMgr.AssetCache", "__Hotfix_OnUnLoad"), nullptr);
    // Types are found by their runtime name too, and the result is a pointer that has to be tested
    // before use.
    const auto* delay = Runtime::NativeType::Find("NsLib.ResMgr.ResInstDelayDestroy");
    const auto* behaviour = Runtime::NativeType::Find("Engine.Behaviour");
    // ASSERT and not EXPECT: the next check dereferences both pointers, so the test must end here
    // if a type is not registered.
    ASSERT_TRUE(delay && behaviour);
    // Read from left to right: the delayed watcher can stand where a Behaviour is wanted. The
    // opposite direction is not checked.
    EXPECT_TRUE(delay->IsAssignableTo(*behaviour));
    const auto* loader = Runtime::NativeType::Find("NsLib.ResMgr.ResourcesLoader");
    const auto* loaderInterface = Runtime::NativeType::Find("NsLib.ResMgr.IResourceLoader");
    const auto* resourceCache = Runtime::NativeType::Find("NsLib.ResMgr.ResourceAssetCache");
    const auto* cache = Runtime::NativeType::Find("NsLib.ResMgr.AssetCache");
    // The four lookups are tested together because the two checks below dereference each of them.
    ASSERT_TRUE(loader && loaderInterface && resourceCache && cache);
    // The case with the loader seen through its interface, in the next test, relies on the same
    // relation with a live object: one recorded instance is cast to both types.
    EXPECT_TRUE(loader->IsAssignableTo(*loaderInterface));
    EXPECT_TRUE(resourceCache->IsAssignableTo(*cache));
}

using HookTesting::Recorded;

// The smallest concrete task. The list cases below need one entry that they can count or look for,
// and they never call Process themselves.
class CountingTask final : public NsLib::ResMgr::ITask {
public:
    // Reports success in a single step, so such a task has no pending state to wait for.
    void Process() override { TaskOk(); }
};

// A cache without a back end: unloading it only forgets it.
class PlainCache final : public NsLib::ResMgr::AssetCache {
protected:
    // The registry case below calls _Unload on a cache of this type. With empty bodies here, what
    // that case observes is the registry's own bookkeeping and not the release of an asset.
    void OnUnLoad() override {}
    void OnUnloadAsset(Engine::Object&) override {}
};

// A body runs while the recorder sits in the slot named by its row, and the order inside it
// matters. The answer (rec.result) or action (rec.during) has to be set before the call, the
// arguments can be read after it, and rec.Remove() gives the later calls back to the native body.
// For an instance method rec.args[0] is the object and the declared parameters start at index 1;
// for a static method they start at index 0.
TEST(ResourceHooksTest, ReplacementRunsInsteadOfTheBodyWithTheInstanceFirst) {
    using NsLib::ResMgr::AssetCacheManager;
    using NsLib::ResMgr::IResourceLoader;
    using NsLib::ResMgr::ITask;
    using NsLib::ResMgr::ResourcesLoader;
    using NsLib::ResMgr::TaskList;
    using Utils::FilePathMgr;
    // A row holds a label, the type, the slot and the body. The lambdas capture nothing, so
    // whatever a body needs is created inside it or comes in through rec.
    const HookTesting::ReplacementCase cases[] = {
        {"the manifest reader: the replacement's answer stands and no record appears",
         "NsLib.ResMgr.AssetLoader", "__Hotfix_LoadBinarySync",
         [](Recorded& rec) {
             NsLib::ResMgr::AssetLoader loader;
             // Chosen to differ from the native answer to the same call, which is false at the end
             // of this case. The true can therefore come only from the replacement.
             rec.result = true;
             EXPECT_TRUE(loader.LoadBinarySync(""));
             // Two entries: the loader itself and the file name. The assertion guards the indexing
             // below it.
             ASSERT_EQ(rec.args.size(), 2u);
             EXPECT_EQ(rec.args[0].Cast<NsLib::ResMgr::AssetLoader*>(), &loader);
             EXPECT_EQ(rec.args[1].Cast<std::string>(), "");
             // The visible effect of the native reader would be records in the loader. A count of
             // 0 beside an answer of true shows that its body did not run.
             EXPECT_EQ(loader.AssetFileNameCount(), 0u);
             rec.Remove();
             // The same call without the replacement, which proves that Remove() restores the
             // native path.
             EXPECT_FALSE(loader.LoadBinarySync(""));
         }},
        {"plain method: the list stays as it was", "NsLib.ResMgr.TaskList", "__Hotfix_Clear",
         [](Recorded& rec) {
             TaskList list;
             // AddTask has slots of its own and they are not replaced here, so it works as usual
             // and the list holds one task before Clear is called.
             list.AddTask(std::make_shared<CountingTask>(), true);
             list.Clear();
             ASSERT_EQ(rec.args.size(), 1u);
             EXPECT_EQ(rec.args[0].Cast<TaskList*>(), &list);
             // Still 1: the call to Clear ended in the recorder and the native body never emptied
             // the list.
             EXPECT_EQ(list.Count(), 1);
         }},
        {"property", "NsLib.ResMgr.TaskList", "__Hotfix_get_Count",
         [](Recorded& rec) {
             TaskList list;
             list.AddTask(std::make_shared<CountingTask>(), true);
             // Any number other than the true count of 1 would do; it must be distinguishable from
             // what the native getter returns.
             rec.result = 7;
             EXPECT_EQ(list.Count(), 7);
             rec.Remove();
             // Back to the real count, so the 7 was an answer given to the caller and not a change
             // to the list.
             EXPECT_EQ(list.Count(), 1);
         }},
        {"overload", "NsLib.ResMgr.TaskList", "__Hotfix_AddTask_0",
         [](Recorded& rec) {
             TaskList list;
             // Kept in a local so that the recorded argument can be compared with it and Contains
             // can be asked about it after the call.
             const auto task = std::make_shared<CountingTask>();
             list.AddTask(task, true);
             // The replaced overload did not insert the task, although the caller noticed nothing.
             EXPECT_FALSE(list.Contains(task.get()));
             // Three entries: the list, the task and the flag, in the order of the declaration
             // with the instance put in front.
             ASSERT_EQ(rec.args.size(), 3u);
             EXPECT_EQ(rec.args[0].Cast<TaskList*>(), &list);
             // Compares the pointers, so the replacement must have received this very task and not
             // a copy of it.
             EXPECT_EQ(rec.args[1].Cast<std::shared_ptr<ITask>>(), task);
             EXPECT_TRUE(rec.args[2].Cast<bool>());
         }},
        {"constructor, after its body, on the new object", "NsLib.ResMgr.TaskList", "_c__Hotfix_ctor",
         [](Recorded& rec) {
             // A constructor slot differs from the others in this table: the replacement comes in
             // addition to the native body, not instead of it. The recorded address equals that of
             // the local, so the object is already in its final place when the replacement sees
             // it.
             const TaskList fresh;
             ASSERT_EQ(rec.args.size(), 1u);
             EXPECT_EQ(rec.args[0].Cast<TaskList*>(), &fresh);
             EXPECT_TRUE(fresh.IsEmpty());
         }},
        {"static method, no instance", "Utils.FilePathMgr", "__Hotfix_InitHashValue",
         [](Recorded& rec) {
             rec.result = 11;
             EXPECT_EQ(FilePathMgr::InitHashValue(), 11);
             // A static method without parameters leaves nothing to record, not even a null in
             // place of the instance.
             EXPECT_TRUE(rec.args.empty());
             rec.Remove();
             // The native start value of the hash; the last step of the next case continues from
             // it.
             EXPECT_EQ(FilePathMgr::InitHashValue(), 5381);
         }},
        {"the running hash travels by reference and comes back", "Utils.FilePathMgr", "__Hotfix_HashCode_5",
         [](Recorded& rec) {
             // Runs inside the replaced call, once the arguments are recorded. The by-reference
             // parameter arrives in a shared box and not as the caller's own variable, so the
             // replacement changes ref->value and the caller's variable is updated from it.
             // HashCode is static, which is why the running hash is at index 0 and the value to
             // add at index 1.
             rec.during = [&rec] {
                 const auto ref = rec.args[0].Cast<std::shared_ptr<IL::RefOutParam<std::int32_t>>>();
                 ref->value = ref->value + rec.args[1].Cast<std::int32_t>();
             };
             // Traced through the replacement: 10 goes into the box, 5 is added, and 15 comes
             // back. The native step multiplies by 33 first and would give 335.
             std::int32_t value = 10;
             // The explicit type picks the overload and with it the slot. A std::int32_t lands in
             // HashCode_5, the one replaced here, while other integer types go to other slots.
             FilePathMgr::HashCode(value, std::int32_t{5});
             EXPECT_EQ(value, 15);
             rec.Remove();
             value = 5381;
             // The byte overload, filed as HashCode_2.
             FilePathMgr::HashCode(value, std::uint8_t{1});
             EXPECT_EQ(value, 177574);  // 5381 × 33 + 1
         }},
        {"the loader seen through its interface", "NsLib.ResMgr.ResourcesLoader", "__Hotfix_OnSceneClose",
         [](Recorded& rec) {
             ResourcesLoader loader;
             // The call goes through the interface reference on purpose: the hook has to be
             // reached by virtual dispatch as well as by a direct call on the loader.
             IResourceLoader& back = loader;
             rec.result = false;
             EXPECT_FALSE(back.OnSceneClose("Battle"));
             ASSERT_EQ(rec.args.size(), 2u);
             // The recorded instance can be read back as the interface or, on the next line, as
             // the concrete class, and both casts must lead to the same loader.
             EXPECT_EQ(rec.args[0].Cast<IResourceLoader*>(), &back);
             EXPECT_EQ(rec.args[0].Cast<ResourcesLoader*>(), &loader);
             EXPECT_EQ(rec.args[1].Cast<std::string>(), "Battle");
             rec.Remove();
             // The native loader accepts the close, so the false above was the replacement's.
             EXPECT_TRUE(back.OnSceneClose("Battle"));
         }},
        {"an in-out name comes back as the replacement left it", "NsLib.ResMgr.ResourcesLoader",
         "__Hotfix_IsResLoaderFileName",
         [](Recorded& rec) {
             // Holds the name as it was on entry. The action overwrites the box, so without this
             // copy the incoming value could not be checked afterwards.
             std::string seen;
             // Captures locals by reference, so it must not be called after this body has
             // returned.
             rec.during = [&] {
                 const auto ref = rec.args[0].Cast<std::shared_ptr<IL::RefOutParam<std::string>>>();
                 seen = ref->value;
                 ref->value = "UI/Icon";
             };
             rec.result = true;
             std::string name = "ui/icon.png";
             // Both results of one call are tested: the return value comes from rec.result, the
             // changed name from the box.
             EXPECT_TRUE(ResourcesLoader::IsResLoaderFileName(name));
             EXPECT_EQ(seen, "ui/icon.png");
             EXPECT_EQ(name, "UI/Icon");
             rec.Remove();
             name = "ui/icon.png";
             // The native check refuses this name and leaves it as it was, so neither the true nor
             // the rewritten name came from it.
             EXPECT_FALSE(ResourcesLoader::IsResLoaderFileName(name));
             EXPECT_EQ(name, "ui/icon.png");
         }},
        {"the registry's own calls reach the replacement", "NsLib.ResMgr.AssetCacheManager",
         "__Hotfix_GetCurrentTime",
         [](Recorded& rec) {
             AssetCacheManager& caches = AssetCacheManager::Instance();
             // The local shared pointer keeps the cache alive after _Unload, so its address can
             // still be used to ask whether it is registered.
             const auto cache = std::make_shared<PlainCache>();
             // Must be set before the registration, which is when the clock is read.
             rec.result = 42.5f;
             // Registering stamps the cache with the registry's clock.
             caches._AddOrUpdateUsedList(cache, 1);
             // GetCurrentTime takes no parameter, so the instance stands alone. That anything was
             // recorded shows that the hook also catches calls made by the class itself and not
             // only those from outside.
             ASSERT_EQ(rec.args.size(), 1u);
             EXPECT_EQ(rec.args[0].Cast<AssetCacheManager*>(), &caches);
             rec.Remove();
             // The cache kept the replaced time, and it still has it after the replacement is
             // removed. The count of 1 on the next line is the second argument of the
             // registration.
             EXPECT_EQ(cache->LastUsedTime(), 42.5f);
             EXPECT_EQ(cache->RefCount(), 1);
             EXPECT_TRUE(caches.IsRegistered(cache.get()));
             // Cleans up: the registry outlives this case, and a cache left in it would be seen by
             // later tests.
             caches._Unload(cache, true);
             EXPECT_FALSE(caches.IsRegistered(cache.get()));
         }},
        {"an out argument comes back as the replacement set it", "NsLib.ResMgr.AssetCacheManager",
         "__Hotfix_GetInstWorldObjectOrgId",
         [](Recorded& rec) {
             AssetCacheManager& caches = AssetCacheManager::Instance();
             // Index 2, since the instance is at 0 and the instance id that is looked up is at 1.
             rec.during = [&rec] {
                 rec.args[2].Cast<std::shared_ptr<IL::RefOutParam<std::int32_t>>>()->value = 77;
             };
             rec.result = true;
             // Starts from a value that neither path produces: the replacement writes 77 and the
             // native method 0. Seeing -1 afterwards would mean that nothing was written.
             std::int32_t id = -1;
             EXPECT_TRUE(caches.GetInstWorldObjectOrgId(5, id));
             EXPECT_EQ(id, 77);
             ASSERT_EQ(rec.args.size(), 3u);
             EXPECT_EQ(rec.args[1].Cast<std::int32_t>(), 5);
             rec.Remove();
             // Reset to -1, because otherwise the 77 of the first call could not be told from an
             // argument left untouched.
             id = -1;
             EXPECT_FALSE(caches.GetInstWorldObjectOrgId(5, id));
             // The native method finds no entry for 5, yet it still writes the out argument, so a
             // caller must go by the return value and not by the id.
             EXPECT_EQ(id, 0);
         }},
    };
    // Up to here the bodies are only stored; this call runs them.
    HookTesting::ExpectReplacementsRun(cases);
}

}  // namespace

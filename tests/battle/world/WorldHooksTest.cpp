/*
 * Checks the hook slots through which a replacement can take over methods of the battle world
 * classes. One test hands a table of class, slot, method and signature texts to the shared
 * helpers, names slots that must not exist, and confirms the runtime base type of PathArea. The
 * other installs a replacement and shows that an ordinary call reaches it with its arguments.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <utility>

#include "battle/world/PathArea.h"
#include "battle/world/Pathfinding.h"
#include "battle/world/VillageCollider.h"
#include "tests/hotupdate/hook/HookTesting.h"

namespace {

using HookTesting::SlotCase;

TEST(WorldHooksTest, SlotsAreFiledUnderTheRuntimeNames) {
    const SlotCase cases[] = {
        {"PathArea", "__Hotfix_get_Instance", "get_Instance", "PathArea()"},
        {"PathArea", "__Hotfix_RefreshCost", "RefreshCost", "System.Void(System.Boolean)"},
        {"PathArea", "__Hotfix_Check", "Check", "System.Boolean(System.Int32,System.Int32)"},
        {"PathArea", "__Hotfix_Awake", "Awake", "System.Void()"},
        {"PathArea", "__Hotfix_OnDestroy", "OnDestroy", "System.Void()"},
        {"Pathfinding", "__Hotfix_Initialize", "Initialize", "System.Void(PathArea)"},
        {"Pathfinding", "__Hotfix_MappedWithValidMap", "MappedWithValidMap",
         "Pathfinding+MappedJob(Ecs.Math.int2,Ecs.Allocator)"},
        {"VillageCollider", "__Hotfix_get_Instance", "get_Instance", "VillageCollider()"},
        {"VillageCollider", "__Hotfix_Awake", "Awake", "System.Void()"},
        {"VillageCollider", "__Hotfix_OnDestroy", "OnDestroy", "System.Void()"},
    };
    HookTesting::ExpectSlotsFiled(cases);
    // A script component has no constructor slot; the cell tests run inside jobs and have none.
    const std::pair<const char*, const char*> misses[] = {
        {"PathArea", "_c__Hotfix_ctor"},
        {"VillageCollider", "_c__Hotfix_ctor"},
        {"Pathfinding", "__Hotfix_IsWalkable"},
    };
    HookTesting::ExpectNoSlots(misses);
    const auto* area = Runtime::NativeType::Find("PathArea");
    const auto* behaviour = Runtime::NativeType::Find("Engine.Behaviour");
    // Stops the test here if either lookup gave null, since the next line dereferences both
    // pointers.
    ASSERT_TRUE(area && behaviour);
    EXPECT_TRUE(area->IsAssignableTo(*behaviour));
}

TEST(WorldHooksTest, AReplacementAnswersInsteadOfTheBody) {
    const PathArea area;
    // Held in a named local so that it lives through both calls of Check; a temporary would end
    // with this statement.
    const HookTesting::ScopedReplacement replacement(
        "PathArea", "__Hotfix_Check", [](std::span<Runtime::Value> args) -> Runtime::Value {
            // The instance, then x and y.
            return args[1].Cast<int32_t>() == 3 && args[2].Cast<int32_t>() == 4;
        });
    // The area never woke, so its own body would index an empty map.
    EXPECT_TRUE(area.Check(3, 4));
    // The same numbers swapped give false, which shows that the arguments arrive in call order.
    EXPECT_FALSE(area.Check(4, 3));
}

}  // namespace

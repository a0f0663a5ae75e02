/*
 * Looks up a fixed list of hook slots by type name and slot name and expects each to exist. A
 * replacement is installed under these exact strings, so a renamed or renumbered slot would no
 * longer be found by it.
 */
#include <gtest/gtest.h>

#include "game/DefenseModeState.h"
#include "game/HeroManager.h"
#include "game/InventoryManager.h"
#include "game/NormalModeState.h"
#include "game/RoleSpawner.h"
#include "game/SpawnManager.h"
#include "game/StaticExtensions.h"
#include "game/StaticUtility.h"
#include "hotupdate/hook/HookSlot.h"

namespace {

TEST(GameHooksTest, OverloadedSlotsCarryTheRuntimesNumbers) {
    // Overloads carry a number from 0 after the method name, as in RandomValue_0 to RandomValue_2.
    // The other methods listed have no number, and the constructor slot starts with "_c".
    const char* const slots[][2] = {{"StaticExtensions", "__Hotfix_RandomValue_0"},
                                    {"StaticExtensions", "__Hotfix_RandomValue_1"},
                                    {"StaticExtensions", "__Hotfix_RandomValue_2"},
                                    {"StaticUtility", "__Hotfix_GetCombatRank_0"},
                                    {"StaticUtility", "__Hotfix_GetCombatRank_1"},
                                    {"Manager.HeroRelativeData", "__Hotfix_get_Level"},
                                    {"Manager.HeroRelativeData", "__Hotfix_set_Level"},
                                    {"Manager.EquipmentData", "_c__Hotfix_ctor"},
                                    {"Manager.HeroManager", "__Hotfix_SetTeam"},
                                    {"Manager.InventoryManager", "__Hotfix_AddEquipment_0"},
                                    {"Manager.InventoryManager", "__Hotfix_AddEquipment_1"},
                                    {"Manager.SpawnManager", "__Hotfix_Spawn"},
                                    {"GameState.NormalMode.RoleSpawner", "__Hotfix_SpawnCaptain"},
                                    {"GameState.NormalMode.GameState", "__Hotfix_GetSpawnConfig"},
                                    {"GameState.DefenseMode.GameState", "__Hotfix_OnUpdate"}};
    for (const auto& [type, slot] : slots) {
        // A failed lookup does not end the loop, so one run reports every absent slot by name.
        EXPECT_NE(IL::HookSlot::Find(type, slot), nullptr) << type << " " << slot;
    }
}

}  // namespace

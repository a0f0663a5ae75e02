/*
 * Binds each static table's file to the ConfigFinder of its row class and hands out the actions
 * that load them. Tables holds the fixed list, and GetInitializeAction wraps each entry in a
 * delegate. Running a delegate calls LoadTable, which fetches the text asset and passes its text
 * to that finder. No table is read until its action runs. The parsed rows live in the finders'
 * static storage; this code keeps just the list and the delegates.
 */
#include "tables/ConfigInitializer.h"

#include <array>
#include <memory>
#include <string>

#include "platform/engine/TextAsset.h"
#include "platform/runtime/Errors.h"
#include "resources/ResourceCacheType.h"
#include "resources/TavrixResourceMgr.h"
#include "tables/AbilityConfigItem.h"
#include "tables/ArtifactBreakoutConfigItem.h"
#include "tables/ArtifactConfigItem.h"
#include "tables/ArtifactPropPoolConfigItem.h"
#include "tables/ArtifactUpgradeConfigItem.h"
#include "tables/ArtifactValueConfigItem.h"
#include "tables/BattleFieldConfigItem.h"
#include "tables/BuffConfigItem.h"
#include "tables/ConfigFinder.h"
#include "tables/EquipmentCleanConfigItem.h"
#include "tables/EquipmentConfigItem.h"
#include "tables/EquipmentLevelFactorConfigItem.h"
#include "tables/EquipmentUpgradeChanceConfigItem.h"
#include "tables/EquipmentUpgradeConfigItem.h"
#include "tables/EquipmentValueLimitConfigItem.h"
#include "tables/LinkageEffectConfigItem.h"
#include "tables/LinkageSetConfigItem.h"
#include "tables/MainPropConfigItem.h"
#include "tables/Map1MonsterPropConfigItem.h"
#include "tables/Map2MonsterPropConfigItem.h"
#include "tables/Map3MonsterPropConfigItem.h"
#include "tables/Map4MonsterPropConfigItem.h"
#include "tables/Map5MonsterPropConfigItem.h"
#include "tables/MapConfigItem.h"
#include "tables/MapMonsterPropTemplate.h"
#include "tables/MapMonsterSpawnConfigItem.h"
#include "tables/RoleConfigItem.h"
#include "tables/RoleInfoConfigItem.h"
#include "tables/RolePropertyItem.h"
#include "tables/RoleWakeConfigItem.h"
#include "tables/SecPropConfigItem.h"
#include "tables/SpecialPropConfigItem.h"

namespace StaticConfig {

namespace {

// Builds an entry whose load and rowCount are plain function pointers bound to this one R, the
// second made from a lambda without captures. That lets unrelated row classes share one entry
// type. The name and path are views, so they must refer to storage that lasts, such as the
// literals in Tables.
template <class R>
constexpr ConfigTableEntry Entry(std::string_view name, std::string_view path) {
    // The count is taken when rowCount is called, so it is 0 before the table is loaded and
    // follows each reload.
    return {name, path, &ConfigFinder<R>::LoadFromText, [] { return ConfigFinder<R>::All().size(); }};
}

// Does the work of one action: the buff entry loads Configs/@static/role.BuffConfig.json and fills
// ConfigFinder<Config::BuffConfigItem>. An exception goes out to whoever ran the action, and the
// finder then keeps the rows it had.
void LoadTable(const ConfigTableEntry& table) {
    const std::string path(table.path);
    const auto asset =
        TavrixResourceMgr::Load<Engine::TextAsset>(path, NsLib::ResMgr::ResourceCacheType::rctRefAdd);
    // Stops a missing asset before Text is called on it, and puts the path into the message
    // because the caller holds just a delegate.
    if (!asset) {
        throw Runtime::FileNotFoundException("Could not find table file '" + path + "'.");
    }
    // The local asset outlives this call, so its text stays available while the parser reads it.
    table.load(asset->Text());
}

}  // namespace

// Returns a view of an array with static storage, so the span and references to its entries stay
// valid for the whole run; GetInitializeAction relies on this. The array takes its size from the
// list, so a new table needs its include and one Entry line, whose position sets the place of its
// action.
std::span<const ConfigTableEntry> ConfigInitializer::Tables() {
    static constexpr std::array kTables{
        Entry<Config::ArtifactBreakoutConfigItem>("ArtifactBreakoutConfigItem",
                                                  "Configs/@static/artifact.ArtifactBreakoutConfig.json"),
        Entry<Config::ArtifactConfigItem>("ArtifactConfigItem",
                                          "Configs/@static/artifact.ArtifactConfig.json"),
        Entry<Config::ArtifactPropPoolConfigItem>("ArtifactPropPoolConfigItem",
                                                  "Configs/@static/artifact.ArtifactPropPoolConfig.json"),
        Entry<Config::ArtifactUpgradeConfigItem>("ArtifactUpgradeConfigItem",
                                                 "Configs/@static/artifact.ArtifactUpgradeConfig.json"),
        Entry<Config::ArtifactValueConfigItem>("ArtifactValueConfigItem",
                                               "Configs/@static/artifact.ArtifactValueConfig.json"),
        Entry<Config::EquipmentCleanConfigItem>("EquipmentCleanConfigItem",
                                                "Configs/@static/equipment.EquipmentCleanConfig.json"),
        Entry<Config::EquipmentConfigItem>("EquipmentConfigItem",
                                           "Configs/@static/equipment.EquipmentConfig.json"),
        Entry<Config::EquipmentLevelFactorConfigItem>(
            "EquipmentLevelFactorConfigItem", "Configs/@static/equipment.EquipmentLevelFactorConfig.json"),
        Entry<Config::EquipmentUpgradeChanceConfigItem>(
            "EquipmentUpgradeChanceConfigItem",
            "Configs/@static/equipment.EquipmentUpgradeChanceConfig.json"),
        Entry<Config::EquipmentUpgradeConfigItem>("EquipmentUpgradeConfigItem",
                                                  "Configs/@static/equipment.EquipmentUpgradeConfig.json"),
        Entry<Config::EquipmentValueLimitConfigItem>(
            "EquipmentValueLimitConfigItem", "Configs/@static/equipment.EquipmentValueLimitConfig.json"),
        Entry<Config::MainPropConfigItem>("MainPropConfigItem",
                                          "Configs/@static/equipment.MainPropConfig.json"),
        Entry<Config::SecPropConfigItem>("SecPropConfigItem", "Configs/@static/equipment.SecPropConfig.json"),
        Entry<Config::SpecialPropConfigItem>("SpecialPropConfigItem",
                                             "Configs/@static/equipment.SpecialPropConfig.json"),
        Entry<Config::LinkageEffectConfigItem>("LinkageEffectConfigItem",
                                               "Configs/@static/linkage.LinkageEffectConfig.json"),
        Entry<Config::LinkageSetConfigItem>("LinkageSetConfigItem",
                                            "Configs/@static/linkage.LinkageSetConfig.json"),
        Entry<Config::BattleFieldConfigItem>("BattleFieldConfigItem",
                                             "Configs/@static/map.BattleFieldConfig.json"),
        Entry<Config::Map1MonsterPropConfigItem>("Map1MonsterPropConfigItem",
                                                 "Configs/@static/map.Map1MonsterPropConfig.json"),
        Entry<Config::Map2MonsterPropConfigItem>("Map2MonsterPropConfigItem",
                                                 "Configs/@static/map.Map2MonsterPropConfig.json"),
        Entry<Config::Map3MonsterPropConfigItem>("Map3MonsterPropConfigItem",
                                                 "Configs/@static/map.Map3MonsterPropConfig.json"),
        Entry<Config::Map4MonsterPropConfigItem>("Map4MonsterPropConfigItem",
                                                 "Configs/@static/map.Map4MonsterPropConfig.json"),
        Entry<Config::Map5MonsterPropConfigItem>("Map5MonsterPropConfigItem",
                                                 "Configs/@static/map.Map5MonsterPropConfig.json"),
        Entry<Config::MapConfigItem>("MapConfigItem", "Configs/@static/map.MapConfig.json"),
        Entry<Config::MapMonsterPropTemplate>("MapMonsterPropTemplate",
                                              "Configs/@static/map.MapMonsterPropTemplate.json"),
        Entry<Config::MapMonsterSpawnConfigItem>("MapMonsterSpawnConfigItem",
                                                 "Configs/@static/map.MapMonsterSpawnConfig.json"),
        Entry<Config::AbilityConfigItem>("AbilityConfigItem", "Configs/@static/role.AbilityConfig.json"),
        Entry<Config::BuffConfigItem>("BuffConfigItem", "Configs/@static/role.BuffConfig.json"),
        Entry<Config::RoleConfigItem>("RoleConfigItem", "Configs/@static/role.RoleConfig.json"),
        Entry<Config::RoleInfoConfigItem>("RoleInfoConfigItem", "Configs/@static/role.RoleInfoConfig.json"),
        Entry<Config::RolePropertyItem>("RolePropertyItem", "Configs/@static/role.RoleProperty.json"),
        Entry<Config::RoleWakeConfigItem>("RoleWakeConfigItem", "Configs/@static/role.RoleWakeConfig.json"),
    };
    return kTables;
}

// The list is built on the first call that gets past the hook, and building it loads nothing.
// Counting from 0 in the order of Tables, action 0 loads the artifact breakout table and action 26
// the buff table.
std::vector<Runtime::Delegate<void()>> ConfigInitializer::GetInitializeAction() {
    // A set hook supplies the whole list, so the static one below is neither built nor consulted.
    if (hotfix_GetInitializeAction) {
        return hotfix_GetInitializeAction.Invoke<std::vector<Runtime::Delegate<void()>>>();
    }
    static const std::vector<Runtime::Delegate<void()>> actions = [] {
        std::vector<Runtime::Delegate<void()>> made;
        for (const ConfigTableEntry& table : Tables()) {
            // The capture refers to an element of the static array, not to a copy made by the
            // loop, so the delegate remains valid after the loop and this function have ended.
            made.emplace_back([&table] { LoadTable(table); });
        }
        return made;
    }();
    // Returned by value, so a caller may reorder or drop actions in its copy without changing what
    // later calls get.
    return actions;
}

}  // namespace StaticConfig

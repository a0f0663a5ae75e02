#include "tables/ConfigInitializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "hotupdate/hook/CallableMethod.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/TextAsset.h"
#include "platform/runtime/Errors.h"
#include "resources/AssetCacheManager.h"
#include "resources/ResourceMgr.h"
#include "resources/ResourcesLoader.h"
#include "tables/AbilityConfigItem.h"
#include "tables/RoleConfigItem.h"
#include "tables/RoleInfoConfigItem.h"
#include "tables/RolePropertyItem.h"

#include "tables/ArtifactConfigItem.h"
#include "tables/ArtifactPropPoolConfigItem.h"
#include "tables/BattleFieldConfigItem.h"
#include "tables/BuffConfigItem.h"
#include "tables/EquipmentConfigItem.h"
#include "tables/LinkageEffectConfigItem.h"
#include "tables/LinkageSetConfigItem.h"
#include "tables/MainPropConfigItem.h"
#include "tables/Map1MonsterPropConfigItem.h"
#include "tables/MapConfigItem.h"
#include "tables/MapMonsterSpawnConfigItem.h"
#include "tables/RoleInfoConfigWrapper.h"
#include "tables/SecPropConfigItem.h"
#include "tests/hotupdate/hook/HookTesting.h"
#include "tests/tables/SampleTables.h"

namespace {

using namespace Config;
using StaticConfig::ConfigFinder;

TEST(ConfigInitializerTest, TablesComeInLoadingOrder) {
    const std::vector<std::string> expected = {
        "artifact.ArtifactBreakoutConfig",
        "artifact.ArtifactConfig",
        "artifact.ArtifactPropPoolConfig",
        "artifact.ArtifactUpgradeConfig",
        "artifact.ArtifactValueConfig",
        "equipment.EquipmentCleanConfig",
        "equipment.EquipmentConfig",
        "equipment.EquipmentLevelFactorConfig",
        "equipment.EquipmentUpgradeChanceConfig",
        "equipment.EquipmentUpgradeConfig",
        "equipment.EquipmentValueLimitConfig",
        "equipment.MainPropConfig",
        "equipment.SecPropConfig",
        "equipment.SpecialPropConfig",
        "linkage.LinkageEffectConfig",
        "linkage.LinkageSetConfig",
        "map.BattleFieldConfig",
        "map.Map1MonsterPropConfig",
        "map.Map2MonsterPropConfig",
        "map.Map3MonsterPropConfig",
        "map.Map4MonsterPropConfig",
        "map.Map5MonsterPropConfig",
        "map.MapConfig",
        "map.MapMonsterPropTemplate",
        "map.MapMonsterSpawnConfig",
        "role.AbilityConfig",
        "role.BuffConfig",
        "role.RoleConfig",
        "role.RoleInfoConfig",
        "role.RoleProperty",
        "role.RoleWakeConfig",
    };
    const auto tables = StaticConfig::ConfigInitializer::Tables();
    ASSERT_EQ(tables.size(), expected.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i].path, "Configs/@static/" + expected[i] + ".json") << i;
    }
    EXPECT_EQ(tables[23].name, "MapMonsterPropTemplate");
    EXPECT_EQ(tables[27].name, "RoleConfigItem");
}

TEST(ConfigInitializerTest, EveryCallHandsOutTheSameActionsInANewList) {
    const auto first = StaticConfig::ConfigInitializer::GetInitializeAction();
    const auto second = StaticConfig::ConfigInitializer::GetInitializeAction();
    ASSERT_EQ(first.size(), StaticConfig::ConfigInitializer::Tables().size());
    ASSERT_EQ(second.size(), first.size());
    std::set<const void*> distinct;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i], second[i]) << i;
        distinct.insert(first[i].Target());
    }
    EXPECT_EQ(distinct.size(), first.size());
}

TEST(ConfigInitializerTest, HookedGetInitializeActionRunsItsReplacement) {
    int runs = 0;
    std::vector<Runtime::Delegate<void()>> actions;
    {
        const HookTesting::ScopedReplacement replacement(
            "StaticConfig.ConfigInitializer", "__Hotfix_GetInitializeAction", [&](std::span<Runtime::Value>) {
                return Runtime::Value::Box(std::vector<Runtime::Delegate<void()>>{[&] { ++runs; }});
            });
        actions = StaticConfig::ConfigInitializer::GetInitializeAction();
    }
    ASSERT_EQ(actions.size(), 1u);
    actions[0]();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(StaticConfig::ConfigInitializer::GetInitializeAction().size(), 31u);
}

class ConfigActionsTest : public TableResourcesTest {};

// Action k fills table k alone, from the text it loads through the facade with a reference held.
TEST_F(ConfigActionsTest, EachActionLoadsItsOwnTableThroughTheResourceFacade) {
    StartApplication(SampleResources());
    const auto tables = StaticConfig::ConfigInitializer::Tables();
    const auto actions = StaticConfig::ConfigInitializer::GetInitializeAction();
    std::vector<std::size_t> fileRows;
    for (const auto& table : tables) {
        table.load("[]");
        fileRows.push_back(StaticConfig::ParseJson(ReadSampleTable(table.path)).size());
    }
    const auto& loader =
        dynamic_cast<NsLib::ResMgr::ResourcesLoader&>(*NsLib::ResMgr::ResourceMgr::Instance().ResLoader());
    for (std::size_t i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(std::string(tables[i].path));
        ASSERT_NO_THROW(actions[i]());
        for (std::size_t j = 0; j < tables.size(); ++j) {
            EXPECT_EQ(tables[j].rowCount(), j <= i ? fileRows[j] : 0u) << j;
        }
        const auto text = loader.FindCache<Engine::TextAsset>("resources/" + std::string(tables[i].path));
        ASSERT_NE(text, nullptr);
        const auto cache = NsLib::ResMgr::AssetCacheManager::Instance().FindOrgObjCache(text.get());
        ASSERT_NE(cache, nullptr);
        EXPECT_EQ(cache->RefCount(), 1);
    }
}

// A table whose file is missing or fails to load raises out of its action and keeps its rows.
TEST_F(ConfigActionsTest, FailingFilesRaiseAndKeepThePreviousRows) {
    const std::string buff = ReadSampleTable("Configs/@static/role.BuffConfig.json");
    const auto firstBuff = StaticConfig::ParseJson(buff).at(0).dump();
    struct Case {
        std::size_t index;
        std::optional<std::string> file;  // none: no file
        const char* error;
    };
    const Case cases[] = {
        {0, std::nullopt, "System.IO.FileNotFoundException"},
        {1, "", "System.FormatException"},
        {2, "[{\"i_id\": 1,", "System.FormatException"},
        {3, "[{\"i_id\": 1}]", "System.Collections.Generic.KeyNotFoundException"},
        {26, "[" + firstBuff + "," + firstBuff + "]", "System.ArgumentException"},
    };
    const std::filesystem::path resources = m_folder.Path() / "resources";
    for (const Case& c : cases) {
        const auto& table = StaticConfig::ConfigInitializer::Tables()[c.index];
        if (c.file) {
            const std::filesystem::path file = resources / table.path;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << *c.file;
        }
    }
    StartApplication(resources);
    const auto actions = StaticConfig::ConfigInitializer::GetInitializeAction();
    for (const Case& c : cases) {
        const auto& table = StaticConfig::ConfigInitializer::Tables()[c.index];
        SCOPED_TRACE(std::string(table.path));
        table.load(ReadSampleTable(table.path));
        const std::size_t rows = table.rowCount();
        ASSERT_GT(rows, 0u);
        try {
            actions[c.index]();
            ADD_FAILURE() << "no error";
        } catch (const Runtime::Exception& error) {
            EXPECT_STREQ(error.TypeName(), c.error);
            if (!c.file) {
                EXPECT_THAT(error.what(), testing::HasSubstr(std::string(table.path)));
            }
        }
        EXPECT_EQ(table.rowCount(), rows);
    }
}

class SampleTablesTest : public TableResourcesTest {
protected:
    void SetUp() override {
        LoadSampleTables();
        RoleInfoConfigWrapper::Initialize();
    }
};

// Every role row joins: its archetype, property set and every ability it names exist.
TEST_F(SampleTablesTest, EveryRoleRecordResolves) {
    const auto& roles = ConfigFinder<RoleInfoConfigItem>::All();
    ASSERT_FALSE(roles.empty());
    for (const auto& row : roles) {
        SCOPED_TRACE(row->id);
        const auto record = RoleInfoConfigWrapper::FindByRoleId(row->id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_infoConfig, row);
        const auto& archetype = ConfigFinder<RoleConfigItem>::Find(row->config_id);
        EXPECT_EQ(record->m_roleConfig, archetype);
        EXPECT_EQ(record->m_propertyItem, ConfigFinder<RolePropertyItem>::Find(archetype->property_id));
        for (const auto* ids : {&archetype->ability_id_list, &archetype->ex_ability_id_list}) {
            for (const int32_t id : *ids) {
                EXPECT_TRUE(ConfigFinder<AbilityConfigItem>::Contains(id)) << id;
            }
        }
        EXPECT_EQ(record->m_abilityConfigArr.size(), archetype->ability_id_list.size());
        EXPECT_EQ(record->m_exAbilityConfigArr.size(), archetype->ex_ability_id_list.size());
    }
}

TEST_F(SampleTablesTest, RolesJoinTheirArchetypesPropertiesAndAbilities) {
    const auto& heroes = RoleInfoConfigWrapper::AllHeroInfo();
    const auto& monsters = RoleInfoConfigWrapper::AllMonsterInfo();
    ASSERT_GE(heroes.size(), 3u);
    ASSERT_GE(monsters.size(), 3u);
    std::set<EElementType> heroElements;
    std::set<ERoleVocation> heroVocations;
    for (const auto& hero : heroes) {
        heroElements.insert(hero->m_elementType);
        heroVocations.insert(hero->m_vocation);
    }
    EXPECT_EQ(heroElements.size(), heroes.size());
    EXPECT_EQ(heroVocations.size(), heroes.size());
    for (const auto* records : {&heroes, &monsters}) {
        for (const auto& role : *records) {
            SCOPED_TRACE(role->id);
            EXPECT_FALSE(role->m_abilityConfigArr.empty());
            for (const auto& ability : role->m_abilityConfigArr) {
                // Behaviours read buff ids from the int parameters.
                for (const auto& level : ability->int_params) {
                    for (const int32_t buffId : level) {
                        EXPECT_TRUE(ConfigFinder<BuffConfigItem>::Contains(buffId)) << buffId;
                    }
                }
                const auto levels = ability->float_params.size();
                EXPECT_EQ(ability->int_params.size(), levels);
                EXPECT_EQ(ability->bool_params.size(), levels);
                EXPECT_EQ(ability->prefab_path_params.size(), levels);
            }
        }
    }
    const auto knight = RoleInfoConfigWrapper::FindByRoleId(1001);
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->m_roleConfig->id, knight->m_infoConfig->config_id);
    EXPECT_EQ(knight->m_propertyItem->id, knight->m_roleConfig->property_id);
    EXPECT_EQ(RoleInfoConfigWrapper::FindByPrefabId(knight->prefabId), knight);
}

TEST_F(SampleTablesTest, EveryElementHasALinkageSetWithItsEffects) {
    std::set<int32_t> elements;
    for (const auto& set : ConfigFinder<LinkageSetConfigItem>::All()) {
        elements.insert(set->element_type);
        EXPECT_EQ(set->set_num.size(), set->effect_id.size());
        for (const int32_t effectId : set->effect_id) {
            ASSERT_TRUE(ConfigFinder<LinkageEffectConfigItem>::Contains(effectId)) << effectId;
            EXPECT_EQ(ConfigFinder<LinkageEffectConfigItem>::Find(effectId)->src_set_id, set->id);
        }
    }
    EXPECT_EQ(elements, (std::set<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(SampleTablesTest, MapSpawnsAndMonsterRowsNameExistingRows) {
    ASSERT_FALSE(ConfigFinder<MapMonsterSpawnConfigItem>::All().empty());
    for (const auto& spawn : ConfigFinder<MapMonsterSpawnConfigItem>::All()) {
        EXPECT_TRUE(ConfigFinder<MapConfigItem>::Contains(spawn->map_id));
    }
    std::vector<std::vector<int32_t>> monsterRows;
    for (const auto& stage : ConfigFinder<Map1MonsterPropConfigItem>::All()) {
        monsterRows.insert(monsterRows.end(), stage->monster_easy.begin(), stage->monster_easy.end());
        monsterRows.insert(monsterRows.end(), stage->monster_hard.begin(), stage->monster_hard.end());
    }
    for (const auto& field : ConfigFinder<BattleFieldConfigItem>::All()) {
        monsterRows.insert(monsterRows.end(), field->monster_prop.begin(), field->monster_prop.end());
    }
    ASSERT_FALSE(monsterRows.empty());
    for (const auto& row : monsterRows) {
        ASSERT_EQ(row.size(), 4u);  // role id, attack, max life, defence
        const auto role = RoleInfoConfigWrapper::FindByRoleId(row[0]);
        ASSERT_NE(role, nullptr) << row[0];
        EXPECT_EQ(role->m_infoConfig->entity_type, static_cast<int32_t>(ERoleEntityType::Monster));
    }
}

TEST_F(SampleTablesTest, ItemsNameTheirPropertyRows) {
    ASSERT_GE(ConfigFinder<EquipmentConfigItem>::All().size(), 3u);
    // The main property is a pair (type, factor), the secondary ones pairs of the same kind, the
    // artifact pools pairs (pool id, weight).
    for (const auto& item : ConfigFinder<EquipmentConfigItem>::All()) {
        ASSERT_EQ(item->main_prop.size(), 2u) << item->id;
        EXPECT_TRUE(ConfigFinder<MainPropConfigItem>::Contains(item->main_prop[0])) << item->main_prop[0];
        ASSERT_EQ(item->sec_prop.size() % 2, 0u) << item->id;
        for (size_t i = 0; i < item->sec_prop.size(); i += 2) {
            EXPECT_TRUE(ConfigFinder<SecPropConfigItem>::Contains(item->sec_prop[i])) << item->sec_prop[i];
        }
    }
    ASSERT_FALSE(ConfigFinder<ArtifactConfigItem>::All().empty());
    for (const auto& artifact : ConfigFinder<ArtifactConfigItem>::All()) {
        for (const auto& pool : artifact->pool_list) {
            ASSERT_EQ(pool.size(), 2u) << artifact->id;
            EXPECT_TRUE(ConfigFinder<ArtifactPropPoolConfigItem>::Contains(pool[0])) << pool[0];
            EXPECT_GT(pool[1], 0) << artifact->id;
        }
    }
}

}  // namespace

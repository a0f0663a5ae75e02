#include "tables/ConfigInitializer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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

// Each entry fills its own table: the row count after its load is its own file's.
TEST(ConfigInitializerTest, EveryEntryLoadsItsSampleTable) {
    for (const auto& table : StaticConfig::ConfigInitializer::Tables()) {
        SCOPED_TRACE(std::string(table.path));
        table.load("[]");
    }
    for (const auto& table : StaticConfig::ConfigInitializer::Tables()) {
        SCOPED_TRACE(std::string(table.path));
        const std::string text = ReadSampleTable(table.path);
        ASSERT_NO_THROW(table.load(text));
        EXPECT_EQ(table.rowCount(), StaticConfig::ParseJson(text).size());
    }
}

class SampleTablesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        LoadAllSampleTables();
        RoleInfoConfigWrapper::Initialize();
    }
};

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
    for (const auto& item : ConfigFinder<EquipmentConfigItem>::All()) {
        for (const int32_t id : item->main_prop) {
            EXPECT_TRUE(ConfigFinder<MainPropConfigItem>::Contains(id)) << id;
        }
        for (const int32_t id : item->sec_prop) {
            EXPECT_TRUE(ConfigFinder<SecPropConfigItem>::Contains(id)) << id;
        }
    }
    ASSERT_FALSE(ConfigFinder<ArtifactConfigItem>::All().empty());
    for (const auto& artifact : ConfigFinder<ArtifactConfigItem>::All()) {
        for (const auto& pool : artifact->pool_list) {
            for (const int32_t id : pool) {
                EXPECT_TRUE(ConfigFinder<ArtifactPropPoolConfigItem>::Contains(id)) << id;
            }
        }
    }
}

}  // namespace

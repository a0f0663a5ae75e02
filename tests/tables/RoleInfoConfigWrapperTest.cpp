/*
 * Checks how RoleInfoConfigWrapper joins role rows with their archetype, property set and
 * abilities into records, and how those records are found by role id, prefab id or kind. The
 * fixture loads the property, ability and archetype tables, then each test loads its role rows and
 * calls Initialize, which builds the records. Loading a table alone does not change the records; a
 * new Initialize does, and only if every id resolves. The tables and records are static state
 * shared between tests, so each test sets up its own.
 */
#include "tables/RoleInfoConfigWrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "hotupdate/hook/CallableMethod.h"
#include "hotupdate/hook/HookSlot.h"

#include "platform/engine/StringHash.h"
#include "platform/runtime/Errors.h"
#include "tests/hotupdate/hook/HookTesting.h"
#include "tests/tables/SampleTables.h"

namespace {

using namespace Config;
using StaticConfig::ConfigFinder;

// Builds one role row as JSON text. The prefab path is pasted in without escaping, so it must not
// contain quotes or backslashes. In these tests type 0 is a hero, 1 a monster and 2 a building;
// config is the id of the archetype to join.
std::string RoleRow(int32_t id, const std::string& prefab, int32_t config, int32_t quality, int32_t type) {
    return R"({"i_id": )" + std::to_string(id) + R"(, "s_name": "n", "s_desc": "", "s_prefab_path": ")" +
           prefab + R"(", "i_config_id": )" + std::to_string(config) + R"(, "i_quality": )" +
           std::to_string(quality) +
           R"(, "i_potential": 0, "i_start_star": 0, "i_cost_id": 0, "i_level": 1, "i_drop_id": 0, "i_entity_type": )" +
           std::to_string(type) + "}";
}

// Builds one archetype row as JSON text. The two ability arguments are JSON lists such as
// "[100101]" and go in unquoted. The line breaks inside the raw strings fall between members,
// where JSON allows them.
std::string ArchetypeRow(int32_t id, int32_t vocation, int32_t property, const std::string& abilities,
                         const std::string& exAbilities) {
    return R"({"i_id": )" + std::to_string(id) + R"(, "i_vocation": )" + std::to_string(vocation) +
           R"(, "s_team_effect_icon": "", "s_team_effect_name": "", "ill_team_effect": [], "il_grow_prop": [],
              "il_prop_factor": [], "i_property_id": )" +
           std::to_string(property) + R"(, "il_ability_id_list": )" + abilities +
           R"(, "il_ex_ability_id_list": )" + exAbilities +
           R"(, "b_can_movement": 1, "b_is_ranged": 0, "f_fight_radius": 0.5, "f_attack_range": 1,
              "f_fap_max_dis": 3, "f_fap_back_dis": 1})";
}

// Sample property sets (1001 dark, 2001 fire) and abilities (100101, 200101, 200201) under test archetypes.
class RoleInfoConfigWrapperTest : public ::testing::Test {
protected:
    // Loads again before each test, because a test may replace the archetypes and the tables
    // outlive it.
    void SetUp() override {
        ConfigFinder<RolePropertyItem>::LoadFromText(
            ReadSampleTable("Configs/@static/role.RoleProperty.json"));
        ConfigFinder<AbilityConfigItem>::LoadFromText(
            ReadSampleTable("Configs/@static/role.AbilityConfig.json"));
        // Archetype 2 has a vocation above one byte and lists its abilities in descending id
        // order, so the join tests can see the cut to the low byte and the kept order.
        ConfigFinder<RoleConfigItem>::LoadFromText(
            "[" + ArchetypeRow(1, 4, 1001, "[100101]", "[200101, 100101]") + "," +
            ArchetypeRow(2, 0x103, 2001, "[200201, 200101]", "[]") + "]");
    }

    // Initialize has to follow the load, since the lookups serve the records it built and not the
    // table itself.
    static void LoadRoles(const std::string& rows) {
        ConfigFinder<RoleInfoConfigItem>::LoadFromText("[" + rows + "]");
        RoleInfoConfigWrapper::Initialize();
    }
};

TEST_F(RoleInfoConfigWrapperTest, PrefabIdHashesPathColonAndFiveDigitId) {
    // A role's id and path, with the text whose hash must be its prefab id.
    struct Case {
        int32_t id;
        const char* path;
        const char* text;
    };
    // The id is padded with zeros to five digits but never cut: 7 gives "00007" and 123456 stays
    // whole. The minus sign comes on top of the five digits, so -3 gives "-00003". Spaces in the
    // path are part of the hashed text, and an empty path still leaves the colon.
    const Case cases[] = {
        {1001, "Hero/Knight", "Hero/Knight:01001"},
        {7, "Hero/Knight", "Hero/Knight:00007"},
        {123456, "Hero/Knight", "Hero/Knight:123456"},
        {-3, " Monster/Bat ", " Monster/Bat :-00003"},
        {0, "", ":00000"},
    };
    std::string rows;
    for (const Case& c : cases) {
        // A comma goes before each row but the first. Loading the rows together makes the lookups
        // tell neighbouring records apart.
        rows += (rows.empty() ? "" : ",") + RoleRow(c.id, c.path, 1, 1, 0);
    }
    LoadRoles(rows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto record = RoleInfoConfigWrapper::FindByRoleId(c.id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->prefabId, Engine::StringHash(c.text));
        // Both lookups must hand out the same record, not two equal ones.
        EXPECT_EQ(RoleInfoConfigWrapper::FindByPrefabId(Engine::StringHash(c.text)), record);
    }
    // An unknown id gives null here, whereas an id that fails to resolve inside Initialize raises.
    EXPECT_EQ(RoleInfoConfigWrapper::FindByRoleId(8), nullptr);
    EXPECT_EQ(RoleInfoConfigWrapper::FindByPrefabId(Engine::StringHash("Hero/Knight:8")), nullptr);
}

TEST_F(RoleInfoConfigWrapperTest, JoinsSharedRowsAndKeepsLowBytes) {
    // 0x104 is 260, whose low byte is 4, so the quality must come out as Purple. The vocation
    // 0x103 of archetype 2 is cut in the same way, from 259 to 3, which is Mage.
    LoadRoles(RoleRow(10, "Hero/A", 1, 0x104, 0) + "," + RoleRow(20, "Monster/B", 2, 1, 1));
    const auto hero = RoleInfoConfigWrapper::FindByRoleId(10);
    ASSERT_NE(hero, nullptr);
    // These compare pointers: a record shares the rows held by the tables and does not copy them.
    EXPECT_EQ(hero->m_infoConfig, ConfigFinder<RoleInfoConfigItem>::Find(10));
    EXPECT_EQ(hero->m_roleConfig, ConfigFinder<RoleConfigItem>::Find(1));
    EXPECT_EQ(hero->m_propertyItem, ConfigFinder<RolePropertyItem>::Find(1001));
    EXPECT_EQ(hero->m_quality, Manager::EQuality::Purple);
    EXPECT_EQ(hero->m_elementType, EElementType::Dark);
    EXPECT_EQ(hero->m_vocation, ERoleVocation::Warrior);
    ASSERT_EQ(hero->m_abilityConfigArr.size(), 1u);
    EXPECT_EQ(hero->m_abilityConfigArr[0], ConfigFinder<AbilityConfigItem>::Find(100101));
    ASSERT_EQ(hero->m_exAbilityConfigArr.size(), 2u);
    // The extra abilities are listed as 200101, 100101 in the archetype, and the record keeps that
    // order instead of sorting by id.
    EXPECT_EQ(hero->m_exAbilityConfigArr[0]->id, 200101);

    const auto monster = RoleInfoConfigWrapper::FindByRoleId(20);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->m_vocation, ERoleVocation::Mage);  // 0x103
    EXPECT_EQ(monster->m_elementType, EElementType::Fire);
    EXPECT_TRUE(monster->m_exAbilityConfigArr.empty());
    ASSERT_EQ(monster->m_abilityConfigArr.size(), 2u);
    EXPECT_EQ(monster->m_abilityConfigArr[0]->id, 200201);
    EXPECT_EQ(monster->m_abilityConfigArr[1]->id, 200101);
}

TEST_F(RoleInfoConfigWrapperTest, HeroAndMonsterListsAreFilteredOnceInTableOrder) {
    // The kinds are mixed, so each list has to skip rows of other kinds.
    LoadRoles(RoleRow(3, "M/c", 2, 1, 1) + "," + RoleRow(1, "H/a", 1, 1, 0) + "," +
              RoleRow(5, "B/e", 2, 1, 2) + "," + RoleRow(2, "H/b", 1, 1, 0));
    const auto& heroes = RoleInfoConfigWrapper::AllHeroInfo();
    ASSERT_EQ(heroes.size(), 2u);
    EXPECT_EQ(heroes[0]->id, 1);
    EXPECT_EQ(heroes[1]->id, 2);
    // A second call must return the same list and not append the heroes again.
    EXPECT_EQ(RoleInfoConfigWrapper::AllHeroInfo(), heroes);
    const auto& monsters = RoleInfoConfigWrapper::AllMonsterInfo();
    ASSERT_EQ(monsters.size(), 1u);
    EXPECT_EQ(monsters[0]->id, 3);
    // A building is found but in neither list.
    EXPECT_NE(RoleInfoConfigWrapper::FindByRoleId(5), nullptr);

    // After a reload the lists already built for the earlier records must be gone, along with role
    // 1.
    LoadRoles(RoleRow(4, "M/d", 2, 1, 1));
    EXPECT_TRUE(RoleInfoConfigWrapper::AllHeroInfo().empty());
    ASSERT_EQ(RoleInfoConfigWrapper::AllMonsterInfo().size(), 1u);
    EXPECT_EQ(RoleInfoConfigWrapper::AllMonsterInfo()[0]->id, 4);
    EXPECT_EQ(RoleInfoConfigWrapper::FindByRoleId(1), nullptr);
}

TEST_F(RoleInfoConfigWrapperTest, DanglingIdRaisesAndKeepsThePreviousRecords) {
    LoadRoles(RoleRow(1, "H/a", 1, 1, 0));
    // Asking for the heroes now means their list is already built when the failing Initialize
    // runs, so the list has to survive as well as the records.
    ASSERT_EQ(RoleInfoConfigWrapper::AllHeroInfo().size(), 1u);

    // The first field selects which link of the join is broken; the second is the exact error
    // text, ending in the id that was not found.
    struct Case {
        const char* archetypes;
        const char* message;
    };
    const Case cases[] = {
        {"", "表中不存在key: 1"},  // no archetype 1
        {"property", "表中不存在key: 999"},
        {"ability", "表中不存在key: 777"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string kind = c.archetypes;
        // Archetype 2 resolves in each case, so the failure comes from archetype 1: absent, with
        // property set 999, or with extra ability 777.
        std::string archetypes = ArchetypeRow(2, 0, 2001, "[]", "[]");
        if (kind == "property") {
            archetypes += "," + ArchetypeRow(1, 4, 999, "[]", "[]");
        } else if (kind == "ability") {
            archetypes += "," + ArchetypeRow(1, 4, 1001, "[100101]", "[777]");
        }
        ConfigFinder<RoleConfigItem>::LoadFromText("[" + archetypes + "]");
        // Role 9 uses the intact archetype and comes before role 8, which fails. A build that
        // stored records as it went would leave role 9 behind.
        ConfigFinder<RoleInfoConfigItem>::LoadFromText("[" + RoleRow(9, "M/z", 2, 1, 1) + "," +
                                                       RoleRow(8, "H/y", 1, 1, 0) + "]");
        // The error is caught by hand because its message is compared too. The failure line is
        // reached only if Initialize returns.
        try {
            RoleInfoConfigWrapper::Initialize();
            ADD_FAILURE() << "no error";
        } catch (const Runtime::KeyNotFoundException& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        // Role 1 comes from the last successful Initialize and stays visible, while role 9 must
        // not appear.
        EXPECT_NE(RoleInfoConfigWrapper::FindByRoleId(1), nullptr);
        EXPECT_EQ(RoleInfoConfigWrapper::FindByRoleId(9), nullptr);
        ASSERT_EQ(RoleInfoConfigWrapper::AllHeroInfo().size(), 1u);
        EXPECT_EQ(RoleInfoConfigWrapper::AllHeroInfo()[0]->id, 1);
    }
}

TEST_F(RoleInfoConfigWrapperTest, HookedInitializeReplacesItsBody) {
    for (const char* name :
         {"_c__Hotfix_ctor", "__Hotfix_Initialize", "__Hotfix_FindByRoleId", "__Hotfix_FindByPrefabId",
          "__Hotfix_get_AllHeroInfo", "__Hotfix_get_AllMonsterInfo"}) {
        EXPECT_NE(IL::HookSlot::Find("Config.RoleInfoConfigWrapper", name), nullptr) << name;
    }
    LoadRoles(RoleRow(1, "H/a", 1, 1, 0));
    int calls = 0;
    {
        const HookTesting::ScopedReplacement initialize("Config.RoleInfoConfigWrapper", "__Hotfix_Initialize",
                                                        [&](std::span<Runtime::Value>) {
                                                            ++calls;
                                                            // Initialize has no result to give, so the
                                                            // replacement returns an empty value.
                                                            return Runtime::Value();
                                                        });
        // A role of a missing archetype would raise in the body.
        ConfigFinder<RoleInfoConfigItem>::LoadFromText("[" + RoleRow(2, "H/b", 99, 1, 0) + "]");
        EXPECT_NO_THROW(RoleInfoConfigWrapper::Initialize());
    }
    EXPECT_EQ(calls, 1);
    // The body did not run, so the records still hold role 1 although the role table now has only
    // role 2.
    EXPECT_NE(RoleInfoConfigWrapper::FindByRoleId(1), nullptr);
}

TEST_F(RoleInfoConfigWrapperTest, HookedListsReturnTheirReplacement) {
    LoadRoles(RoleRow(1, "H/a", 1, 1, 0) + "," + RoleRow(2, "M/b", 2, 1, 1));
    const auto hero = RoleInfoConfigWrapper::FindByRoleId(1);
    // One replacement serves both lists. It returns the hero twice, a result that neither filter
    // could produce from these rows, so it shows the boxed list is passed on as it is.
    const auto twice = [&](std::span<Runtime::Value>) {
        return Runtime::Value::Box(std::vector{hero, hero});
    };
    // The lists are copied out of the scope so they can be compared after the replacements end.
    std::vector<RoleInfoConfigWrapper::Ptr> heroes;
    std::vector<RoleInfoConfigWrapper::Ptr> monsters;
    {
        const HookTesting::ScopedReplacement allHeroes("Config.RoleInfoConfigWrapper",
                                                       "__Hotfix_get_AllHeroInfo", twice);
        const HookTesting::ScopedReplacement allMonsters("Config.RoleInfoConfigWrapper",
                                                         "__Hotfix_get_AllMonsterInfo", twice);
        heroes = RoleInfoConfigWrapper::AllHeroInfo();
        monsters = RoleInfoConfigWrapper::AllMonsterInfo();
    }
    EXPECT_EQ(heroes, (std::vector{hero, hero}));
    EXPECT_EQ(monsters, (std::vector{hero, hero}));
    // With the replacements gone, the monster list is again the one built from the records,
    // holding role 2 alone.
    ASSERT_EQ(RoleInfoConfigWrapper::AllMonsterInfo().size(), 1u);
    EXPECT_EQ(RoleInfoConfigWrapper::AllMonsterInfo()[0]->id, 2);
}

}  // namespace

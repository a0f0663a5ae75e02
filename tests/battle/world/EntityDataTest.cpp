/*
 * Runs EntityData::Initialize on sample and fixture templates and checks the three static maps it
 * fills: roles, other entities and effects. Each map goes from the hash of a template's text key
 * to its converted entity, so the tests look at how keys are formed, what happens when two
 * collide, and whether ids stored in the settings can be resolved. Enter comes before Initialize
 * in each test, and Release ends the maps' life.
 */
#include "battle/world/EntityData.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/world/CombatComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/engine/Log.h"
#include "platform/engine/StringHash.h"
#include "tests/TestPaths.h"
#include "tests/battle/world/TemplateTestSupport.h"

namespace {

using Engine::StringHash;

class EntityDataTest : public TemplateTest {
protected:
    void Initialize() { EntityData::Initialize(*m_world, std::make_shared<SerializableData>()); }

    // Hashes the text key as the maps do. A missing key fails the test but does not stop it; the
    // caller then gets a default entity.
    static Ecs::Entity Find(const EntityData::TemplateMap& map, const std::string& name) {
        Ecs::Entity entity;
        EXPECT_TRUE(map.TryGetValue(StringHash(name), entity)) << name;
        return entity;
    }
};

TEST_F(EntityDataTest, TheSampleTemplatesConvertUnderTheKeysTheSettingsName) {
    Enter();
    // The capture has to exist before Initialize runs, or the messages logged there would be
    // missed.
    Engine::LogCapture log;
    Initialize();
    EXPECT_EQ(log->Count(Engine::LogType::Error) + log->Count(Engine::LogType::Exception), 0u);

    // Role keys are the prefab path and the id in five digits.
    const Ecs::Entity knight = Find(EntityData::RoleTemplateMap, "Hero/DarkKnight:01001");
    EXPECT_TRUE(Has<Ecs::Prefab>(knight));
    EXPECT_EQ(Get<RoleData>(knight).roleId, 1001);  // written into the template's converter
    // Equal counts mean that no role row was dropped for a missing template or a key collision.
    EXPECT_EQ(EntityData::RoleTemplateMap.Count(), int(m_tables.Rows("role.RoleInfoConfig.json").size()));

    const Ecs::Entity ring = Find(EntityData::EntityTemplateMap, "Summon/DarkRing");
    EXPECT_EQ(Get<SummonData>(ring).duration, 4.0f);
    EXPECT_TRUE(Has<DurativeActionBuffer>(ring));

    const int32_t slashKey = StringHash("Ability/DarkKnight_BasicAttack");
    const Ecs::Entity slash = Find(EntityData::EffectTemplateMap, "Ability/DarkKnight_BasicAttack");
    // The effect carries its own map key as its id, so the template can be traced back from the
    // component.
    EXPECT_EQ(Get<EffectCycleComp>(slash).id, slashKey);

    // Every template id of the settings records finds its template.
    const auto found = [](int32_t id) {
        // An id of 0 means no template. Any other id may live in either map, as settings do not
        // say which one.
        return id == 0 || EntityData::EffectTemplateMap.ContainsKey(id) ||
               EntityData::EntityTemplateMap.ContainsKey(id);
    };
    for (const auto& [id, buff] : CoreData::BuffSettingMap) {
        EXPECT_TRUE(found(buff->effectId)) << "buff " << id;
    }
    for (const auto& [id, ability] : CoreData::AbilitySettingMap) {
        for (const AbilityParams& level : ability->paramsEachLevel) {
            for (int32_t prefab : level.prefabIdParams) {
                EXPECT_TRUE(found(prefab)) << "ability " << id;
            }
        }
    }
    for (const auto& [id, effect] : CoreData::LinkageEffectSettingMap) {
        for (const AbilityParams& level : effect->paramsEachLevel) {
            for (int32_t prefab : level.prefabIdParams) {
                EXPECT_TRUE(found(prefab)) << "linkage effect " << id;
            }
        }
    }
}

TEST_F(EntityDataTest, AMissingTemplateAndKeyCollisionsAreLoggedAndTheFirstKeepsTheKey) {
    // The two texts collide in the platform hash; a change of hash function shows here first.
    const std::string first = "Test/K190762:01001";
    const std::string second = "Test/Q15215:01002";
    // The rest of the test rests on this collision, so it stops here if the hashes differ.
    ASSERT_EQ(StringHash(first), StringHash(second));
    auto& roles = m_tables.Rows("role.RoleInfoConfig.json");
    roles[0]["s_prefab_path"] = "Test/K190762";
    roles[1]["s_prefab_path"] = "Test/Q15215";
    roles[2]["s_prefab_path"] = "Test/Missing";
    // Three rows remain: one that is stored, one that collides with it and one without a template.
    roles.erase(roles.begin() + 3, roles.end());
    Enter(::Testing::SourceFolder() / "tests" / "fixtures" / "entitydata");
    Engine::LogCapture log;
    Initialize();

    EXPECT_TRUE(log->Contains("没有找到对应的prefab: Role/@Test/Missing.prefab"));
    EXPECT_TRUE(log->Contains("发现[地址重名]或者[发生哈希碰撞]，请改名：[1] Test/Q15215:01002"));
    // Only the first row gets in: the second hits its key and the third has no prefab to convert.
    EXPECT_EQ(EntityData::RoleTemplateMap.Count(), 1);
    EXPECT_EQ(Get<RoleData>(Find(EntityData::RoleTemplateMap, first)).roleId, 1001);

    // The summon folder lists Wolf twice.
    EXPECT_TRUE(log->Contains("发现[地址重名]或者[发生哈希碰撞]，请改名：Summon/Wolf"));
    // The repeated Wolf is logged and skipped without ending the load, so the projectile is still
    // added.
    EXPECT_EQ(EntityData::EntityTemplateMap.Count(), 2);  // Summon/Wolf and Projectile/Fireball
}

TEST_F(EntityDataTest, OneNameInTwoFoldersGetsOneKeyPerPrefix) {
    Enter(::Testing::SourceFolder() / "tests" / "fixtures" / "entitydata");
    Initialize();
    const Ecs::Entity projectile = Find(EntityData::EntityTemplateMap, "Projectile/Fireball");
    const Ecs::Entity effect = Find(EntityData::EffectTemplateMap, "Ability/Fireball");
    // Both templates are called Fireball, but the folder prefix is part of the hashed text, so
    // their keys differ.
    EXPECT_NE(projectile, effect);
    EXPECT_TRUE(Has<ProjectileTag>(projectile));
    const EffectCycleComp cycle = Get<EffectCycleComp>(effect);
    // The id is filled in from the key during loading, while the duration beside it must survive
    // that write.
    EXPECT_EQ(cycle.id, StringHash("Ability/Fireball"));
    EXPECT_EQ(cycle.duration, 0.5f);  // the authored value stays
}

TEST_F(EntityDataTest, ReleaseDisposesTheMaps) {
    Enter();
    Initialize();
    // The maps are static and outlive the world, so they need this explicit release; afterwards
    // none of the three counts as created.
    EntityData::Release();
    EXPECT_FALSE(EntityData::RoleTemplateMap.IsCreated());
    EXPECT_FALSE(EntityData::EntityTemplateMap.IsCreated());
    EXPECT_FALSE(EntityData::EffectTemplateMap.IsCreated());
}

}  // namespace
